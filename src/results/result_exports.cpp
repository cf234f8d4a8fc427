/*
 * Connects the three export buttons of a ResultPanel to handlers that ask for a file, gather the
 * data and give a writer callback to the shared CSV frame. The prediction list first reads its
 * comparison context under a busy window. Number usage reads the newest draw of Q_past_data and
 * rebuilds the usage counts. Past records are read back from the msgResult grid one row per call
 * and written with draw lines read on the same connection.
 */
#include "results/result_exports.h"

#include "core/busy_window.h"
#include "core/csv/csv_out_frame.h"
#include "core/db/db_access.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "results/result_csv.h"
#include "results/result_panel.h"
#include "selection/draw_list_draw.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ruzi {

namespace {

// This is the colour rowCells gives a drawn number; a cell counts as a hit only when its colour
// equals it exactly.
constexpr VbColor kDrawnRed = 0x0000FF;

std::optional<std::array<int, 6>> drawListOf(ResultPanel& panel, const DrawListDrawFn& fn)
{
    // An injected function takes precedence; otherwise msgData is looked up by object name at each
    // call, and a window without it gives no draw.
    if (fn)
        return fn();
    if (QWidget* top = panel.window())
        if (const auto* msgData = top->findChild<FlexGrid*>(QStringLiteral("msgData")))
            return drawListFirstDraw(*msgData);
    return std::nullopt;
}

// The filled rows of msgResult (the rows the result display added) one at a time, from
// the first on.
std::function<bool(PastRecordRow&)> pastRecordRows(const FlexGrid& g)
{
    // The grid is held by reference, so it must outlive the returned function; r starts at 1 to
    // skip the header row, and Result_Row_Cnt is read anew at every call.
    return [&g, r = 1](PastRecordRow& row) mutable {
        if (r > Result_Row_Cnt || r >= g.rows())
            return false;
        row.drawText = g.textMatrix(r, 0);
        row.hits = 0;
        for (int c = 1; c <= 6; ++c) {
            row.no[static_cast<size_t>(c - 1)] = g.textMatrix(r, c);
            if (g.cellForeColorAt(r, c) == kDrawnRed)
                ++row.hits;
        }
        ++r;
        return true;
    };
}

}  // namespace

void connectResultExports(ResultPanel& panel, DrawListDrawFn drawListDraw)
{
    QObject::connect(panel.cmdResult_OUT, &QPushButton::clicked, &panel,
                     [&panel, drawListDraw] { cmdResult_OUT_Click(panel, drawListDraw); });
    QObject::connect(panel.cmdNo, &QPushButton::clicked, &panel, [&panel] { cmdNo_Click(panel); });
    QObject::connect(panel.cmdResult_Out2, &QPushButton::clicked, &panel, [&panel] { cmdResult_Out2_Click(panel); });
}

void cmdResult_OUT_Click(ResultPanel& panel, const DrawListDrawFn& drawListDraw)
{
    const QString path = askCsvFile(panel.window()->windowTitle());
    if (path.isEmpty()) {
        panel.lstResult->setFocus();
        return;
    }
    const QStringList items = panel.items();
    KumiAttrContext ctx;
    PeriodHistory history;
    bool newestFound = false;
    // The busy window lives only inside this lambda, so the main window is enabled again before
    // the error message or the writing.
    const bool read = [&] {
        const BusyWindow busy(panel.window());
        return readKumiAttrContext(Now_Time, drawListOf(panel, drawListDraw), ctx, history, newestFound);
    }();
    // With an empty list a failed read does not matter: only the two head lines are written.
    if (!read && !items.isEmpty()) {
        // The rows could not be worked out (the database has shown why).
        showCsvFailedError();
    } else {
        writeCsvFile(path, panel.window(), [&](CsvWriter& w) {
            return writePredictionList(w, panel.lblResult_Title->text(), items, ctx);
        });
    }
    panel.lstResult->setFocus();
}

void cmdNo_Click(ResultPanel& panel)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return;
    std::optional<std::array<int, 6>> newest;
    {
        Recordset rs;
        // Sorted by Time_No descending, so the first record is the newest draw of the period.
        if (!DB_Table_Open(cn, rs, QStringLiteral("Q_past_data"), QString(), QString(), QStringLiteral("Time_No DESC"),
                           false))
            return;
        if (!rs.eof()) {
            std::array<int, 6> no{};
            for (int k = 0; k < 6; ++k)
                no[static_cast<size_t>(k)] = rs.value(QStringLiteral("TNo%1").arg(k + 1)).toInt();
            newest = no;
        }
    }
    if (!newest) {
        // A period without a draw has no newest draw to mark.
        showCsvFailedError();
        return;
    }
    NumberUsage usage;
    // On a database failure this returns without writing a file; the database layer has already
    // shown why.
    if (!buildNumberUsage(cn, panel.items(), usage))
        return;
    const QString title = panel.lblResult_Title->text();
    Csv_Out_Frame(panel.window(), panel.window()->windowTitle(), [&](CsvWriter& w) {
        return Result_No_Out_Head(w, title) && writeNumberUsageRows(w, usage, *newest);
    });
    panel.lstResult->setFocus();
}

void cmdResult_Out2_Click(ResultPanel& panel)
{
    const QString path = askCsvFile(panel.window()->windowTitle());
    if (path.isEmpty()) {
        panel.msgResult->setFocus();
        return;
    }
    DbConnection cn;
    if (connectOrReport(cn)) {
        // The one connection serves the Past_Data read for every draw line while the rows are
        // pulled from the grid.
        writeCsvFile(path, panel.window(),
                     [&](CsvWriter& w) { return writePastRecords(w, cn, pastRecordRows(*panel.msgResult)); });
    }
    panel.msgResult->setFocus();
}

}  // namespace ruzi
