#pragma once
// The CSV files of the odd/even, set-ball and area tabs: the count table of the period
// with the tab's filter, in the order the tab's grid was last sorted.
//
//   奇偶  title  Kikan_Title－奇数偶数パターン出現回数[(奇数n個分)]
//         head   【パターン】,【奇数数】,【回数】,【最新回数】
//         lines  pattern, its number of ■, count, newest draw
//   ｾｯﾄ球 title  Kikan_Title－セット球使用回数
//         head   【セット球】,【回数】
//         lines  set ball, count
//   ｴﾘｱ   title  Kikan_Title－エリアパターン出現回数[(item分)]
//         head   【パターン】,【回数】,【最新回数】
//         lines  the six digits joined by "-" (0-1-1-2-3-4), count, newest draw
#include "core/grid/stat_grid_defs.h"

#include <QString>

namespace ruzi {

class CsvWriter;
class Recordset;

// The order of the file from the grid's sort state: by the count while the hidden count
// column (2) was sorted last, by the value otherwise; descending for the codes 4 and 8.
// Equal counts follow the value, as in the grid.
QString patternCsvOrder(StatGrid grid, int sortedCol, int sortCode);

// Title lines. `filterText` is the filter item's text, empty when no filter is set.
QString patternCsvTitle(const QString& kikan, const QString& odsCntText);
QString setBallCsvTitle(const QString& kikan);
QString apatternCsvTitle(const QString& kikan, const QString& areaText);

// The head (title and heading lines) and one line per record; false once the writer
// failed.
bool Pattern_Out_Head(CsvWriter& w, const QString& title);
bool Pattern_Out_Line(CsvWriter& w, const Recordset& rs);
bool SetBall_Out_Head(CsvWriter& w, const QString& title);
bool SetBall_Out_Line(CsvWriter& w, const Recordset& rs);
bool APattern_Out_Head(CsvWriter& w, const QString& title);
bool APattern_Out_Line(CsvWriter& w, const Recordset& rs);

// Writes the whole file of `grid` from an open record set of its count query.
bool writePatternCsv(CsvWriter& w, StatGrid grid, const QString& title, Recordset& rs);

}  // namespace ruzi
