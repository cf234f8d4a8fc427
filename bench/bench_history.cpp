// The statistics engine on a generated 3,000-draw history and on the public history: a
// whole rebuild in the main window (saved queries, work tables, every tab's grid, the
// graphs and the draw list) and a repaint of the draw list, which runs on almost every
// click of the statistics tabs.
#include "core/db/db_access.h"
#include "core/grid/grid_col_def.h"
#include "history/draw_list_panel.h"
#include "shell/frm_main.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

enum History { Generated = 0, Real = 1 };

// Loads the history into past_data; false (with the reason given to `state`) when it
// cannot be had.
bool Prepare(benchmark::State& state, History which)
{
    bench::InitBenchEnv();
    const auto draws = which == Generated ? bench::GeneratedHistory() : bench::RealHistory();
    if (draws.empty()) {
        state.SkipWithError(bench::kNoPublicHistory);
        return false;
    }
    if (!test::LoadDraws(draws)) {
        state.SkipWithError("loading the history failed");
        return false;
    }
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    state.counters["draws"] = static_cast<double>(draws.size());
    return true;
}

// The rebuild as a period change runs it in the main window: the saved queries and work
// tables, then every fill the window's tabs, graphs and draw list registered, and the
// repaint that follows.
void BM_Past_Data_Syukei(benchmark::State& state)
{
    if (!Prepare(state, static_cast<History>(state.range(0))))
        return;
    frmMain w;
    if (!w.Form_Load()) {
        state.SkipWithError("the main window did not load");
        return;
    }
    w.show();
    QApplication::processEvents();
    for (auto _ : state) {
        if (!w.Past_Data_Syukei()) {
            state.SkipWithError("rebuild failed");
            break;
        }
        QApplication::processEvents();
    }
    w.hide();
}
BENCHMARK(BM_Past_Data_Syukei)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

void BM_Data_Redisp(benchmark::State& state)
{
    if (!Prepare(state, static_cast<History>(state.range(0))))
        return;
    if (!Period_Queries_Build({})) {
        state.SkipWithError("rebuild failed");
        return;
    }
    DrawListPanel panel;
    panel.resize(1000, 600);
    panel.show();
    for (auto _ : state) {
        if (!panel.Data_Redisp()) {
            state.SkipWithError("repaint failed");
            break;
        }
        QApplication::processEvents();  // the shown list is drawn again
    }
}
BENCHMARK(BM_Data_Redisp)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
