#pragma once
// Kind 15, 間隔パターン: each of a draw's six numbers falls into an interval class by the
// draws since it was last drawn in the period: a = 0, b = 1..B, c = B+1..C, d = above C or
// never before (未出現). The six letters in position order are the draw's pattern; the file
// ranks the patterns by how many draws show them (ties in ascending pattern order) and ends
// with two summaries: per class, the draws holding 0..6 numbers of it, and per class, the
// draws with a number of it at each position. Counted in memory (counts 64-bit); the work
// tables Kankaku_Data3W and Kankaku_Data3 are written with the same rows. The file is asked
// for first, so a cancel builds nothing.
#include "core/csv/csv_writer.h"
#include "data_export/export_kinds.h"
#include "data_export/export_sql.h"

#include <QString>
#include <array>
#include <vector>

namespace ruzi {

struct IntervalPattern {
    QString kankaku;                 // "abddcd"
    long long cnt = 0;               // draws with the pattern
    std::array<int, 4> letters{};    // how many a, b, c, d it holds
};

struct IntervalPatterns {
    std::vector<IntervalPattern> ranked;       // most frequent first, ties by pattern
    std::array<long long, 4> totals{};         // letters a..d over all draws
    std::array<std::array<long long, 8>, 5> counts{};     // [class a..d, sum][letters 0..6, sum]
    std::array<std::array<long long, 8>, 5> positions{};  // [class a..d, sum][-, position 1..6, sum]
};

// The class letter of an interval (none: never drawn before) with the class ends B and C.
QChar Interval_Class(const std::optional<int>& interval, int b, int c);
IntervalPatterns Interval_Patterns(const std::vector<ExportDraw>& newestFirst, int b, int c);

// The legend of the title, from the texts of cmbTimeE(2), lblTimeS(3), cmbTimeE(3),
// lblTimeS(4) and lblTimeE(4) as they stand.
QString Interval_Pattern_Legend(const ExportParams& p);
bool Kankaku_Data3_Write(CsvWriter& w, const QString& legend, const IntervalPatterns& t);
bool Kankaku_Data3_Store(const IntervalPatterns& t);

CsvOutResult Out_Kankaku_Data3(const ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
