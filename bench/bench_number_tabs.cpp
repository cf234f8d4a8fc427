// The fills of the number tabs on a generated 3,000-draw history and on the public
// history: No_Cnt_Disp for single numbers, a triple kind and the prime sets (the
// heaviest: one row per draw into Sosu_Kumi_TBL), and the compatibility refresh.
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/stats_rebuild.h"
#include "support/period_bench.h"
#include "support/history_gen.h"
#include "tabs_number/aisyo_tab.h"
#include "tabs_number/no_tab.h"

#include <QApplication>
#include <QRadioButton>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

using bench::Generated;
using bench::History;
using bench::Real;

bool Prepare(benchmark::State& state, History which)
{
    if (!bench::PreparePeriod(state, which))
        return false;
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    Sort_State_Reset();
    return true;
}

// range(0): the history; range(1): the optNo kind (0 単, 4 連-1飛, 8 素数).
void BM_No_Cnt_Disp(benchmark::State& state)
{
    if (!Prepare(state, static_cast<History>(state.range(0))))
        return;
    QTabWidget host;
    host.resize(600, 400);
    auto* tab = new NoTab({});
    host.addTab(tab, QStringLiteral("数字"));
    host.show();
    tab->optNo[static_cast<size_t>(state.range(1))]->setChecked(true);
    for (auto _ : state) {
        if (!tab->No_Cnt_Disp()) {
            state.SkipWithError("the fill failed");
            break;
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_No_Cnt_Disp)
    ->Args({Generated, 8})
    ->Args({Generated, 0})
    ->Args({Generated, 4})
    ->Args({Real, 8})
    ->Unit(benchmark::kMillisecond);

void BM_Aisyo_Disp(benchmark::State& state)
{
    if (!Prepare(state, static_cast<History>(state.range(0))))
        return;
    QTabWidget host;
    host.resize(600, 400);
    auto* tab = new AisyoTab({});
    host.addTab(tab, QStringLiteral("相性"));
    host.show();
    for (auto _ : state) {
        if (!tab->Aisyo_Disp()) {
            state.SkipWithError("the fill failed");
            break;
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Aisyo_Disp)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
