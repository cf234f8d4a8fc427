#pragma once
// What the four pattern tabs share: the context of the main window, the fill of a count
// grid from its query, the grid's mouse binding and the making of their controls.
#include "core/grid/grid_col_def.h"
#include "core/grid/stat_grid_sort.h"
#include "history/main_panel.h"
#include "history/stat_tab_context.h"

#include <QWidget>
#include <cstdint>
#include <functional>

class QPushButton;

namespace ruzi {

class FlexGrid;

class StatTabBase : public QWidget, public MainPanel {
    Q_OBJECT
public:
    const StatTabContext& context() const { return ctx_; }

protected:
    StatTabBase(StatTabContext ctx, QWidget* parent);

    // The grid's hooks from the context; `beforePick` as the grid's table row needs.
    StatGridHooks gridHooks(std::function<bool()> beforePick = {}) const;
    // A count grid whose shown columns are `widthTwips` wide, with its tool tip.
    FlexGrid* makeGrid(const char* name, int widthTwips, const QString& toolTip);
    QPushButton* makeButton(const char* name, const QString& caption, const QString& toolTip);
    // Fills `grid` from the count query of `which` with `filter`: hidden while written
    // (unless `showAfterFirst`), shown when complete. False after a database failure
    // (shown); the grid then stays hidden with its previous rows.
    bool fillGrid(FlexGrid& grid, StatGrid which, Grid_Col_Defs defs, std::int32_t& rowCnt,
                  const QString& filter, bool showAfterFirst = false);
    // The CSV export of the count table behind `grid`: the save dialog, then the count
    // query of `which` with `filter`, in the order the grid's sort state names, written
    // with `title`. A cancelled dialog touches neither the database nor any file; the
    // file is created only once the query has opened. The grid gets the focus back.
    void exportGrid(FlexGrid& grid, StatGrid which, const QString& filter, const QString& title);
    // Kikan_Title of the period controls (empty when the context gives none).
    QString kikanTitle() const;
    // Gives `grid` the focus when it can take it.
    static void focusGrid(FlexGrid& grid);

    StatTabContext ctx_;
};

// Runs `action` when a mouse button pressed on `button` is released, whichever button it
// was: the drill-down buttons start on the mouse alone, so the keyboard (space, Enter)
// starts nothing.
void onMouseRelease(QPushButton* button, std::function<void()> action);

// The tool tip of the pattern grids; the average grid adds its note on the averages.
QString patternGridTip();
QString avrGridTip();

}  // namespace ruzi
