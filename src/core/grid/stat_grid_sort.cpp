/*
 * Drives the header sort and row pick of every statistics grid from its StatGridDef row and the
 * caller's hooks. A mouse-up is split by row: row 0 sorts, and any other row picks. Both halves
 * run inside a BusyWindow scope and write the grid's shared row, column and sort state through the
 * def's pointers. They give the focus back only after that scope has closed, as the def's flags
 * decide.
 */
#include "core/grid/stat_grid_sort.h"

#include "core/busy_window.h"
#include "core/globals.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"

namespace ruzi {

namespace {

void GiveFocus(FlexGrid& grid)
{
    // A hidden grid is left without the focus.
    if (grid.isVisible())
        grid.setFocus(Qt::OtherFocusReason);
}

}  // namespace

void statGridHeaderSort(FlexGrid& grid, StatGrid which, int clickedCol, int button,
                           const StatGridHooks& hooks)
{
    const StatGridDef& def = statGridDef(which);
    {
        BusyWindow busy(&grid);
        grid.setCol(clickedCol);
        // Without a singleKind hook, the key is chosen as if 単 were chosen.
        const SortKey key =
            statGridSortKey(def, clickedCol, hooks.singleKind ? hooks.singleKind() : true);
        const int code = statGridSortCode(key, button);
        grid.setCol(key.col);
        // A header click takes in every data row, whatever part of the grid was selected.
        if (grid.rows() > grid.fixedRows()) {
            grid.setRow(grid.fixedRows());
            grid.setRowSel(grid.rows() - 1);
        }
        grid.setColSel(key.col);
        grid.sort(code);
        *def.sort = static_cast<std::int16_t>(code);
        *def.col = static_cast<std::int16_t>(key.col);
        grid.setTopRow(1);
        grid.setCol(def.colAfterSort);
        grid.setColSel(def.colAfterSort);
        grid.setRowSel(grid.row());
        *def.row = -1;
        // The caption comes from the clicked column, not the key column, and only button 1 counts
        // as ascending.
        if (hooks.statusText)
            hooks.statusText(statGridSortText(def, grid.textMatrix(0, clickedCol), button == 1));
    }
    if (def.headerFocus)
        GiveFocus(grid);
}

void statGridRowPick(FlexGrid& grid, StatGrid which, int row, const StatGridHooks& hooks)
{
    const StatGridDef& def = statGridDef(which);
    bool drawn = true;
    {
        BusyWindow busy(&grid);
        Grid_Row_Select(grid, static_cast<std::int16_t>(row));
        *def.row = static_cast<std::int16_t>(grid.row());
        // Returning here closes the busy scope and skips the focus step.
        if (hooks.beforePick && !hooks.beforePick())
            return;  // it has reported; the pick stays selected
        if (def.redisp && hooks.dataRedisp)
            hooks.dataRedisp();
        Bunseki_Target = QString::fromUtf8(def.target);
        // drawn becomes false only when an analyseGraph hook reports failure.
        if (def.graph && hooks.analyseGraph)
            drawn = hooks.analyseGraph(Bunseki_Target, grid.text());
    }
    if (def.focus == PickFocus::Always || (def.focus == PickFocus::WhenGraphDrawn && drawn))
        GiveFocus(grid);
}

void statGridMouseUp(FlexGrid& grid, StatGrid which, int button, const StatGridHooks& hooks)
{
    const int r = grid.mouseRow();
    const int c = grid.mouseCol();
    if (r < 0 || c < 0)
        return;  // below the last row or right of the last column: no cell was clicked
    if (r == 0)
        statGridHeaderSort(grid, which, c, button, hooks);
    else
        statGridRowPick(grid, which, r, hooks);
}

void bindStatGrid(FlexGrid& grid, StatGrid which, StatGridHooks hooks)
{
    // With the grid as context, the connection ends with the grid; the hooks are moved into the
    // lambda.
    QObject::connect(&grid, &FlexGrid::mouseUp, &grid,
                     [g = &grid, which, hooks = std::move(hooks)](int button, int, int, int) {
                         statGridMouseUp(*g, which, button, hooks);
                     });
}

}  // namespace ruzi
