#pragma once
// Count tables whose rows run over a fixed range of key values without gaps (kinds 4 to
// 10): a key with no record gets a zero row, the key as a number and the text "0" in
// every count column. The records come in ascending key order; the rows run from `first`
// to `last`, or further to the largest key present.
#include "core/csv/csv_writer.h"

#include <functional>
#include <vector>

namespace ruzi {

struct CountRow {
    int key = 0;
    std::vector<long long> counts;
};

// Writes the key and the counts of a record as numbers.
bool Write_Count_Row(CsvWriter& w, const CountRow& row);
bool Write_Zero_Row(CsvWriter& w, int key, int countColumns);

// The rows from `first` up to `last` (or the largest key), in key order. `rows` must be
// sorted by key, keys unique; a key below `first` is written in its place before the range
// (the range never loops past a key). `write` writes one record's row (Write_Count_Row when
// empty).
bool Write_Gap_Free(CsvWriter& w, const std::vector<CountRow>& rows, int first, int last, int countColumns,
                    const std::function<bool(CsvWriter&, const CountRow&)>& write = {});

}  // namespace ruzi
