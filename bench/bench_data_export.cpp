// The data-table exports on a generated 3,000-draw history and on the public history:
// the whole builder (read the period, work out every row, write its work tables and the
// file).
#include "data_export/attr_data.h"
#include "data_export/interval_pattern.h"
#include "data_export/interval_tally.h"
#include "data_export/past_data_csv.h"
#include "data_export/three_sets.h"
#include "history/stats_rebuild.h"
#include "support/period_bench.h"
#include "support/history_gen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

using bench::Generated;
using bench::History;
using bench::Real;

// Forwards to the shared period set-up, which returns false after skipping the benchmark itself.
bool Prepare(benchmark::State& state, History which) { return bench::PreparePeriod(state, which); }

// Runs one builder to a file in the temporary folder.
void Run(benchmark::State& state, ExportBuilder builder, const ExportParams& params = {})
{
    // The argument is read as History: 0 is the generated history and 1 is the public one.
    if (!Prepare(state, static_cast<History>(state.range(0))))
        return;
    // The target is built once, so every iteration writes over the same export.csv in the
    // benchmark's temporary folder.
    const ExportTarget target{nullptr, QStringLiteral("当籤データ出力指定"),
                              bench::BenchTempDir() + QStringLiteral("/export.csv")};
    for (auto _ : state) {
        // Any result but Written ends the loop with an error, so a failed export is not reported
        // as a fast one.
        if (builder(params, target) != CsvOutResult::Written) {
            state.SkipWithError("the export failed");
            break;
        }
    }
}

// These builders run with default ExportParams.
void BM_Export_Kind1(benchmark::State& state) { Run(state, Out_Past_Data); }
BENCHMARK(BM_Export_Kind1)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

void BM_Export_Kind12(benchmark::State& state) { Run(state, Out_Kankaku_Data1); }
BENCHMARK(BM_Export_Kind12)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

void BM_Export_Kind13(benchmark::State& state) { Run(state, Out_Kankaku_Data2); }
BENCHMARK(BM_Export_Kind13)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

void BM_Export_Kind14(benchmark::State& state) { Run(state, Out_ATTR_Data); }
BENCHMARK(BM_Export_Kind14)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

void BM_Export_Kind15(benchmark::State& state)
{
    // Only this builder gets parameters. They are passed as text, and one of them is written with
    // a thousands separator.
    ExportParams p;
    p.timeE2 = QStringLiteral("5");
    p.timeE3 = QStringLiteral("10");
    p.timeS3 = QStringLiteral("6");
    p.timeS4 = QStringLiteral("11");
    p.timeE4 = QStringLiteral("3,000");
    Run(state, Out_Kankaku_Data3, p);
}
BENCHMARK(BM_Export_Kind15)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

void BM_Export_Kind16(benchmark::State& state) { Run(state, Out_3set_Data); }
BENCHMARK(BM_Export_Kind16)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
