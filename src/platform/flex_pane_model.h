#pragma once
// The rows one pane of a FlexGrid shows, over the grid's model: the scrolling pane shows
// every row; the panes of the frozen rows (the top pane and the corner) show the fixed
// rows alone, and the pane of the frozen columns every row only while there are fixed
// columns (else it is hidden, and shows the fixed rows alone too). A pane keeps a header
// section per row it shows: a grid of 300,000 rows then keeps them once, in the
// scrolling pane, instead of in each of its four panes.
//
// The cells are the model's, at the same row and column. The pane follows the model's
// published changes: a reset recounts its rows, rows added at the end add those the pane
// shows, and changed cells are passed on for the rows it shows.
#include <QAbstractTableModel>
#include <functional>

namespace ruzi {

class FlexGridModel;

class FlexPaneModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // `shownRows` gives, from the model's current shape, how many of its rows the pane
    // shows at most (asked when the model publishes a new shape).
    FlexPaneModel(FlexGridModel& source, std::function<int()> shownRows, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int rowsFor(int modelRows) const;

    FlexGridModel& source_;
    std::function<int()> shownRows_;
    int rows_ = 0;
    int cols_ = 0;
    int inserting_ = -1;  // the row count after an insertion under way
};

}  // namespace ruzi
