/*
 * Fills a count grid from a saved query through a per-tab row adder, and runs a CSV export in
 * three steps: the file is chosen, the recordset is opened under a busy window, then the file is
 * written from it.
 */
#include "tabs_number/number_tab_base.h"

#include "core/busy_window.h"
#include "core/csv/csv_out_frame.h"
#include "core/db/db_access.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"

namespace ruzi {

QString NumberTabBase::numberGridTip() { return QStringLiteral("見出しを左クリックで昇順ソート、右クリックで降順ソート"); }

bool NumberTabBase::fillCountGrid(FlexGrid& grid, const QString& source, const QString& order, Grid_Col_Defs defs,
                                  std::int32_t& rowCnt, GridRowAdder adder)
{
    // Hidden before connecting, so a failed connection or open leaves the grid hidden with its
    // previous rows.
    grid.setVisible(false);
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, source, QString(), QString(), order, false))
        return false;
    Grid_Init(grid, defs, 0, rowCnt);
    grid.setVisible(false);
    // Data rows start at 1, below the header row; the adder gets rowPos by reference, so it can
    // move it on from one record to the next.
    std::int32_t rowPos = 1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        adder(rowPos, rs, grid);
    rs.close();
    grid.setRow(1);
    grid.setCol(0);
    grid.setVisible(true);
    return true;
}

void NumberTabBase::exportCsv(FlexGrid& grid, const std::function<bool(Recordset&)>& open,
                              const std::function<bool(CsvWriter&, Recordset&)>& write)
{
    const QString path = askCsvFile(window()->windowTitle());
    if (path.isEmpty()) {
        focusGrid(grid);
        return;
    }
    Recordset rs;
    bool opened = false;
    {
        BusyWindow busy(this);
        // The busy window lives only for the open, so the hourglass has ended before writeCsvFile
        // runs.
        opened = open(rs);
    }
    if (opened)
        writeCsvFile(path, window(), [&](CsvWriter& w) { return write(w, rs); });
    focusGrid(grid);
}

}  // namespace ruzi
