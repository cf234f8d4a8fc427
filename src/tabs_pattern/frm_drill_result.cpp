/*
 * Runs a drill-down from a pattern tab and shows its tally. runDrillDown gets the chosen value,
 * either a grid row's pattern or a range from FrmAVRSel. It rebuilds the views under a busy
 * window, records the kind in Bunseki_Syu and calls showDrillResult. FrmAPatternBunseki reads the
 * result query into its grid. A click on the header row sorts the grid and remembers the sort
 * column and code, which cmdOut_Click turns into the order of a fresh read for the CSV file.
 */
#include "tabs_pattern/frm_drill_result.h"

#include "core/busy_window.h"
#include "core/csv/csv_out_frame.h"
#include "core/grid/grid_col_def.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "tabs_pattern/drill_rows.h"
#include "tabs_pattern/frm_avr_sel.h"
#include "core/globals.h"
#include "platform/window_fit.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace ruzi {

namespace {
// A left click on the header sorts ascending; any other button sorts descending.
constexpr int kLeftButton = 1;
}

FrmAPatternBunseki::FrmAPatternBunseki(DrillKind kind, const QString& value, QWidget* parent)
    : QDialog(parent), kind_(kind), value_(value)
{
    setObjectName(QStringLiteral("frmAPattern_Bunseki"));
    setWindowTitle(QStringLiteral("分析"));
    // A list the user may enlarge, so not a dialog of fixed size fitted to its layout: it
    // opens at the old program's size, and no narrower than its title (Form_Load).
    resize(6615 / 15, 3975 / 15);
    msgAPattern = new FlexGrid(this);
    msgAPattern->setObjectName(QStringLiteral("msgAPattern"));
    cmdOut = new QPushButton(QStringLiteral("CSV出力"), this);
    cmdOut->setObjectName(QStringLiteral("cmdOut"));
    cmdOut->setToolTip(QStringLiteral("CSV出力します"));
    cmdEnd = new QPushButton(QStringLiteral("閉じる"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    StatusBar1 = new QStatusBar(this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOut);
    buttons->addWidget(cmdEnd);
    buttons->addStretch();
    auto* grid = new QHBoxLayout;
    grid->addStretch();
    grid->addWidget(msgAPattern);
    grid->addStretch();
    // 2925 twips is 195 pixels. The stretches on both sides keep the grid centred as the window
    // widens, and the stretch factor 1 below gives the grid all extra height.
    msgAPattern->setFixedWidth(2925 / 15);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addLayout(grid, 1);
    v->addLayout(buttons);
    v->addWidget(StatusBar1);
    setTabOrder(cmdOut, cmdEnd);
    connect(msgAPattern, &FlexGrid::mouseUp, this,
            [this](int b, int s, int x, int y) { msgAPattern_MouseUp(b, s, x, y); });
    connect(cmdOut, &QPushButton::clicked, this, [this] { cmdOut_Click(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
}

bool FrmAPatternBunseki::Form_Load()
{
    // For the range kinds, the caption uses AVR_S and AVR_E as FrmAVRSel left them in
    // runDrillDown.
    setWindowTitle(drillCaption(kind_, value_, AVR_S, AVR_E));
    // The title names the kind and the chosen value: the window is wide enough to show it.
    setMinimumWidth(titleBarNeed(windowTitle()));
    std::vector<DrillRow> rows;
    // An empty order keeps the query's own order, with the largest count first.
    if (!readDrillResult(QString(), rows))
        return false;
    if (rows.empty()) {
        MsgBox(QStringLiteral("対象の分析データは存在しません!"), vbExclamation,
               QStringLiteral("分析データ表示不可"));
        return false;
    }
    APattern_Bunseki_Col_Def[0] = {drillValueHead(kind_), true, 4, 1200};
    APattern_Bunseki_Col_Def[1] = {QStringLiteral("回数"), true, 4, 700};
    APattern_Bunseki_Col_Def[2] = {QString(), false, 0, 0};
    std::vector<StatGridRow> gridRows;
    gridRows.reserve(rows.size());
    for (const DrillRow& r : rows)
        gridRows.push_back(statGridRow(r.value, false, r.cnt));
    fillStatGrid(*msgAPattern, APattern_Bunseki_Col_Def, APattern_Bunseki_Row_Cnt, gridRows);
    // Column 2 with code 4 matches that order: drillResultOrder(2, 4) gives "Cnt DESC", so a file
    // written before any sort keeps the grid's order.
    APattern_Bunseki_Col = 2;
    APattern_Bunseki_Sort = 4;
    msgAPattern->setVisible(true);
    return true;
}

void FrmAPatternBunseki::msgAPattern_MouseUp(int button, int, int, int)
{
    FlexGrid& g = *msgAPattern;
    BusySwitch busy(this);
    busy.set(true);
    const int mouseRow = g.mouseRow();
    // A click below the header selects that row when it is a data row; only row 0, the header,
    // sorts.
    if (mouseRow != 0) {
        if (mouseRow > 0 && mouseRow < g.rows())
            Grid_Row_Select(g, static_cast<std::int16_t>(mouseRow));
    } else {
        const int c = g.mouseCol();
        const bool ascending = button == kLeftButton;
        int code = 0;
        // Column 0 sorts as text on itself; any other header cell sorts numerically on column 2.
        if (c != 0) {
            g.setCol(2);
            code = ascending ? flexSortNumericAscending : flexSortNumericDescending;
        } else {
            g.setCol(0);
            code = ascending ? flexSortStringAscending : flexSortStringDescending;
        }
        g.sort(code);
        // cmdOut_Click passes this remembered column and code to drillResultOrder.
        APattern_Bunseki_Sort = static_cast<std::int16_t>(code);
        APattern_Bunseki_Col = static_cast<std::int16_t>(g.col());
        g.setTopRow(1);
        // The message uses the header text of the clicked column. An empty message leaves the
        // status bar unchanged.
        const QString msg = drillSortMessage(kind_, g.textMatrix(0, c), ascending);
        if (!msg.isEmpty())
            StatusBar1->showMessage(msg);
        if (g.rows() > 1)
            Grid_Row_Select(g, 1);
    }
    busy.set(false);
    g.setFocus();
}

void FrmAPatternBunseki::cmdOut_Click()
{
    const QString title = windowTitle();
    const QString path = askCsvFile(title);
    if (path.isEmpty())
        return;
    std::vector<DrillRow> rows;
    bool read = false;
    {
        BusyWindow busy(this);
        // Reads the tally again in the remembered order instead of copying the grid.
        read = readDrillResult(drillResultOrder(APattern_Bunseki_Col, APattern_Bunseki_Sort), rows);
    }
    // A failed read has shown its message; no file is written.
    if (!read)
        return;
    writeCsvFile(path, this, [&](CsvWriter& w) {
        if (!APattern_Bunseki_Out_Head(w, kind_, title))
            return false;
        for (const DrillRow& r : rows)
            if (!APattern_Bunseki_Out_Line(w, kind_, r))
                return false;
        return true;
    });
}

void showDrillResult(DrillKind kind, const QString& value, QWidget* parent)
{
    FrmAPatternBunseki w(kind, value, parent);
    if (!w.Form_Load())
        return;
    w.exec();
}

void runDrillDown(DrillKind kind, const DrillHost& host)
{
    if (!host.grid)
        return;
    FlexGrid& grid = *host.grid;
    // A hidden grid clears Bunseki_Target, builds no views and opens nothing.
    if (!grid.isVisible()) {
        Bunseki_Target.clear();
        return;
    }
    QString value;
    const DrillSource source = drillSource(kind);
    if (source == DrillSource::AverageRange) {
        // Cleared first, so that only a 決定 in this dialog lets a range through.
        Dlg_OK = false;
        {
            // The dialog is scoped, so it is destroyed and its wheel hooks are released before
            // wheelRehook runs.
            FrmAVRSel dlg(host.chosenAvr ? host.chosenAvr() : std::nullopt, host.mainWindow);
            dlg.exec();
        }
        if (host.wheelRehook)
            host.wheelRehook();
        if (!Dlg_OK)
            return;
    } else {
        const bool oddEven = source == DrillSource::OddEvenPattern;
        const int row = oddEven ? Pattern_Row : APattern_Row;
        // A Pattern_Row or APattern_Row of -1 means no row is chosen.
        if (row == -1) {
            if (oddEven)
                MsgBox(QStringLiteral("対象奇数偶数パターンを設定してください！"), vbExclamation,
                       QStringLiteral("奇数偶数パターン未指定"));
            else
                MsgBox(QStringLiteral("対象エリアパターンを設定してください！"), vbExclamation,
                       QStringLiteral("エリアパターン未指定"));
            return;
        }
        // Row 0 or a row past the end leaves value empty. buildDrillViews then rejects the shape
        // and returns false without a message, so no result window opens.
        if (row > 0 && row < grid.rows())
            value = grid.textMatrix(row, 0);
    }
    bool built = false;
    {
        // The busy window covers the redisplay and the rebuild and is gone before the result
        // window opens.
        BusyWindow busy(host.mainWindow);
        if (host.dataRedisp)
            host.dataRedisp();
        built = buildDrillViews(kind, value, AVR_S, AVR_E);
    }
    // Bunseki_Syu changes only when the build reported no failure.
    if (built) {
        Bunseki_Syu = drillKindName(kind);
        showDrillResult(kind, value, host.mainWindow);
    }
    // Focus goes back to the grid whether or not the result window opened.
    grid.setFocus();
}

}  // namespace ruzi
