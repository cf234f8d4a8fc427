#pragma once
// Kind 16, ３個数字セット別集計: every set of three numbers drawn together in a draw of the
// period, with the draws of the period that hold all three (the bonus never counts), "●"
// for the sets of the newest draw; listed side by side in ascending key order ("05,12,23")
// and by count, most first, ties in key order. Counted in memory; 3set_DataW and 3set_Data
// are written with the same rows. The file is asked for first, so a cancel builds nothing.
#include "core/csv/csv_writer.h"
#include "data_export/export_kinds.h"
#include "data_export/export_sql.h"

#include <QString>
#include <vector>

namespace ruzi {

struct ThreeSet {
    QString mark;        // New: "●" for a set of the newest draw
    QString key;         // ATTR
    long long cnt = 0;   // wCnt
};

struct ThreeSets {
    std::vector<ThreeSet> byKey;
    std::vector<ThreeSet> byCount;
};

ThreeSets Three_Sets(const std::vector<ExportDraw>& newestFirst);
bool Three_Sets_Write(CsvWriter& w, const ThreeSets& s);
bool Three_Sets_Store(const ThreeSets& s);

CsvOutResult Out_3set_Data(const ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
