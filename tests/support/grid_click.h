#pragma once
// Clicks a cell of a FlexGrid as the user would: press and release in the pane that
// shows the cell. The grid must be shown (offscreen is enough) and the cell in view.
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace ruzi::test {

inline void ClickCell(FlexGrid& grid, int r, int c, Qt::MouseButton button = Qt::LeftButton)
{
    grid.refresh();
    QApplication::processEvents();
    FlexGridView* pane = nullptr;
    const bool fixedRow = r < grid.fixedRows();
    const bool fixedCol = c < grid.fixedCols();
    for (FlexGridView* v : grid.findChildren<FlexGridView*>()) {
        const auto p = v->pane();
        if ((fixedRow && fixedCol && p == FlexGridView::Corner) ||
            (fixedRow && !fixedCol && p == FlexGridView::Top) ||
            (!fixedRow && fixedCol && p == FlexGridView::Left) ||
            (!fixedRow && !fixedCol && p == FlexGridView::Main))
            pane = v;
    }
    ASSERT_NE(pane, nullptr);
    const QRect rect = pane->visualRect(pane->model()->index(r, c));
    ASSERT_TRUE(rect.isValid()) << "cell " << r << "," << c << " not shown";
    const QPointF pos = rect.center();
    const QPointF global = pane->viewport()->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pane->viewport(), &release);
}

}  // namespace ruzi::test
