// The data-table exports on a generated 3,000-draw history and on the public history:
// the whole builder (read the period, work out every row, write the file).
#include "data_export/past_data_csv.h"
#include "history/stats_rebuild.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

enum History { Generated = 0, Real = 1 };

bool Prepare(benchmark::State& state, History which)
{
    bench::InitBenchEnv();
    const auto draws = which == Generated ? bench::GeneratedHistory() : bench::RealHistory();
    if (draws.empty()) {
        state.SkipWithError("the public draw history is not beside the checkout");
        return false;
    }
    if (!test::LoadDraws(draws) || !Period_Queries_Build({})) {
        state.SkipWithError("loading the history failed");
        return false;
    }
    state.counters["draws"] = static_cast<double>(draws.size());
    return true;
}

void BM_Export_Kind1(benchmark::State& state)
{
    if (!Prepare(state, static_cast<History>(state.range(0))))
        return;
    const ExportTarget target{nullptr, QStringLiteral("当籤データ出力指定"),
                              bench::BenchTempDir() + QStringLiteral("/kind1.csv")};
    for (auto _ : state) {
        if (Out_Past_Data(ExportParams{}, target) != CsvOutResult::Written) {
            state.SkipWithError("the export failed");
            break;
        }
    }
}
BENCHMARK(BM_Export_Kind1)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
