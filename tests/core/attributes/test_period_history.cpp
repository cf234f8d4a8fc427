// Intervals and three-number counts of the period, in memory and as read from Q_past_data.
#include "history/history_test.h"

#include "core/attributes/period_history.h"
#include "core/attributes/period_history_sql.h"
#include "history/stats_rebuild.h"

#include <algorithm>
#include <random>

namespace ruzi::test {
namespace {

// Builds a draw whose mask comes from maskOf of the same six numbers, so the numbers and the mask
// always agree.
PeriodDraw Draw(int timeNo, std::array<int, 6> no) { return {timeNo, no, maskOf(no)}; }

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
    // 9 is in no draw of the sample, so the result is empty rather than a number.
    EXPECT_EQ(h.interval(9, 15), std::nullopt);
    // Seen from a draw of the period: only earlier draws count.
    EXPECT_EQ(h.interval(5, 13), 1);   // 11 -> 13, draw 12 counted though outside the period
    EXPECT_EQ(h.interval(1, 11), 0);
    EXPECT_EQ(h.interval(30, 10), std::nullopt);
    // 12 is in draws 10, 11 and 13; the newest of them before 14 is 13.
    EXPECT_EQ(h.lastDrawnBefore(12, 14), 13);
    // The entry is the number padded to two digits with the interval in brackets; an empty
    // interval leaves the brackets empty.
    EXPECT_EQ(intervalEntry(5, 1), QStringLiteral("05(1)"));
    EXPECT_EQ(intervalEntry(9, std::nullopt), QStringLiteral("09()"));
}

TEST(PeriodHistoryTest, TripleCountsAndTheirNewestDraw)
{
    const PeriodHistory h = Sample();
    // Draws 10 and 11 hold 1, 5 and 12; draw 13 lacks 1.
    EXPECT_EQ(h.triple(1, 5, 12).count, 2);
    EXPECT_EQ(h.triple(12, 1, 5).newest, 11);  // any order
    EXPECT_EQ(h.triple(5, 12, 22).count, 1);
    EXPECT_EQ(h.triple(5, 12, 22).newest, 13);
    EXPECT_EQ(h.triple(1, 2, 3).count, 0);
    // With no matching draw the newest draw is 0, not an empty value.
    EXPECT_EQ(h.triple(1, 2, 3).newest, 0);
    // A repeated number gives 0 although 1 and 5 share draws 10 and 11.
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
    // The period queries are built before every read here; the SQL checks below query Q_past_data.
    ASSERT_TRUE(Period_Queries_Build({}));
    PeriodHistory h;
    ASSERT_TRUE(readPeriodHistory(h));
    ASSERT_EQ(h.draws().size(), 3u);
    EXPECT_EQ(h.draws()[0].timeNo, 3);
    EXPECT_EQ(h.draws()[0].no, (std::array<int, 6>{1, 5, 7, 11, 36, 37}));
    EXPECT_EQ(h.interval(40, 4), 1);          // the bonus 40 of draw 1 does not count
    // 41 is only the bonus of draw 2 and a main number of no draw, so it was never drawn.
    EXPECT_EQ(h.interval(41, 4), std::nullopt);
    EXPECT_EQ(h.triple(1, 5, 11).count, 2);

    std::optional<std::array<int, 6>> newest;
    ASSERT_TRUE(readNewestDraw(newest));
    ASSERT_TRUE(newest.has_value());
    // The newest draw is draw 3, given as its six main numbers without the bonus 42.
    EXPECT_EQ(*newest, (std::array<int, 6>{1, 5, 7, 11, 36, 37}));
}

TEST_F(PeriodHistorySqlTest, AnEmptyPeriodHasNoNewestDraw)
{
    load({});
    ASSERT_TRUE(Period_Queries_Build({}));
    PeriodHistory h;
    ASSERT_TRUE(readPeriodHistory(h));
    EXPECT_TRUE(h.empty());
    // Starting from a value proves readNewestDraw clears it rather than leaving it alone.
    std::optional<std::array<int, 6>> newest{std::array<int, 6>{}};
    ASSERT_TRUE(readNewestDraw(newest));
    EXPECT_FALSE(newest.has_value());
}

// The counts in memory equal the per-set and per-number queries they replace.
TEST_F(PeriodHistorySqlTest, CountsInMemoryEqualTheQueriesOnAGeneratedHistory)
{
    load(GenerateHistory(400, 77));
    ASSERT_TRUE(Period_Queries_Build({}));
    PeriodHistory h;
    ASSERT_TRUE(readPeriodHistory(h));
    // The viewpoint for interval and the bound of the SQL below, so both look only at draws before
    // it.
    const int nowTime = 401;
    // Pads to two digits so the column names read no07, no43 and so on.
    const auto nn = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> pick(1, 43);
    for (int round = 0; round < 40; ++round) {
        std::array<int, 3> t{pick(rng), pick(rng), pick(rng)};
        std::sort(t.begin(), t.end());
        // Sorting brings any repeat next to its equal; such triples are skipped, since triple
        // counts them as 0 while the SQL would count the draws holding the pair.
        if (t[0] == t[1] || t[1] == t[2])
            continue;
        // With no matching row, sum and max give NULL, which toInt reads as 0, matching the count
        // and newest of an absent triple.
        const auto r = rows(QStringLiteral("SELECT sum(1) as wcnt, max(Time_No) as nTime from Q_past_data "
                                           "where (no%1 = 1) and (no%2 = 1) and (no%3= 1)")
                                .arg(nn(t[0]), nn(t[1]), nn(t[2])));
        const TripleCount c = h.triple(t[0], t[1], t[2]);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(c.count, r[0][0].toInt()) << t[0] << "," << t[1] << "," << t[2];
        EXPECT_EQ(c.newest, r[0][1].toInt()) << t[0] << "," << t[1] << "," << t[2];
    }
    for (int n = 1; n <= 43; ++n) {
        const qint64 last = scalar(QStringLiteral("SELECT Time_No FROM Q_past_data WHERE No%1 = 1 AND Time_No < %2 "
                                                  "ORDER BY Time_No DESC LIMIT 1").arg(nn(n)).arg(nowTime));
        // A negative scalar is taken as no row; otherwise last 395 seen from 401 gives 401 - 395 -
        // 1 = 5 draws passed.
        const std::optional<int> expected = last < 0 ? std::nullopt : std::optional<int>(nowTime - last - 1);
        EXPECT_EQ(h.interval(n, nowTime), expected) << n;
    }
}

}  // namespace
}  // namespace ruzi::test
