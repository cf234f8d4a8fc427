/*
 * Shared pieces of the pattern tabs: their grid tool tips, a mouse-release binding for buttons,
 * and StatTabBase, which makes the tab's grids and buttons, fills a count grid from
 * readPatternGrid and exports it to CSV. ctx_ supplies the grid hooks, the status text and the
 * period title; a fill hides the grid before reading, and an export returns the focus to the grid
 * afterwards.
 */
#include "tabs_pattern/stat_tab_base.h"

#include "core/busy_window.h"
#include "core/csv/csv_out_frame.h"
#include "core/db/db_access.h"
#include "core/grid/grid_helpers.h"
#include "platform/button_keys.h"
#include "platform/flex_grid.h"
#include "tabs_pattern/pattern_csv.h"
#include "tabs_pattern/pattern_sql.h"

#include <QEvent>
#include <QPushButton>

namespace ruzi {

QString patternGridTip()
{
    return QStringLiteral("見出しを左クリックで昇順ソート、右クリックで降順ソート、明細行を左クリックで分析グラフ表示");
}

QString avrGridTip()
{
    return patternGridTip() + QStringLiteral("(平均値＝小数点はすべて切り捨て\n)");
}

namespace {

// Parented to the button, so it is deleted together with it.
class MouseReleaseFilter : public QObject {
public:
    MouseReleaseFilter(QPushButton* button, std::function<void()> action)
        : QObject(button), action_(std::move(action))
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A release reaches the button only after a press on it (the mouse is grabbed).
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* b = static_cast<QPushButton*>(watched);
            // A disabled button or an empty action falls through to the normal handling.
            if (b->isEnabled() && action_) {
                // Returning true keeps the release from the button, so its clicked signal does not
                // fire; setDown(false) clears the pressed look that the button's own release
                // handling would have cleared.
                b->setDown(false);
                action_();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

}  // namespace

void onMouseRelease(QPushButton* button, std::function<void()> action)
{
    setMouseOnly(button);
    new MouseReleaseFilter(button, std::move(action));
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
    // Hidden before the query, so a failed read returns with the grid still hidden.
    grid.setVisible(false);
    std::vector<StatGridRow> rows;
    if (!readPatternGrid(which, filter, rows))
        return false;
    fillStatGrid(grid, defs, rowCnt, rows, showAfterFirst);
    return true;
}

QString StatTabBase::kikanTitle() const { return ctx_.kikanTitle ? ctx_.kikanTitle() : QString(); }

void StatTabBase::exportGrid(FlexGrid& grid, StatGrid which, const QString& filter, const QString& title)
{
    // An empty path means the dialog was cancelled.
    const QString path = askCsvFile(window()->windowTitle());
    if (path.isEmpty()) {
        focusGrid(grid);
        return;
    }
    const StatGridDef& def = statGridDef(which);
    Recordset rs;
    bool opened = false;
    {
        // The busy window lives only in this block, so it is gone before the file is written.
        BusyWindow busy(this);
        opened = openPatternCsv(which, filter, patternCsvOrder(which, *def.col, *def.sort), rs);
    }
    // A query that failed to open writes no file, but the grid still gets the focus back.
    if (opened)
        writeCsvFile(path, window(), [&](CsvWriter& w) { return writePatternCsv(w, which, title, rs); });
    focusGrid(grid);
}

void StatTabBase::focusGrid(FlexGrid& grid)
{
    if (grid.isVisible())
        grid.setFocus(Qt::OtherFocusReason);
}

}  // namespace ruzi
