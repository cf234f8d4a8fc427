#pragma once
// The cell texts of one row of a count grid (average, patterns, set ball, last digit,
// sums): the value, the count followed by "回", the plain count (the hidden numeric sort
// key, written in white) and, for the 和2 to 和4 grids, the sortable pair text.
#include <QString>
#include <QVariant>
#include <vector>

namespace ruzi {

struct StatGridRow {
    std::vector<QString> cells;  // by column; missing columns are written empty
    QString cell(size_t c) const { return c < cells.size() ? cells[c] : QString(); }
};

// `numericValue`: the value is a number written with the format "0" (an average, a
// digit, a sum); otherwise it is written as stored. A Null count reads as 0 in column 1
// and as the empty text in column 2.
StatGridRow statGridRow(const QVariant& value, bool numericValue, const QVariant& count);

}  // namespace ruzi
