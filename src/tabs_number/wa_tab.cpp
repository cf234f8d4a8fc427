/*
 * Builds any of the four sum tabs from one table of per-tab settings, chosen by k. The table holds
 * the widget names, the tip, the stat-grid binding, the rebuild step, the column definitions, the
 * row counter and the row adder. Wa_Disp fills the grid from its summary query, most frequent
 * first. The 和1 export needs a picked value and writes the pairs behind it; 和2 to 和4 write the
 * whole table in the grid's current sort.
 */
#include "tabs_number/wa_tab.h"

#include "core/globals.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"
#include "tabs_number/number_csv.h"
#include "tabs_number/number_out_sql.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace ruzi {

namespace {

// One row of the per-tab table; defs4 is null for 和1, whose grid takes Wa_Col_Def directly in
// Wa_Disp.
struct WaDef {
    const char* caption;
    const char* grid;
    const char* button;
    const char* tip;
    StatGrid stat;
    FillStep step;
    std::array<Grid_Col_Def, 4>* defs4;  // 和2 to 和4
    std::int32_t* rowCnt;
    GridRowAdder adder;
};

const WaDef& Def(int k)
{
    static const std::array<WaDef, 4> defs{{
        {"和1", "msgWa", "cmdWa_Out", "選択した和１データをCSV出力します", StatGrid::Wa, FillStep::Wa_Disp, nullptr,
         &Wa_Row_Cnt, &Grid_Add_Wa},
        {"和2", "msgWa2", "cmdWa2_Out", "選択した和２データをCSV出力します", StatGrid::Wa2, FillStep::Wa2_Disp,
         &Wa2_Col_Def, &Wa2_Row_Cnt, &Grid_Add_Wa2},
        {"和3", "msgWa3", "cmdWa3_Out", "選択した和３データをCSV出力します", StatGrid::Wa3, FillStep::Wa3_Disp,
         &Wa3_Col_Def, &Wa3_Row_Cnt, &Grid_Add_Wa3},
        {"和４", "msgWa4", "cmdWa4_Out", "選択した和４データをCSV出力します", StatGrid::Wa4, FillStep::Wa4_Disp,
         &Wa4_Col_Def, &Wa4_Row_Cnt, &Grid_Add_Wa4},
    }};
    // An out-of-range k falls back to 和1's entry, so the table is never indexed outside its four
    // rows; Def(0) and Def(5) both give 和1.
    return defs[static_cast<size_t>(k < 1 || k > 4 ? 0 : k - 1)];
}

}  // namespace

// k_ is clamped like Def's index, so a tab built with k = 7 works and is named as 和1 (WaTab1).
WaTab::WaTab(int k, StatTabContext ctx, QWidget* parent) : NumberTabBase(std::move(ctx), parent), k_(k < 1 || k > 4 ? 1 : k)
{
    const WaDef& d = Def(k_);
    setObjectName(QStringLiteral("WaTab%1").arg(k_));
    msgWa = makeGrid(d.grid, 2320, numberGridTip());
    cmdWa_Out = makeButton(d.button, QStringLiteral("CSV"), QString::fromUtf8(d.tip));
    auto* right = new QVBoxLayout;
    right->addStretch(1);
    right->addWidget(cmdWa_Out);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(msgWa);
    row->addLayout(right);
    row->addStretch(1);
    connect(cmdWa_Out, &QPushButton::clicked, this, [this] { cmdWa_Out_Click(); });
    bindStatGrid(*msgWa, d.stat, gridHooks());
}

QString WaTab::caption(int k) { return QString::fromUtf8(Def(k).caption); }

void WaTab::registerFills(RebuildFills& fills)
{
    fills.set(Def(k_).step, [this] { return Wa_Disp(); });
}

bool WaTab::Wa_Disp()
{
    const WaDef& d = Def(k_);
    // 和1 has its own source, tie-break column Wa and column definitions; for the others the name
    // is built from k, e.g. k = 3 gives Q_Wa3_Cnt_Data_Sum, ordered by KumiS.
    if (k_ == 1)
        return fillCountGrid(*msgWa, QStringLiteral("Q_Wa_Cnt_Data_Sum"), QStringLiteral("G_Cnt DESC, Wa"),
                             Wa_Col_Def, *d.rowCnt, d.adder);
    return fillCountGrid(*msgWa, QStringLiteral("Q_Wa%1_Cnt_Data_Sum").arg(k_), QStringLiteral("G_Cnt DESC, KumiS"),
                         *d.defs4, *d.rowCnt, d.adder);
}

void WaTab::cmdWa_Out_Click()
{
    // The pick and sort state of this grid are shared values, read through the pointers in its
    // StatGridDef.
    const StatGridDef& sd = statGridDef(Def(k_).stat);
    const int k = k_;
    if (k == 1) {
        // The pick is tested before any query is built: without a picked value (no pick,
        // a sort since, or the blank row of an empty grid) nothing is asked or written.
        const int row = *sd.row;
        const QString text = row >= 1 && row < msgWa->rows() ? msgWa->textMatrix(row, 0).trimmed() : QString();
        bool isNumber = false;
        const int wa = text.toInt(&isNumber);
        if (Bunseki_Target != QLatin1String("Wa") || row < 0 || !isNumber) {
            MsgBox(QStringLiteral("和１を指定してください！"), vbExclamation, QStringLiteral("和１指定エラー"));
            focusGrid(*msgWa);
            return;
        }
        const QString kikan = kikanTitle();
        // total is set by buildWaSel during the open and read for the title only in the write
        // step, which runs after the open.
        std::int64_t total = 0;
        exportCsv(
            *msgWa, [&](Recordset& rs) { return buildWaSel(wa, total, rs); },
            [&](CsvWriter& w, Recordset& rs) {
                return Wa_Out_Head(w, waCsvTitle(kikan, 1, wa, total), 1) &&
                       writeCsvRecords(rs, [&](const Recordset& r) { return Wa_Out_Line(w, r, 1); });
            });
        return;
    }
    const QString kikan = kikanTitle();
    // The export order is taken from the grid's current sort column and direction.
    const QString order = waCsvOrder(*sd.col, *sd.sort);
    std::int64_t total = 0;
    exportCsv(
        *msgWa, [&](Recordset& rs) { return openWaSum(k, order, total, rs); },
        [&](CsvWriter& w, Recordset& rs) {
            return Wa_Out_Head(w, waCsvTitle(kikan, k, 0, total), k) &&
                   writeCsvRecords(rs, [&](const Recordset& r) { return Wa_Out_Line(w, r, k); });
        });
}

}  // namespace ruzi
