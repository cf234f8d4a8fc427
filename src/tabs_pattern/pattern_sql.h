#pragma once
// What the pattern tabs read: the count queries of the period behind the average,
// odd/even, area and set-ball grids with the filters of the two filter lists, and the
// averages of the period's draws for the trend graph.
//
// The filters are built from the index of a fixed list item, never from typed text, so
// nothing from outside reaches the SQL text.
#include "core/grid/stat_grid_defs.h"
#include "core/grid/stat_grid_rows.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ruzi {

class Recordset;

// The count query of a pattern grid and the field of its value.
struct PatternQuery {
    const char* query;     // "Q_past_data_Pattern"
    const char* keyField;  // "Pattern"
    bool numeric;          // the value is a number (the average)
};
// For StatGrid::AVR, Pattern, APattern and SetBall.
const PatternQuery& patternQuery(StatGrid grid);

// The items of cmbOds_Cnt: "全", then "1" to "6".
QStringList odsCntItems();
// The 16 items of cmbAPattern: "未指定", ten leading runs "00  (先頭に)" .. "33  (先頭に)",
// five runs anywhere "000 (どこかに)" .. "444 (どこかに)".
QStringList apatternItems();
// The odd-count condition of item `index`: none for "全" (and for an index outside the
// list), else "(Ods_Cnt = n)".
QString odsCntFilter(int index);
// The area condition of item `index`: none for "未指定" (and outside the list);
// "APattern Like '01%'" for a leading run; "APattern like '%111%'" for a run anywhere.
QString apatternFilter(int index);

// The grid's order: the count, most frequent first; equal counts by the value.
QString patternGridOrder(StatGrid grid);

// The rows of a pattern grid from its count query, one per record.
std::vector<StatGridRow> patternGridRows(StatGrid grid, Recordset& rs);
// Opens the grid's count query with `filter` in grid order and reads its rows. False
// after a database failure, which has been shown (a failed connection with the second
// message "mdbファイルに接続できません。").
bool readPatternGrid(StatGrid grid, const QString& filter, std::vector<StatGridRow>& rows);

// Opens the grid's count query with `filter` and `order` for an export. False after a
// database failure (shown).
bool openPatternCsv(StatGrid grid, const QString& filter, const QString& order, Recordset& rs);

// The integer average of every draw of the period, newest first (Q_Data_Disp). A draw
// without an average reads as 0. False after a database failure (shown).
bool readAvrGraph(std::vector<int>& avrs);

}  // namespace ruzi
