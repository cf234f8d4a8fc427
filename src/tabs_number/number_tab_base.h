#pragma once
// What the number, compatibility, last-digit and sum tabs share beyond the statistics
// tab base: the fill of a count grid from its source, and the steps of their CSV exports.
#include "tabs_pattern/stat_tab_base.h"

#include <QString>
#include <functional>

namespace ruzi {

class CsvWriter;
class Recordset;

using GridRowAdder = void (*)(std::int32_t& rowPos, Recordset& rs, FlexGrid& grid);

class NumberTabBase : public StatTabBase {
    Q_OBJECT
protected:
    using StatTabBase::StatTabBase;

    // The tool tip of every number-tab grid.
    static QString numberGridTip();

    // Refills `grid` from `source` in `order` through its row adder: hidden from the
    // start, shown when complete with the current cell at row 1, column 0. False after a
    // database failure (shown); the grid then stays hidden with its previous rows.
    static bool fillCountGrid(FlexGrid& grid, const QString& source, const QString& order, Grid_Col_Defs defs,
                              std::int32_t& rowCnt, GridRowAdder adder);

    // An export: the save dialog (a cancel gives `grid` the focus and ends), then `open`
    // with the hourglass and the window disabled, then the file written by `write`. A
    // failed `open` (shown) writes no file. `grid` gets the focus at the end.
    void exportCsv(FlexGrid& grid, const std::function<bool(Recordset&)>& open,
                   const std::function<bool(CsvWriter&, Recordset&)>& write);
};

}  // namespace ruzi
