// The extraction's decision over the period's draws: which draws are marked, which
// follow a marked draw, which are dropped, and which number cells are painted.
#include "history/extraction_walks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace ruzi::test {
namespace {

// A row as the draw list shows it; the average is the sum of the six over 6 unless given.
DrawListRow Draw(std::int64_t timeNo, std::array<int, 6> no, int bonus, const char* ball = "A", int avr = -1)
{
    std::sort(no.begin(), no.end());
    DrawListRow r;
    r.timeNo = timeNo;
    r.no = no;
    r.cell[0] = QString::number(timeNo) + QStringLiteral("回");
    r.cell[1] = QStringLiteral("20/01/01");
    int sum = 0;
    QString pattern, area;
    for (int n : no) {
        r.cell[static_cast<size_t>(n + 1)] = QString::number(n);
        sum += n;
        pattern += n % 2 ? QStringLiteral("■") : QStringLiteral("□");
        area += QString::number(n / 10);
    }
    if (bonus > 0)
        r.cell[static_cast<size_t>(bonus + 1)] = QStringLiteral("◎");
    r.cell[kDataAvrCol] = QString::number(avr >= 0 ? avr : sum / 6);
    r.cell[kDataBallCol] = QString::fromLatin1(ball);
    r.cell[kDataPatternCol] = pattern;
    r.cell[kDataAreaCol] = area;
    return r;
}

// The list order (newest first) of draws written oldest first.
std::vector<DrawListRow> List(std::vector<DrawListRow> oldestFirst)
{
    std::reverse(oldestFirst.begin(), oldestFirst.end());
    return oldestFirst;
}

// Marks oldest first: M marked, F follower, D dropped.
std::string MarksOldestFirst(const ExtractionDecision& d)
{
    std::string s;
    for (auto it = d.marks.rbegin(); it != d.marks.rend(); ++it)
        s += *it == ExtractMark::Marked ? 'M' : *it == ExtractMark::Follower ? 'F' : 'D';
    return s;
}

std::vector<std::vector<int>> PaintedOldestFirst(const ExtractionDecision& d)
{
    std::vector<std::vector<int>> out(d.painted.rbegin(), d.painted.rend());
    for (auto& v : out)
        std::sort(v.begin(), v.end());
    return out;
}

ExtractionChoice Choice(StatGrid kind, const char* text)
{
    ExtractionChoice c;
    c.kind = kind;
    c.text = QString::fromUtf8(text);
    return c;
}
ExtractionChoice NoChoice(int noKind, const char* text)
{
    ExtractionChoice c = Choice(StatGrid::No, text);
    c.noKind = noKind;
    return c;
}
ExtractionChoice WaChoice(StatGrid kind, const char* text, std::set<std::int64_t> hits)
{
    ExtractionChoice c = Choice(kind, text);
    c.hits = std::move(hits);
    return c;
}
ExtractionChoice AisyoChoice(int baseKind, int baseA, int partnerKind, const char* text)
{
    ExtractionChoice c = Choice(StatGrid::Aisyo, text);
    c.baseKind = baseKind;
    c.baseA = baseA;
    c.partnerKind = partnerKind;
    return c;
}

struct WalkCase {
    const char* name;
    std::vector<DrawListRow> oldestFirst;
    ExtractionChoice choice;
    const char* marks;                           // oldest first
    std::vector<std::vector<int>> painted = {};  // oldest first; empty: not checked
};

class ExtractionWalk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ExtractionWalk, MarksFollowersDropsAndPaintedCells)
{
    const WalkCase& c = GetParam();
    const ExtractionDecision d = decideExtraction(List(c.oldestFirst), c.choice);
    ASSERT_EQ(d.marks.size(), c.oldestFirst.size());
    EXPECT_EQ(MarksOldestFirst(d), c.marks);
    if (!c.painted.empty()) {
        EXPECT_EQ(PaintedOldestFirst(d), c.painted);
    }
}

const DrawListRow kOdd = Draw(1, {1, 3, 5, 11, 21, 33}, 40);  // matches nothing special
const std::set<std::int64_t> kNone;

INSTANTIATE_TEST_SUITE_P(
    Kinds, ExtractionWalk,
    ::testing::Values(
        // 平均値: two matching draws in a row are both marked; the newest one matches too.
        WalkCase{"AvrTwoInARow",
                 {Draw(1, {1, 2, 3, 4, 5, 6}, 7, "A", 20), Draw(2, {1, 2, 3, 4, 5, 6}, 7, "A", 20),
                  Draw(3, {1, 2, 3, 4, 5, 6}, 7, "A", 15), Draw(4, {1, 2, 3, 4, 5, 6}, 7, "A", 17),
                  Draw(5, {1, 2, 3, 4, 5, 6}, 7, "A", 20)},
                 Choice(StatGrid::AVR, "20"), "MMFDM", {{}, {}, {}, {}, {}}},
        WalkCase{"AvrEmptyText", {kOdd, kOdd}, Choice(StatGrid::AVR, ""), "DD"},
        // 奇偶: first, third and fifth odd.
        WalkCase{"Pattern",
                 {Draw(1, {1, 2, 3, 4, 5, 6}, 7), Draw(2, {2, 3, 4, 5, 6, 7}, 8), Draw(3, {2, 4, 6, 8, 10, 12}, 9),
                  Draw(4, {11, 12, 13, 14, 15, 16}, 9)},
                 Choice(StatGrid::Pattern, "■□■□■□"), "MFDM"},
        WalkCase{"PatternEmptyText", {kOdd}, Choice(StatGrid::Pattern, ""), "D"},
        WalkCase{"AreaPattern",
                 {Draw(1, {6, 7, 8, 24, 35, 36}, 1), kOdd, Draw(3, {6, 7, 8, 24, 35, 36}, 1)},
                 Choice(StatGrid::APattern, "000233"), "MFM"},
        // ｾｯﾄ球: a draw without a set ball never matches, not even an empty choice.
        WalkCase{"SetBall",
                 {Draw(1, {1, 2, 3, 4, 5, 6}, 7, "B"), Draw(2, {1, 2, 3, 4, 5, 6}, 7, ""),
                  Draw(3, {1, 2, 3, 4, 5, 6}, 7, "C"), Draw(4, {1, 2, 3, 4, 5, 6}, 7, "B")},
                 Choice(StatGrid::SetBall, "B"), "MFDM"},
        WalkCase{"SetBallEmpty", {Draw(1, {1, 2, 3, 4, 5, 6}, 7, "")}, Choice(StatGrid::SetBall, ""), "D"},
        // 下１桁 3: 3, 13, 23, 33 and 43; the bonus does not count.
        WalkCase{"LastDigit3",
                 {Draw(1, {3, 10, 20, 30, 41, 43}, 7), Draw(2, {13, 14, 15, 16, 17, 18}, 23),
                  Draw(3, {1, 2, 13, 33, 40, 42}, 7)},
                 Choice(StatGrid::Shimo, "3"), "MFM"},
        // 下１桁 0: 10, 20, 30 and 40.
        WalkCase{"LastDigit0",
                 {Draw(1, {1, 2, 3, 10, 40, 41}, 7), Draw(2, {1, 2, 3, 10, 11, 12}, 20),
                  Draw(3, {1, 2, 3, 4, 5, 6}, 7), Draw(4, {20, 30, 31, 32, 33, 34}, 7)},
                 Choice(StatGrid::Shimo, "0"), "MFDM"},
        // 下１桁 5: 5, 15, 25 and 35 (no 45).
        WalkCase{"LastDigit5",
                 {Draw(1, {5, 6, 7, 8, 9, 35}, 1), Draw(2, {1, 2, 3, 4, 5, 43}, 15)},
                 Choice(StatGrid::Shimo, "5"), "MF"},
        WalkCase{"LastDigitEmpty", {Draw(1, {3, 13, 23, 33, 43, 1}, 7)}, Choice(StatGrid::Shimo, ""), "D"},
        // 数字 単: the bonus never counts.
        WalkCase{"NoSingle",
                 {Draw(1, {1, 2, 3, 4, 5, 6}, 7), Draw(2, {7, 10, 20, 30, 40, 41}, 8), kOdd, kOdd},
                 NoChoice(0, "7"), "DMFD", {{}, {7}, {}, {}}},
        WalkCase{"NoSingle43", {Draw(1, {1, 2, 3, 4, 5, 43}, 7)}, NoChoice(0, "43"), "M", {{43}}},
        WalkCase{"NoSingleEmpty", {Draw(1, {1, 2, 3, 4, 5, 43}, 7)}, NoChoice(0, ""), "D"},
        WalkCase{"NoPair",
                 {Draw(1, {5, 6, 10, 20, 30, 40}, 7), Draw(2, {5, 7, 10, 20, 30, 40}, 6)},
                 NoChoice(1, "5-6"), "MF", {{5, 6}, {}}},
        // 1飛 5-7: the bonus 6 between them is allowed (and painted); a drawn 6 is not.
        WalkCase{"NoSkipOne",
                 {Draw(1, {5, 7, 10, 20, 30, 40}, 6), Draw(2, {5, 6, 7, 20, 30, 40}, 1), kOdd},
                 NoChoice(2, "5-7"), "MFD", {{5, 6, 7}, {}, {}}},
        WalkCase{"NoSkipTwo",
                 {Draw(1, {5, 8, 10, 20, 30, 40}, 7), Draw(2, {5, 7, 8, 20, 30, 40}, 1)},
                 NoChoice(3, "5-8"), "MF", {{5, 6, 7, 8}, {}}},
        // 連-1飛 5-6-8: 7 drawn fails; without 7 passes and 5 to 8 are painted.
        WalkCase{"NoPairSkipOne",
                 {Draw(1, {5, 6, 7, 8, 30, 40}, 1), Draw(2, {5, 6, 8, 20, 30, 40}, 7), kOdd},
                 NoChoice(4, "5-6-8"), "DMF", {{}, {5, 6, 7, 8}, {}}},
        WalkCase{"NoSkipOnePair",
                 {Draw(1, {5, 7, 8, 20, 30, 40}, 1), Draw(2, {5, 6, 7, 8, 30, 40}, 1)},
                 NoChoice(5, "5-7-8"), "MF", {{5, 6, 7, 8}, {}}},
        WalkCase{"NoPairSkipTwo",
                 {Draw(1, {5, 6, 9, 20, 30, 40}, 8), Draw(2, {5, 6, 8, 9, 30, 40}, 1)},
                 NoChoice(6, "5-6-9"), "MF", {{5, 6, 7, 8, 9}, {}}},
        WalkCase{"NoSkipTwoPair",
                 {Draw(1, {5, 8, 9, 20, 30, 40}, 7), Draw(2, {5, 7, 8, 9, 30, 40}, 1)},
                 NoChoice(7, "5-8-9"), "MF", {{5, 6, 7, 8, 9}, {}}},
        WalkCase{"NoRunEmpty", {Draw(1, {5, 6, 9, 20, 30, 40}, 8)}, NoChoice(3, ""), "D"},
        WalkCase{"NoRunMissingPart", {Draw(1, {5, 6, 9, 20, 30, 40}, 8)}, NoChoice(4, "5-6"), "D"},
        // 素数 2,3: containment; only the chosen primes are painted.
        WalkCase{"NoPrimes",
                 {Draw(1, {2, 3, 13, 20, 30, 40}, 7), Draw(2, {2, 10, 13, 20, 30, 40}, 3), kOdd},
                 NoChoice(8, "2,3"), "MFD", {{2, 3}, {}, {}}},
        // An empty prime set names no draw.
        WalkCase{"NoPrimesEmpty", {Draw(1, {2, 3, 13, 20, 30, 40}, 7), kOdd}, NoChoice(8, ""), "DD"},
        // 和1 17: draw 11 shows 17 and the next draw of the period, 13 after the gap, has
        // the hit (recorded under 13). The newest draw is never marked.
        WalkCase{"SumOneAcrossAGap",
                 {Draw(10, {1, 2, 3, 4, 5, 6}, 7), Draw(11, {17, 20, 30, 31, 40, 41}, 1),
                  Draw(13, {5, 12, 20, 30, 40, 41}, 17), Draw(14, {17, 20, 30, 31, 40, 41}, 1)},
                 WaChoice(StatGrid::Wa, "17", {13}), "DMFD", {{}, {17}, {}, {}}},
        // A draw whose bonus is 17 is not marked.
        WalkCase{"SumOneBonus",
                 {Draw(1, {1, 2, 3, 4, 5, 6}, 17), Draw(2, {5, 12, 20, 30, 40, 41}, 1)},
                 WaChoice(StatGrid::Wa, "17", {2}), "DD"},
        WalkCase{"SumOneEmpty", {kOdd, kOdd}, WaChoice(StatGrid::Wa, "", kNone), "DD"},
        // 和2 5+12: the draw holding 5 and 12 whose next draw has the hit.
        WalkCase{"SumTwo",
                 {Draw(20, {5, 12, 20, 30, 40, 41}, 1), Draw(22, {17, 21, 25, 30, 40, 41}, 1), kOdd},
                 WaChoice(StatGrid::Wa2, "5+12  (17)", {22}), "MFD", {{5, 12}, {}, {}}},
        WalkCase{"SumTwoEmpty", {kOdd, kOdd}, WaChoice(StatGrid::Wa2, "", {1}), "DD"},
        // 和4 12-5: the larger number first; its cell decides.
        WalkCase{"DifferenceFour",
                 {Draw(30, {5, 12, 20, 30, 40, 41}, 1), Draw(31, {7, 21, 25, 30, 40, 42}, 1)},
                 WaChoice(StatGrid::Wa4, "12-5  (7)", {31}), "MF", {{5, 12}, {}}},
        WalkCase{"DifferenceFourNoHit",
                 {Draw(30, {5, 12, 20, 30, 40, 41}, 1), Draw(31, {7, 21, 25, 30, 40, 42}, 1)},
                 WaChoice(StatGrid::Wa4, "12-5  (7)", {30}), "DD"},
        // 和3: within one draw, no followers.
        WalkCase{"SumThree",
                 {Draw(1, {5, 12, 17, 30, 40, 41}, 1), Draw(2, {5, 12, 20, 30, 40, 41}, 17),
                  Draw(3, {5, 12, 17, 30, 40, 41}, 1)},
                 WaChoice(StatGrid::Wa3, "5+12  (17)", kNone), "MDM", {{5, 12, 17}, {}, {5, 12, 17}}},
        WalkCase{"SumThreeOneDigit", {Draw(1, {1, 2, 3, 30, 40, 41}, 5)},
                 WaChoice(StatGrid::Wa3, "1+2   (3)", kNone), "M", {{1, 2, 3}}},
        WalkCase{"SumThreeEmpty", {kOdd}, WaChoice(StatGrid::Wa3, "", kNone), "D"},
        // 相性 base 22, partner 7.
        WalkCase{"CompatSingle",
                 {Draw(1, {7, 22, 30, 31, 40, 41}, 1), Draw(2, {7, 23, 30, 31, 40, 41}, 22), kOdd},
                 AisyoChoice(1, 22, 0, "7"), "MFD", {{7, 22}, {}, {}}},
        // Base 10 and 12 (1飛), partner 20-22 (1飛): a bonus inside either skip is free
        // and its cell is not painted; a drawn number there is not.
        WalkCase{"CompatBonusInsideSkip",
                 {Draw(1, {10, 12, 20, 22, 40, 41}, 11), Draw(2, {10, 11, 12, 20, 22, 41}, 1), kOdd,
                  Draw(4, {10, 12, 20, 22, 40, 41}, 21), Draw(5, {10, 12, 20, 21, 22, 41}, 1)},
                 AisyoChoice(3, 10, 2, "20-22"), "MFDMF", {{10, 12, 20, 22}, {}, {}, {10, 12, 20, 22}, {}}},
        // Base 30 and 33 (2飛), partner 1-4 (2飛): the skips count from the first numbers.
        WalkCase{"CompatSkipTwo",
                 {Draw(1, {1, 4, 30, 33, 40, 41}, 32), Draw(2, {1, 3, 4, 30, 33, 41}, 2)},
                 AisyoChoice(4, 30, 3, "1-4"), "MF", {{1, 4, 30, 33}, {}}},
        // Base 5-6 (連) and partner 7-8 (連).
        WalkCase{"CompatPairs",
                 {Draw(1, {5, 6, 7, 8, 40, 41}, 1), Draw(2, {5, 7, 8, 40, 41, 42}, 6)},
                 AisyoChoice(2, 5, 1, "7-8"), "MF", {{5, 6, 7, 8}, {}}},
        WalkCase{"CompatEmptyPair", {Draw(1, {5, 6, 7, 8, 40, 41}, 1)}, AisyoChoice(2, 5, 1, ""), "D"},
        WalkCase{"CompatEmptySingle", {Draw(1, {5, 6, 7, 8, 40, 41}, 1)}, AisyoChoice(1, 5, 0, ""), "D"},
        WalkCase{"EmptyList", {}, Choice(StatGrid::AVR, "20"), ""}),
    [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

TEST(ExtractionMarks, FollowersAndTheSumThreeRule)
{
    struct Case {
        std::vector<bool> matchOldestFirst;
        bool followers;
        const char* marks;
    };
    const Case cases[] = {
        {{true, false, false}, true, "MFD"},
        {{false, false, true}, true, "DDM"},
        {{true, true, false, false}, true, "MMFD"},
        {{true, false, true, false}, true, "MFMF"},
        {{true, false, false}, false, "MDD"},
        {{}, true, ""},
    };
    for (const Case& c : cases) {
        std::vector<bool> listOrder(c.matchOldestFirst.rbegin(), c.matchOldestFirst.rend());
        ExtractionDecision d;
        d.marks = extractionMarks(listOrder, c.followers);
        EXPECT_EQ(MarksOldestFirst(d), c.marks);
    }
}

TEST(ExtractionAvrBunseki, FollowersOfTheAverageAndMarkedDrawsOfOtherKinds)
{
    // Averages oldest first: 20, 20, 15, 17, 20; the average 20 is chosen.
    const std::vector<DrawListRow> rows = List({Draw(1, {1, 2, 3, 4, 5, 6}, 7, "B", 20),
                                                Draw(2, {1, 2, 3, 4, 5, 6}, 7, "A", 20),
                                                Draw(3, {1, 2, 3, 4, 5, 6}, 7, "B", 15),
                                                Draw(4, {1, 2, 3, 4, 5, 6}, 7, "C", 17),
                                                Draw(5, {1, 2, 3, 4, 5, 6}, 7, "B", 20)});
    // The draws after a 20: the second (itself a 20) and the third; the newest has none.
    const ExtractionDecision avr = Sel_Row_AVR(rows, QStringLiteral("20"));
    EXPECT_EQ(avrBunsekiValues(rows, avr, StatGrid::AVR), (std::vector<int>{20, 15}));
    // Set ball B: the averages of the marked draws themselves, newest first.
    const ExtractionDecision ball = Sel_Row_SetBall(rows, QStringLiteral("B"));
    EXPECT_EQ(MarksOldestFirst(ball), "MFMFM");
    EXPECT_EQ(avrBunsekiValues(rows, ball, StatGrid::SetBall), (std::vector<int>{20, 15, 20}));
    // Nothing marked: nothing to count.
    const ExtractionDecision none = Sel_Row_SetBall(rows, QStringLiteral("J"));
    EXPECT_TRUE(avrBunsekiValues(rows, none, StatGrid::SetBall).empty());
    EXPECT_TRUE(avrBunsekiValues(rows, Sel_Row_AVR(rows, QStringLiteral("3")), StatGrid::AVR).empty());
}

}  // namespace
}  // namespace ruzi::test
