#include "tabs_pattern/stat_tab_base.h"

#include "core/busy_window.h"
#include "core/csv/csv_out_frame.h"
#include "core/db/db_access.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"
#include "tabs_pattern/pattern_csv.h"
#include "tabs_pattern/pattern_sql.h"

#include <QPushButton>

namespace ruzi {

QString Pattern_Grid_Tip()
{
    return QStringLiteral("見出しを左クリックで昇順ソート、右クリックで降順ソート、明細行を左クリックで分析グラフ表示");
}

QString Avr_Grid_Tip()
{
    return Pattern_Grid_Tip() + QStringLiteral("(平均値＝小数点はすべて切り捨て\n)");
}

StatTabBase::StatTabBase(StatTabContext ctx, QWidget* parent) : QWidget(parent), ctx_(std::move(ctx)) {}

StatGridHooks StatTabBase::gridHooks(std::function<bool()> beforePick) const
{
    StatGridHooks h;
    h.beforePick = std::move(beforePick);
    h.dataRedisp = ctx_.dataRedisp;
    h.analyseGraph = ctx_.analyseGraph;
    h.statusText = ctx_.statusText;
    return h;
}

FlexGrid* StatTabBase::makeGrid(const char* name, int widthTwips, const QString& toolTip)
{
    auto* grid = new FlexGrid(this);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setToolTip(toolTip);
    // The shown columns, the vertical scroll bar and the frame.
    grid->setFixedWidth(widthTwips / 15 + 24);
    return grid;
}

QPushButton* StatTabBase::makeButton(const char* name, const QString& caption, const QString& toolTip)
{
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(toolTip);
    return b;
}

bool StatTabBase::fillGrid(FlexGrid& grid, StatGrid which, Grid_Col_Defs defs, std::int32_t& rowCnt,
                           const QString& filter, bool showAfterFirst)
{
    grid.setVisible(false);
    std::vector<StatGridRow> rows;
    if (!Pattern_Grid_Read(which, filter, rows))
        return false;
    Grid_Fill_Rows(grid, defs, rowCnt, rows, showAfterFirst);
    return true;
}

QString StatTabBase::kikanTitle() const { return ctx_.kikanTitle ? ctx_.kikanTitle() : QString(); }

void StatTabBase::exportGrid(FlexGrid& grid, StatGrid which, const QString& filter, const QString& title)
{
    const QString path = Csv_File_Ask(window()->windowTitle());
    if (path.isEmpty()) {
        focusGrid(grid);
        return;
    }
    const StatGridDef& def = Stat_Grid_Def(which);
    Recordset rs;
    bool opened = false;
    {
        BusyWindow busy(this);
        opened = Pattern_Csv_Open(which, filter, Pattern_Csv_Order(which, *def.col, *def.sort), rs);
    }
    if (opened)
        Csv_File_Write(path, window(), [&](CsvWriter& w) { return Pattern_Csv_Write(w, which, title, rs); });
    focusGrid(grid);
}

void StatTabBase::focusGrid(FlexGrid& grid)
{
    if (grid.isVisible())
        grid.setFocus(Qt::OtherFocusReason);
}

}  // namespace ruzi
