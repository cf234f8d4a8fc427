/*
 * Builds the number tab: nine radio kinds, the count grid msgNo, its total and a CSV button. A
 * change of kind, or the rebuild step registered here, runs No_Cnt_Disp. No_Cnt_Disp rebuilds the
 * kind's saved queries through buildNoCounts, opens Q_past_data_No_Sum most frequent first and
 * writes each row through No_Row_Add. The sort state No_Row, No_Col and No_Sort is reset after
 * each refill. The CSV export reads that same state to order its file, so the file follows the
 * grid's current sort.
 */
#include "tabs_number/no_tab.h"

#include "core/busy_window.h"
#include "core/db/db_access.h"
#include "core/globals.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "platform/vb_color.h"
#include "tabs_number/number_csv.h"
#include "tabs_number/number_rows.h"
#include "tabs_number/number_sql.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace ruzi {

NoTab::NoTab(StatTabContext ctx, QWidget* parent) : NumberTabBase(std::move(ctx), parent)
{
    setObjectName(QStringLiteral("NoTab"));
    fraNo = new QGroupBox(this);
    fraNo->setObjectName(QStringLiteral("fraNo"));
    auto* kinds = new QGridLayout(fraNo);
    kinds->setContentsMargins(4, 2, 4, 2);
    group_ = new QButtonGroup(this);
    for (int i = 0; i < kNoKindCount; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(noKindDef(i).caption), fraNo);
        b->setObjectName(QStringLiteral("optNo_%1").arg(i));
        optNo[static_cast<size_t>(i)] = b;
        group_->addButton(b, i);
        // Example: kind 4 goes to row 4 % 3 = 1 and column 4 / 3 = 1, the middle of the middle
        // column.
        kinds->addWidget(b, i % 3, i / 3);  // three columns of three, top to bottom
    }
    // This button is checked before idToggled is connected below, so it triggers no refill.
    optNo[0]->setChecked(true);

    msgNo = makeGrid("msgNo", noKindDef(0).gridWidth - 360, numberGridTip());
    lblG_Cntc = new QLabel(QStringLiteral("合計:"), this);
    lblG_Cntc->setObjectName(QStringLiteral("lblG_Cntc"));
    lblG_Cnt = new QLabel(this);
    lblG_Cnt->setObjectName(QStringLiteral("lblG_Cnt"));
    cmdNo_Out = makeButton("cmdNo_Out", QStringLiteral("CSV"), QStringLiteral("数字別出現回数をCSV出力します"));

    auto* total = new QHBoxLayout;
    total->addWidget(lblG_Cntc);
    total->addWidget(lblG_Cnt, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(fraNo);
    right->addLayout(total);
    right->addStretch(1);
    right->addWidget(cmdNo_Out, 0, Qt::AlignLeft);
    // The grid's width follows the kind; its column is as wide as the widest kind's grid,
    // so the controls right of it keep their place whatever the kind.
    int widest = 0;
    for (int i = 0; i < kNoKindCount; ++i)
        widest = std::max(widest, noKindDef(i).gridWidth / 15);
    auto* row = new QGridLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(msgNo, 0, 0, Qt::AlignLeft);
    // Example: the widest gridWidth, 2670, gives 178. Column 0 keeps 178 even for kinds whose grid
    // is 1920 / 15 = 128.
    row->setColumnMinimumWidth(0, std::max(widest, msgNo->minimumWidth()));
    row->addLayout(right, 0, 1);
    // The empty third column takes all spare width, which keeps the grid and the controls at the
    // left.
    row->setColumnStretch(2, 1);

    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // idToggled fires for the button turned off as well as for the one turned on. Only the
        // second one refills, so a change of kind refills once.
        if (checked)
            optNo_Click();
    });
    connect(cmdNo_Out, &QPushButton::clicked, this, [this] { cmdNo_Out_Click(); });
    StatGridHooks hooks = gridHooks();
    hooks.singleKind = [this] { return kind() == kNoSingle; };
    bindStatGrid(*msgNo, StatGrid::No, std::move(hooks));
}

void NoTab::registerFills(RebuildFills& fills)
{
    fills.set(FillStep::No_Cnt_Disp, [this] { return No_Cnt_Disp(); });
}

int NoTab::kind() const
{
    // With no button checked, checkedId is -1, which is read as 単.
    const int id = group_->checkedId();
    return id < 0 ? kNoSingle : id;
}

bool NoTab::No_Cnt_Disp()
{
    // The grid stays hidden while it is rebuilt. A database failure returns with it still hidden.
    msgNo->setVisible(false);
    const int k = kind();
    if (!buildNoCounts(k))
        return false;
    Recordset rs;
    if (!openNumberQuery(QStringLiteral("Q_past_data_No_Sum"), noGridOrder(k), rs))
        return false;

    const NoKindDef& def = noKindDef(k);
    No_Col_Def[0].Col_Width = def.col0Width;
    // Column 2 is the bonus count. It is 750 wide for 単 and zero width for the other kinds, whose
    // rows still carry a text there.
    if (k == kNoSingle)
        No_Col_Def[2] = {QStringLiteral("ﾎﾞｰﾅｽ"), true, 4, 750};
    else
        No_Col_Def[2] = {QString(), false, 1, 0};
    Grid_Init(*msgNo, No_Col_Def, 0, No_Row_Cnt);
    msgNo->setVisible(false);
    // Example: 2670 / 15 gives a widget width of 178 for 単 and 素数, and 1920 / 15 gives 128 for the
    // one-step kinds.
    msgNo->setFixedWidth(def.gridWidth / 15);

    std::int64_t sum = 0;
    const std::vector<StatGridRow> rows = noGridRows(k, rs, sum);
    std::int32_t rowPos = 1;
    for (const StatGridRow& r : rows)
        No_Row_Add(rowPos, r);
    lblG_Cnt->setText(noTotalText(!rows.empty(), sum));
    if (!rows.empty())
        msgNo->setVisible(true);
    // This state matches the order just opened: noCsvOrder(k, 3, 4) gives "Cnt_G DESC" plus the
    // tie key, the same as noGridOrder(k).
    No_Row = -1;
    No_Col = 3;
    No_Sort = 4;
    return true;
}

void NoTab::No_Row_Add(std::int32_t& rowPos, const StatGridRow& row)
{
    ++No_Row_Cnt;
    // The first row reuses the grid's single data row by setting two rows (heading and one). Each
    // later row is added below the previous one, and rowPos follows it.
    if (No_Row_Cnt == 1) {
        msgNo->setRows(2);
        msgNo->setRow(1);
    } else {
        msgNo->addItem(QStringLiteral(" "), rowPos + 1);
        ++rowPos;
    }
    msgNo->setRow(rowPos);
    msgNo->setRowHeight(rowPos, 300);
    for (int c = 0; c < static_cast<int>(No_Col_Def.size()); ++c) {
        msgNo->setCol(c);
        // The hidden sort-key columns, 3 and above, are written in white, QBColor(15). Column 2 is
        // written in black only when it is shown.
        if (c == 2)
            msgNo->setCellForeColor(msgNo->colWidth(2) == 0 ? QBColor(15) : QBColor(0));
        else if (c > 2)
            msgNo->setCellForeColor(QBColor(15));
        msgNo->setText(row.cell(static_cast<size_t>(c)));
        msgNo->setCellAlignment(No_Col_Def[static_cast<size_t>(c)].Col_Align);
    }
}

void NoTab::optNo_Click()
{
    {
        // The busy window lives only in this block, so it closes before the grid takes the focus.
        // Any early return also skips the focus.
        BusyWindow busy(this);
        No_Row = -1;
        No_Col = 3;
        No_Sort = 4;
        if (!No_Cnt_Disp())
            return;
        // Row 1, column 0 holds the most frequent item, and its text is what the graph is drawn
        // for.
        msgNo->setRow(1);
        msgNo->setCol(0);
        No_Row = static_cast<std::int16_t>(msgNo->row());
        Bunseki_Target = QStringLiteral("No");
        if (ctx_.dataRedisp)
            ctx_.dataRedisp();
        if (ctx_.analyseGraph && !ctx_.analyseGraph(QStringLiteral("No"), msgNo->text()))
            return;
    }
    focusGrid(*msgNo);
}

void NoTab::cmdNo_Out_Click()
{
    const int k = kind();
    // The kind is read once and shared by the title, the order and every line.
    const QString title = noCsvTitle(kikanTitle(), k);
    exportCsv(
        *msgNo,
        [k](Recordset& rs) {
            // The file follows the grid's current sort state, not the opening order. Example:
            // after sorting 連 by column 4 with code 8, the file is ordered "Sel_NoW DESC".
            return openNumberQuery(QStringLiteral("Q_past_data_No_Sum"), noCsvOrder(k, No_Col, No_Sort), rs);
        },
        [&](CsvWriter& w, Recordset& rs) {
            return No_Out_Head(w, title, k) &&
                   writeCsvRecords(rs, [&](const Recordset& r) { return No_Out_Line(w, r, k); });
        });
}

}  // namespace ruzi
