// Last-digit and sum-relation counting, and the texts of the pair columns.
#include "history/relation_tables.h"

#include <gtest/gtest.h>

namespace ruzi {

void PrintTo(const WaRow& r, std::ostream* os)
{
    *os << "{" << r.wa << ", \"" << r.kumi.toStdString() << "\", " << r.timeNo << ", \""
        << r.kumiS.toStdString() << "\"}";
}

namespace {

RelationDraw D(std::int64_t t, std::array<int, 6> no) { return {t, no}; }

TEST(PairTexts, ShortPaddedAndLongForms)
{
    struct Case { int a, b; bool diff; const char* shortForm; const char* padded; const char* longForm; };
    const Case cases[] = {
        {5, 7, false, "5+7", "5+7   (12)", "05+07 (12)"},
        {12, 31, false, "12+31", "12+31 (43)", "12+31 (43)"},
        {1, 2, false, "1+2", "1+2   (3)", "01+02 (3)"},
        {5, 12, true, "12-5", "12-5  (7)", "12-05 (7)"},
        {3, 40, true, "40-3", "40-3  (37)", "40-03 (37)"},
        {20, 31, true, "31-20", "31-20 (11)", "31-20 (11)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortForm);
        EXPECT_EQ(Pair_Short(c.a, c.b, c.diff), QString::fromUtf8(c.shortForm));
        EXPECT_EQ(Pair_Padded(c.a, c.b, c.diff), QString::fromUtf8(c.padded));
        EXPECT_EQ(Pair_Long(c.a, c.b, c.diff), QString::fromUtf8(c.longForm));
    }
}

TEST(LastDigits, DigitCountsOnlyWhenTwoNumbersShareIt)
{
    const RelationTables t = Build_Relation_Tables({D(7, {1, 5, 11, 15, 21, 33}), D(8, {2, 12, 22, 3, 4, 5})});
    ASSERT_EQ(t.shimo.size(), 2u);
    const std::array<int, 10> first{0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
    const std::array<int, 10> second{0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(t.shimo[0].cnt, first);
    EXPECT_EQ(t.shimo[0].timeNo, 7);
    EXPECT_EQ(t.shimo[1].cnt, second);
    const std::array<int, 10> totals{0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(t.shimoTotals, totals);
}

TEST(SumRelations, Wa1ListsEveryPairThatAddsUpToAPreviousNumberInPairOrder)
{
    // 12 of the previous draw is 1+11 (pair 1,4) and 5+7 (pair 2,3) of this one; no other
    // previous number is a pair sum of this draw.
    const RelationTables t =
        Build_Relation_Tables({D(100, {2, 3, 4, 12, 39, 40}), D(101, {1, 5, 7, 11, 36, 37})});
    const std::vector<WaRow> expected{{12, "1+11", 101, {}}, {12, "5+7", 101, {}}};
    EXPECT_EQ(t.wa1, expected);
}

TEST(SumRelations, PairsOfThePreviousDrawAgainstNumbersOfThisOneInPairOrder)
{
    // Previous 1, 2, 10, 20, 41, 43; this draw 3, 8, 12, 30, 33, 42.
    const RelationTables t =
        Build_Relation_Tables({D(1, {1, 2, 10, 20, 41, 43}), D(2, {3, 8, 12, 30, 33, 42})});
    // 和1: 20 = 8+12 and 41 = 8+33.
    const std::vector<WaRow> wa1{{20, "8+12", 2, {}}, {41, "8+33", 2, {}}};
    EXPECT_EQ(t.wa1, wa1);
    // 和2: sums 1+2, 1+41, 2+10, 10+20 of the previous draw, in pair order.
    const std::vector<WaRow> wa2{
        {3, "1+2   (3)", 2, "01+02 (3)"},
        {42, "1+41  (42)", 2, "01+41 (42)"},
        {12, "2+10  (12)", 2, "02+10 (12)"},
        {30, "10+20 (30)", 2, "10+20 (30)"},
    };
    EXPECT_EQ(t.wa2, wa2);
    // 和4: differences 43-1, 10-2, 43-10, larger number first.
    const std::vector<WaRow> wa4{
        {42, "43-1  (42)", 2, "43-01 (42)"},
        {8, "10-2  (8)", 2, "10-02 (8)"},
        {33, "43-10 (33)", 2, "43-10 (33)"},
    };
    EXPECT_EQ(t.wa4, wa4);
    // 和3 within each draw: 2+41 = 43 in the first, 3+30 = 33 and 12+30 = 42 in the second.
    const std::vector<WaRow> wa3{
        {43, "2+41  (43)", 1, "02+41 (43)"},
        {33, "3+30  (33)", 2, "03+30 (33)"},
        {42, "12+30 (42)", 2, "12+30 (42)"},
    };
    EXPECT_EQ(t.wa3, wa3);
}

TEST(SumRelations, OneDrawLeavesWa1Wa2Wa4EmptyWhileWa3CountsWithinTheDraw)
{
    // 1+2 = 3 and 1+3 = 4, 1+4 = 5? (5 not drawn), 2+3 = 5 no, 3+4 = 7? not drawn.
    const RelationTables t = Build_Relation_Tables({D(9, {1, 2, 3, 4, 20, 40})});
    EXPECT_TRUE(t.wa1.empty());
    EXPECT_TRUE(t.wa2.empty());
    EXPECT_TRUE(t.wa4.empty());
    // Pair order outside, numbers inside: (1,2)=3, (1,3)=4, (2,...)... 20+20 impossible.
    const std::vector<WaRow> expected3{
        {3, "1+2   (3)", 9, "01+02 (3)"},
        {4, "1+3   (4)", 9, "01+03 (4)"},
    };
    EXPECT_EQ(t.wa3, expected3);
}

TEST(SumRelations, TheFirstDrawIsComparedOnlyWithItselfAndEmptyPeriodHasNothing)
{
    const RelationTables empty = Build_Relation_Tables({});
    EXPECT_TRUE(empty.shimo.empty());
    EXPECT_TRUE(empty.wa1.empty() && empty.wa2.empty() && empty.wa3.empty() && empty.wa4.empty());
    const std::array<int, 10> zero{};
    EXPECT_EQ(empty.shimoTotals, zero);

    // Sums above 43 never match: a draw of large numbers has no 和3 row.
    const RelationTables big = Build_Relation_Tables({D(1, {30, 31, 32, 33, 34, 35})});
    EXPECT_TRUE(big.wa3.empty());
}

}  // namespace
}  // namespace ruzi
