#include "core/grid/stat_grid_sort.h"

#include "core/busy_window.h"
#include "core/globals.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"

namespace ruzi {

namespace {

void GiveFocus(FlexGrid& grid)
{
    if (grid.isVisible())
        grid.setFocus(Qt::OtherFocusReason);
}

}  // namespace

void Stat_Grid_Header_Sort(FlexGrid& grid, StatGrid which, int clickedCol, int button,
                           const StatGridHooks& hooks)
{
    const StatGridDef& def = Stat_Grid_Def(which);
    {
        BusyWindow busy(&grid);
        grid.setCol(clickedCol);
        const SortKey key =
            Stat_Grid_Sort_Key(def, clickedCol, hooks.singleKind ? hooks.singleKind() : true);
        const int code = Stat_Grid_Sort_Code(key, button);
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
        if (hooks.statusText)
            hooks.statusText(Stat_Grid_Sort_Text(def, grid.textMatrix(0, clickedCol), button == 1));
    }
    if (def.headerFocus)
        GiveFocus(grid);
}

void Stat_Grid_Row_Pick(FlexGrid& grid, StatGrid which, int row, const StatGridHooks& hooks)
{
    const StatGridDef& def = Stat_Grid_Def(which);
    bool drawn = true;
    {
        BusyWindow busy(&grid);
        Grid_Row_Select(grid, static_cast<std::int16_t>(row));
        *def.row = static_cast<std::int16_t>(grid.row());
        if (hooks.beforePick && !hooks.beforePick())
            return;  // it has reported; the pick stays selected
        if (def.redisp && hooks.dataRedisp)
            hooks.dataRedisp();
        Bunseki_Target = QString::fromUtf8(def.target);
        if (def.graph && hooks.analyseGraph)
            drawn = hooks.analyseGraph(Bunseki_Target, grid.text());
    }
    if (def.focus == PickFocus::Always || (def.focus == PickFocus::WhenGraphDrawn && drawn))
        GiveFocus(grid);
}

void Stat_Grid_MouseUp(FlexGrid& grid, StatGrid which, int button, const StatGridHooks& hooks)
{
    const int r = grid.mouseRow();
    const int c = grid.mouseCol();
    if (r < 0 || c < 0)
        return;  // below the last row or right of the last column: no cell was clicked
    if (r == 0)
        Stat_Grid_Header_Sort(grid, which, c, button, hooks);
    else
        Stat_Grid_Row_Pick(grid, which, r, hooks);
}

void Stat_Grid_Bind(FlexGrid& grid, StatGrid which, StatGridHooks hooks)
{
    QObject::connect(&grid, &FlexGrid::mouseUp, &grid,
                     [g = &grid, which, hooks = std::move(hooks)](int button, int, int, int) {
                         Stat_Grid_MouseUp(*g, which, button, hooks);
                     });
}

}  // namespace ruzi
