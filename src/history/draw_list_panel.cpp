/*
 * A panel that shows the period's draw list in a FlexGrid, with a count label, two radio buttons
 * choosing the odd/even or area pattern column, and command buttons. Fill and Data_Redisp share
 * one path: Rows_Load opens the database and reads the rows, Rows_Write rebuilds the grid through
 * Data_Row_Add, and Rows_Paint recolours it. Only Fill updates the count label and hides the graph
 * bars. Data_Row_Cnt tracks the grid's data rows. markExtraction and Sel_Row_Del act only when it
 * matches their mark lists, grid row r standing for mark r − 1.
 */
#include "history/draw_list_panel.h"

#include "core/busy_window.h"
#include "core/db/db_access.h"
#include "core/globals.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ruzi {

DrawListPanel::DrawListPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawListPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    auto* bar = new QHBoxLayout;
    lblSel_Cnt = new QLabel(this);
    lblSel_Cnt->setObjectName(QStringLiteral("lblSel_Cnt"));
    lblSel_Cnt->setMinimumWidth(80);
    bar->addWidget(lblSel_Cnt);
    bar->addStretch(1);
    auto* group = new QButtonGroup(this);
    const char* captions[2] = {"奇偶", "ｴﾘｱ"};
    for (int i = 0; i < 2; ++i) {
        auto* opt = new QRadioButton(QString::fromUtf8(captions[i]), this);
        opt->setObjectName(QStringLiteral("optDisp_Area_%1").arg(i));
        group->addButton(opt, i);
        bar->addWidget(opt);
        optDisp_Area[static_cast<size_t>(i)] = opt;
        // Only the button being switched on reacts, so one change of choice reloads once rather
        // than on both toggled signals.
        connect(opt, &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optDisp_Area_Click(i);
        });
    }
    cmdSel = new QPushButton(QStringLiteral("抽出"), this);
    cmdSel->setObjectName(QStringLiteral("cmdSel"));
    bar->addWidget(cmdSel);
    cmdDisp = new QPushButton(QStringLiteral("全表示"), this);
    cmdDisp->setObjectName(QStringLiteral("cmdDisp"));
    connect(cmdDisp, &QPushButton::clicked, this, [this] { cmdDisp_Click(); });
    bar->addWidget(cmdDisp);
    layout->addLayout(bar);

    msgData = new FlexGrid(this);
    msgData->setObjectName(QStringLiteral("msgData"));
    layout->addWidget(msgData, 1);
}

bool DrawListPanel::Rows_Load(std::vector<DrawListRow>& rows, bool barsHide)
{
    DbConnection cn;
    // A failed connection returns false before any bars are hidden or rows are read.
    if (!connectOrReport(cn))
        return false;
    // The bars are hidden only when asked and a hook is set; Fill asks, Data_Redisp does not.
    if (barsHide && graphBarsHide)
        graphBarsHide();
    return Data_Rows_Load(cn, rows);
}

void DrawListPanel::Data_Row_Add(std::int32_t& rowPos, const DrawListRow& row)
{
    FlexGrid& g = *msgData;
    ++Data_Row_Cnt;
    // The first row reuses row 1 of a two-row grid (header plus one). Each later row is inserted
    // after the current one and rowPos moves onto it, so rows land at 1, 2, 3 and so on.
    if (Data_Row_Cnt == 1) {
        g.setRows(2);
        g.setRow(1);
    } else {
        g.addItem(QStringLiteral(" "), rowPos + 1);
        ++rowPos;
    }
    g.setRow(rowPos);
    g.setRowHeight(rowPos, 300);
    const RowWriterColors w = Data_Row_Writer_Colors(row);
    std::array<FlexCellValues, kDataCols> cells;
    for (size_t c = 0; c < cells.size(); ++c)
        cells[c] = {row.cell[c], w.colors[c].fore, w.colors[c].back, w.foreSet[c], w.backSet[c],
                    Data_Col_Def[c].Col_Align};
    g.setRowCells(rowPos, cells);
    g.setCol(kDataCols - 1);
    // Lets the event loop run after each row so the window stays responsive through long lists.
    DoEvents();
}

void DrawListPanel::Rows_Write(const std::vector<DrawListRow>& rows)
{
    // Data_Row_Add takes a count of 1 as the first row. rowPos starts on the first data row below
    // the header.
    Grid_Init(*msgData, Data_Col_Def, 2, Data_Row_Cnt);
    std::int32_t rowPos = 1;
    for (const DrawListRow& row : rows)
        Data_Row_Add(rowPos, row);
}

void DrawListPanel::Count_Show(size_t count)
{
    // A count of 1234 shows as "1,234回分".
    lblSel_Cnt->setText(Format(static_cast<double>(count), QStringLiteral("#,##0")) +
                        QStringLiteral("回分"));
}

void DrawListPanel::Rows_Paint(const std::vector<DrawListRow>& rows)
{
    // The selection colours are reset first through the hook, when one is set.
    if (selNoColor)
        selNoColor();
    // An empty list has nothing to paint and is only shown.
    if (rows.empty()) {
        msgData->setVisible(true);
        return;
    }
    // Hidden while the rows are recoloured one by one; colour row r goes to grid row r + 1 below
    // the header.
    msgData->setVisible(false);
    const std::vector<RowColors> colors = Data_Repaint_Colors(rows);
    FlexGrid& g = *msgData;
    std::array<VbColor, kDataCols> fore, back;
    for (size_t r = 0; r < colors.size(); ++r) {
        for (size_t c = 0; c < fore.size(); ++c) {
            fore[c] = colors[r][c].fore;
            back[c] = colors[r][c].back;
        }
        g.setRowColors(static_cast<int>(r) + 1, fore, back);
        DoEvents();
    }
    // Leaves the current row on the last data row.
    g.setRow(static_cast<int>(colors.size()));
    msgData->setVisible(true);
}

bool DrawListPanel::Data_Disp() { return Fill(false); }

bool DrawListPanel::Data_Redisp()
{
    std::vector<DrawListRow> rows;
    return Data_Redisp(rows);
}

// Unlike Fill, this keeps the graph bars and the count label as they are.
bool DrawListPanel::Data_Redisp(std::vector<DrawListRow>& rows)
{
    rows.clear();
    if (!Rows_Load(rows, false))
        return false;
    Rows_Write(rows);
    Rows_Paint(rows);
    return true;
}

bool DrawListPanel::markExtraction(const ExtractionDecision& d)
{
    // If the grid row count differs from the marks or the painted lists, nothing changes and the
    // result is false.
    if (Data_Row_Cnt < 0 || static_cast<size_t>(Data_Row_Cnt) != d.marks.size() ||
        d.painted.size() != d.marks.size())
        return false;
    FlexGrid& g = *msgData;
    g.setVisible(false);
    const VbColor white = QBColor(15);
    const VbColor red = QBColor(12);
    for (size_t i = 0; i < d.marks.size(); ++i) {
        if (d.marks[i] != ExtractMark::Marked)
            continue;
        const int row = static_cast<int>(i) + 1;
        // The fixed columns of a marked row become white on red. Each drawn number n is painted in
        // column n + 1, and values outside 1..43 are skipped.
        for (int c : {0, 1, kDataAvrCol, kDataBallCol, kDataPatternCol, kDataAreaCol}) {
            g.setCellForeColorAt(row, c, white);
            g.setCellBackColorAt(row, c, red);
        }
        for (int n : d.painted[i])
            if (n >= 1 && n <= 43)
                g.setCellBackColorAt(row, n + 1, red);
    }
    return true;
}

bool DrawListPanel::Sel_Row_Del(const std::vector<ExtractMark>& marks)
{
    if (Data_Row_Cnt < 0 || static_cast<size_t>(Data_Row_Cnt) != marks.size())
        return false;
    msgData->setVisible(false);
    // Removes rows from the bottom up so each removal shifts only rows already visited: with rows
    // 2 and 3 dropped, row 3 goes first and row 2 still pairs with mark 1.
    for (std::int32_t r = Data_Row_Cnt; r >= 1; --r) {
        if (marks[static_cast<size_t>(r - 1)] != ExtractMark::Dropped)
            continue;
        msgData->removeItem(r);
        --Data_Row_Cnt;
    }
    DoEvents();
    return true;
}

bool DrawListPanel::Data_Disp_Redisp() { return Fill(true); }

bool DrawListPanel::Fill(bool paint)
{
    msgData->setVisible(false);
    std::vector<DrawListRow> rows;
    if (!Rows_Load(rows, true))
        return false;
    Rows_Write(rows);
    Count_Show(rows.size());
    if (paint)
        Rows_Paint(rows);  // shows the list when done
    else
        msgData->setVisible(true);
    return true;
}

// The busy window lasts exactly as long as the call to work.
void DrawListPanel::Busy(const std::function<void()>& work)
{
    BusyWindow busy(this);
    work();
}

void DrawListPanel::optDisp_Area_Click(int index)
{
    // While Click_Skip is set, a click changes nothing.
    if (Click_Skip)
        return;
    Disp_Area = index == 0 ? QStringLiteral("Pattern") : QStringLiteral("APattern");
    // The column definition is switched before the reload so that Rows_Write lays out the chosen
    // column.
    Data_Col_Def_Pattern_Set(Disp_Area);
    Busy([this] { Data_Redisp(); });
}

void DrawListPanel::cmdDisp_Click()
{
    Busy([this] {
        if (Data_Redisp())
            msgData->setVisible(true);
    });
}

}  // namespace ruzi
