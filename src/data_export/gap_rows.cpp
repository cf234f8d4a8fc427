/*
 * Writes count rows over a key range with no gaps, giving each missing key a zero row;
 * Write_Gap_Free walks the sorted records once and tracks the next key still owed.
 */
#include "data_export/gap_rows.h"

namespace ruzi {

bool Write_Count_Row(CsvWriter& w, const CountRow& row)
{
    w.number(row.key);
    for (long long c : row.counts)
        w.number(c);
    return w.endLine();
}

bool Write_Zero_Row(CsvWriter& w, int key, int countColumns)
{
    w.number(key);
    for (int i = 0; i < countColumns; ++i)
        w.text(QStringLiteral("0"));
    return w.endLine();
}

bool Write_Gap_Free(CsvWriter& w, const std::vector<CountRow>& rows, int first, int last, int countColumns,
                    const std::function<bool(CsvWriter&, const CountRow&)>& write)
{
    // expected is the lowest key not yet written: with first 1, last 5 and keys 2 and 4, the rows
    // come out as zero 1, row 2, zero 3, row 4, zero 5.
    int expected = first;
    for (const CountRow& r : rows) {
        for (; expected < r.key; ++expected)
            if (!Write_Zero_Row(w, expected, countColumns))
                return false;
        if (!(write ? write(w, r) : Write_Count_Row(w, r)))
            return false;
        if (r.key + 1 > expected)
            expected = r.key + 1;
    }
    for (; expected <= last; ++expected)
        if (!Write_Zero_Row(w, expected, countColumns))
            return false;
    return true;
}

}  // namespace ruzi
