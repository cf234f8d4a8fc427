#pragma once
// Cell store of FlexGrid and the table model its views read.
//
// Writes go straight into plain row vectors and only mark what changed; the views hear of
// the changes in one go when flush() runs (deferred to the event loop, or when the grid
// is shown or redrawn). A fill of thousands of cells is therefore one model update.
//
// Rows after the held ones may be served by a FlexRowSource: read through a small cache
// of rows, never held. A write to a served row, or any change of the rows but a change of
// their count at the end, makes the model hold every served row first (slow for a large
// source, and never done by the grids that use one).
#include "platform/flex_row_source.h"
#include "platform/vb_color.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ruzi {

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Cell {
        QString text;
        VbColor back = 0;
        VbColor fore = 0;
        std::uint8_t flags = 0;   // kHasBack | kHasFore | kBold
        std::int8_t align = -1;   // -1: never set
        void setBack(VbColor c) { back = c; flags |= kHasBack; }
        void setFore(VbColor c) { fore = c; flags |= kHasFore; }
    };
    struct Row {
        std::vector<Cell> cells;
        int heightTwips = 0;
    };
    static constexpr std::uint8_t kHasBack = 1, kHasFore = 2, kBold = 4;
    static constexpr int kDefaultRowHeightTwips = 300;
    static constexpr int kDefaultColWidthTwips = 960;

    explicit FlexGridModel(QObject* parent = nullptr);

    // Qt model interface: the shape last published to the views.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Shape.
    int rows() const { return heldRows() + servedRows_; }
    // The rows held as cells; the served rows follow them.
    int heldRows() const { return static_cast<int>(rows_.size()); }
    int cols() const { return cols_; }
    void setRows(int n);
    void setCols(int n);
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);
    void setFixedCols(int n);
    bool validCell(int r, int c) const { return r >= 0 && r < rows() && c >= 0 && c < cols_; }
    // Serves rows after the held ones from `source` (none: null), replacing the rows
    // served so far.
    void setRowSource(std::shared_ptr<const FlexRowSource> source);
    void insertRow(int index, const QString& tabbedText);
    void removeRow(int index);
    void clearScrollableText();
    // Stable sort of rows [first, last] by the columns [c1, c2], left to right.
    void sortRows(int first, int last, int c1, int c2, int code);

    // Cells (callers check validCell first).
    // A served row's cells live in a cache slot: the reference holds until a cell of
    // another row is read.
    const Cell& cell(int r, int c) const { return rowAt(r).cells[static_cast<size_t>(c)]; }
    void setText(int r, int c, const QString& t);
    void setBack(int r, int c, VbColor color);
    void setFore(int r, int c, VbColor color);
    void setBold(int r, int c, bool bold);
    void setAlign(int r, int c, int align);
    // Changes the cells of row r (callers check the row) through `change`, marked once.
    template <class Change>
    void changeRow(int r, Change change)
    {
        if (r >= heldRows())
            holdServedRows(rows());
        change(rows_[static_cast<size_t>(r)].cells);
        markCells(r, r);
    }
    VbColor effectiveBack(int r, int c) const;
    VbColor effectiveFore(int r, int c) const;
    int effectiveAlign(int r, int c) const;
    bool isFixed(int r, int c) const { return r < fixedRows_ || c < fixedCols_; }

    // Sizes.
    int colWidthTwips(int c) const { return colWidths_[static_cast<size_t>(c)]; }
    void setColWidthTwips(int c, int twips);
    int rowHeightTwips(int r) const
    {
        return r < heldRows() ? rows_[static_cast<size_t>(r)].heightTwips : kDefaultRowHeightTwips;
    }
    void setRowHeightTwips(int r, int twips);

    // Default colours.
    VbColor backColor = vbWindowBackground;
    VbColor backColorFixed = vbButtonFace;
    VbColor foreColor = vbWindowText;
    VbColor foreColorFixed = 0x80000012;  // button text
    void touchAll();

    // Current cell and selection (painted as highlight).
    int curRow = 0, curCol = 0, rowSel = 0, colSel = 0;
    int selectionMode = 0;
    int focusRect = 1;
    bool lightHighlight = false;  // highlighted cells keep their text colour on a light tint
    bool isHighlighted(int r, int c) const;
    void selectionChanging();  // marks the old highlight for repaint; call before and after
    void setBoldFont(const QFont& f) { boldFont_ = f; boldFont_.setBold(true); }

    // Change publication.
    bool pending() const { return shapeDirty_ || reorder_ || dirtyRowMin_ <= dirtyRowMax_; }
    // Sends the pending changes to the views. Returns true when the views were reset or
    // got new rows, so they must re-apply sizes and hidden sections.
    bool flush();
    // Called once per batch on the first change after a flush.
    std::function<void()> onPending;

private:
    void markCells(int r1, int r2);
    void markShape() { shapeDirty_ = true; notify(); }
    void notify()
    {
        if (!notified_) {
            notified_ = true;
            if (onPending)
                onPending();
        }
    }
    Row makeRow() const;
    const Row& rowAt(int r) const { return r < heldRows() ? rows_[static_cast<size_t>(r)] : servedRow(r); }
    const Row& servedRow(int r) const;
    // Makes the served rows up to row `upTo` (exclusive) held; the rest of them are
    // dropped and the source with them.
    void holdServedRows(int upTo);
    void forgetServedRows();
    // Row `index` of the source as held cells.
    void fillServedRow(int index, Row& out) const;

    std::vector<Row> rows_;
    std::shared_ptr<const FlexRowSource> source_;
    int servedRows_ = 0;
    // Served rows read last, by row number modulo the slot count.
    static constexpr int kCachedRows = 256;
    struct CachedRow {
        int row = -1;
        Row data;
    };
    mutable std::vector<CachedRow> cache_;
    mutable std::vector<FlexCellValues> scratch_;
    std::vector<int> colWidths_;
    int cols_ = 0;
    int fixedRows_ = 0;
    int fixedCols_ = 0;
    QFont boldFont_;

    int publishedRows_ = 0;
    int publishedCols_ = 0;
    bool shapeDirty_ = false;
    bool reorder_ = false;       // rows removed, inserted inside or reordered
    bool notified_ = false;
    int dirtyRowMin_ = 1 << 30;
    int dirtyRowMax_ = -1;
};

}  // namespace ruzi
