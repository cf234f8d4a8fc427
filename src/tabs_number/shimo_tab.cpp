/*
 * Builds the last-digit tab, a count grid with a CSV button to its right. The grid is filled by
 * the rebuild step Shimo_Disp, which registerFills hands to the window, from Shimo_Cnt_Data. The
 * export takes its digit from the last picked row, Shimo_Row, and needs Bunseki_Target to name
 * this grid. It opens the sets for that digit through buildShimoOut and writes them under a
 * header.
 */
#include "tabs_number/shimo_tab.h"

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

namespace ruzi {

ShimoTab::ShimoTab(StatTabContext ctx, QWidget* parent) : NumberTabBase(std::move(ctx), parent)
{
    setObjectName(QStringLiteral("ShimoTab"));
    msgShimo = makeGrid("msgShimo", 1400, numberGridTip());
    cmdShimo_Out = makeButton("cmdShimo_Out", QStringLiteral("CSV"), QStringLiteral("下１桁集計データをCSV出力します"));
    // The stretch above the button keeps it at the bottom of the right column; the trailing
    // stretch keeps the grid and the column at the left.
    auto* right = new QVBoxLayout;
    right->addStretch(1);
    right->addWidget(cmdShimo_Out);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(msgShimo);
    row->addLayout(right);
    row->addStretch(1);
    connect(cmdShimo_Out, &QPushButton::clicked, this, [this] { cmdShimo_Out_Click(); });
    bindStatGrid(*msgShimo, StatGrid::Shimo, gridHooks());
}

void ShimoTab::registerFills(RebuildFills& fills)
{
    fills.set(FillStep::Shimo_Disp, [this] { return Shimo_Disp(); });
}

bool ShimoTab::Shimo_Disp()
{
    return fillCountGrid(*msgShimo, QStringLiteral("Shimo_Cnt_Data"), QStringLiteral("G_Cnt DESC, Shimo_No"),
                         Shimo_Col_Def, Shimo_Row_Cnt, &Grid_Add_Shimo);
}

void ShimoTab::cmdShimo_Out_Click()
{
    // The row is checked against the grid's size before it is read, so a row outside the grid
    // gives empty text, which the test below refuses.
    const QString text = Shimo_Row >= 1 && Shimo_Row < msgShimo->rows() ? msgShimo->textMatrix(Shimo_Row, 0).trimmed()
                                                                       : QString();
    // Only a single digit character passes, so a blank cell or a longer text is refused; Val then
    // gives 0 to 9.
    bool digitOk = text.size() == 1 && text[0].isDigit();
    if (Bunseki_Target != QLatin1String("Shimo") || Shimo_Row < 0 || !digitOk) {
        MsgBox(QStringLiteral("下１桁を指定してください！"), vbExclamation, QStringLiteral("下１桁指定エラー"));
        focusGrid(*msgShimo);
        return;
    }
    const int digit = static_cast<int>(Val(text));
    const QString title = shimoCsvTitle(kikanTitle(), digit);
    exportCsv(
        *msgShimo, [digit](Recordset& rs) { return buildShimoOut(digit, rs); },
        [&](CsvWriter& w, Recordset& rs) {
            return Shimo_Out_Head(w, title) &&
                   writeCsvRecords(rs, [&](const Recordset& r) { return Shimo_Out_Line(w, r); });
        });
}

}  // namespace ruzi
