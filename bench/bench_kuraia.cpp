// The per-position attribute table on a generated 3,000-draw history and on the public
// history: the whole KuraiA_Data_Make (read the period, count, write the three tables), as
// the condition window runs it when it opens, and the in-memory counting on its own.
#include "history/kuraia_data.h"
#include "history/stats_rebuild.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

enum History { Generated = 0, Real = 1 };

constexpr std::array<std::int16_t, 15> kPrimes{0, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};

// Loads the history and rebuilds the period of all draws; false (with the reason given to
// `state`) when it cannot be had.
bool Prepare(benchmark::State& state, History which)
{
    bench::InitBenchEnv();
    const auto draws = which == Generated ? bench::GeneratedHistory() : bench::RealHistory();
    if (draws.empty()) {
        state.SkipWithError(bench::kNoPublicHistory);
        return false;
    }
    if (!test::LoadDraws(draws) || !Period_Queries_Build({})) {
        state.SkipWithError("loading the history failed");
        return false;
    }
    state.counters["draws"] = static_cast<double>(draws.size());
    return true;
}

void BM_KuraiA_Data_Make(benchmark::State& state)
{
    if (!Prepare(state, static_cast<History>(state.range(0))))
        return;
    for (auto _ : state) {
        if (!KuraiA_Data_Make(kPrimes)) {
            state.SkipWithError("KuraiA_Data_Make failed");
            break;
        }
    }
}
BENCHMARK(BM_KuraiA_Data_Make)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

void BM_KuraiA_Count(benchmark::State& state)
{
    const auto history = static_cast<History>(state.range(0)) == Generated ? bench::GeneratedHistory()
                                                                            : bench::RealHistory();
    if (history.empty()) {
        state.SkipWithError(bench::kNoPublicHistory);
        return;
    }
    std::vector<KuraiDraw> draws;
    for (auto it = history.rbegin(); it != history.rend(); ++it)
        draws.push_back(makeKuraiDraw(it->no));
    for (auto _ : state)
        benchmark::DoNotOptimize(countKuraiPatterns(draws, kPrimes));
    state.counters["draws"] = static_cast<double>(draws.size());
}
BENCHMARK(BM_KuraiA_Count)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
