#pragma once
// Kind 14, 属性別集計: for nine per-draw attributes (primes, odd numbers, shared last
// digits, chains one, two and three apart, runs of three, numbers of the previous draw,
// slide numbers), how many draws of the period gave each value 0 to 6, ranked by that count
// (ties by the smaller value), side by side. The attributes come from the combination
// attribute library; the previous draw is the next older draw of the period, so the oldest
// draw counts only in the first seven. Counted in memory; ATTR_DataW (the tally of スライド)
// and ATTR_Data (the nine rankings) are written with the same rows. The file is asked for
// first, so a cancel builds nothing.
#include "core/csv/csv_writer.h"
#include "data_export/export_kinds.h"
#include "data_export/export_sql.h"

#include <array>
#include <vector>

namespace ruzi {

// Per attribute 1..9 (index 0..8), the draws per value 0..6.
using AttrTallies = std::array<std::array<long long, 7>, 9>;
// Per attribute, the seven values ranked: most draws first, ties by the smaller value.
using AttrRanking = std::array<std::array<int, 7>, 9>;

AttrTallies Attr_Tallies(const std::vector<ExportDraw>& newestFirst);
AttrRanking Attr_Ranking(const AttrTallies& t);
bool ATTR_Data_Write(CsvWriter& w, const AttrTallies& t);
// Drops and re-creates ATTR_DataW and ATTR_Data with the tallies, in one transaction.
bool ATTR_Data_Store(const AttrTallies& t);

CsvOutResult Out_ATTR_Data(const ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
