/*
 * Counts how many draws separate each winning number of the period from its previous appearance,
 * once per position and once over all six positions, and writes the result as kinds 12 and 13.
 * Interval_Rankings turns the draws into a PeriodHistory, asks it for each number's interval,
 * counts the intervals in maps and ranks each map with Rank. RunTally's read step reads the draws,
 * builds the seven rankings once, stores them in the work tables, and only after a successful
 * store hands back a writer closure that formats the same rankings with Kankaku_Data1_Write or
 * Kankaku_Data2_Write.
 */
#include "data_export/interval_tally.h"

#include "core/attributes/period_history.h"

#include <algorithm>
#include <map>
#include <memory>

namespace ruzi {

namespace {

// The map already yields intervals in ascending order, and the comparator breaks count ties by the
// smaller interval, so the result is fully determined. For example, {1:5, 2:5, 3:7} ranks as
// (3,7), (1,5), (2,5).
IntervalRanking Rank(const std::map<int, long long>& counts)
{
    IntervalRanking r;
    for (const auto& [interval, count] : counts)
        r.push_back({interval, count});
    std::stable_sort(r.begin(), r.end(), [](const IntervalCount& a, const IntervalCount& b) {
        return a.count != b.count ? a.count > b.count : a.interval < b.interval;
    });
    return r;
}

CsvOutResult RunTally(const ExportTarget& target, bool (*write)(CsvWriter&, const std::array<IntervalRanking, 7>&))
{
    ExportSteps steps;
    steps.read = [write](ExportWriter& out) {
        std::vector<ExportDraw> draws;
        if (!Period_Draws_Read(draws))
            return false;
        // The rankings are held by a shared_ptr so that the writer closure stored in `out` keeps
        // them alive after this step returns. The store and the file therefore use the same
        // computed rows.
        auto rankings = std::make_shared<std::array<IntervalRanking, 7>>(Interval_Rankings(draws));
        // If the store fails, the step returns false before `out` is set, so no writer is
        // produced.
        if (!Interval_Tables_Store(*rankings))
            return false;
        out = [rankings, write](CsvWriter& w) { return write(w, *rankings); };
        return true;
    };
    return Run_Export(steps, target);
}

}  // namespace

// Each number is looked up against its own draw's timeNo. An empty optional means there is no
// earlier appearance, and that number is skipped entirely. Index 6 receives every counted interval
// from all six positions, so its counts add up to the sum of the counts at indices 0 to 5.
std::array<IntervalRanking, 7> Interval_Rankings(const std::vector<ExportDraw>& newestFirst)
{
    std::vector<PeriodDraw> period;
    period.reserve(newestFirst.size());
    for (const ExportDraw& d : newestFirst)
        period.push_back(PeriodDraw{d.timeNo, d.no, d.drawn});
    const PeriodHistory history(std::move(period));

    std::array<std::map<int, long long>, 7> counts;
    for (const ExportDraw& d : newestFirst)
        for (size_t i = 0; i < 6; ++i)
            if (const std::optional<int> v = history.interval(d.no[i], d.timeNo)) {
                ++counts[i][*v];
                ++counts[6][*v];
            }
    std::array<IntervalRanking, 7> out;
    for (size_t i = 0; i < 7; ++i)
        out[i] = Rank(counts[i]);
    return out;
}

bool Kankaku_Data1_Write(CsvWriter& w, const std::array<IntervalRanking, 7>& r)
{
    if (!w.textLine({QStringLiteral("位別直前間隔集計")}))
        return false;
    // Each position caption is followed by an empty cell, so it sits above its two columns: 【間隔】
    // and 【回数】.
    for (const char* p : {"【第１位】", "【第２位】", "【第３位】", "【第４位】", "【第５位】", "【第６位】"})
        w.text(QString::fromUtf8(p)).text(QString());
    if (!w.endLine())
        return false;
    for (int i = 0; i < 6; ++i)
        w.text(QStringLiteral("【間隔】")).text(QStringLiteral("【回数】"));
    if (!w.endLine())
        return false;
    // The number of data lines is the length of the longest of the six position rankings. For
    // example, rankings of 12 and 15 entries give 15 lines, and the shorter ranking is padded with
    // pairs of empty cells.
    size_t ranks = 0;
    for (size_t i = 0; i < 6; ++i)
        ranks = std::max(ranks, r[i].size());
    for (size_t j = 0; j < ranks; ++j) {
        for (size_t i = 0; i < 6; ++i) {
            if (j < r[i].size())
                w.text(QString::number(r[i][j].interval)).number(r[i][j].count);
            else
                w.text(QString()).text(QString());
        }
        // An extra empty cell closes every data line.
        w.text(QString());
        if (!w.endLine())
            return false;
    }
    return true;
}

bool Kankaku_Data2_Write(CsvWriter& w, const std::array<IntervalRanking, 7>& r)
{
    if (!w.textLine({QStringLiteral("当籤全数字直前間隔別集計表")}) ||
        !w.textLine({QStringLiteral("【間隔】"), QStringLiteral("【回数】")}))
        return false;
    // Only the combined ranking at index 6 is written, and here the interval is written as a
    // number rather than as text.
    for (const IntervalCount& c : r[6]) {
        w.number(c.interval).number(c.count);
        if (!w.endLine())
            return false;
    }
    return true;
}

// The parameters are not used; both kinds depend only on the period's draws.
CsvOutResult Out_Kankaku_Data1(const ExportParams&, const ExportTarget& target)
{
    return RunTally(target, Kankaku_Data1_Write);
}

CsvOutResult Out_Kankaku_Data2(const ExportParams&, const ExportTarget& target)
{
    return RunTally(target, Kankaku_Data2_Write);
}

}  // namespace ruzi
