#pragma once
// The cell texts of the number grid msgNo and the compatibility grid msgAisyo, one row
// per record of their sum queries, and the total under the number grid.
//
//   msgNo     0 the item (5, 5-6, 5-6-8, 2,13,29)   1 count + "回"
//             2 bonus count + "回" (単 only; "0回" when never the bonus)
//             3 the count (hidden sort key)         4 単: the bonus count; 素数: the
//               primes with two digits; other kinds: the run "[05-06]" (hidden sort key)
//   msgAisyo  0 the partner (7, 7-8)  1 count + "回"  2 the count (hidden sort key)
#include "core/grid/stat_grid_rows.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace ruzi {

class Recordset;

StatGridRow noGridRow(int kind, const Recordset& rs);
StatGridRow aisyoGridRow(const Recordset& rs);

// Every row of the open sum query of the number tab, and the sum of its counts.
std::vector<StatGridRow> noGridRows(int kind, Recordset& rs, std::int64_t& total);
std::vector<StatGridRow> aisyoGridRows(Recordset& rs);

// lblG_Cnt: the sum followed by "回"; empty when the result has no rows.
QString noTotalText(bool anyRow, std::int64_t total);

}  // namespace ruzi
