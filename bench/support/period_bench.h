#pragma once
// The start of a benchmark over a whole period: the process prepared, the generated or
// the public history loaded into past_data, and the period of all draws rebuilt. A
// benchmark whose history cannot be had is skipped with its reason.
#include "history/stats_rebuild.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <benchmark/benchmark.h>

namespace ruzi::bench {

enum History { Generated = 0, Real = 1 };

inline bool PreparePeriod(benchmark::State& state, History which)
{
    InitBenchEnv();
    const auto draws = which == Generated ? GeneratedHistory() : RealHistory();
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

}  // namespace ruzi::bench
