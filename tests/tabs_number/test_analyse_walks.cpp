// The walks of the analysis graph over the period's draws, newest first.
#include "tabs_number/analyse_walks.h"

#include <gtest/gtest.h>

#include <set>

namespace ruzi::test {
namespace {

// Ten draws, newest first. Number 7 is drawn four times (rows 0, 1, 5, 9), 8 never,
// 9 in the two oldest, 10 in rows 0, 1 and 4; the rest of each draw is 20 + row and
// fillers from 36 up.
std::vector<WalkDraw> TenDraws()
{
    const std::vector<std::set<int>> picked = {{7, 10}, {7, 10}, {}, {}, {10}, {7}, {}, {}, {9}, {7, 9}};
    std::vector<WalkDraw> out;
    for (size_t r = 0; r < picked.size(); ++r) {
        std::set<int> no = picked[r];
        no.insert(20 + static_cast<int>(r));
        for (int f = 36; no.size() < 6; ++f)
            no.insert(f);
        WalkDraw d;
        d.timeNo = 200 - static_cast<std::int64_t>(r);
        std::copy(no.begin(), no.end(), d.no.begin());
        out.push_back(d);
    }
    return out;
}

std::int64_t At(const WalkValues& v, int n) { return v[static_cast<size_t>(n - 1)]; }

TEST(AnalyseWalks, EachWalkOnTenDraws)
{
    const auto draws = TenDraws();
    struct Row {
        int number;
        std::int64_t latest, longest, runs;
    };
    const Row rows[] = {
        {7, 0, 3, 1},    // rows 0-1 one stretch; gaps 2..4 and 6..8
        {8, 10, 10, 0},  // never drawn: the number of draws, no stretch
        {9, 8, 8, 1},    // a stretch of two that reaches the oldest draw counts
        {10, 0, 5, 1},   // rows 0, 1 and 4 count once; the gap after the oldest counts
        {36, 0, 0, 1},   // in every draw: one stretch of ten
        {20, 0, 9, 0},   // newest draw only
        {29, 9, 9, 0},   // oldest draw only: the stretch before it counts
    };
    const WalkValues latest = walkLatestGap(draws);
    const WalkValues longest = walkLongestGap(draws);
    const WalkValues runs = walkRuns(draws);
    for (const Row& r : rows) {
        EXPECT_EQ(At(latest, r.number), r.latest) << r.number;
        EXPECT_EQ(At(longest, r.number), r.longest) << r.number;
        EXPECT_EQ(At(runs, r.number), r.runs) << r.number;
    }
}

TEST(AnalyseWalks, NextDrawCountsTheDrawsAfterTheChosenNumber)
{
    // 7 is in rows 9, 5, 1 and 0: rows 8, 4 and 0 follow it; the newest draw follows nothing.
    const WalkValues c = walkNextDraw(TenDraws(), 7);
    EXPECT_EQ(At(c, 36), 3);  // in every draw
    EXPECT_EQ(At(c, 7), 1);   // drawn again right after itself once (row 0 after row 1)
    EXPECT_EQ(At(c, 10), 2);  // rows 4 and 0
    EXPECT_EQ(At(c, 9), 1);   // row 8
    EXPECT_EQ(At(c, 28), 1);
    EXPECT_EQ(At(c, 24), 1);
    EXPECT_EQ(At(c, 20), 1);
    EXPECT_EQ(At(c, 21), 0);  // row 1 follows row 2, which lacks 7
    EXPECT_EQ(At(c, 29), 0);
    std::int64_t total = 0;
    for (std::int64_t v : c)
        total += v;
    EXPECT_EQ(total, 18);  // three following draws of six numbers
}

TEST(AnalyseWalks, AHistoryWithAGapWalksTheDrawsInOrder)
{
    // Draws 103 and 104 are missing: the walks count draws, not draw numbers.
    std::vector<WalkDraw> draws(4);
    const std::int64_t times[] = {106, 105, 102, 101};
    const std::array<int, 6> nos[] = {{1, 2, 3, 4, 5, 6}, {11, 12, 13, 14, 15, 16}, {1, 12, 23, 34, 35, 36},
                                      {1, 2, 23, 24, 25, 26}};
    for (size_t i = 0; i < 4; ++i)
        draws[i] = {times[i], nos[i]};
    EXPECT_EQ(At(walkLatestGap(draws), 23), 2);
    EXPECT_EQ(At(walkLongestGap(draws), 1), 1);
    EXPECT_EQ(At(walkRuns(draws), 23), 1);
    EXPECT_EQ(At(walkRuns(draws), 12), 1);
    // 23 is in 101 and 102: 102 follows 101 (holding 1) and 105 follows 102 (without 1).
    EXPECT_EQ(At(walkNextDraw(draws, 23), 1), 1);
    EXPECT_EQ(At(walkNextDraw(draws, 23), 11), 1);
}

TEST(AnalyseWalks, NoDrawsGiveZerosAndStepsAreCalled)
{
    const std::vector<WalkDraw> none;
    for (std::int64_t v : walkLatestGap(none))
        EXPECT_EQ(v, 0);
    int steps = 0;
    walkNextDraw(TenDraws(), 7, [&] { ++steps; });
    EXPECT_EQ(steps, 10 * 43);  // after every cell
    steps = 0;
    walkLongestGap(TenDraws(), [&] { ++steps; });
    EXPECT_EQ(steps, 10 * 43);  // after every row of every number
    const WalkValues byKind = walkValues(GraphKind::Next, TenDraws(), QStringLiteral("7"));
    EXPECT_EQ(byKind, walkNextDraw(TenDraws(), 7));
}

}  // namespace
}  // namespace ruzi::test
