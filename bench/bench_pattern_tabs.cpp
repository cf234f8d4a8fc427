// The fills of the pattern tabs on a generated 3,000-draw history and on the public
// history: the average grid with its trend graph, the odd/even, area and set-ball grids,
// as every statistics rebuild runs them.
#include "core/grid/grid_col_def.h"
#include "history/stats_rebuild.h"
#include "support/bench_env.h"
#include "support/history_gen.h"
#include "tabs_pattern/apattern_tab.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/pattern_tab.h"
#include "tabs_pattern/set_ball_tab.h"

#include <QApplication>
#include <QTabWidget>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

enum History { Generated = 0, Real = 1 };

void BM_Pattern_Tabs_Fill(benchmark::State& state)
{
    bench::InitBenchEnv();
    const auto draws = state.range(0) == Generated ? bench::GeneratedHistory() : bench::RealHistory();
    if (draws.empty()) {
        state.SkipWithError(bench::kNoPublicHistory);
        return;
    }
    if (!test::LoadDraws(draws) || !Period_Queries_Build({})) {
        state.SkipWithError("loading the history failed");
        return;
    }
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    Sort_State_Reset();
    QTabWidget host;
    host.resize(800, 500);
    auto* avr = new AvrTab({});
    host.addTab(avr, QStringLiteral("平均値"));
    auto* pattern = new PatternTab({});
    host.addTab(pattern, QStringLiteral("奇偶"));
    auto* apattern = new APatternTab({});
    host.addTab(apattern, QStringLiteral("ｴﾘｱ"));
    auto* setBall = new SetBallTab({});
    host.addTab(setBall, QStringLiteral("ｾｯﾄ球"));
    host.show();
    RebuildFills fills;
    for (MainPanel* p : std::initializer_list<MainPanel*>{avr, pattern, apattern, setBall})
        p->registerFills(fills);
    for (auto _ : state) {
        if (!fills.run()) {
            state.SkipWithError("a fill failed");
            break;
        }
        QApplication::processEvents();  // the shown tab and graph are drawn
    }
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_Pattern_Tabs_Fill)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

}  // namespace
BENCHMARK_MAIN();
