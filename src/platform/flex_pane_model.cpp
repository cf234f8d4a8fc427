/*
 * Mirrors the grid's model for one pane, with the row count capped by shownRows. The model's
 * reset, end insertions and dataChanged are passed on in the pane's shape. The cached rows_ and
 * cols_ change only between each begin and end notification, so views always see counts that match
 * them.
 */
#include "platform/flex_pane_model.h"

#include "platform/flex_grid_model.h"

#include <algorithm>

namespace ruzi {

FlexPaneModel::FlexPaneModel(FlexGridModel& source, std::function<int()> shownRows, QObject* parent)
    : QAbstractTableModel(parent), source_(source), shownRows_(std::move(shownRows))
{
    rows_ = rowsFor(source_.rowCount());
    cols_ = source_.columnCount();
    connect(&source_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    connect(&source_, &QAbstractItemModel::modelReset, this, [this] {
        rows_ = rowsFor(source_.rowCount());
        cols_ = source_.columnCount();
        endResetModel();
    });
    // The model adds rows at its end only (any other change of its rows is a reset).
    connect(&source_, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this](const QModelIndex&, int, int last) {
                // Example: shownRows gives 2 and the model grows from 0 to 5 rows, so after is 2
                // and rows 0 to 1 are announced; a pane already at 2 announces nothing, and
                // rowsInserted then returns because inserting_ is still -1.
                const int after = rowsFor(last + 1);
                if (after > rows_) {
                    inserting_ = after;
                    beginInsertRows({}, rows_, after - 1);
                }
            });
    connect(&source_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (inserting_ < 0)
            return;
        rows_ = inserting_;
        inserting_ = -1;
        endInsertRows();
    });
    connect(&source_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                // Changes wholly below the shown rows are dropped, and a range starting inside is
                // cut at the pane's last row; with no rows, index(rows_ - 1) would be invalid.
                if (topLeft.row() >= rows_ || rows_ == 0)
                    return;
                emit dataChanged(index(topLeft.row(), topLeft.column()),
                                 index(std::min(bottomRight.row(), rows_ - 1), bottomRight.column()), roles);
            });
}

// Never more rows than the model has, and never fewer than zero.
int FlexPaneModel::rowsFor(int modelRows) const { return std::clamp(shownRows_(), 0, modelRows); }

int FlexPaneModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int FlexPaneModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant FlexPaneModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_)
        return {};
    return source_.data(source_.index(index.row(), index.column()), role);
}

Qt::ItemFlags FlexPaneModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? source_.flags(source_.index(index.row(), index.column())) : Qt::NoItemFlags;
}

}  // namespace ruzi
