/*
 * Keeps the grid's cells as a Qt table model. Rows the grid owns live in rows_, and after them
 * come rows read on demand from a FlexRowSource through a small slot cache, so only rows being
 * shown are built. Any write or reshaping that reaches a served row first calls holdServedRows,
 * which copies the served rows into rows_ and drops the source. Views are not told of changes at
 * once: markCells widens a dirty row range, and markShape and reorder_ flag layout changes. flush
 * later publishes them as a model reset, a row insert or one dataChanged range, and until then
 * rowCount and columnCount report the published counts.
 */
#include "platform/flex_grid_model.h"

#include "platform/vb_value.h"

#include <QBrush>
#include <algorithm>

namespace ruzi {

FlexGridModel::FlexGridModel(QObject* parent) : QAbstractTableModel(parent) {}

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    // Reports publishedRows_, so views see added or removed rows only after flush publishes them;
    // a valid parent asks for children, which a flat table never has.
    return parent.isValid() ? 0 : publishedRows_;
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : publishedCols_;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    // Cells are only enabled, never selectable or editable through Qt; the grid tracks its own
    // current cell and selection.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

namespace {

// Maps codes 0..8 to a horizontal and a vertical Qt alignment, vertical centred unless the code
// says top or bottom; any other code, 9 included, is General, which looks at the text: " 12.5 "
// trims to a number and goes right, "abc" goes left.
Qt::Alignment ToQtAlignment(int align, const QString& text)
{
    Qt::Alignment h = Qt::AlignLeft;
    Qt::Alignment v = Qt::AlignVCenter;
    switch (align) {
    case 0: h = Qt::AlignLeft; v = Qt::AlignTop; break;
    case 1: h = Qt::AlignLeft; break;
    case 2: h = Qt::AlignLeft; v = Qt::AlignBottom; break;
    case 3: h = Qt::AlignHCenter; v = Qt::AlignTop; break;
    case 4: h = Qt::AlignHCenter; break;
    case 5: h = Qt::AlignHCenter; v = Qt::AlignBottom; break;
    case 6: h = Qt::AlignRight; v = Qt::AlignTop; break;
    case 7: h = Qt::AlignRight; break;
    case 8: h = Qt::AlignRight; v = Qt::AlignBottom; break;
    default: {
        // General: numbers to the right, text to the left.
        bool number = false;
        text.trimmed().toDouble(&number);
        h = number ? Qt::AlignRight : Qt::AlignLeft;
        break;
    }
    }
    return h | v;
}

// One part of `color` on four parts of white: light enough that red, blue and black
// text stays as readable as on the grids' light grey rows.
QColor LightTint(const QColor& color)
{
    // Per channel (c + 1020) / 5: 0 becomes 204 and 255 stays 255, so pure blue 0,0,255 tints to
    // 204,204,255.
    auto mix = [](int c) { return (c + 4 * 255) / 5; };
    return QColor(mix(color.red()), mix(color.green()), mix(color.blue()));
}

}  // namespace

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    const int r = index.row();
    const int c = index.column();
    // Nothing of the cell is read unless the index is valid and inside the held or served rows.
    if (!index.isValid() || !validCell(r, c))
        return {};
    const Cell& cl = cell(r, c);
    switch (role) {
    case Qt::DisplayRole:
        return cl.text;
    case Qt::BackgroundRole:
        // Highlighted cells take one fixed colour, tinted when lightHighlight is on, in place of
        // their own back colour.
        if (isHighlighted(r, c))
            return QBrush(lightHighlight ? LightTint(ToQColor(0x8000000D)) : ToQColor(0x8000000D));
        return QBrush(ToQColor(effectiveBack(r, c)));
    case Qt::ForegroundRole:
        // With lightHighlight on, highlighted cells keep their own text colour; otherwise all of
        // them take one fixed colour.
        if (isHighlighted(r, c) && !lightHighlight)
            return QBrush(ToQColor(0x8000000E));
        return QBrush(ToQColor(effectiveFore(r, c)));
    case Qt::FontRole:
        if (cl.flags & kBold)
            return boldFont_;
        // An empty variant leaves the view's own font for cells that are not bold.
        return {};
    case Qt::TextAlignmentRole:
        // The cell text is passed so General alignment can tell numbers from text.
        return QVariant::fromValue(ToQtAlignment(effectiveAlign(r, c), cl.text));
    default:
        return {};
    }
}

// A new held row: cols_ empty cells at the default height.
FlexGridModel::Row FlexGridModel::makeRow() const
{
    Row row;
    row.cells.resize(static_cast<size_t>(cols_));
    row.heightTwips = kDefaultRowHeightTwips;
    return row;
}

// Serves row r, an index past the held rows, from cache slot r % kCachedRows, filling it from the
// source only when the slot holds another row; rows r and r + kCachedRows share a slot and evict
// each other, so the returned reference lasts only until that slot is refilled.
const FlexGridModel::Row& FlexGridModel::servedRow(int r) const
{
    if (cache_.empty())
        cache_.resize(kCachedRows);
    CachedRow& slot = cache_[static_cast<size_t>(r % kCachedRows)];
    if (slot.row != r) {
        fillServedRow(r - heldRows(), slot.data);
        slot.row = r;
    }
    return slot.data;
}

void FlexGridModel::fillServedRow(int index, Row& out) const
{
    // The source writes into a scratch vector reset to cols_ default values; keeping it as a
    // member reuses its storage from row to row.
    scratch_.assign(static_cast<size_t>(cols_), FlexCellValues{});
    source_->rowCells(index, scratch_);
    out.heightTwips = kDefaultRowHeightTwips;
    out.cells.resize(static_cast<size_t>(cols_));
    for (size_t c = 0; c < out.cells.size(); ++c) {
        FlexCellValues& v = scratch_[c];
        Cell& cell = out.cells[c];
        cell = Cell{};
        cell.text = std::move(v.text);
        if (v.setFore)
            cell.setFore(v.fore);
        if (v.setBack)
            cell.setBack(v.back);
        // An alignment outside 0..9 is ignored and the cell keeps Cell{}'s alignment.
        if (v.align >= 0 && v.align <= 9)
            cell.align = static_cast<std::int8_t>(v.align);
    }
}

// Copies served rows into rows_ up to row upTo, capped at rows(), then drops the source either
// way, so served rows past upTo are lost: shrinking 10 held plus 90 served rows to 40 fills only
// 30 of them.
void FlexGridModel::holdServedRows(int upTo)
{
    if (!source_)
        return;
    const int held = heldRows();
    const int end = std::min(upTo, rows());
    if (end > held) {
        rows_.reserve(static_cast<size_t>(end));
        for (int r = held; r < end; ++r) {
            Row row;
            fillServedRow(r - held, row);
            rows_.push_back(std::move(row));
        }
    }
    forgetServedRows();
}

void FlexGridModel::forgetServedRows()
{
    source_.reset();
    servedRows_ = 0;
    // Every cache slot is invalidated so a later source never returns rows cached from this one.
    for (CachedRow& slot : cache_)
        slot.row = -1;
}

void FlexGridModel::setRowSource(std::shared_ptr<const FlexRowSource> source)
{
    // The previous source's rows are dropped, not held; a null source or one reporting no rows
    // leaves only the held rows.
    forgetServedRows();
    const int count = source ? source->rowCount() : 0;
    if (count > 0) {
        source_ = std::move(source);
        servedRows_ = count;
    }
    reorder_ = true;  // the views read every row anew
    markShape();
}

void FlexGridModel::setRows(int n)
{
    n = std::max(n, 0);
    const int old = rows();
    if (n == old)
        return;
    // Served rows are held first so that shrinking and growing work on rows_ alone.
    holdServedRows(std::min(n, old));
    if (n < heldRows()) {
        rows_.resize(static_cast<size_t>(n));
        reorder_ = true;
    } else {
        rows_.reserve(static_cast<size_t>(n));
        for (int i = heldRows(); i < n; ++i)
            rows_.push_back(makeRow());
    }
    // Fixed rows never outnumber rows: setRows(0) also leaves zero fixed rows.
    fixedRows_ = std::min(fixedRows_, n);
    markShape();
}

void FlexGridModel::setCols(int n)
{
    n = std::max(n, 0);
    if (n == cols_)
        return;
    cols_ = n;
    // Cached served rows were built for the old column count, so every slot must be refilled.
    for (CachedRow& slot : cache_)
        slot.row = -1;
    for (Row& row : rows_)
        row.cells.resize(static_cast<size_t>(n));
    // New columns get the default width; existing widths are kept.
    colWidths_.resize(static_cast<size_t>(n), kDefaultColWidthTwips);
    fixedCols_ = std::min(fixedCols_, n);
    markShape();
}

void FlexGridModel::setFixedRows(int n)
{
    // Clamped to 0..rows(), so a grid of 3 rows takes at most 3 fixed rows.
    n = std::clamp(n, 0, rows());
    if (n == fixedRows_)
        return;
    fixedRows_ = n;
    reorder_ = true;  // views re-apply their hidden sections
    markShape();
}

void FlexGridModel::setFixedCols(int n)
{
    n = std::clamp(n, 0, cols_);
    if (n == fixedCols_)
        return;
    fixedCols_ = n;
    reorder_ = true;
    markShape();
}

void FlexGridModel::insertRow(int index, const QString& tabbedText)
{
    holdServedRows(rows());
    const int n = rows();
    // Any index outside 0..n, -1 included, appends.
    if (index < 0 || index > n)
        index = n;
    Row row = makeRow();
    const QStringList parts = tabbedText.split(QLatin1Char('\t'));
    // Parts past cols_ are dropped and missing ones leave empty cells: "a\tb" in 3 columns fills
    // columns 0 and 1.
    for (int c = 0; c < cols_ && c < parts.size(); ++c)
        row.cells[static_cast<size_t>(c)].text = parts[c];
    rows_.insert(rows_.begin() + index, std::move(row));
    // Inserting before existing rows shifts them and needs a full reset; a plain append is
    // published by flush as a row insert.
    if (index < n)
        reorder_ = true;
    markShape();
    markCells(index, index);
}

void FlexGridModel::removeRow(int index)
{
    // Fixed rows and indices out of range are ignored before any served row is held.
    if (index < fixedRows_ || index >= rows())
        return;
    holdServedRows(rows());
    rows_.erase(rows_.begin() + index);
    reorder_ = true;
    markShape();
}

void FlexGridModel::clearScrollableText()
{
    holdServedRows(rows());
    for (int r = fixedRows_; r < rows(); ++r)
        for (Cell& c : rows_[static_cast<size_t>(r)].cells)
            c.text.clear();
    markCells(fixedRows_, rows() - 1);
}

void FlexGridModel::sortRows(int first, int last, int c1, int c2, int code)
{
    holdServedRows(rows());
    if (first > last)
        std::swap(first, last);
    if (c1 > c2)
        std::swap(c1, c2);
    // The range is clipped to the scrollable rows and existing columns; one row or fewer sorts
    // nothing.
    first = std::max(first, fixedRows_);
    last = std::min(last, rows() - 1);
    c1 = std::max(c1, 0);
    c2 = std::min(c2, cols_ - 1);
    if (first >= last || c1 > c2)
        return;
    // Codes 3 and 4 sort numerically, 7 and 8 as text, 4 and 8 descending; any other code returns
    // with the rows unsorted.
    const bool numeric = code == 3 || code == 4;
    const bool descending = code == 4 || code == 8;
    if (!numeric && code != 7 && code != 8)
        return;
    auto begin = rows_.begin() + first;
    auto end = rows_.begin() + last + 1;
    if (numeric) {
        // Keys computed once per row: Val of each key column's text.
        const int keys = c2 - c1 + 1;
        // Each row is paired with its keys so Val runs once per cell, not per comparison; the key
        // vectors compare lexicographically, so column c1 decides first and later columns break
        // ties.
        std::vector<std::pair<std::vector<double>, Row>> work;
        work.reserve(static_cast<size_t>(last - first + 1));
        for (auto it = begin; it != end; ++it) {
            std::vector<double> k(static_cast<size_t>(keys));
            for (int c = c1; c <= c2; ++c)
                k[static_cast<size_t>(c - c1)] = Val(it->cells[static_cast<size_t>(c)].text);
            work.emplace_back(std::move(k), std::move(*it));
        }
        // stable_sort keeps rows with equal keys in their previous order.
        std::stable_sort(work.begin(), work.end(), [descending](const auto& a, const auto& b) {
            return descending ? a.first > b.first : a.first < b.first;
        });
        auto out = begin;
        for (auto& w : work)
            *out++ = std::move(w.second);
    } else {
        // Text compares case-sensitively, column by column from c1 until two cells differ.
        std::stable_sort(begin, end, [=](const Row& a, const Row& b) {
            for (int c = c1; c <= c2; ++c) {
                const int cmp = a.cells[static_cast<size_t>(c)].text.compare(
                    b.cells[static_cast<size_t>(c)].text, Qt::CaseSensitive);
                if (cmp != 0)
                    return descending ? cmp > 0 : cmp < 0;
            }
            return false;
        });
    }
    // Rows moved, so the next flush resets the views instead of reporting changed cells.
    reorder_ = true;
    markShape();
}

void FlexGridModel::setText(int r, int c, const QString& t)
{
    // Callers pass a valid cell; a write to a served row holds every served row first.
    if (r >= heldRows())
        holdServedRows(rows());
    Cell& cl = rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)];
    cl.text = t;
    markCells(r, r);
}

void FlexGridModel::setBack(int r, int c, VbColor color)
{
    if (r >= heldRows())
        holdServedRows(rows());
    rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].setBack(color);
    markCells(r, r);
}

void FlexGridModel::setFore(int r, int c, VbColor color)
{
    if (r >= heldRows())
        holdServedRows(rows());
    rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].setFore(color);
    markCells(r, r);
}

void FlexGridModel::setBold(int r, int c, bool bold)
{
    if (r >= heldRows())
        holdServedRows(rows());
    Cell& cl = rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)];
    if (bold)
        cl.flags |= kBold;
    else
        cl.flags &= static_cast<std::uint8_t>(~kBold);
    markCells(r, r);
}

void FlexGridModel::setAlign(int r, int c, int align)
{
    if (r >= heldRows())
        holdServedRows(rows());
    rows_[static_cast<size_t>(r)].cells[static_cast<size_t>(c)].align = static_cast<std::int8_t>(align);
    markCells(r, r);
}

VbColor FlexGridModel::effectiveBack(int r, int c) const
{
    const Cell& cl = cell(r, c);
    if (cl.flags & kHasBack)
        return cl.back;
    // A cell's own colour wins; otherwise fixed cells take backColorFixed and scrollable ones
    // backColor.
    return isFixed(r, c) ? backColorFixed : backColor;
}

VbColor FlexGridModel::effectiveFore(int r, int c) const
{
    const Cell& cl = cell(r, c);
    if (cl.flags & kHasFore)
        return cl.fore;
    return isFixed(r, c) ? foreColorFixed : foreColor;
}

int FlexGridModel::effectiveAlign(int r, int c) const
{
    const int a = cell(r, c).align;
    // A negative value means the cell has no alignment of its own, shown as General (9).
    return a < 0 ? 9 : a;
}

void FlexGridModel::setColWidthTwips(int c, int twips)
{
    // Negative widths become 0, which hides the column.
    colWidths_[static_cast<size_t>(c)] = std::max(twips, 0);
    markShape();  // views only re-apply sizes
}

void FlexGridModel::setRowHeightTwips(int r, int twips)
{
    // A served row already has the default height, so setting exactly that needs no hold; any
    // other height holds every served row.
    if (r >= heldRows()) {
        if (std::max(twips, 0) == kDefaultRowHeightTwips)
            return;
        holdServedRows(rows());
    }
    Row& row = rows_[static_cast<size_t>(r)];
    twips = std::max(twips, 0);
    if (row.heightTwips == twips)
        return;
    row.heightTwips = twips;
    markShape();
}

void FlexGridModel::touchAll() { markCells(0, rows() - 1); }

// Fixed cells never highlight. The selection spans curRow..rowSel and curCol..colSel in either
// order: mode 1 highlights those whole rows, mode 2 those whole columns, any other mode the
// rectangle, but only when it covers more than one cell.
bool FlexGridModel::isHighlighted(int r, int c) const
{
    if (r < fixedRows_ || c < fixedCols_)
        return false;
    const int r1 = std::min(curRow, rowSel), r2 = std::max(curRow, rowSel);
    const int c1 = std::min(curCol, colSel), c2 = std::max(curCol, colSel);
    switch (selectionMode) {
    case 1:  // whole rows
        return r >= r1 && r <= r2;
    case 2:  // whole columns
        return c >= c1 && c <= c2;
    default:  // a range; a single cell shows no highlight
        if (r1 == r2 && c1 == c2)
            return false;
        return r >= r1 && r <= r2 && c >= c1 && c <= c2;
    }
}

// Marks the rows the selection covers as it stands now; in column mode that is every row.
void FlexGridModel::selectionChanging()
{
    if (selectionMode == 2)
        markCells(0, rows() - 1);
    else
        markCells(std::min(curRow, rowSel), std::max(curRow, rowSel));
}

// Widens the pending dirty range; an empty range, such as 0..rows() - 1 on an empty grid, is
// skipped.
void FlexGridModel::markCells(int r1, int r2)
{
    if (r2 < r1)
        return;
    dirtyRowMin_ = std::min(dirtyRowMin_, r1);
    dirtyRowMax_ = std::max(dirtyRowMax_, r2);
    notify();
}

// A reset is published when rows moved, columns changed or rows went away, a row insert when rows
// were only added; the return value tells the caller whether sizes and layout must be re-applied.
bool FlexGridModel::flush()
{
    notified_ = false;
    bool relayout = false;
    if (reorder_ || cols_ != publishedCols_ || rows() < publishedRows_) {
        beginResetModel();
        publishedRows_ = rows();
        publishedCols_ = cols_;
        endResetModel();
        relayout = true;
    } else if (rows() > publishedRows_) {
        beginInsertRows({}, publishedRows_, rows() - 1);
        publishedRows_ = rows();
        endInsertRows();
        relayout = true;
    } else if (shapeDirty_) {
        relayout = true;
    }
    // After a reset the views re-read every cell, so dataChanged is sent only otherwise, clamped
    // to published rows: dirty rows 5..900 on 100 rows become 5..99.
    if (!reorder_ && dirtyRowMin_ <= dirtyRowMax_ && publishedRows_ > 0 && publishedCols_ > 0) {
        const int r1 = std::clamp(dirtyRowMin_, 0, publishedRows_ - 1);
        const int r2 = std::clamp(dirtyRowMax_, 0, publishedRows_ - 1);
        emit dataChanged(index(r1, 0), index(r2, publishedCols_ - 1));
    }
    shapeDirty_ = false;
    reorder_ = false;
    // Min above max marks the range empty, so the next markCells starts it afresh.
    dirtyRowMin_ = 1 << 30;
    dirtyRowMax_ = -1;
    return relayout;
}

}  // namespace ruzi
