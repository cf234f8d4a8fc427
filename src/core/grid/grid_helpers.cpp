/*
 * Fills FlexGrid statistics grids from column definitions. Grid_Init lays out the header from a
 * Grid_Col_Def span and resets the caller's row counter. addStatGridRow then places each row by
 * that counter: the blank row 1 first, then rows inserted after rowPos. fillStatGrid runs both
 * over a ready list of rows. The Grid_Add_* writers do the same for the current Recordset record,
 * using each grid's global definitions and counter. Grid_Row_Select highlights one row, and
 * Sel_No_Del removes a number from a 1-based NumberGroup.
 */
#include "core/grid/grid_helpers.h"

#include "core/db/db_access.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <algorithm>

namespace ruzi {

void Grid_Init(FlexGrid& grid, Grid_Col_Defs defs, std::int16_t fixedCols, std::int32_t& rowCnt)
{
    // Row 1 is rebuilt blank, so a fill that writes no record leaves an empty grid
    // rather than the previous fill's first row.
    grid.setRows(1);
    grid.setRows(2);
    // The column count comes from the span, so a grid always has exactly as many columns as its
    // definition array.
    grid.setCols(static_cast<int>(defs.size()));
    grid.setFixedRows(1);
    grid.setFixedCols(fixedCols);
    // Text, colour and alignment apply to the current cell, so row 0 is made current once and each
    // column is selected before it is written.
    grid.setRow(0);
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        const Grid_Col_Def& d = defs[static_cast<size_t>(i)];
        grid.setCol(i);
        if (d.Col_Show) {
            grid.setColWidth(i, d.Col_Width);
            grid.setCellForeColor(vbBlack);
        } else {
            grid.setColWidth(i, 0);
            grid.setCellForeColor(grid.cellBackColor());
        }
        grid.setText(d.Col_Caption);
        grid.setCellAlignment(d.Col_Align);
    }
    grid.setRowHeight(0, 300);
    grid.setVisible(false);
    // The current cell is left at (1, 1), the blank row that the first addStatGridRow call fills.
    grid.setCol(1);
    grid.setRow(1);
    rowCnt = 0;
}

void addStatGridRow(std::int32_t& rowPos, const StatGridRow& row, FlexGrid& grid, Grid_Col_Defs defs,
                  std::int32_t& rowCnt)
{
    // The counter alone decides placement. With rowPos starting at 1, the first call writes row 1,
    // the second inserts row 2 and moves rowPos to 2, and the third inserts row 3.
    ++rowCnt;
    if (rowCnt == 1) {
        // setRows(2) cuts the grid back to the header plus row 1 before the first write, whatever
        // rows it had before.
        grid.setRows(2);
        grid.setRow(1);
    } else {
        // The " " placeholder row is inserted at rowPos + 1, directly after the last row written,
        // and its cells are overwritten below.
        grid.addItem(QStringLiteral(" "), rowPos + 1);
        grid.setRow(rowPos + 1);
        ++rowPos;
    }
    grid.setRow(rowPos);
    grid.setRowHeight(rowPos, 300);
    for (int i = 0; i < static_cast<int>(defs.size()); ++i) {
        grid.setCol(i);
        if (i == 2)
            grid.setCellForeColor(RGB(255, 255, 255));
        grid.setText(row.cell(static_cast<size_t>(i)));
        grid.setCellAlignment(defs[static_cast<size_t>(i)].Col_Align);
        // DoEvents runs after every cell, so other events can be handled while a long fill is
        // still writing.
        DoEvents();
    }
}

void fillStatGrid(FlexGrid& grid, Grid_Col_Defs defs, std::int32_t& rowCnt,
                    const std::vector<StatGridRow>& rows, bool showAfterFirst)
{
    // Count grids have no fixed columns, only the fixed header row.
    Grid_Init(grid, defs, 0, rowCnt);
    // rowPos starts at 1 to match the row Grid_Init leaves blank.
    std::int32_t rowPos = 1;
    for (const StatGridRow& row : rows) {
        addStatGridRow(rowPos, row, grid, defs, rowCnt);
        // rowCnt equals 1 only after the first row, so the grid is shown once. With no rows it
        // stays hidden.
        if (showAfterFirst && rowCnt == 1)
            grid.setVisible(true);
    }
}

namespace {

enum class Key { Number, Text };

// The common steps of every row writer: the key in column 0, the count with "回" in
// column 1, the plain count in white in hidden column 2, and for the 和2-和4 grids the
// sort text "KumiS" in hidden column 3.
void AddRow(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid, Grid_Col_Defs defs,
            std::int32_t& rowCnt, const char* keyField, Key keyKind, const char* countField)
{
    StatGridRow row = statGridRow(rs.value(QString::fromLatin1(keyField)), keyKind == Key::Number,
                                    rs.value(QString::fromLatin1(countField)));
    // Among these writers only the 和2 to 和4 definitions have more than three columns, so only they
    // add the KumiS cell.
    if (defs.size() > 3)
        row.cells.push_back(VarText(rs.value(QStringLiteral("KumiS"))));
    addStatGridRow(rowPos, row, grid, defs, rowCnt);
}

}  // namespace

void Grid_Add_AVR(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    // The average, pattern, area and set-ball grids read their count from "cnt". The 下１桁 and 和
    // grids read it from "G_cnt".
    AddRow(rowPos, rs, grid, AVR_Col_Def, AVR_Row_Cnt, "AVR", Key::Number, "cnt");
}

void Grid_Add_Pattern(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    AddRow(rowPos, rs, grid, Pattern_Col_Def, Pattern_Row_Cnt, "Pattern", Key::Text, "cnt");
}

void Grid_Add_APattern(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    AddRow(rowPos, rs, grid, APattern_Col_Def, APattern_Row_Cnt, "APattern", Key::Text, "cnt");
}

void Grid_Add_APattern2(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    // This writes the area pattern into the analysis window's grid, using its own definitions and
    // row counter rather than the main window's.
    AddRow(rowPos, rs, grid, APattern_Bunseki_Col_Def, APattern_Bunseki_Row_Cnt, "APattern",
           Key::Text, "cnt");
}

void Grid_Add_SetBall(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    AddRow(rowPos, rs, grid, SetBall_Col_Def, SetBall_Row_Cnt, "SetBall", Key::Text, "cnt");
}

void Grid_Add_Shimo(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    AddRow(rowPos, rs, grid, Shimo_Col_Def, Shimo_Row_Cnt, "Shimo_No", Key::Number, "G_cnt");
}

void Grid_Add_Wa(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    AddRow(rowPos, rs, grid, Wa_Col_Def, Wa_Row_Cnt, "Wa", Key::Number, "G_cnt");
}

void Grid_Add_Wa2(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    // 和2 to 和4 share the "Kumi" key and differ only in their definitions and counters.
    AddRow(rowPos, rs, grid, Wa2_Col_Def, Wa2_Row_Cnt, "Kumi", Key::Text, "G_cnt");
}

void Grid_Add_Wa3(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    AddRow(rowPos, rs, grid, Wa3_Col_Def, Wa3_Row_Cnt, "Kumi", Key::Text, "G_cnt");
}

void Grid_Add_Wa4(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid)
{
    AddRow(rowPos, rs, grid, Wa4_Col_Def, Wa4_Row_Cnt, "Kumi", Key::Text, "G_cnt");
}

void Grid_Row_Select(FlexGrid& grid, std::int16_t row)
{
    grid.setSelectionMode(flexSelectionByRow);
    grid.setRow(row);
    grid.setCol(0);
    // The selection runs from the current cell to (row, 0). In by-row mode that highlights the
    // whole row.
    grid.setRowSel(row);
    grid.setColSel(0);
    grid.setFocusRect(0);
}

void Sel_No_Del(NumberGroup& list, std::int16_t& count, std::int16_t number)
{
    // Only elements 1..n are searched. n is capped at the vector size minus 1, so a count larger
    // than the vector never reads past its end, and a count of 0 or less finds nothing.
    const int n = std::min<int>(count, static_cast<int>(list.size()) - 1);
    int found = -1;
    for (int i = 1; i <= n; ++i) {
        if (list[static_cast<size_t>(i)] == number) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return;  // not in the group: nothing to remove
    // The group is rebuilt with element 0 as 0 and without the found slot. For example, {0,5,9,12}
    // with a count of 3 loses 9 and becomes {0,5,12} with a count of 2. Elements beyond the count
    // are dropped.
    NumberGroup work{0};
    for (int i = 1; i <= n; ++i)
        if (i != found)
            work.push_back(list[static_cast<size_t>(i)]);
    list = std::move(work);
    count = static_cast<std::int16_t>(list.size() - 1);
}

}  // namespace ruzi
