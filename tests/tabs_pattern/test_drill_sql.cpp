// The nine drill-down view chains on a history with a gap in its draw numbers.
#include "drill_test.h"
#include "tabs_pattern/drill_sql.h"

#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

using Tally = std::vector<std::pair<QString, int>>;

// Reads the rows of the views built most recently, in the given order or in the default order when
// the string is empty, as value and count pairs.
Tally tally(const QString& order = QString())
{
    std::vector<DrillRow> rows;
    EXPECT_TRUE(readDrillResult(order, rows));
    Tally out;
    for (const DrillRow& r : rows)
        out.emplace_back(r.value, r.cnt);
    return out;
}

struct Case {
    const char* name;
    DrillKind kind;
    QString value;
    // These are the range ends, and the pattern kinds pass 0 and 0.
    int avrS, avrE;
    Tally expected;
};

TEST_F(DrillTest, EveryKindTalliesTheDrawsOfItsChain)
{
    // Each case rebuilds the views, so tally always reads the case that was just built.
    const std::vector<Case> cases{
        // chosen 1,3,4,7,8: followed by 2,4,8; 5 is missing, 9 not yet drawn
        {"Pattern odd", DrillKind::Pattern, kOdd6, 0, 0, {{kOdd6, 2}, {kEven6, 1}}},
        {"Pattern even", DrillKind::Pattern, kEven6, 0, 0, {{kOdd6, 2}}},
        {"Pattern_APattern", DrillKind::Pattern_APattern, kOdd6, 0, 0,
         {{"000011", 3}, {"111122", 1}, {"333334", 1}}},
        {"Pattern_AVR", DrillKind::Pattern_AVR, kOdd6, 0, 0, {{"6", 3}, {"18", 1}, {"36", 1}}},
        // chosen 1,2,3,6,7: followed by 2,3,4,7,8
        {"APattern", DrillKind::APattern, "000011", 0, 0, {{"000011", 3}, {"111122", 1}, {"333334", 1}}},
        {"APattern_Pattern", DrillKind::APattern_Pattern, "000011", 0, 0, {{kOdd6, 3}, {kEven6, 2}}},
        {"APattern_AVR", DrillKind::APattern_AVR, "000011", 0, 0, {{"6", 3}, {"7", 2}}},
        {"AVR_Pattern", DrillKind::AVR_Pattern, {}, 6, 7, {{kOdd6, 3}, {kEven6, 2}}},
        {"AVR_APattern", DrillKind::AVR_APattern, {}, 6, 18, {{"000011", 5}, {"111122", 1}}},
        {"AVR_No equal ends", DrillKind::AVR_No, {}, 7, 7,
         {{"02", 2}, {"04", 2}, {"06", 2}, {"08", 2}, {"10", 2}, {"12", 2}}},
        {"AVR_No", DrillKind::AVR_No, {}, 6, 6,
         {{"01", 3}, {"03", 3}, {"05", 3}, {"07", 3}, {"11", 3}, {"13", 3}}},
    };
    for (const Case& c : cases) {
        // Failures name the case they came from.
        SCOPED_TRACE(c.name);
        // ASSERT ends the loop at the first kind whose views fail to build.
        ASSERT_TRUE(buildDrillViews(c.kind, c.value, c.avrS, c.avrE));
        EXPECT_EQ(tally(), c.expected);
    }
    // No case may show a message.
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DrillTest, APatternOnlyInTheNewestDrawGivesAnEmptyTally)
{
    // The only draw with this area pattern has no following draw, so the build succeeds but the
    // tally is empty.
    ASSERT_TRUE(buildDrillViews(DrillKind::APattern, QStringLiteral("333334"), 0, 0));
    EXPECT_TRUE(tally().empty());
}

TEST_F(DrillTest, RecentPeriodNeedsTheFollowingDrawInsideIt)
{
    ASSERT_TRUE(Period_Queries_Build(PeriodChoice{PeriodKind::Recent, 3}));  // draws 6, 7, 8
    ASSERT_TRUE(buildDrillViews(DrillKind::APattern, QStringLiteral("000011"), 0, 0));
    // A chosen draw counts only if the draw after it is also inside the period, so of the five
    // followers of 000011 only draws 7 and 8 remain, one of each area pattern.
    EXPECT_EQ(tally(), (Tally{{"000011", 1}, {"333334", 1}}));
    ASSERT_TRUE(buildDrillViews(DrillKind::Pattern, kEven6, 0, 0));
    EXPECT_EQ(tally(), (Tally{{kOdd6, 1}}));
}

TEST_F(DrillTest, ResultOrderFollowsTheSortStateAndSortsAveragesAsNumbers)
{
    // Column 2 maps to Cnt and column 0 to APattern; sorts 4 and 8 descend, and sorts 3 and 7
    // ascend.
    EXPECT_EQ(drillResultOrder(2, 4), QStringLiteral("Cnt DESC"));
    EXPECT_EQ(drillResultOrder(2, 3), QStringLiteral("Cnt ASC"));
    EXPECT_EQ(drillResultOrder(0, 8), QStringLiteral("APattern DESC"));
    EXPECT_EQ(drillResultOrder(0, 7), QStringLiteral("APattern ASC"));
    ASSERT_TRUE(buildDrillViews(DrillKind::Pattern_AVR, kOdd6, 0, 0));
    // The averages sort as numbers, 6 before 18 before 36, unlike the grid's text order.
    EXPECT_EQ(tally(drillResultOrder(0, 7)), (Tally{{"6", 3}, {"18", 1}, {"36", 1}}));
    EXPECT_EQ(tally(drillResultOrder(0, 8)), (Tally{{"36", 1}, {"18", 1}, {"6", 3}}));
}

TEST_F(DrillTest, AValueOfTheWrongShapeBuildsNothing)
{
    // A good build comes first, so the check after the loop can show that rejected values leave
    // these views as they were.
    ASSERT_TRUE(buildDrillViews(DrillKind::Pattern_APattern, kOdd6, 0, 0));
    const Tally before = tally();
    const std::vector<Case> bad{
        {"quote", DrillKind::Pattern, QStringLiteral("■■■'--"), 0, 0, {}},
        {"short", DrillKind::Pattern, QStringLiteral("■■■■■"), 0, 0, {}},
        {"area digit 5", DrillKind::APattern, QStringLiteral("000015"), 0, 0, {}},
        {"area as odd/even", DrillKind::APattern_AVR, kOdd6, 0, 0, {}},
        {"end below start", DrillKind::AVR_No, {}, 20, 19, {}},
        {"below 3", DrillKind::AVR_Pattern, {}, 2, 10, {}},
        {"above 40", DrillKind::AVR_APattern, {}, 10, 41, {}},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        // A rejected value yields no view statements, and the build reports failure.
        EXPECT_TRUE(drillViews(c.kind, c.value, c.avrS, c.avrE).empty());
        EXPECT_FALSE(buildDrillViews(c.kind, c.value, c.avrS, c.avrE));
    }
    EXPECT_EQ(tally(), before);
    EXPECT_TRUE(ui().messages.empty());
}

TEST(DrillKindTest, NamesRoundTrip)
{
    // Every kind name maps to a DrillKind and back to the same text.
    for (const char* n : {"Pattern", "Pattern_APattern", "Pattern_AVR", "APattern", "APattern_Pattern",
                          "APattern_AVR", "AVR_Pattern", "AVR_APattern", "AVR_No"}) {
        DrillKind k{};
        ASSERT_TRUE(drillKindFromName(QString::fromLatin1(n), k)) << n;
        EXPECT_EQ(drillKindName(k), QString::fromLatin1(n));
    }
    DrillKind k{};
    // AVR on its own is not a drill kind.
    EXPECT_FALSE(drillKindFromName(QStringLiteral("AVR"), k));
}

}  // namespace
}  // namespace ruzi::test
