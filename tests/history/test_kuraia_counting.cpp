// Counting and ranking of the per-position attribute table, without a database: the
// single attributes, the sum relations with their hit lists, the previous draw, ties.
#include "history/kuraia_data.h"

#include <gtest/gtest.h>

namespace ruzi {

void PrintTo(const KuraiPattern& p, std::ostream* os)
{
    *os << "{\"" << p.kurai.toStdString() << "\", \"" << p.kuraiw.toStdString() << "\", " << p.cnt << "}";
}

namespace {

constexpr std::array<std::int16_t, 15> kPrimes{0, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};

// A position pattern as the table holds it.
KuraiPattern Pos(const char* key, int cnt)
{
    const QString k = QString::fromLatin1(key);
    return {QLatin1Char('[') + k + QLatin1Char(']'), k, cnt};
}
// A hit list: its text is its key.
KuraiPattern Hits(const char* list, int cnt) { return {QString::fromLatin1(list), QString::fromLatin1(list), cnt}; }

KuraiTables Count(const std::vector<std::array<int, 6>>& newestFirst,
                  const std::array<std::int16_t, 15>& primes = kPrimes)
{
    std::vector<KuraiDraw> draws;
    for (const auto& no : newestFirst)
        draws.push_back(makeKuraiDraw(no));
    return countKuraiPatterns(draws, primes);
}

const KuraiColumn& Col(const KuraiTables& t, int k) { return t.cols[static_cast<size_t>(k - 1)]; }

TEST(KuraiCounting, TwoDrawExampleGivesOneTextPerSumColumn)
{
    // This draw 07 13 20 27 33 41 after the previous draw 03 10 17 25 31 40.
    const KuraiTables t = Count({{7, 13, 20, 27, 33, 41}, {3, 10, 17, 25, 31, 40}});
    const std::vector<std::pair<int, KuraiColumn>> want{
        {9, {Pos("1,2,4,5", 1)}},      {13, {Hits("[6][6]", 1)}},
        {10, {Pos("2,3,4,6", 1)}},     {14, {Hits("[1,2][1,3][2,3][2,5]", 1)}},
        {11, {Pos("3,4,5", 1)}},       {15, {Hits("[1,2][1,3][2,3]", 1)}},
        {12, {Pos("1", 1)}},           {16, {Hits("[1,2][2,3]", 1)}},
        // No number of the previous draw again; 41 lies next to its 40.
        {7, {}},                       {8, {Pos("6", 1)}},
        // Last digits: 7 and 27, 13 and 33 in this draw; 10 and 40 in the older one.
        {3, {Pos("1,4", 1), Pos("2,5", 1), Pos("2,6", 1)}},
    };
    for (const auto& [k, col] : want) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Col(t, k), col);
    }
    EXPECT_EQ(t.rowCount(), 3);  // the last-digit column is the longest
}

TEST(KuraiCounting, DrawOneToSixAlone)
{
    const KuraiTables t = Count({{1, 2, 3, 4, 5, 6}});
    EXPECT_EQ(Col(t, 11), KuraiColumn{Pos("3,4,5,6", 1)});
    EXPECT_EQ(Col(t, 15), KuraiColumn{Hits("[1,2][1,3][1,4][1,5][2,3][2,4]", 1)});
    ASSERT_EQ(Col(t, 4).size(), 1u);
    EXPECT_EQ(Col(t, 4)[0], Pos("1,2,3,4,5,6", 1));
    EXPECT_EQ(Col(t, 4)[0].kurai.size(), 13);
    EXPECT_EQ(Col(t, 1), KuraiColumn{Pos("2,3,5", 1)});
    EXPECT_EQ(Col(t, 2), KuraiColumn{Pos("1,3,5", 1)});
    // Numbers one apart are no run two or three apart; no two numbers share a last digit.
    EXPECT_TRUE(Col(t, 3).empty());
    EXPECT_TRUE(Col(t, 5).empty());
    EXPECT_TRUE(Col(t, 6).empty());
    // A period of one draw has no previous draw.
    for (int k : {7, 8, 9, 10, 12, 13, 14, 16}) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(Col(t, k).empty());
    }
}

TEST(KuraiCounting, EmptyPeriodHasNoRows)
{
    const KuraiTables t = Count({});
    EXPECT_EQ(t.rowCount(), 0);
    for (const KuraiColumn& c : t.cols)
        EXPECT_TRUE(c.empty());
}

TEST(KuraiCounting, SingleAttributePatternsOfOneDraw)
{
    struct Case {
        const char* what;
        std::array<int, 6> no;
        int column;
        std::vector<const char*> keys;   // each counted once
    };
    const Case cases[] = {
        {"last digits at positions that are not neighbours", {3, 8, 13, 20, 23, 41}, 3, {"1,3,5"}},
        {"three last-digit groups", {1, 2, 3, 11, 12, 13}, 3, {"1,4", "2,5", "3,6"}},
        {"two runs one apart", {3, 4, 5, 20, 21, 40}, 4, {"1,2,3", "4,5"}},
        {"two runs two apart", {3, 5, 7, 20, 22, 40}, 5, {"1,2,3", "4,5"}},
        {"4 and 6 with 5 between are no run two apart", {4, 5, 6, 20, 30, 40}, 5, {}},
        {"runs three apart", {1, 4, 7, 10, 20, 23}, 6, {"1,2,3,4", "5,6"}},
        {"three separate runs", {1, 2, 10, 11, 30, 31}, 4, {"1,2", "3,4", "5,6"}},
        {"six even numbers have no odd pattern", {2, 4, 6, 8, 10, 12}, 2, {}},
        {"primes at both ends", {2, 9, 15, 21, 33, 43}, 1, {"1,6"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KuraiColumn want;
        for (const char* key : c.keys)
            want.push_back(Pos(key, 1));
        EXPECT_EQ(Col(Count({c.no}), c.column), want);
    }
}

TEST(KuraiCounting, PreviousDrawAndSlideAtTheEdges)
{
    // 2 and 42 of the previous draw make 1 and 43 slide numbers.
    KuraiTables t = Count({{1, 5, 15, 25, 35, 43}, {2, 10, 20, 30, 40, 42}});
    EXPECT_EQ(Col(t, 8), KuraiColumn{Pos("1,6", 1)});
    EXPECT_TRUE(Col(t, 7).empty());
    // 1 and 43 of the previous draw neither reach round to each other nor make 1 and 43
    // slide numbers; they are numbers of the previous draw again.
    t = Count({{1, 8, 18, 28, 38, 43}, {1, 5, 15, 25, 35, 43}});
    EXPECT_EQ(Col(t, 7), KuraiColumn{Pos("1,6", 1)});
    EXPECT_TRUE(Col(t, 8).empty());
    // Both sides of a number count: 11 is next to 10 and 12.
    t = Count({{11, 20, 30, 33, 36, 39}, {10, 12, 22, 24, 26, 28}});
    EXPECT_EQ(Col(t, 8), KuraiColumn{Pos("1", 1)});
}

TEST(KuraiCounting, EachDrawIsComparedWithTheNextOlderOne)
{
    // Newest first: the newest draw repeats 5 and 9 of the middle one (positions 1, 2); the
    // middle one repeats 30 of the oldest (position 6); the oldest has no previous draw.
    const KuraiTables t = Count({{5, 9, 14, 18, 22, 40}, {5, 9, 11, 19, 23, 30}, {1, 2, 3, 4, 6, 30}});
    EXPECT_EQ(Col(t, 7), (KuraiColumn{Pos("1,2", 1), Pos("6", 1)}));
}

TEST(KuraiCounting, EqualCountsRankByKeyText)
{
    // Odd positions: 4 twice, then 1,2 / 1,2,3 / 1,3 / 2 once each, listed out of order.
    const KuraiTables t = Count({
        {2, 3, 4, 6, 8, 10},    // 2
        {1, 3, 5, 6, 8, 10},    // 1,2,3
        {2, 4, 6, 7, 8, 10},    // 4
        {1, 2, 3, 4, 6, 8},     // 1,3
        {1, 3, 4, 6, 8, 10},    // 1,2
        {2, 4, 6, 7, 8, 10},    // 4
    });
    EXPECT_EQ(Col(t, 2), (KuraiColumn{Pos("4", 2), Pos("1,2", 1), Pos("1,2,3", 1), Pos("1,3", 1), Pos("2", 1)}));

    // Hit lists too: a list before its own extensions.
    const KuraiTables w = Count({{1, 10, 20, 21, 35, 40}, {1, 2, 3, 4, 20, 40}, {1, 2, 3, 10, 30, 42}});
    EXPECT_EQ(Col(w, 15), (KuraiColumn{Hits("[1,2]", 1), Hits("[1,2][1,3]", 1), Hits("[1,3]", 1)}));
}

TEST(KuraiCounting, PatternAndHitListColumnsRankApart)
{
    // 和３: 10 + 11 = 21 gives the pattern 5 with [1,2]; 1 + 20 = 21 the pattern 4 with
    // [1,3]. Rank 1 pairs the second draw's pattern with the first draw's hit list.
    const KuraiTables t = Count({{10, 11, 13, 15, 21, 40}, {1, 10, 20, 21, 35, 40}});
    EXPECT_EQ(Col(t, 11), (KuraiColumn{Pos("4", 1), Pos("5", 1)}));
    EXPECT_EQ(Col(t, 15), (KuraiColumn{Hits("[1,2]", 1), Hits("[1,3]", 1)}));
}

TEST(KuraiCounting, SumRelationsCountOnlyDrawsWithAHit)
{
    // The newest draw against the middle one: 和１ 20 = 7 + 13 (positions 1, 2) as [3];
    // the middle one against the oldest: the worked pairs. The oldest has no previous draw.
    const KuraiTables t = Count({
        {7, 13, 22, 29, 36, 43},
        {7, 13, 20, 27, 33, 41},
        {3, 10, 17, 25, 31, 40},
    });
    EXPECT_EQ(Col(t, 9), (KuraiColumn{Pos("1,2", 1), Pos("1,2,4,5", 1)}));
    EXPECT_EQ(Col(t, 13), (KuraiColumn{Hits("[3]", 1), Hits("[6][6]", 1)}));
    // Large numbers add up to nothing within the draw: no 和３ text at all for that draw.
    const KuraiTables big = Count({{30, 31, 32, 33, 34, 35}, {30, 31, 32, 33, 34, 35}});
    EXPECT_TRUE(Col(big, 11).empty());
    EXPECT_TRUE(Col(big, 15).empty());
    // 和４: 1 = 31 - 30 etc. are no numbers of the draw; the same numbers again count for 直前回.
    EXPECT_TRUE(Col(big, 12).empty());
    EXPECT_EQ(Col(big, 7), KuraiColumn{Pos("1,2,3,4,5,6", 1)});
}

TEST(KuraiCounting, PrimeTableIsReadFromEntryOneOnly)
{
    // Entry 0 holds 4, which must not count; entries beyond 7 are cleared, so 23 and 41
    // are no primes here.
    std::array<std::int16_t, 15> primes = kPrimes;
    primes[0] = 4;
    for (size_t e = 8; e < primes.size(); ++e)
        primes[e] = 0;
    EXPECT_EQ(Col(Count({{4, 11, 17, 23, 40, 41}}, primes), 1), KuraiColumn{Pos("2,3", 1)});
    EXPECT_EQ(Col(Count({{4, 11, 17, 23, 40, 41}}), 1), KuraiColumn{Pos("2,3,4,6", 1)});
}

}  // namespace
}  // namespace ruzi
