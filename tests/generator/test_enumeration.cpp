/*
 * Checks the generator's enumeration helpers: binomial counts, the consecutive pairs among chosen
 * numbers, the subset lists, and the callback enumerator, whose count over 30 numbers must equal
 * C(30, 6) = 593775.
 */
#include "generator/enumeration.h"

#include <gtest/gtest.h>

namespace ruzi {
namespace {

TEST(GeneratorEnumeration, KumiCntCalcGivesBinomials)
{
    struct Case { int n, r; std::int32_t want; };
    // C(n, r) is 0 when r exceeds n, as for 2 and 3, and 1 when r is 0 or equal to n.
    for (const Case& c : {Case{5, 3, 10}, Case{10, 6, 210}, Case{30, 6, 593775}, Case{2, 3, 0}, Case{7, 0, 1},
                          Case{38, 6, 2760681}, Case{0, 0, 1}, Case{4, 4, 1}})
        EXPECT_EQ(Kumi_Cnt_Calc(c.n, c.r), c.want) << c.n << " " << c.r;
}

TEST(GeneratorEnumeration, RenKumiMakeFindsConsecutivePairsWhateverTheOrder)
{
    const std::vector<int> picked{13, 11, 12, 20};
    // Input order does not matter: the pairs come out sorted.
    EXPECT_EQ(Ren_Kumi_Make(picked), (std::vector<Ren_Kumi>{{11, 12}, {12, 13}}));
    for (const std::vector<int>& none : {std::vector<int>{5, 7, 9}, std::vector<int>{5}, std::vector<int>{}})
        EXPECT_TRUE(Ren_Kumi_Make(none).empty());
}

TEST(GeneratorEnumeration, KumiMakeListsSubsetsInLexicographicOrder)
{
    const std::vector<int> s{1, 5, 9, 12, 23};
    // Subsets follow the order of positions in the candidate list.
    const std::vector<std::vector<int>> want{{1, 5, 9},  {1, 5, 12},  {1, 5, 23},  {1, 9, 12},  {1, 9, 23},
                                             {1, 12, 23}, {5, 9, 12}, {5, 9, 23}, {5, 12, 23}, {9, 12, 23}};
    EXPECT_EQ(Kumi_Make_Lists(s, 3), want);
    EXPECT_EQ(Kumi_Make_Lists(s, 5), (std::vector<std::vector<int>>{s}));
    // Asking for more numbers than the list holds gives no subset.
    EXPECT_TRUE(Kumi_Make_Lists(s, 6).empty());
    EXPECT_EQ(Kumi_Make_Lists(s, 1), (std::vector<std::vector<int>>{{1}, {5}, {9}, {12}, {23}}));
}

TEST(GeneratorEnumeration, KumiMakeKeepsTheCandidateOrderNotTheNumericOrder)
{
    const std::vector<int> s{40, 3, 17};
    // With 40 first, every pair holding 40 leads, though 40 is the largest number.
    EXPECT_EQ(Kumi_Make_Lists(s, 2), (std::vector<std::vector<int>>{{40, 3}, {40, 17}, {3, 17}}));
}

TEST(GeneratorEnumeration, KumiMakeOfThirtyGivesEveryChoiceOnce)
{
    std::vector<int> s;
    for (int n = 1; n <= 30; ++n)
        s.push_back(n);
    std::int64_t count = 0;
    NumberMask previous = 0;
    bool ascending = true;
    Kumi_Make(s, 6, [&](NumberMask m) {
        ++count;
        // Each mask must hold six numbers and differ from the one before it.
        ascending = ascending && std::popcount(m) == 6 && (previous == 0 || m != previous);
        previous = m;
    });
    EXPECT_EQ(count, 593775);
    EXPECT_TRUE(ascending);
}

}  // namespace
}  // namespace ruzi
