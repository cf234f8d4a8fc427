// The result window over the survivors of the worst prediction run: every six-number
// combination of 30 candidates (593,775) shown at once, from opening to the first paint.
#include "generator/prediction_run.h"
#include "results/frm_no_disp.h"
#include "results/survivor_list_model.h"
#include "support/bench_env.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using namespace ruzi;

// Every six-number combination of the numbers 1 to 30, in key order.
std::vector<NumberMask> WorstRunSurvivors()
{
    std::vector<NumberMask> out;
    out.reserve(593775);
    int a[6] = {1, 2, 3, 4, 5, 6};
    for (;;) {
        NumberMask m = 0;
        for (int n : a)
            m |= NumberMask{1} << n;
        out.push_back(m);
        int i = 5;
        while (i >= 0 && a[i] == 25 + i)
            --i;
        if (i < 0)
            break;
        ++a[i];
        for (int j = i + 1; j < 6; ++j)
            a[j] = a[j - 1] + 1;
    }
    return out;
}

void BM_Result_Window_Fill(benchmark::State& state)
{
    bench::InitBenchEnv();
    const std::vector<NumberMask> survivors = WorstRunSurvivors();
    const QString caption = Survivor_Count_Text(static_cast<std::int64_t>(survivors.size()));
    for (auto _ : state) {
        frmNo_Disp w(survivors, caption, nullptr);
        w.resize(400, 500);
        w.show();
        QApplication::processEvents();
        // The last survivor is in reach of the scroll bar.
        w.lstNo->verticalScrollBar()->setValue(w.lstNo->verticalScrollBar()->maximum());
        QApplication::processEvents();
        benchmark::DoNotOptimize(w.model()->key(w.model()->rowCount() - 1));
    }
    state.counters["survivors"] = static_cast<double>(survivors.size());
}
BENCHMARK(BM_Result_Window_Fill)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
