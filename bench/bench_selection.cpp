// The candidate analysis CSV with 30 candidates (4,060 three-number sets) on a generated
// 3,000-draw history and on the public history: the period read once, every attribute and
// every set counted in memory, the bytes built; and the attributes of one combination,
// which the filter and the attribute exports work out for every row.
#include "core/attributes/combo_attributes.h"
#include "core/csv/csv_writer.h"
#include "core/globals.h"
#include "history/stats_rebuild.h"
#include "selection/analysis_csv.h"
#include "support/period_bench.h"
#include "support/history_gen.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

using bench::Generated;
using bench::History;
using bench::Real;

bool Prepare(benchmark::State& state, History which) { return bench::PreparePeriod(state, which); }

void BM_Candidate_Analysis_Csv(benchmark::State& state)
{
    if (!Prepare(state, static_cast<History>(state.range(0))))
        return;
    // Thirty other numbers: 1 to 43 without the multiples of 3 up to 39.
    Sel_No_Cnt1 = 0;
    Sel_No_TBL1.assign(1, 0);
    Sel_No_TBL3.assign(1, 0);
    for (int n = 1; n <= 43; ++n)
        if (n % 3 != 0 || n > 39)
            Sel_No_TBL3.push_back(static_cast<std::int16_t>(n));
    Sel_No_Cnt3 = static_cast<std::int16_t>(Sel_No_TBL3.size() - 1);
    Sel_No_Cnt4 = 0;
    const std::array<int, 6> drawListDraw{3, 11, 18, 25, 32, 40};
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        CsvWriter w(buf);
        if (!analysisCsvFill(w, 99999, drawListDraw)) {
            state.SkipWithError("the analysis failed");
            break;
        }
        bytes = buf.size();
    }
    state.counters["candidates"] = Sel_No_Cnt3;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Candidate_Analysis_Csv)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

void BM_Combination_Attributes(benchmark::State& state)
{
    const PreviousDraw previous = PreviousDraw::From({3, 11, 18, 25, 32, 40});
    std::array<int, 6> combo{1, 2, 3, 4, 5, 6};
    std::int64_t n = 0;
    for (auto _ : state) {
        const ComboAttributes a = analyseNumbers(combo, previous, previous);
        benchmark::DoNotOptimize(a.wa1.size());
        // Walk through the combinations of 1..43 so that every call sees other numbers.
        for (int i = 5; i >= 0; --i)
            if (combo[static_cast<size_t>(i)] < 38 + i) {
                ++combo[static_cast<size_t>(i)];
                for (int j = i + 1; j < 6; ++j)
                    combo[static_cast<size_t>(j)] = combo[static_cast<size_t>(j - 1)] + 1;
                break;
            }
        ++n;
    }
    state.SetItemsProcessed(n);
}
BENCHMARK(BM_Combination_Attributes);

}  // namespace

BENCHMARK_MAIN();
