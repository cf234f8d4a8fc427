#pragma once
// Preparing and filling the statistics grids row by row.
//
// A fill: hide the grid, open the record set in display order, Grid_Init, set the row
// position to 1, call the grid's Grid_Add_* for each record (moving to the next one),
// close the record set, show the grid. The first record goes into row 1 that Grid_Init
// leaves; each later one into a row added at the end.
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "core/grid/stat_grid_rows.h"

#include <cstdint>
#include <vector>

namespace ruzi {

class FlexGrid;
class Recordset;

// Prepares `grid` from `defs`: 2 rows (row 1 blank), one column per definition, header
// row 0 written, `fixedCols` fixed columns, grid hidden, current cell (1, 1), counter 0.
void Grid_Init(FlexGrid& grid, Grid_Col_Defs defs, std::int16_t fixedCols, std::int32_t& rowCnt);

// Writes `row` as the next row of a count grid by the row-counter protocol: the first
// row into row 1, each later one into a row added after `rowPos`; column 2 in white.
void addStatGridRow(std::int32_t& rowPos, const StatGridRow& row, FlexGrid& grid, Grid_Col_Defs defs,
                  std::int32_t& rowCnt);

// A whole count grid: Grid_Init, then every row by addStatGridRow. The grid is left hidden
// unless `showAfterFirst`, which shows it as soon as the first row is written.
void fillStatGrid(FlexGrid& grid, Grid_Col_Defs defs, std::int32_t& rowCnt,
                    const std::vector<StatGridRow>& rows, bool showAfterFirst = false);

// Each writes the current record of `rs` as the next row of its grid and raises the
// grid's row counter; `rowPos` ends as the row just written.
void Grid_Add_AVR(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);
void Grid_Add_Pattern(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);
void Grid_Add_APattern(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);
void Grid_Add_APattern2(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);
void Grid_Add_SetBall(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);
void Grid_Add_Shimo(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);
void Grid_Add_Wa(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);
void Grid_Add_Wa2(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);
void Grid_Add_Wa3(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);
void Grid_Add_Wa4(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);

// Highlights data row `row` across all columns, current cell at its column 0.
void Grid_Row_Select(FlexGrid& grid, std::int16_t row);

// Removes `number` from the group (numbers in elements 1..count) and lowers the count.
// A number not in the group leaves it unchanged; of a repeated number the first goes.
void Sel_No_Del(NumberGroup& list, std::int16_t& count, std::int16_t number);

}  // namespace ruzi
