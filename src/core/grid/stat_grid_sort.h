#pragma once
// Header sort and row pick of the main window's statistics grids, one mechanism for all
// eleven, configured per grid by the table of stat_grid_defs.h.
//
// A grid's owner binds its grid once:
//     bindStatGrid(*msgPattern, StatGrid::Pattern, hooks);
// and every mouse-up on the grid then runs statGridMouseUp:
//   - on the header row: sorts all data rows by the key column of the clicked column
//     (left button ascending, any other descending), writes X_Sort and X_Col, forgets
//     the pick (X_Row = -1), scrolls to the first row, moves the current cell to the
//     grid's column after sorting and hands the status text to `statusText`;
//   - on a data row: selects the row (column 0 current, so text() is its value), sets
//     X_Row, runs `beforePick` (false ends the pick there), reloads the draw list,
//     records Bunseki_Target and draws the analysis graph for the picked value.
// The whole run shows the hourglass with the main window disabled; the grid gets the
// focus back as its table row says.
#include "core/grid/stat_grid_defs.h"

#include <QString>
#include <functional>

namespace ruzi {

class FlexGrid;

struct StatGridHooks {
    // Runs after the row is selected and X_Row is set; false ends the pick (nothing of
    // the rest runs). msgAVR: AVR_Graph_Draw. msgAisyo: the compatibility base check.
    std::function<bool()> beforePick;
    // msgNo: true while the kind option 単 is chosen (its column-0 key depends on it).
    std::function<bool()> singleKind;
    // Data_Redisp of the draw list; its result is not looked at.
    std::function<bool()> dataRedisp;
    // Analyse_Graph(kind, value, "", "", ""); false when it failed (it has reported).
    // Unset: no graph is drawn and the pick counts as drawn.
    std::function<bool(const QString& kind, const QString& value)> analyseGraph;
    // The first panel of the status bar.
    std::function<void(const QString& text)> statusText;
};

// The MouseUp handler of every statistics grid. `button`: 1 left, 2 right, 4 middle.
void statGridMouseUp(FlexGrid& grid, StatGrid which, int button, const StatGridHooks& hooks);
// The two halves, for callers that know which they want.
void statGridHeaderSort(FlexGrid& grid, StatGrid which, int clickedCol, int button,
                           const StatGridHooks& hooks);
void statGridRowPick(FlexGrid& grid, StatGrid which, int row, const StatGridHooks& hooks);

// Connects the grid's mouseUp to statGridMouseUp with these hooks.
void bindStatGrid(FlexGrid& grid, StatGrid which, StatGridHooks hooks);

}  // namespace ruzi
