// The filter lists of the pattern tabs and the conditions their items give.
#include "tabs_pattern/pattern_sql.h"

#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

TEST(PatternSqlTest, OddCountItemsAndConditions)
{
    // Index 0 ("全") gives no condition, indices 1 to 6 give an equality on Ods_Cnt, and an index
    // outside the list, such as 7 or -1, gives no condition either.
    EXPECT_EQ(odsCntItems(), (QStringList{"全", "1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(odsCntFilter(0), QString());
    EXPECT_EQ(odsCntFilter(3), QStringLiteral("(Ods_Cnt = 3)"));
    EXPECT_EQ(odsCntFilter(6), QStringLiteral("(Ods_Cnt = 6)"));
    EXPECT_EQ(odsCntFilter(7), QString());
    EXPECT_EQ(odsCntFilter(-1), QString());
}

TEST(PatternSqlTest, AreaItemsAndConditions)
{
    const QStringList items = apatternItems();
    // 16 items: 未指定, then ten leading pairs 00 to 33 at indices 1 to 10, then five runs 000 to 444
    // at indices 11 to 15.
    ASSERT_EQ(items.size(), 16);
    EXPECT_EQ(items[0], QStringLiteral("未指定"));
    EXPECT_EQ(items[1], QStringLiteral("00  (先頭に)"));
    EXPECT_EQ(items[10], QStringLiteral("33  (先頭に)"));
    EXPECT_EQ(items[11], QStringLiteral("000 (どこかに)"));
    EXPECT_EQ(items[15], QStringLiteral("444 (どこかに)"));
    EXPECT_EQ(apatternFilter(0), QString());
    // A leading pair becomes a prefix match and a run becomes a match anywhere in the text; index
    // 16, past the list, gives no condition.
    EXPECT_EQ(apatternFilter(2), QStringLiteral("APattern Like '01%'"));
    EXPECT_EQ(apatternFilter(12), QStringLiteral("APattern like '%111%'"));
    EXPECT_EQ(apatternFilter(16), QString());
}

TEST(PatternSqlTest, GridsReadTheirCountQueryMostFrequentFirst)
{
    EXPECT_STREQ(patternQuery(StatGrid::SetBall).query, "Q_past_data_SetBall");
    // The average query is marked numeric, so averages sort as numbers; the area query is not, so
    // area patterns sort as text.
    EXPECT_TRUE(patternQuery(StatGrid::AVR).numeric);
    EXPECT_FALSE(patternQuery(StatGrid::APattern).numeric);
    // Each grid's default order is Cnt descending, with its own key column deciding ties.
    EXPECT_EQ(patternGridOrder(StatGrid::Pattern), QStringLiteral("Cnt DESC, Pattern"));
    EXPECT_EQ(patternGridOrder(StatGrid::AVR), QStringLiteral("Cnt DESC, AVR"));
}

}  // namespace
}  // namespace ruzi::test
