/*
 * Each pane of a FlexGrid is a QTableView with its own item-view behaviour turned off: no
 * selection, editing, headers, scroll bars, tooltips or style highlight, and every section is
 * fixed in size. Mouse and key events go straight to the owning grid. The wheel over a fixed pane
 * is sent on to the grid's view, and only the main pane takes focus and reports it. A delegate
 * paints cells in the model's colours and adds a dotted frame around the grid's current cell while
 * the grid's view has focus.
 */
#include "platform/flex_grid_view.h"

#include "platform/flex_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace ruzi {

namespace {

// Paints cells with the model's colours only: no hover, focus or selection look of the
// style (the grid paints its own highlight), plus the dotted frame of the current cell.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    FlexGridDelegate(FlexGrid* grid, QObject* parent) : QStyledItemDelegate(parent), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        // Clearing these states keeps the style from painting its own focus, hover or selection
        // look over the model's colours.
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver | QStyle::State_Selected);
        QStyledItemDelegate::paint(painter, opt, index);
        // A focusRect of 0 turns the frame off; otherwise the frame follows the grid's view's
        // focus, and every pane that shows the current cell draws it.
        if (grid_->focusRect() != 0 && index.row() == grid_->row() && index.column() == grid_->col() &&
            grid_->view()->hasFocus()) {
            painter->save();
            QPen pen(option.palette.color(QPalette::Text));
            pen.setStyle(Qt::DotLine);
            painter->setPen(pen);
            // Shrinking by one pixel keeps the right and bottom edges inside the cell, since
            // drawRect with a one-pixel pen reaches one pixel past the width and height.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

private:
    FlexGrid* grid_;
};

}  // namespace

FlexGridView::FlexGridView(FlexGrid* grid, Pane pane, QWidget* parent)
    : QTableView(parent), grid_(grid), pane_(pane)
{
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setCornerButtonEnabled(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // Sizes come only from the grid: a minimum of 1 lets it set sections down to a pixel, and the
    // Fixed mode stops the user or contents from resizing them.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    setItemDelegate(new FlexGridDelegate(grid, this));
    // Only the main pane takes keyboard focus, so key presses and gotFocus come from that view
    // alone.
    if (pane != Main)
        setFocusPolicy(Qt::NoFocus);
}

// The base handlers are never called, so the view keeps no selection or current index of its own;
// the last argument tells the grid the kind: 0 press, 1 release, 2 double click, 3 move.
void FlexGridView::mousePressEvent(QMouseEvent* e) { grid_->viewMouse(this, e, 0); }
void FlexGridView::mouseReleaseEvent(QMouseEvent* e) { grid_->viewMouse(this, e, 1); }
void FlexGridView::mouseDoubleClickEvent(QMouseEvent* e) { grid_->viewMouse(this, e, 2); }
void FlexGridView::mouseMoveEvent(QMouseEvent* e) { grid_->viewMouse(this, e, 3); }

void FlexGridView::keyPressEvent(QKeyEvent* e)
{
    // A key the grid does not handle is ignored, so it goes on to the parent widget instead of
    // driving QTableView's navigation.
    if (!grid_->viewKey(e))
        e->ignore();
}

void FlexGridView::focusInEvent(QFocusEvent* e)
{
    QTableView::focusInEvent(e);
    if (pane_ == Main)
        emit grid_->gotFocus();
}

void FlexGridView::wheelEvent(QWheelEvent* e)
{
    // The fixed panes never scroll by themselves: the scrolling pane takes the wheel.
    if (pane_ == Main)
        QTableView::wheelEvent(e);
    else
        QApplication::sendEvent(grid_->view()->viewport(), e);
}

bool FlexGridView::viewportEvent(QEvent* e)
{
    // No tooltips or hover effects of the item view.
    if (e->type() == QEvent::ToolTip || e->type() == QEvent::WhatsThis)
        return true;
    return QTableView::viewportEvent(e);
}

}  // namespace ruzi
