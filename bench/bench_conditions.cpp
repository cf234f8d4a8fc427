// The look-ups the combination filter makes per combination in the lists the condition
// window prepares: a past draw with the same numbers (condition 1) and past differences
// (conditions 25 and 26), over every combination of 20 candidates (38,760), on the
// generated 3,000-draw history and on the public history.
#include "condition_model/condition_rows.h"
#include "support/history_gen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

// The enumerators double as the benchmark argument: Arg(Generated) passes 0 and Arg(Real) passes
// 1, and both are read back through state.range(0).
enum History { Generated = 0, Real = 1 };

// Adds every draw and its Susa_Of differences to `past`, then sorts once. If the chosen history is
// empty, it marks the benchmark skipped and returns false, so the caller must stop.
bool Prepare(benchmark::State& state, History which, PastLists& past)
{
    const auto draws = which == Generated ? bench::GeneratedHistory() : bench::RealHistory();
    if (draws.empty()) {
        state.SkipWithError(bench::kNoPublicHistory);
        return false;
    }
    for (const auto& d : draws) {
        past.addDraw(d.no);
        past.addSusa(Susa_Of(d.no));
    }
    // The sort runs once after the last add, so no look-up happens on the unsorted lists.
    past.sort();
    state.counters["draws"] = static_cast<double>(draws.size());
    return true;
}

void BM_PastLists_Build(benchmark::State& state)
{
    const auto draws = state.range(0) == Generated ? bench::GeneratedHistory() : bench::RealHistory();
    if (draws.empty()) {
        state.SkipWithError(bench::kNoPublicHistory);
        return;
    }
    // Each iteration times a whole build (adds plus sort) on a fresh PastLists, so nothing carries
    // over from the run before.
    for (auto _ : state) {
        PastLists past;
        for (const auto& d : draws) {
            past.addDraw(d.no);
            past.addSusa(Susa_Of(d.no));
        }
        past.sort();
        benchmark::DoNotOptimize(past.lst1Past.size());
    }
}
BENCHMARK(BM_PastLists_Build)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

void BM_PastLists_LookUps(benchmark::State& state)
{
    PastLists past;
    if (!Prepare(state, static_cast<History>(state.range(0)), past))
        return;
    // Twenty candidates give C(20,6) = 38,760 combinations per iteration.
    constexpr int kCandidates = 20;
    std::int64_t combinations = 0;
    for (auto _ : state) {
        int hits = 0;
        SixNumbers no{};
        // Each index starts one above the index before it, so each combination comes once in
        // increasing order, from 1,2,3,4,5,6 up to 15,16,17,18,19,20.
        for (no[0] = 1; no[0] <= kCandidates; ++no[0])
            for (no[1] = no[0] + 1; no[1] <= kCandidates; ++no[1])
                for (no[2] = no[1] + 1; no[2] <= kCandidates; ++no[2])
                    for (no[3] = no[2] + 1; no[3] <= kCandidates; ++no[3])
                        for (no[4] = no[3] + 1; no[4] <= kCandidates; ++no[4])
                            for (no[5] = no[4] + 1; no[5] <= kCandidates; ++no[5]) {
                                const SixNumbers sa = Susa_Of(no);
                                // The four boolean results are summed into `hits` and passed to
                                // DoNotOptimize, which keeps the look-ups from being dropped.
                                // hasSusa is asked with 6, 3 and 4 as its second argument.
                                hits += past.hasDraw(no) + past.hasSusa(sa, 6) + past.hasSusa(sa, 3) +
                                        past.hasSusa(sa, 4);
                                ++combinations;
                            }
        benchmark::DoNotOptimize(hits);
    }
    // `combinations` counts over all iterations, and kIsRate divides it by the elapsed time, so
    // the counter reports combinations per second.
    state.counters["combinations"] = benchmark::Counter(static_cast<double>(combinations), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PastLists_LookUps)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
