// The attribute CSV of the result window at its limit: 32,767 combinations, each with its
// attributes against the newest draw and its six intervals, on a generated 3,000-draw
// history and on the public history. The draws are read once per export (as the export
// does), every row is worked out in memory and the bytes are built.
#include "condition_model/condition_set.h"
#include "core/globals.h"
#include "results/condition_csv.h"
#include "results/result_csv.h"
#include "support/period_bench.h"

#include <QBuffer>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

using bench::Generated;
using bench::History;
using bench::Real;

// The first `count` six-number combinations of 1 to 43 in key order.
std::vector<NumberMask> FirstCombinations(std::size_t count)
{
    std::vector<NumberMask> out;
    std::array<int, 6> c{1, 2, 3, 4, 5, 6};
    while (out.size() < count) {
        out.push_back(maskOf(c));
        int i = 5;
        while (i >= 0 && c[static_cast<size_t>(i)] == 43 - (5 - i))
            --i;
        if (i < 0)
            break;
        ++c[static_cast<size_t>(i)];
        for (int j = i + 1; j < 6; ++j)
            c[static_cast<size_t>(j)] = c[static_cast<size_t>(j - 1)] + 1;
    }
    return out;
}

void BM_Attribute_Csv(benchmark::State& state)
{
    if (!bench::PreparePeriod(state, static_cast<History>(state.range(0))))
        return;
    const std::vector<NumberMask> survivors = FirstCombinations(kMaxSelectableSurvivors);
    std::vector<bool> checked(survivors.size(), false);
    for (std::size_t i = 0; i < checked.size(); i += 3)
        checked[i] = true;
    ConditionSet conditions;
    conditions.setChecked(Ctl::chk1Past, true);
    const QStringList groups{"01,02,03", "", "", ""};
    {
        // The next draw after the newest, so that every interval is counted.
        KumiAttrContext ctx;
        PeriodHistory history;
        bool newestFound = false;
        if (!readKumiAttrContext(Now_Time, std::nullopt, ctx, history, newestFound) || history.empty()) {
            state.SkipWithError("the period could not be read");
            return;
        }
        Now_Time = history.draws().front().timeNo + 1;
    }
    qint64 bytes = 0;
    for (auto _ : state) {
        KumiAttrContext ctx;
        PeriodHistory history;
        bool newestFound = false;
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        CsvWriter w(buf);
        if (!readKumiAttrContext(Now_Time, std::nullopt, ctx, history, newestFound) ||
            !writeConditionCsv(w, conditions, groups, survivors, checked, ctx)) {
            state.SkipWithError("the export failed");
            break;
        }
        bytes = buf.size();
    }
    state.counters["rows"] = static_cast<double>(survivors.size());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_Attribute_Csv)->Arg(Generated)->Arg(Real)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
