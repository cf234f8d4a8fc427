// Intervals and three-number counts of the period, in memory and as read from Q_past_data.
#include "history/history_test.h"

#include "core/attributes/period_history.h"
#include "core/attributes/period_history_sql.h"
#include "history/stats_rebuild.h"

namespace ruzi::test {
namespace {

PeriodDraw Draw(int timeNo, std::array<int, 6> no) { return {timeNo, no, Mask_Of(no)}; }

PeriodHistory Sample()
{
    // Given oldest first on purpose: the history keeps them newest first.
    return PeriodHistory({
        Draw(10, {1, 5, 12, 20, 30, 40}),
        Draw(11, {1, 5, 12, 21, 31, 41}),
        Draw(13, {2, 5, 12, 22, 32, 42}),  // draw 12 is outside the period
        Draw(14, {3, 6, 13, 23, 33, 43}),
    });
}

TEST(PeriodHistoryTest, IntervalsCountDrawNumbersWithinThePeriod)
{
    const PeriodHistory h = Sample();
    EXPECT_EQ(h.draws().front().timeNo, 14);
    EXPECT_EQ(h.interval(3, 15), 0);   // drawn in the draw just before
    EXPECT_EQ(h.interval(5, 15), 1);   // last in 13
    EXPECT_EQ(h.interval(1, 15), 3);   // last in 11: 12, 13, 14 passed
    EXPECT_EQ(h.interval(9, 15), std::nullopt);
    // Seen from a draw of the period: only earlier draws count.
    EXPECT_EQ(h.interval(5, 13), 1);   // 11 -> 13, draw 12 counted though outside the period
    EXPECT_EQ(h.interval(1, 11), 0);
    EXPECT_EQ(h.interval(30, 10), std::nullopt);
    EXPECT_EQ(h.lastDrawnBefore(12, 14), 13);
    EXPECT_EQ(Interval_Entry(5, 1), QStringLiteral("05(1)"));
    EXPECT_EQ(Interval_Entry(9, std::nullopt), QStringLiteral("09()"));
}

TEST(PeriodHistoryTest, TripleCountsAndTheirNewestDraw)
{
    const PeriodHistory h = Sample();
    EXPECT_EQ(h.triple(1, 5, 12).count, 2);
    EXPECT_EQ(h.triple(12, 1, 5).newest, 11);  // any order
    EXPECT_EQ(h.triple(5, 12, 22).count, 1);
    EXPECT_EQ(h.triple(5, 12, 22).newest, 13);
    EXPECT_EQ(h.triple(1, 2, 3).count, 0);
    EXPECT_EQ(h.triple(1, 2, 3).newest, 0);
    EXPECT_EQ(h.triple(1, 1, 5).count, 0);  // not three numbers
    EXPECT_EQ(PeriodHistory().triple(1, 5, 12).count, 0);
}

class PeriodHistorySqlTest : public HistoryTest {};

TEST_F(PeriodHistorySqlTest, ReadsThePeriodOnceAndLeavesTheBonusOut)
{
    load({
        MakeDraw(1, "2021-03-01", {1, 5, 11, 15, 21, 33}, 40),
        MakeDraw(2, "2021-03-04", {2, 3, 4, 12, 39, 40}, 41),
        MakeDraw(3, "2021-03-08", {1, 5, 7, 11, 36, 37}, 42),
    });
    ASSERT_TRUE(Period_Queries_Build({}));
    PeriodHistory h;
    ASSERT_TRUE(Period_History_Read(h));
    ASSERT_EQ(h.draws().size(), 3u);
    EXPECT_EQ(h.draws()[0].timeNo, 3);
    EXPECT_EQ(h.draws()[0].no, (std::array<int, 6>{1, 5, 7, 11, 36, 37}));
    EXPECT_EQ(h.interval(40, 4), 1);          // the bonus 40 of draw 1 does not count
    EXPECT_EQ(h.interval(41, 4), std::nullopt);
    EXPECT_EQ(h.triple(1, 5, 11).count, 2);

    std::optional<std::array<int, 6>> newest;
    ASSERT_TRUE(Newest_Draw_Read(newest));
    ASSERT_TRUE(newest.has_value());
    EXPECT_EQ(*newest, (std::array<int, 6>{1, 5, 7, 11, 36, 37}));
}

TEST_F(PeriodHistorySqlTest, AnEmptyPeriodHasNoNewestDraw)
{
    load({});
    ASSERT_TRUE(Period_Queries_Build({}));
    PeriodHistory h;
    ASSERT_TRUE(Period_History_Read(h));
    EXPECT_TRUE(h.empty());
    std::optional<std::array<int, 6>> newest{std::array<int, 6>{}};
    ASSERT_TRUE(Newest_Draw_Read(newest));
    EXPECT_FALSE(newest.has_value());
}

}  // namespace
}  // namespace ruzi::test
