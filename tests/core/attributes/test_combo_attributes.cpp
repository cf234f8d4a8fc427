// The combination attributes and their text forms: runs, last-digit groups, doubles,
// swapped digits, the previous-draw relations 直前回, スライド, 和1 to 和4, the position
// patterns, and the attribute row cells.
#include "core/attributes/attribute_texts.h"
#include "core/attributes/combo_attributes.h"

#include <gtest/gtest.h>

#include <random>

namespace ruzi::test {
namespace {

// Passes the same previous draw, or none, in both of analyseNumbers' previous-draw arguments.
ComboAttributes Analyse(std::vector<int> n, std::optional<std::array<int, 6>> prev = std::nullopt)
{
    std::optional<PreviousDraw> p;
    if (prev)
        p = PreviousDraw::From(*prev);
    return analyseNumbers(n, p, p);
}

struct RunCase {
    std::vector<int> numbers;
    int step;
    // The expected run text, with each run bracketed and its numbers zero-padded.
    const char* runs;
    // The one-based positions of each run's numbers within the combination.
    const char* positions;
};

TEST(ComboAttributesTest, RunsAreMaximalNeighbourStretchesFoundFromTheLeft)
{
    // For example, {1,2,4,5,6,8} with step 2 pairs 2-4 and 6-8, and the step-1 gap between 4 and 5
    // breaks the stretch. {3,4,5,12,13,30} with step 2 finds nothing, because 3 and 5 are not
    // neighbours. A single number never forms a run.
    const std::vector<RunCase> cases{
        {{1, 2, 4, 5, 6, 8}, 1, "[01-02][04-05-06]", "[1,2][3,4,5]"},
        {{1, 2, 4, 5, 6, 8}, 2, "[02-04][06-08]", "[2,3][5,6]"},
        {{1, 10, 20, 38, 40, 42}, 2, "[38-40-42]", "[4,5,6]"},
        {{1, 2, 3, 5, 7, 9}, 1, "[01-02-03]", "[1,2,3]"},
        {{1, 2, 3, 5, 7, 9}, 2, "[03-05-07-09]", "[3,4,5,6]"},
        {{1, 2, 3, 5, 7, 9}, 3, "", ""},
        {{3, 4, 5, 12, 13, 30}, 1, "[03-04-05][12-13]", "[1,2,3][4,5]"},
        {{3, 4, 5, 12, 13, 30}, 2, "", ""},  // only neighbours are compared
        {{5, 7, 9, 30, 33, 36}, 3, "[30-33-36]", "[4,5,6]"},
        {{1, 2, 3, 4, 5, 6}, 1, "[01-02-03-04-05-06]", "[1,2,3,4,5,6]"},
        {{7}, 1, "", ""},
    };
    for (const RunCase& c : cases) {
        const auto runs = runsOf(c.numbers, c.step);
        EXPECT_EQ(runsText(c.numbers, runs), QString::fromUtf8(c.runs)) << c.runs;
        EXPECT_EQ(runPositionsText(runs), QString::fromUtf8(c.positions)) << c.runs;
    }
}

TEST(ComboAttributesTest, GroupsOfDigitsDoublesAndSwappedDigits)
{
    struct Case {
        std::vector<int> numbers;
        const char* digits;
        const char* digitNumbers;
        const char* digitPositions;
        const char* doubles;
        const char* doublePositions;
        const char* swaps;
    };
    const std::vector<Case> cases{
        {{3, 11, 13, 21}, "[1,3]", "[11,21][03,13]", "[2,4][1,3]", "", "", ""},
        {{3, 6, 12}, "", "", "", "[03,06][06,12]", "[1,2][2,3]", ""},
        {{3, 13, 23}, "[3]", "[03,13,23]", "[1,2,3]", "", "", ""},
        {{5, 10, 20, 21, 40, 43}, "[0]", "[10,20,40]", "[2,3,5]", "[05,10][10,20][20,40]", "[1,2][2,3][3,5]", ""},
        {{12, 13, 21, 24, 31, 42}, "[1,2]", "[21,31][12,42]", "[3,5][1,6]", "[12,24][21,42]", "[1,4][3,6]",
         "[12,21][13,31][24,42]"},
        {{1, 10, 11, 20, 22, 33}, "[0,1]", "[10,20][01,11]", "[2,4][1,3]", "[10,20][11,22]", "[2,4][3,5]", ""},
        {{12, 13, 21, 31}, "[1]", "[21,31]", "[3,4]", "", "", "[12,21][13,31]"},
    };
    for (const Case& c : cases) {
        const auto a = Analyse(c.numbers);
        EXPECT_EQ(digitList(a.digits), QString::fromUtf8(c.digits)) << c.digits;
        EXPECT_EQ(pairsText(a.numbers, a.doubles), QString::fromUtf8(c.doubles)) << c.doubles;
        EXPECT_EQ(pairPositionsText(a.doubles), QString::fromUtf8(c.doublePositions)) << c.doubles;
        EXPECT_EQ(pairsText(a.numbers, a.swaps), QString::fromUtf8(c.swaps)) << c.swaps;
        EXPECT_EQ(digitNumberGroups(a.numbers, a.digits), QString::fromUtf8(c.digitNumbers)) << c.digits;
        EXPECT_EQ(digitPositionGroups(a.digits), QString::fromUtf8(c.digitPositions)) << c.digits;
    }
    // swappedNumber gives 0 for one-digit numbers, multiples of ten and repeated digits. The next
    // two checks show that a reversal is kept only if it stays within 43.
    for (int n : {1, 9, 10, 11, 20, 22, 30, 33, 40})
        EXPECT_EQ(swappedNumber(n), 0) << n;
    EXPECT_EQ(swappedNumber(34), 43);
    EXPECT_EQ(swappedNumber(35), 0);  // 53 is beyond 43
}

TEST(ComboAttributesTest, PrimesAndOddsWithTheLongestPositionPattern)
{
    const auto a = Analyse({1, 3, 5, 7, 9, 11});
    EXPECT_EQ(positionPattern(a.odds), QStringLiteral("[1,2,3,4,5,6]"));
    // Six positions take 13 characters: six digits, five commas and two brackets. positionKey is
    // the same text without the brackets.
    EXPECT_EQ(positionPattern(a.odds).size(), 13);
    EXPECT_EQ(positionKey(a.odds), QStringLiteral("1,2,3,4,5,6"));
    EXPECT_EQ(numberList(a.numbers, a.primes), QStringLiteral("[03,05,07,11]"));
    EXPECT_EQ(positionPattern(a.primes), QStringLiteral("[2,3,4,6]"));
    const auto none = Analyse({4, 6, 8, 10, 12, 14});
    // An empty mask gives a null QString, not "[]".
    EXPECT_EQ(numberList(none.numbers, none.primes), QString());
    EXPECT_EQ(positionPattern(none.primes), QString());
}

TEST(ComboAttributesTest, PreviousDrawRelations)
{
    // Slides at both ends: 02 from 01, 42 from 43, 14 from 15 (and 16, 21, 32, 34 ...).
    const auto s = Analyse({2, 14, 25, 30, 38, 42}, std::array{1, 10, 15, 20, 33, 43});
    EXPECT_EQ(numberList(s.numbers, s.slide), QStringLiteral("[02,14,42]"));
    EXPECT_EQ(positionPattern(s.slide), QStringLiteral("[1,2,6]"));
    // The slide mask of a draw holding 01 and 43 marks neither 0 nor 44, so neighbours outside 1
    // to 43 are never set.
    EXPECT_EQ(PreviousDraw::From({1, 10, 15, 20, 33, 43}).slide & (numberBit(0) | numberBit(44)), 0u);

    // 和1: 07 + 08 = 15 of the previous draw; both addends have it.
    const auto w1 = Analyse({7, 8, 20, 30, 40, 41}, std::array{1, 2, 15, 22, 35, 43});
    EXPECT_EQ(numberList(w1.numbers, w1.wa1Positions()), QStringLiteral("[07,08]"));
    EXPECT_EQ(positionPattern(w1.wa1Positions()), QStringLiteral("[1,2]"));
    // 和2: 05 + 09 = 14; 和4: 09 − 05 = 04.
    const auto w2 = Analyse({4, 14, 20, 21, 25, 26}, std::array{5, 9, 33, 36, 38, 39});
    EXPECT_EQ(numberList(w2.numbers, w2.wa2Positions()), QStringLiteral("[14]"));
    EXPECT_EQ(numberList(w2.numbers, w2.wa4Positions()), QStringLiteral("[04]"));
    // 和3 marks only the sum.
    const auto w3 = Analyse({2, 5, 7});
    // 和3 compares numbers of the combination with each other, 2 + 5 = 7, so it needs no previous
    // draw.
    EXPECT_EQ(numberList(w3.numbers, w3.wa3Positions()), QStringLiteral("[07]"));
    // A number of the previous draw can be a slide as well.
    const auto both = Analyse({6, 20, 33, 35, 40, 43}, std::array{5, 6, 11, 17, 23, 29});
    // 06 is both drawn last time and one more than 05, so it appears in both lists.
    EXPECT_EQ(numberList(both.numbers, both.previous), QStringLiteral("[06]"));
    EXPECT_EQ(numberList(both.numbers, both.slide), QStringLiteral("[06]"));
}

TEST(ComboAttributesTest, AttributeRowCells)
{
    // Previous draw 01 05 11 12 17 31. 和1: 07+24 and 13+18 make 31. 和2: 06 = 01+05,
    // 13 = 01+12, 18 = 01+17. 和3: 13 = 06+07, 24 = 06+18. 和4: 06 = 11−05 and 17−11
    // (one group each), 07 = 12−05.
    const auto a = Analyse({2, 6, 7, 13, 18, 24}, std::array{1, 5, 11, 12, 17, 31});
    const QStringList expected{
        "11", "[000112]", "□□■■□□", "04-01-06-05-06", "22",
        "[02,07,13]", "[1,3,4]", "[07,13]", "[3,4]",
        "", "", "",
        "[06-07]", "[2,3]", "", "", "", "",
        "", "",
        "", "", "[02,06,13,18]", "[1,2,4,5]",
        "[07,24][13,18]", "[3,6][4,5]", "[31][31]", "[6][6]",
        "[06][13][18]", "[2][4][5]", "[01,05][01,12][01,17]", "[1,2][1,4][1,5]",
        "[13][24]", "[4][6]", "[06,07][06,18]", "[2,3][2,5]",
        "[06][06][07]", "[2][2][3]", "[05,11][11,17][05,12]", "[2,3][3,5][2,4]",
    };
    // Cells are compared one at a time so that a failure names the cell that differs.
    const QStringList cells = kumiAttrTexts(a);
    ASSERT_EQ(cells.size(), expected.size());
    for (int i = 0; i < cells.size(); ++i)
        EXPECT_EQ(cells[i], expected[i]) << "cell " << i + 4;
    EXPECT_EQ(kumiAttrCaptions().size(), 41);
}

TEST(ComboAttributesTest, WithoutAPreviousDrawItsCellsAreEmptyAndWa3Stays)
{
    const QStringList cells = kumiAttrTexts(Analyse({2, 5, 7, 20, 30, 40}));
    // Without a previous draw, the cells that depend on it are empty. Cell 32, which holds the 和3
    // sums, still reads [07] from 2 + 5.
    for (int i = 20; i < 32; ++i)
        EXPECT_EQ(cells[i], QString()) << i;
    for (int i = 36; i < 40; ++i)
        EXPECT_EQ(cells[i], QString()) << i;
    EXPECT_EQ(cells[32], QStringLiteral("[07]"));
}

// The masks the filter tests with give the same numbers as the full analysis.
TEST(ComboAttributesTest, MasksAgreeWithTheAnalysisOnRandomCombinations)
{
    // The fixed seed 7 makes the 2000 random combinations the same on every run.
    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<int> pool(43);
        for (int i = 0; i < 43; ++i)
            pool[static_cast<size_t>(i)] = i + 1;
        std::shuffle(pool.begin(), pool.end(), rng);
        std::vector<int> combo(pool.begin(), pool.begin() + 6);
        std::array<int, 6> prev{};
        // The combination and the previous draw are taken from disjoint parts of one shuffle.
        // Every third round copies combo[0] into the previous draw, so overlap is tested without
        // creating duplicates in either set.
        std::copy(pool.begin() + 6, pool.begin() + 12, prev.begin());
        if (round % 3 == 0)
            prev[0] = combo[0];  // some overlap with the previous draw
        // Both sets are sorted in ascending order, the form in which the fixed cases above pass
        // numbers.
        std::sort(combo.begin(), combo.end());
        std::sort(prev.begin(), prev.end());
        const PreviousDraw p = PreviousDraw::From(prev);
        const auto a = analyseNumbers(combo, p, p);
        const NumberMask m = maskOf(combo);
        // 和1 and 和3 are rebuilt from the combination's mask. 和2, 和4, the drawn numbers and the
        // slides come straight from masks computed from the previous draw alone, and each must
        // give the same positions as the full analysis.
        EXPECT_EQ(positionsIn(combo, wa1Mask(m, p.drawn)), a.wa1Positions());
        EXPECT_EQ(positionsIn(combo, p.wa2), a.wa2Positions());
        EXPECT_EQ(positionsIn(combo, wa3Mask(m)), a.wa3Positions());
        EXPECT_EQ(positionsIn(combo, p.wa4), a.wa4Positions());
        EXPECT_EQ(positionsIn(combo, p.drawn), a.previous);
        EXPECT_EQ(positionsIn(combo, p.slide), a.slide);
    }
}

}  // namespace
}  // namespace ruzi::test
