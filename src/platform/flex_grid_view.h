#pragma once
// One pane of FlexGrid: the scrolling cells, or the fixed rows, fixed columns or their
// corner that stay in view. Mouse, key and focus events go to the owning grid.
#include <QTableView>

namespace ruzi {

class FlexGrid;

class FlexGridView : public QTableView {
    Q_OBJECT
public:
    enum Pane { Main, Top, Left, Corner };
    FlexGridView(FlexGrid* grid, Pane pane, QWidget* parent);
    Pane pane() const { return pane_; }

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    FlexGrid* grid_;
    Pane pane_;
};

}  // namespace ruzi
