/*
 * Holds the survivors as bit masks in ascending key order, with a parallel byte per row for its
 * check mark; both are indexed by row. The Kumi_Key text is made only when data asks for it. Check
 * changes go out as dataChanged on CheckStateRole only, and checkable_ decides whether rows report
 * and accept a check state at all.
 */
#include "results/survivor_list_model.h"

#include <algorithm>

namespace ruzi {

SurvivorListModel::SurvivorListModel(QObject* parent) : QAbstractListModel(parent) {}

void SurvivorListModel::setSurvivors(std::vector<NumberMask> survivors)
{
    beginResetModel();
    survivors_ = std::move(survivors);
    // Input that is already sorted skips the sort; checks_ is resized afterwards so it matches the
    // new row count.
    if (!std::is_sorted(survivors_.begin(), survivors_.end(), Key_Less))
        std::sort(survivors_.begin(), survivors_.end(), Key_Less);
    checks_.assign(survivors_.size(), 0);
    endResetModel();
}

void SurvivorListModel::setCheckable(bool on)
{
    if (checkable_ == on)
        return;
    checkable_ = on;
    // An empty model has no last row to name, so no change is sent.
    if (!survivors_.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void SurvivorListModel::setChecked(int row, bool on)
{
    checks_[static_cast<size_t>(row)] = on ? 1 : 0;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::CheckStateRole});
}

void SurvivorListModel::setAllChecked(bool on)
{
    std::fill(checks_.begin(), checks_.end(), on ? 1 : 0);
    if (!survivors_.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void SurvivorListModel::uncheckRows(int first, int end)
{
    // Half-open: uncheckRows(3, 5) clears rows 3 and 4; an empty range sends nothing.
    if (first >= end)
        return;
    std::fill(checks_.begin() + first, checks_.begin() + end, 0);
    emit dataChanged(index(first), index(end - 1), {Qt::CheckStateRole});
}

std::vector<bool> SurvivorListModel::checkedRows() const
{
    return std::vector<bool>(checks_.begin(), checks_.end());
}

int SurvivorListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(survivors_.size());
}

QVariant SurvivorListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return key(index.row());
    if (role == Qt::CheckStateRole && checkable_)
        return isChecked(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool SurvivorListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || !checkable_)
        return false;
    // Only Qt::Checked counts as on; a partial state clears the mark.
    setChecked(index.row(), value.toInt() == Qt::Checked);
    return true;
}

Qt::ItemFlags SurvivorListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkable_)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

}  // namespace ruzi
