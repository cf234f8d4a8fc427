// The prediction run's generation over 30 other numbers and no axis numbers (593,775
// combinations): the bare enumeration doing only its bit-mask work, and the worst run
// with every condition but 4 switched on (4 on would skip the plain pass) on the public
// history, its per-run set-up included. The run should stay within ten times the bare
// loop and under a second.
#include "generator/prediction_run.h"
#include "support/history_gen.h"

#include <benchmark/benchmark.h>
#include <optional>

namespace {

using namespace ruzi;

std::vector<int> ThirtyOthers()
{
    std::vector<int> other;
    for (int n = 1; n <= 43 && other.size() < 30; ++n)
        if (n % 10 != 0 && n != 43)
            other.push_back(n);
    return other;
}

void Tick(ConditionSet& s, Ctl c, int from, int to)
{
    for (int m = from; m <= to; ++m)
        s.setChecked(c, m, true);
}

void Pick(ConditionSet& s, Ctl c, int member, const QString& text) { s.setSelection(c, member, 1, text); }

// What a user typically sets with every condition on: the choices below are those the
// window offers, with values near the middle of what the draws show (the most common area
// head "01" and its most common pattern "011223", the most common odd/even pattern, three
// shared numbers with the last ten draws, and so on). Condition 4 stays off: with no 連
// numbers it would leave nothing to generate.
ConditionSet WorstSettings(const PeriodDraw& newest)
{
    ConditionSet s;
    for (int k = 1; k <= 30; ++k)
        if (k != 4)
            s.setChecked(ConditionSet::conditionBox(k), true);
    for (int k = 1; k <= 6; ++k)
        s.at(Ctl::chk20Wa1No, k).text = QString::number(newest.no[static_cast<size_t>(k - 1)]);
    Pick(s, Ctl::cmb2Ren, -1, QStringLiteral("3"));
    s.setText(Ctl::txt3Past, QStringLiteral("10"));
    Pick(s, Ctl::cmb3Past, -1, QStringLiteral("3"));
    s.setChecked(Ctl::chk5Ren_Kumi, true);
    Tick(s, Ctl::chk5Ren_Kumisu, 0, 1);
    s.setChecked(Ctl::chk51tobi_Kumi, true);
    Tick(s, Ctl::chk51tobi_Kumisu, 0, 2);
    s.setChecked(Ctl::chk5Jyogai, true);
    Tick(s, Ctl::chk6Sosu_Cnt, 1, 3);
    Pick(s, Ctl::cmb7AVRS, -1, QStringLiteral("12"));
    Pick(s, Ctl::cmb7AVRE, -1, QStringLiteral("30"));
    Pick(s, Ctl::cmb8APattern, -1, QStringLiteral("01  (先頭に)"));
    Pick(s, Ctl::cmb9APattern, -1, Pattern_Item(QStringLiteral("011223"), 67));
    s.setText(Ctl::txt10APattern, QStringLiteral("10"));
    Tick(s, Ctl::chk11Ods_Cnt, 2, 4);
    Pick(s, Ctl::cmb12Pattern, -1, Pattern_Item(QStringLiteral("■□■□■□"), 54));
    s.setText(Ctl::txt13Pattern, QStringLiteral("5"));
    Tick(s, Ctl::chk14Shimo_Kumisu, 0, 1);
    s.setOption(Ctl::opt15Baisu, 2);
    s.setOption(Ctl::opt16Irekae, 2);
    Pick(s, Ctl::cmb17KankakuBE, -1, QStringLiteral("4"));
    s.setText(Ctl::lbl17KankakuCS, QStringLiteral("5"));
    Pick(s, Ctl::cmb17KankakuCE, -1, QStringLiteral("9"));
    s.setText(Ctl::lbl17KankakuDS, QStringLiteral("10"));
    s.setChecked(Ctl::chk17KankakuA, true);
    Tick(s, Ctl::chk17KankakuA_Cnt, 0, 2);
    s.setChecked(Ctl::chk17KankakuD, true);
    Tick(s, Ctl::chk17KankakuD_Cnt, 1, 4);
    Tick(s, Ctl::chk18Slide_Cnt, 0, 2);
    const int chosen[] = {5, 11, 17, 23, 29, 32};
    for (int m = 1; m <= 6; ++m)
        Pick(s, Ctl::cmb19Sel, m, QString::number(chosen[m - 1]));
    Pick(s, Ctl::cmb19Sel_Cnt, -1, QStringLiteral("1"));
    s.setOption(Ctl::opt20Wa1_Syu, 2);  // 和1: one previous number split, 入れる
    s.setOption(Ctl::opt21Wa2, 2);      // 和2 入れない
    s.setOption(Ctl::opt23Wa4, 2);      // 和4 入れない; 和3 入れる
    Pick(s, Ctl::cmb26Susa, -1, QStringLiteral("4"));
    s.setChecked(Ctl::chk27Susa, 6, true);
    Pick(s, Ctl::cmb27SusaS, 6, QStringLiteral("20"));
    Pick(s, Ctl::cmb27SusaE, 6, QStringLiteral("42"));
    s.setChecked(Ctl::chk28Kurai, 1, true);
    Pick(s, Ctl::cmb28KuraiS, 1, QStringLiteral("1"));
    Pick(s, Ctl::cmb28KuraiE, 1, QStringLiteral("15"));
    return s;
}

void BM_Generator_BareEnumeration(benchmark::State& state)
{
    const std::vector<int> other = ThirtyOthers();
    std::int64_t combinations = 0;
    for (auto _ : state) {
        NumberMask acc = 0;
        Kumi_Make(other, 6, [&](NumberMask m) {
            acc ^= m;
            ++combinations;
        });
        benchmark::DoNotOptimize(acc);
    }
    state.counters["combinations"] = benchmark::Counter(static_cast<double>(combinations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Generator_BareEnumeration)->Unit(benchmark::kMillisecond);

// The whole public history as the period of a run; nothing (and the benchmark stopped
// with an error) when data/history.csv cannot be read.
std::optional<PeriodHistory> RealPeriod(benchmark::State& state)
{
    const auto records = bench::RealHistory();
    if (records.empty()) {
        state.SkipWithError(bench::kNoPublicHistory);
        return std::nullopt;
    }
    std::vector<PeriodDraw> draws;
    for (const auto& d : records)
        draws.push_back({static_cast<int>(d.timeNo), d.no, maskOf(d.no)});
    return PeriodHistory(draws);
}

void BM_Generator_WorstRun(benchmark::State& state)
{
    const std::optional<PeriodHistory> period = RealPeriod(state);
    if (!period)
        return;
    const PeriodHistory& history = *period;
    const PeriodDraw newest = history.draws().front();
    const ConditionSet set = WorstSettings(newest);
    const CandidateGroups groups{{}, {}, ThirtyOthers()};
    std::atomic<bool> cancel{false};
    RunHooks hooks;
    hooks.cancel = &cancel;
    hooks.progress = [](const RunProgress&) {};
    std::int64_t survivors = 0;
    for (auto _ : state) {
        const RunContext ctx = Make_Run_Context(set, history, groups.ren, newest.no, newest.timeNo + 1);
        const RunResult r = Generate_Prediction(groups, ctx, hooks);
        survivors = static_cast<std::int64_t>(r.survivors.size());
        benchmark::DoNotOptimize(r.generated);
    }
    state.counters["survivors"] = static_cast<double>(survivors);
}
BENCHMARK(BM_Generator_WorstRun)->Unit(benchmark::kMillisecond);

// The per-run set-up alone: the condition settings read once and the period's tables.
void BM_Generator_RunContext(benchmark::State& state)
{
    const std::optional<PeriodHistory> period = RealPeriod(state);
    if (!period)
        return;
    const PeriodHistory& history = *period;
    const PeriodDraw newest = history.draws().front();
    const ConditionSet set = WorstSettings(newest);
    for (auto _ : state) {
        const RunContext ctx = Make_Run_Context(set, history, {}, newest.no, newest.timeNo + 1);
        benchmark::DoNotOptimize(ctx.fast.tripleThree.data());
    }
}
BENCHMARK(BM_Generator_RunContext)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
