// The prediction run's generation over 30 other numbers and no axis numbers (593,775
// combinations): the bare enumeration doing only its bit-mask work, and the worst run
// with every condition but 4 switched on (4 on would skip the plain pass) on the public
// history. The run should stay within ten times the bare loop and under a second.
#include "generator/prediction_run.h"
#include "support/history_gen.h"

#include <benchmark/benchmark.h>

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
    Pick(s, Ctl::cmb3Past, -1, QStringLiteral("4"));
    s.setChecked(Ctl::chk5Ren_Kumi, true);
    Tick(s, Ctl::chk5Ren_Kumisu, 0, 3);
    s.setChecked(Ctl::chk51tobi_Kumi, true);
    Tick(s, Ctl::chk51tobi_Kumisu, 0, 3);
    Tick(s, Ctl::chk6Sosu_Cnt, 0, 6);
    Pick(s, Ctl::cmb7AVRS, -1, QStringLiteral("5"));
    Pick(s, Ctl::cmb7AVRE, -1, QStringLiteral("38"));
    Pick(s, Ctl::cmb8APattern, -1, QStringLiteral("01  (先頭に)"));
    s.setText(Ctl::txt10APattern, QStringLiteral("10"));
    Tick(s, Ctl::chk11Ods_Cnt, 1, 5);
    Pick(s, Ctl::cmb12Pattern, -1, QString());
    s.setText(Ctl::txt13Pattern, QStringLiteral("3"));
    Tick(s, Ctl::chk14Shimo_Kumisu, 0, 3);
    s.setOption(Ctl::opt15Baisu, 2);
    s.setOption(Ctl::opt16Irekae, 2);
    Pick(s, Ctl::cmb17KankakuBE, -1, QStringLiteral("4"));
    s.setText(Ctl::lbl17KankakuCS, QStringLiteral("5"));
    Pick(s, Ctl::cmb17KankakuCE, -1, QStringLiteral("9"));
    s.setText(Ctl::lbl17KankakuDS, QStringLiteral("10"));
    s.setChecked(Ctl::chk17KankakuA, true);
    Tick(s, Ctl::chk17KankakuA_Cnt, 0, 3);
    Tick(s, Ctl::chk18Slide_Cnt, 0, 6);
    Pick(s, Ctl::cmb19Sel, 1, QStringLiteral("7"));
    Pick(s, Ctl::cmb19Sel_Cnt, -1, QStringLiteral("0"));
    s.setOption(Ctl::opt20Wa1_Syu, 2);
    Pick(s, Ctl::cmb26Susa, -1, QStringLiteral("4"));
    s.setChecked(Ctl::chk27Susa, 6, true);
    Pick(s, Ctl::cmb27SusaS, 6, QStringLiteral("15"));
    Pick(s, Ctl::cmb27SusaE, 6, QStringLiteral("42"));
    s.setChecked(Ctl::chk28Kurai, 1, true);
    Pick(s, Ctl::cmb28KuraiS, 1, QStringLiteral("1"));
    Pick(s, Ctl::cmb28KuraiE, 1, QStringLiteral("20"));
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

void BM_Generator_WorstRun(benchmark::State& state)
{
    const auto records = bench::RealHistory();
    if (records.empty()) {
        state.SkipWithError("the public draw history is not beside the checkout");
        return;
    }
    std::vector<PeriodDraw> draws;
    for (const auto& d : records)
        draws.push_back({static_cast<int>(d.timeNo), d.no, maskOf(d.no)});
    const PeriodHistory history(draws);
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

}  // namespace

BENCHMARK_MAIN();
