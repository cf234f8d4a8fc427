/*
 * Tests Generate_Prediction and the condition checks it relies on. A run builds six-number
 * combinations from the axis, linked and other groups in a plain pass and a pair pass. It drops
 * repeated keys and filters through a RunContext's conditions, and survivors come out in key
 * order. RunHooks carry progress and cancellation. Two tests load the public history and recount
 * its draws with plain loops, so that Jyoken_Check_Reason and PeriodHistory's look-ups are
 * compared with a direct reading.
 */
#include "generator_test.h"
#include "support/history_fixture.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace ruzi {
namespace {

using namespace ruzi::test;

// Builds a context with no history, passing the linked group g.ren.
RunResult RunAll(const CandidateGroups& g, const ConditionSet& s, const RunHooks& hooks = {})
{
    return Generate_Prediction(g, Context(s, {}, g.ren), hooks);
}

TEST(GeneratorRun, AxisPairAndOtherNumbersGiveThePlainAndPairPasses)
{
    // Worked count: the plain pass takes axis 3 and 17 with all four others, giving one
    // combination, 03-05-12-17-40-41. The pair pass takes 3, 17, 22 and 23 with two of the four
    // others, giving six, for seven in all.
    const CandidateGroups g{{3, 17}, {22, 23}, {5, 12, 40, 41}};
    ConditionSet s;
    const RunResult all = RunAll(g, s);
    EXPECT_FALSE(all.cancelled);
    EXPECT_EQ(all.generated, 7);
    EXPECT_EQ(Kumi_Keys(all.survivors),
              (QStringList{QStringLiteral("03-05-12-17-22-23"), QStringLiteral("03-05-12-17-40-41"),
                           QStringLiteral("03-05-17-22-23-40"), QStringLiteral("03-05-17-22-23-41"),
                           QStringLiteral("03-12-17-22-23-40"), QStringLiteral("03-12-17-22-23-41"),
                           QStringLiteral("03-17-22-23-40-41")}));
    s.setChecked(Ctl::chk4Ren, true);
    // With condition 4 set to 1, six survive. This matches Count_Run(g, true).total, while
    // Count_Run(g, false) still counts all seven.
    Pick(s, Ctl::cmb4Ren, QStringLiteral("1"));
    const RunResult pairs = RunAll(g, s);
    EXPECT_EQ(pairs.survivors.size(), 6u);
    EXPECT_EQ(Count_Run(g, true).total, 6);
    EXPECT_EQ(Count_Run(g, false).total, 7);
}

TEST(GeneratorRun, TheSameSixNumbersAreKeptOnce)
{
    // The plain pass and the pair pass both make 01-02-03-11-12-20.
    const CandidateGroups g{{1, 2, 3}, {11, 12}, {11, 12, 20}};
    // Two combinations are made but only one key is kept.
    const RunResult r = RunAll(g, ConditionSet{});
    EXPECT_EQ(r.generated, 2);
    EXPECT_EQ(Kumi_Keys(r.survivors), QStringList{QStringLiteral("01-02-03-11-12-20")});
}

TEST(GeneratorRun, APairNumberThatIsAnAxisNumberNeverSurvives)
{
    // Worked count: the plain pass is 11 with 1 to 5, which is one combination. The pair pass is
    // 11 again with 11-12 and three of the five others, C(5,3)=10, for 11 in all. Only the first
    // survives, because the others repeat 11.
    const CandidateGroups g{{11}, {11, 12}, {1, 2, 3, 4, 5}};
    const RunResult r = RunAll(g, ConditionSet{});
    EXPECT_EQ(r.generated, 11);
    EXPECT_EQ(r.survivors.size(), 1u);  // the plain pass only
    EXPECT_EQ(Count_Run(g, false).pairs, 1);
}

TEST(GeneratorRun, LinkedNumbersWithoutAPairGiveNoPairs)
{
    EXPECT_EQ(Count_Run(CandidateGroups{{}, {11, 20}, {1, 2, 3, 4, 5, 6}}, false).pairs, 0);
}

TEST(GeneratorRun, SurvivorsComeInKeyOrder)
{
    std::vector<int> other;
    // The others are given unsorted, so the sorted output comes from the run itself. Eight numbers
    // taken six at a time give 28.
    for (int n : {40, 3, 22, 17, 9, 31, 1, 12})
        other.push_back(n);
    const RunResult r = RunAll(CandidateGroups{{}, {}, other}, ConditionSet{});
    const QStringList keys = Kumi_Keys(r.survivors);
    QStringList sorted = keys;
    sorted.sort();
    EXPECT_EQ(keys, sorted);
    EXPECT_EQ(keys.size(), 28);
    // Keys compare position by position: at the fifth number 5 is below 6, and that decides it
    // even though 43 is above 7.
    EXPECT_TRUE(Key_Less(Combo({1, 2, 3, 4, 5, 43}), Combo({1, 2, 3, 4, 6, 7})));
    EXPECT_FALSE(Key_Less(Combo({1, 2, 3, 4, 6, 7}), Combo({1, 2, 3, 4, 5, 43})));
}

TEST(GeneratorRun, CancelStopsAfterTheCombinationInHandAndKeepsWhatSurvived)
{
    std::vector<int> other;
    for (int n = 1; n <= 20; ++n)
        other.push_back(n);
    std::atomic<bool> cancel{false};
    RunHooks hooks;
    hooks.cancel = &cancel;
    hooks.yieldMs = 0;
    // Progress comes every 256 combinations, so the first report at or past 1000 is at 1024. The
    // run stops there, well short of C(20,6)=38760. With no conditions set, every one of the 1024
    // survives.
    hooks.progress = [&](const RunProgress& p) {
        if (p.generated >= 1000)
            cancel = true;
    };
    const RunResult r = RunAll(CandidateGroups{{}, {}, other}, ConditionSet{}, hooks);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.generated, 1024);  // progress is offered every 256 combinations
    EXPECT_EQ(r.survivors.size(), 1024u);
}

TEST(GeneratorRun, SurvivorCountTextGroupsThousands)
{
    // A comma is put in every three digits; 999 and 0 get none.
    EXPECT_EQ(Survivor_Count_Text(1234), QStringLiteral("予想組み合わせ数：1,234組"));
    EXPECT_EQ(Survivor_Count_Text(593775), QStringLiteral("予想組み合わせ数：593,775組"));
    EXPECT_EQ(Survivor_Count_Text(999), QStringLiteral("予想組み合わせ数：999組"));
    EXPECT_EQ(Survivor_Count_Text(0), QStringLiteral("予想組み合わせ数：0組"));
}

// On the real history, the fast look-ups agree with a plain reading of the conditions.
TEST(GeneratorRun, RealHistoryConditionsAgreeWithAPlainReading)
{
    const std::vector<DrawRecord> records = PublicHistory();
    ASSERT_FALSE(records.empty()) << "data/history.csv is missing: the checkout is incomplete";
    std::vector<PeriodDraw> draws;
    for (const DrawRecord& d : records)
        draws.push_back({static_cast<int>(d.timeNo), d.no, maskOf(d.no)});
    const PeriodHistory h(draws);
    const auto newest = h.draws().front();

    ConditionSet s;
    for (Ctl c : {Ctl::chk1Past, Ctl::chk3Past, Ctl::chk29set3})
        s.setChecked(c, true);
    s.setText(Ctl::txt3Past, QStringLiteral("10"));
    Pick(s, Ctl::cmb3Past, QStringLiteral("3"));
    // The context takes the front draw's numbers and the draw number after it.
    const RunContext ctx = Context(s, h, {}, newest.no, newest.timeNo + 1);
    ConditionSet t;
    t.setChecked(Ctl::chk30set3, true);
    const RunContext ctx30 = Context(t, h, {}, newest.no, newest.timeNo + 1);

    std::mt19937 rng(7);
    std::vector<NumberMask> combos;
    // Past draws must hit condition 1. The random sets draw from 1 to 43, and the loop repeats
    // until six distinct bits are set.
    for (int i = 0; i < 300; ++i) {  // past draws themselves, and random six
        combos.push_back(h.draws()[static_cast<size_t>(i) % h.draws().size()].drawn);
        NumberMask m = 0;
        while (std::popcount(m) < 6)
            m |= numberBit(static_cast<int>(rng() % 43) + 1);
        combos.push_back(m);
    }
    for (NumberMask m : combos) {
        const std::vector<int> n = numbersOf(m);
        // Expected reason, first match wins: 1 if the set equals any past draw, otherwise 3 if it
        // shares three or more numbers with any of the first ten draws.
        int want = 0;
        for (const PeriodDraw& d : h.draws())
            if (d.no == std::array<int, 6>{n[0], n[1], n[2], n[3], n[4], n[5]})
                want = 1;
        if (want == 0)
            for (size_t k = 0; k < 10 && k < h.draws().size(); ++k) {
                int shared = 0;
                for (int v : h.draws()[k].no)
                    shared += std::count(n.begin(), n.end(), v) ? 1 : 0;
                if (shared >= 3)
                    want = 3;
            }
        int threes = 0;
        bool fourOrMore = false;
        // Goes through all C(6,3)=20 triples, counting the draws that hold all three numbers and
        // comparing each count with h.triple.
        for (size_t a = 0; a < 6; ++a)
            for (size_t b = a + 1; b < 6; ++b)
                for (size_t c = b + 1; c < 6; ++c) {
                    int count = 0;
                    for (const PeriodDraw& d : h.draws()) {
                        const auto has = [&](int v) { return std::count(d.no.begin(), d.no.end(), v) != 0; };
                        count += has(n[a]) && has(n[b]) && has(n[c]);
                    }
                    EXPECT_EQ(count, h.triple(n[a], n[b], n[c]).count);
                    threes += count == 3;
                    fourOrMore = fourOrMore || count >= 4;
                }
        // Reason 29 applies when the number of triples seen exactly three times is anything other
        // than one.
        if (want == 0 && threes != 1)
            want = 29;
        EXPECT_EQ(Jyoken_Check_Reason(m, ctx), want) << Kumi_Key(m).toStdString();
        // ctx30 has only condition 30 on, which refuses a set when any of its triples has appeared
        // four or more times.
        EXPECT_EQ(Jyoken_Check_Reason(m, ctx30), fourOrMore ? 30 : 0) << Kumi_Key(m).toStdString();
    }
}

// On the real history, the recent-pattern conditions 10 and 13 and the interval classes
// of condition 17 agree with the draws read plainly, as texts, in the test itself.
TEST(GeneratorRun, RealHistoryRecentPatternsAndIntervalsAgreeWithAPlainReading)
{
    const std::vector<DrawRecord> records = PublicHistory();
    ASSERT_FALSE(records.empty()) << "data/history.csv is missing: the checkout is incomplete";
    std::vector<PeriodDraw> draws;
    for (const DrawRecord& d : records)
        draws.push_back({static_cast<int>(d.timeNo), d.no, maskOf(d.no)});
    const PeriodHistory h(draws);
    // A copy is sorted newest first by draw number, and nowTime is one past the newest.
    std::vector<DrawRecord> newestFirst = records;
    std::sort(newestFirst.begin(), newestFirst.end(),
              [](const DrawRecord& a, const DrawRecord& b) { return a.timeNo > b.timeNo; });
    const int nowTime = static_cast<int>(newestFirst.front().timeNo) + 1;

    // The area pattern is the tens digit of each number; the odd/even pattern is O or E for each
    // number.
    const auto areaText = [](const std::vector<int>& n) {
        std::string t;
        for (int v : n)
            t += static_cast<char>('0' + v / 10);
        return t;
    };
    const auto oddEvenText = [](const std::vector<int>& n) {
        std::string t;
        for (int v : n)
            t += v % 2 ? 'O' : 'E';
        return t;
    };
    const int recentArea = 20, recentOddEven = 6;
    std::set<std::string> areas, oddEvens;
    // Builds the patterns of the last 20 and the last 6 draws, the same counts given to conditions
    // 10 and 13 below.
    for (int k = 0; k < recentArea; ++k)
        areas.insert(areaText({newestFirst[static_cast<size_t>(k)].no.begin(), newestFirst[static_cast<size_t>(k)].no.end()}));
    for (int k = 0; k < recentOddEven; ++k)
        oddEvens.insert(oddEvenText({newestFirst[static_cast<size_t>(k)].no.begin(), newestFirst[static_cast<size_t>(k)].no.end()}));
    // Condition 17: a 0, b 1..3, c 4..8, d from 9 (and for a number never drawn).
    const auto intervalClass = [&](int n) {
        // Starts at 9 so that a number never drawn falls in class d.
        int v = 9;
        for (const DrawRecord& d : newestFirst)
            if (std::count(d.no.begin(), d.no.end(), n)) {
                // The gap is the number of draws since the number last appeared. A number drawn in
                // the newest draw gets nowTime - newest - 1 = 0.
                v = nowTime - static_cast<int>(d.timeNo) - 1;
                break;
            }
        return v == 0 ? 0 : v <= 3 ? 1 : v >= 4 && v <= 8 ? 2 : 3;
    };

    ConditionSet s;
    s.setChecked(Ctl::chk10APattern, true);
    s.setText(Ctl::txt10APattern, QString::number(recentArea));
    s.setChecked(Ctl::chk13Pattern, true);
    s.setText(Ctl::txt13Pattern, QString::number(recentOddEven));
    s.setChecked(Ctl::chk17Kankaku, true);
    // Sets the class boundaries B up to 3, C from 4 to 8 and D from 9. It allows 0 or 1 numbers of
    // class A and 1 to 3 of class C, matching the perClass test below.
    Pick(s, Ctl::cmb17KankakuBE, QStringLiteral("3"));
    s.setText(Ctl::lbl17KankakuCS, QStringLiteral("4"));
    Pick(s, Ctl::cmb17KankakuCE, QStringLiteral("8"));
    s.setText(Ctl::lbl17KankakuDS, QStringLiteral("9"));
    s.setChecked(Ctl::chk17KankakuA, true);
    for (int b : {0, 1})
        s.setChecked(Ctl::chk17KankakuA_Cnt, b, true);
    s.setChecked(Ctl::chk17KankakuC, true);
    for (int b : {1, 2, 3})
        s.setChecked(Ctl::chk17KankakuC_Cnt, b, true);
    const RunContext ctx = Context(s, h, {}, newestFirst.front().no, nowTime);

    std::mt19937 rng(17);
    std::vector<NumberMask> combos;
    for (size_t i = 0; i < 600; ++i) {  // recent draws themselves, and random six
        // The 30 newest draws are repeated so that the recent-pattern conditions certainly fire.
        combos.push_back(maskOf(newestFirst[i % 30].no));
        NumberMask m = 0;
        while (std::popcount(m) < 6)
            m |= numberBit(static_cast<int>(rng() % 43) + 1);
        combos.push_back(m);
    }
    std::array<int, 4> seen{};
    for (NumberMask m : combos) {
        const std::vector<int> n = numbersOf(m);
        int want = 0;
        if (areas.count(areaText(n)))
            want = 10;
        else if (oddEvens.count(oddEvenText(n)))
            want = 13;
        else {
            std::array<int, 4> perClass{};
            for (int v : n)
                ++perClass[static_cast<size_t>(intervalClass(v))];
            if (perClass[0] > 1 || perClass[2] < 1 || perClass[2] > 3)
                want = 17;
        }
        // Tallies the outcomes: passed, 10, 13 and 17.
        ++seen[want == 0 ? 0 : want == 10 ? 1 : want == 13 ? 2 : 3];
        EXPECT_EQ(Jyoken_Check_Reason(m, ctx), want) << Kumi_Key(m).toStdString();
        // Jyoken_Check passes exactly when the reason is 0.
        EXPECT_EQ(Jyoken_Check(m, ctx), want == 0) << Kumi_Key(m).toStdString();
    }
    // Every outcome occurs, so the comparison means something.
    for (int count : seen)
        EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace ruzi
