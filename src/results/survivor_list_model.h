#pragma once
// The survivors of a prediction run as a check-box list model for the result window:
// one row per combination, shown as its Kumi_Key and computed when a row is painted, so
// hundreds of thousands of survivors cost one copy of their bit masks and one byte each
// for the check marks. No widgets here.
#include "generator/prediction_run.h"

#include <QAbstractListModel>
#include <cstdint>
#include <vector>

namespace ruzi {

class SurvivorListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit SurvivorListModel(QObject* parent = nullptr);

    // Replaces the rows by `survivors` (put in ascending key order), all unchecked.
    void setSurvivors(std::vector<NumberMask> survivors);
    const std::vector<NumberMask>& survivors() const { return survivors_; }

    // Whether the user may check rows (false: the rows are shown only).
    void setCheckable(bool on);
    bool checkable() const { return checkable_; }

    bool isChecked(int row) const { return checks_[static_cast<size_t>(row)] != 0; }
    void setChecked(int row, bool on);
    // Every row checked or unchecked, as one change.
    void setAllChecked(bool on);
    // The rows from `first` up to (not including) `end` unchecked, as one change.
    void uncheckRows(int first, int end);
    // The check mark of every row, in row order.
    std::vector<bool> checkedRows() const;
    // The row's Kumi_Key text.
    QString key(int row) const { return Kumi_Key(survivors_[static_cast<size_t>(row)]); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    std::vector<NumberMask> survivors_;
    std::vector<std::uint8_t> checks_;
    bool checkable_ = true;
};

}  // namespace ruzi
