#pragma once
// The interval tallies, kinds 12 and 13: how often each 直前間隔 occurs among the winning
// numbers of the period's draws (the draws between a number's appearance and its newest
// earlier appearance in the period; a number with none is left out), ranked by count,
// ties by the smaller interval.
//   12 位別直前間隔集計          per position, the six rankings side by side
//   13 当籤全数字直前間隔別集計  over all six positions together
// Counted in memory from one read of the period; the work tables Kankaku_DataW (the tally
// of position 6), Kankaku_Data1 and Kankaku_Data2 are written with the same rows. The file
// is asked for first, so a cancel builds nothing.
#include "core/csv/csv_writer.h"
#include "data_export/export_kinds.h"
#include "data_export/export_sql.h"

#include <array>
#include <vector>

namespace ruzi {

struct IntervalCount {
    int interval = 0;
    long long count = 0;
    bool operator==(const IntervalCount&) const = default;
};
using IntervalRanking = std::vector<IntervalCount>;

// Rankings of the draws (newest first): [0..5] the positions, [6] all six together.
std::array<IntervalRanking, 7> Interval_Rankings(const std::vector<ExportDraw>& newestFirst);

bool Kankaku_Data1_Write(CsvWriter& w, const std::array<IntervalRanking, 7>& r);
bool Kankaku_Data2_Write(CsvWriter& w, const std::array<IntervalRanking, 7>& r);

// Drops and re-creates the three work tables with the rankings, in one transaction.
bool Interval_Tables_Store(const std::array<IntervalRanking, 7>& r);

CsvOutResult Out_Kankaku_Data1(const ExportParams& p, const ExportTarget& target);
CsvOutResult Out_Kankaku_Data2(const ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
