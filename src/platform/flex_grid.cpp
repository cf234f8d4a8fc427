/*
 * Builds a grid control out of four FlexGridView panes over one FlexGridModel: the scrolling main
 * pane, a top pane of frozen rows, a left pane of frozen columns, and the corner where they meet.
 * Setters write into the model; the model reports changes through onPending, schedule() queues one
 * refresh for them, and refresh() flushes the model, sizes every pane's headers from twip sizes,
 * restores scroll positions and rebuilds merged spans. The grid's own scroll bars mirror the main
 * pane's, and the frozen panes follow its position. Mouse and key events from the panes come back
 * through viewMouse and viewKey, which move the current cell and emit the grid's signals. The
 * current cell (curRow, curCol) is the anchor of the selection and (rowSel, colSel) its far
 * corner.
 */
#include "platform/flex_grid.h"
#include "platform/vb_keys.h"

#include "platform/flex_grid_model.h"
#include "platform/flex_grid_view.h"
#include "platform/flex_pane_model.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>
#include <climits>

namespace ruzi {

namespace {

// Fifteen twips to a pixel, as at 96 pixels per inch with 1440 twips to the inch.
constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel: 22 twips gives (22 + 7) / 15 = 1, and 23 gives 30 / 15 = 2.
int TwipsToPixels(int twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }

}  // namespace

FlexGrid::FlexGrid(QWidget* parent) : QWidget(parent), model_(std::make_unique<FlexGridModel>())
{
    // onPending is set before the initial shape below is applied, so those changes are reported
    // too; schedule() folds any number of reports into one queued refresh.
    model_->onPending = [this] { schedule(); };
    model_->setBoldFont(font());

    view_ = new FlexGridView(this, FlexGridView::Main, this);
    top_ = new FlexGridView(this, FlexGridView::Top, this);
    left_ = new FlexGridView(this, FlexGridView::Left, this);
    corner_ = new FlexGridView(this, FlexGridView::Corner, this);
    hbar_ = new QScrollBar(Qt::Horizontal, this);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    // The scrolling pane shows every row; the frozen panes the rows they can show (see
    // FlexPaneModel), so that a header section per row is kept once, not four times.
    const FlexGridModel& m = *model_;
    // Both lambdas read the model on each call, so a later setFixedRows or setFixedCols changes
    // how many rows the frozen panes serve without new pane models.
    const auto fixedRowsOnly = [&m] { return m.fixedRows(); };
    top_->setModel(new FlexPaneModel(*model_, fixedRowsOnly, top_));
    corner_->setModel(new FlexPaneModel(*model_, fixedRowsOnly, corner_));
    // With fixed columns the left pane scrolls beside the main pane and needs every row; without
    // them it is hidden by relayout(), so serving the fixed rows is enough.
    left_->setModel(new FlexPaneModel(*model_, [&m] { return m.fixedCols() > 0 ? INT_MAX : m.fixedRows(); }, left_));
    view_->setModel(model_.get());
    for (FlexGridView* v : {view_, top_, left_, corner_}) {
        v->verticalHeader()->setDefaultSectionSize(TwipsToPixels(FlexGridModel::kDefaultRowHeightTwips));
        v->horizontalHeader()->setDefaultSectionSize(TwipsToPixels(FlexGridModel::kDefaultColWidthTwips));
    }

    // Corner above left, top above main, the vertical bar down the right of both rows and the
    // horizontal bar under both columns; the stretch goes to the main pane alone.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    grid->addWidget(corner_, 0, 0);
    grid->addWidget(top_, 0, 1);
    grid->addWidget(left_, 1, 0);
    grid->addWidget(view_, 1, 1);
    grid->addWidget(vbar_, 0, 2, 2, 1);
    grid->addWidget(hbar_, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    // The scroll bars of the grid drive the scrolling pane; the fixed panes follow it.
    QScrollBar* mh = view_->horizontalScrollBar();
    QScrollBar* mv = view_->verticalScrollBar();
    // A range change in the main pane (a resize, new rows, new sizes) copies its range, steps and
    // visibility onto the grid's bars.
    connect(mh, &QScrollBar::rangeChanged, this, [this] { syncScrollBars(); });
    connect(mv, &QScrollBar::rangeChanged, this, [this] { syncScrollBars(); });
    // The round trip between the grid's bars and the main pane's bars stops, because setValue with
    // the value a bar already has emits no valueChanged.
    connect(mh, &QScrollBar::valueChanged, this, [this](int v) {
        hbar_->setValue(v);
        top_->horizontalScrollBar()->setValue(v);
    });
    connect(mv, &QScrollBar::valueChanged, this, [this](int v) {
        vbar_->setValue(v);
        left_->verticalScrollBar()->setValue(v);
    });
    connect(hbar_, &QScrollBar::valueChanged, mh, &QScrollBar::setValue);
    connect(vbar_, &QScrollBar::valueChanged, mv, &QScrollBar::setValue);
    // A frozen pane whose range changes may have its position clamped; it is set back to the main
    // pane's position so frozen rows and columns stay lined up with the cells.
    connect(top_->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { top_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->value()); });
    connect(left_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { left_->verticalScrollBar()->setValue(view_->verticalScrollBar()->value()); });

    setFocusPolicy(Qt::StrongFocus);
    // Focus given to the grid goes to the main pane, which takes the keys.
    setFocusProxy(view_);

    // The old control's initial shape.
    setRows(2);
    setCols(2);
    setFixedRows(1);
    setFixedCols(1);
    setRow(1);
    setCol(1);
    refresh();
}

FlexGrid::~FlexGrid()
{
    // The panes go before the model they show.
    delete view_;
    delete top_;
    delete left_;
    delete corner_;
}

// ---- Shape ----------------------------------------------------------------------------

int FlexGrid::rows() const { return model_->rows(); }
int FlexGrid::cols() const { return model_->cols(); }
int FlexGrid::fixedRows() const { return model_->fixedRows(); }
int FlexGrid::fixedCols() const { return model_->fixedCols(); }
bool FlexGrid::validRow(int r) const { return r >= 0 && r < model_->rows(); }
bool FlexGrid::validCol(int c) const { return c >= 0 && c < model_->cols(); }

void FlexGrid::setRows(int n)
{
    // selectionChanging is told before the row count changes; the clamps below keep curRow and
    // rowSel inside the new count.
    model_->selectionChanging();
    model_->setRows(n);
    FlexGridModel& m = *model_;
    // last is 0 when n is 0 or less, so no row index goes negative: 5 rows cut to 3 with curRow 4
    // leaves curRow 2.
    const int last = std::max(n - 1, 0);
    m.curRow = std::min(m.curRow, last);
    m.rowSel = std::min(m.rowSel, last);
}

void FlexGrid::setCols(int n)
{
    // Same clamping as setRows, for the current column and the selection's far column.
    model_->setCols(n);
    FlexGridModel& m = *model_;
    const int last = std::max(n - 1, 0);
    m.curCol = std::min(m.curCol, last);
    m.colSel = std::min(m.colSel, last);
}

void FlexGrid::setRowSource(std::shared_ptr<const FlexRowSource> source)
{
    FlexGridModel& m = *model_;
    m.selectionChanging();
    // The source decides the row count, so the current row and the selection's far row are clamped
    // to it as in setRows.
    m.setRowSource(std::move(source));
    const int last = std::max(m.rows() - 1, 0);
    m.curRow = std::min(m.curRow, last);
    m.rowSel = std::min(m.rowSel, last);
}

void FlexGrid::setFixedRows(int n) { model_->setFixedRows(n); }
void FlexGrid::setFixedCols(int n) { model_->setFixedCols(n); }

// ---- Current cell and selection -------------------------------------------------------

int FlexGrid::row() const { return model_->curRow; }
int FlexGrid::col() const { return model_->curCol; }
int FlexGrid::rowSel() const { return model_->rowSel; }
int FlexGrid::colSel() const { return model_->colSel; }
int FlexGrid::selectionMode() const { return model_->selectionMode; }
int FlexGrid::focusRect() const { return model_->focusRect; }

// Setting the current row or column collapses the selection onto the current cell.
void FlexGrid::setRow(int r)
{
    // A row outside the grid is ignored and nothing changes.
    if (!validRow(r))
        return;
    FlexGridModel& m = *model_;
    // The model is told once with the old selection still in place and again after the new one is
    // set.
    m.selectionChanging();
    m.curRow = r;
    // rowSel = r and colSel = curCol collapse the selection onto the single current cell.
    m.rowSel = r;
    m.colSel = m.curCol;
    m.selectionChanging();
}

void FlexGrid::setCol(int c)
{
    if (!validCol(c))
        return;
    FlexGridModel& m = *model_;
    m.selectionChanging();
    m.curCol = c;
    m.colSel = c;
    m.rowSel = m.curRow;
    m.selectionChanging();
}

void FlexGrid::setRowSel(int r)
{
    // Only the far corner moves; curRow stays as the anchor, so the selection spans curRow to r.
    if (!validRow(r))
        return;
    model_->selectionChanging();
    model_->rowSel = r;
    model_->selectionChanging();
}

void FlexGrid::setColSel(int c)
{
    if (!validCol(c))
        return;
    model_->selectionChanging();
    model_->colSel = c;
    model_->selectionChanging();
}

void FlexGrid::setSelectionMode(int mode)
{
    model_->selectionChanging();
    // Out-of-range modes are clamped rather than refused: -1 becomes 0 and 5 becomes 2; touchAll
    // follows since the mode can alter any cell's look.
    model_->selectionMode = std::clamp(mode, 0, 2);
    model_->touchAll();
}

bool FlexGrid::lightHighlight() const { return model_->lightHighlight; }

void FlexGrid::setLightHighlight(bool on)
{
    model_->lightHighlight = on;
    model_->touchAll();
}

void FlexGrid::setFocusRect(int v)
{
    model_->focusRect = v;
    model_->selectionChanging();
}

int FlexGrid::topRow() const
{
    // Pending changes are flushed first so rowAt(0) uses the current row heights; refresh changes
    // only view state, hence the const_cast.
    const_cast<FlexGrid*>(this)->refresh();
    const int r = view_->rowAt(0);
    // rowAt gives -1 when no row is at the top of the viewport, and the first scrollable row is
    // reported instead.
    return r < 0 ? model_->fixedRows() : r;
}

void FlexGrid::setTopRow(int r)
{
    // A fixed row can never be the top row of the scrolling pane, so such requests are ignored.
    if (!validRow(r) || r < model_->fixedRows())
        return;
    refresh();
    QScrollBar* sb = view_->verticalScrollBar();
    // rowViewportPosition is r's offset from the top of the viewport; adding it to the scroll
    // value brings r to the top, and the scroll bar clamps the value when r is too near the end.
    sb->setValue(sb->value() + view_->rowViewportPosition(r));
}

// ---- Cells ----------------------------------------------------------------------------

QString FlexGrid::textMatrix(int r, int c) const
{
    // A cell outside the grid reads as an empty string.
    return model_->validCell(r, c) ? model_->cell(r, c).text : QString();
}

void FlexGrid::setTextMatrix(int r, int c, const QString& text)
{
    if (model_->validCell(r, c))
        model_->setText(r, c, text);
}

VbColor FlexGrid::cellBackColorAt(int r, int c) const
{
    // Outside the grid the grid-wide back colour is reported.
    return model_->validCell(r, c) ? model_->effectiveBack(r, c) : model_->backColor;
}

void FlexGrid::setCellBackColorAt(int r, int c, VbColor color)
{
    if (model_->validCell(r, c))
        model_->setBack(r, c, color);
}

VbColor FlexGrid::cellForeColorAt(int r, int c) const
{
    return model_->validCell(r, c) ? model_->effectiveFore(r, c) : model_->foreColor;
}

void FlexGrid::setCellForeColorAt(int r, int c, VbColor color)
{
    if (model_->validCell(r, c))
        model_->setFore(r, c, color);
}

bool FlexGrid::cellFontBoldAt(int r, int c) const
{
    // A cell outside the grid reads as not bold; otherwise the kBold bit of its flags decides.
    return model_->validCell(r, c) && (model_->cell(r, c).flags & FlexGridModel::kBold);
}

void FlexGrid::setCellFontBoldAt(int r, int c, bool bold)
{
    if (model_->validCell(r, c))
        model_->setBold(r, c, bold);
}

int FlexGrid::cellAlignmentAt(int r, int c) const
{
    // A cell outside the grid reports flexAlignGeneral.
    return model_->validCell(r, c) ? model_->effectiveAlign(r, c) : flexAlignGeneral;
}

void FlexGrid::setCellAlignmentAt(int r, int c, int align)
{
    // Alignments outside 0 to 9 are ignored, not clamped.
    if (model_->validCell(r, c) && align >= 0 && align <= 9)
        model_->setAlign(r, c, align);
}

void FlexGrid::setRowCells(int r, std::span<const FlexCellValues> cells)
{
    if (r < 0 || r >= model_->rows())
        return;
    // The whole row is written inside one changeRow call, so the model hears once per row rather
    // than once per cell. Only the shorter of row and cells is written; text is always replaced,
    // colours only where setFore or setBack is set, and alignments outside 0 to 9 leave the cell's
    // own.
    model_->changeRow(r, [&](std::vector<FlexGridModel::Cell>& row) {
        const size_t n = std::min(row.size(), cells.size());
        for (size_t c = 0; c < n; ++c) {
            const FlexCellValues& v = cells[c];
            FlexGridModel::Cell& cell = row[c];
            cell.text = v.text;
            if (v.setFore)
                cell.setFore(v.fore);
            if (v.setBack)
                cell.setBack(v.back);
            if (v.align >= 0 && v.align <= 9)
                cell.align = static_cast<std::int8_t>(v.align);
        }
    });
}

void FlexGrid::setRowColors(int r, std::span<const VbColor> fore, std::span<const VbColor> back)
{
    if (r < 0 || r >= model_->rows())
        return;
    model_->changeRow(r, [&](std::vector<FlexGridModel::Cell>& row) {
        // Each list covers as many leading cells as it has entries, up to the row's width; an
        // empty span leaves that colour alone.
        for (size_t c = 0; c < std::min(row.size(), fore.size()); ++c)
            row[c].setFore(fore[c]);
        for (size_t c = 0; c < std::min(row.size(), back.size()); ++c)
            row[c].setBack(back[c]);
    });
}

VbColor FlexGrid::backColor() const { return model_->backColor; }
// Grid-wide colours call touchAll because any cell may show them.
void FlexGrid::setBackColor(VbColor c) { model_->backColor = c; model_->touchAll(); }
VbColor FlexGrid::backColorFixed() const { return model_->backColorFixed; }
void FlexGrid::setBackColorFixed(VbColor c) { model_->backColorFixed = c; model_->touchAll(); }
VbColor FlexGrid::foreColor() const { return model_->foreColor; }
void FlexGrid::setForeColor(VbColor c) { model_->foreColor = c; model_->touchAll(); }

// ---- Sizes ----------------------------------------------------------------------------

int FlexGrid::colWidth(int c) const { return validCol(c) ? model_->colWidthTwips(c) : 0; }

QSize FlexGrid::minimumSizeHint() const
{
    QSize least = QWidget::minimumSizeHint();
    // The layout's hint leaves out a hidden bar; its room is added back so the least size still
    // fits once the bar appears.
    if (hbar_->isHidden())
        least.rheight() += hbar_->sizeHint().height();
    if (vbar_->isHidden())
        least.rwidth() += vbar_->sizeHint().width();
    return least;
}

int FlexGrid::widthShowingAllColumns() const
{
    int width = 0;
    // Zero-width columns add nothing. Two columns of 1200 twips give 80 + 80 = 160 pixels, plus
    // the layout margins of 1 and 1 and the vertical bar's width, so every column shows even with
    // the vertical bar up.
    for (int c = 0; c < model_->cols(); ++c)
        width += TwipsToPixels(model_->colWidthTwips(c));
    const QMargins m = layout()->contentsMargins();
    return width + m.left() + m.right() + vbar_->sizeHint().width();
}

void FlexGrid::setColWidth(int c, int twips)
{
    if (validCol(c))
        model_->setColWidthTwips(c, twips);
}

int FlexGrid::rowHeight(int r) const { return validRow(r) ? model_->rowHeightTwips(r) : 0; }

void FlexGrid::setRowHeight(int r, int twips)
{
    if (validRow(r))
        model_->setRowHeightTwips(r, twips);
}

// ---- Rows -----------------------------------------------------------------------------

void FlexGrid::addItem(const QString& text, int index)
{
    model_->selectionChanging();
    model_->insertRow(index, text);
}

void FlexGrid::removeItem(int index)
{
    FlexGridModel& m = *model_;
    // Fixed rows and indexes beyond the last row are refused.
    if (index < m.fixedRows() || index >= m.rows())
        return;
    m.removeRow(index);
    // The current row and the selection's far row are clamped to the new last row: removing row 4
    // of 5 with curRow 4 leaves curRow 3.
    const int last = std::max(m.rows() - 1, 0);
    m.curRow = std::min(m.curRow, last);
    m.rowSel = std::min(m.rowSel, last);
}

void FlexGrid::clear() { model_->clearScrollableText(); }

void FlexGrid::sort(int code)
{
    FlexGridModel& m = *model_;
    // A selection of one row sorts every scrollable row: with 1 fixed row and 10 rows, curRow =
    // rowSel = 3 sorts rows 1 to 9. The sort columns run from curCol to colSel.
    int first = m.curRow, last = m.rowSel;
    if (first == last) {
        first = m.fixedRows();
        last = m.rows() - 1;
    }
    m.sortRows(first, last, m.curCol, m.colSel, code);
}

// ---- Mouse and keys -------------------------------------------------------------------

int FlexGrid::mouseRow() const { return mouseRow_; }
int FlexGrid::mouseCol() const { return mouseCol_; }

void FlexGrid::viewMouse(FlexGridView* v, QMouseEvent* e, int kind)
{
    // refresh() runs first so rowAt and columnAt see the current layout; either gives -1 off the
    // cells.
    refresh();
    const QPoint p = e->position().toPoint();
    mouseRow_ = v->rowAt(p.y());
    mouseCol_ = v->columnAt(p.x());
    // kind 3 (pointer movement) only records the cell under the pointer.
    if (kind == 3)
        return;
    int button = 0;
    switch (e->button()) {
    case Qt::LeftButton: button = 1; break;
    case Qt::RightButton: button = 2; break;
    case Qt::MiddleButton: button = 4; break;
    default: break;
    }
    const int shift = VbShiftState(e->modifiers());
    // The pane's point is mapped into the grid's own coordinates, so every pane reports in one
    // frame.
    const QPoint gp = v->viewport()->mapTo(this, p);
    switch (kind) {
    case 0:
        pressButton_ = button;
        view_->setFocus(Qt::MouseFocusReason);
        // A left press on a scrollable row moves the current cell there, a press in a fixed column
        // lands on the first scrollable column, and Shift (bit 1 of shift) extends the selection
        // instead.
        if (button == 1 && mouseRow_ >= model_->fixedRows() && mouseCol_ >= 0)
            moveCurrent(mouseRow_, std::max(mouseCol_, model_->fixedCols()), (shift & 1) != 0);
        emit mouseDown(button, shift, gp.x(), gp.y());
        break;
    case 1:
        emit mouseUp(button, shift, gp.x(), gp.y());
        // clicked is emitted only when the left button was both pressed and released on the grid.
        if (button == 1 && pressButton_ == 1)
            emit clicked();
        pressButton_ = 0;
        break;
    case 2:
        emit dblClicked();
        break;
    default:
        break;
    }
}

bool FlexGrid::viewKey(QKeyEvent* e)
{
    int code = VbKeyCode(e->key());
    // Keys without a code go back to the pane's own handling.
    if (code == 0)
        return false;
    emit keyDown(code, VbShiftState(e->modifiers()));
    if (code == 0)
        return true;  // a handler took the key
    FlexGridModel& m = *model_;
    const bool extend = (e->modifiers() & Qt::ShiftModifier) != 0;
    // A page is the whole default-height rows the viewport holds, less one, at least 1: a
    // 200-pixel viewport with 20-pixel rows pages by 9.
    const int page = std::max(1, view_->viewport()->height() / std::max(1, view_->verticalHeader()->defaultSectionSize()) - 1);
    // With Shift the move starts from the selection's far corner and the anchor stays at curRow
    // and curCol.
    int r = extend ? m.rowSel : m.curRow;
    int c = extend ? m.colSel : m.curCol;
    switch (code) {
    // Codes 37 to 40 step a column or row left, up, right and down; 33 and 34 move a page up and
    // down; 36 and 35 go to the first scrollable and last column, keeping the row.
    case 37: --c; break;
    case 38: --r; break;
    case 39: ++c; break;
    case 40: ++r; break;
    case 33: r -= page; break;
    case 34: r += page; break;
    case 36: c = m.fixedCols(); break;
    case 35: c = m.cols() - 1; break;
    // Any other code returns false so the pane handles the key.
    default: return false;
    }
    moveCurrent(r, c, extend);
    return true;
}

void FlexGrid::moveCurrent(int r, int c, bool extend)
{
    FlexGridModel& m = *model_;
    // With no scrollable row or column there is no cell to move to.
    if (m.rows() <= m.fixedRows() || m.cols() <= m.fixedCols())
        return;
    // Clamping keeps the move inside the scrollable cells, so Up from the first scrollable row
    // stays where it is.
    r = std::clamp(r, m.fixedRows(), m.rows() - 1);
    c = std::clamp(c, m.fixedCols(), m.cols() - 1);
    const int oldRow = m.curRow, oldCol = m.curCol;
    m.selectionChanging();
    if (extend) {
        m.rowSel = r;
        m.colSel = c;
    } else {
        m.curRow = m.rowSel = r;
        m.curCol = m.colSel = c;
    }
    m.selectionChanging();
    // The layout is brought up to date before scrollTo measures the cell's place.
    refresh();
    view_->scrollTo(m.index(r, c));
    // rowColChanged fires only when the anchor moves; an extended selection never moves it.
    if (m.curRow != oldRow || m.curCol != oldCol)
        emit rowColChanged();
}

// ---- Publication of changes -----------------------------------------------------------

bool FlexGrid::redraw() const { return redraw_; }

void FlexGrid::setRedraw(bool on)
{
    // Turning redraw off makes schedule() ignore changes; turning it on applies those held
    // meanwhile.
    redraw_ = on;
    if (on)
        refresh();
}

FlexGridView* FlexGrid::view() const { return view_; }

void FlexGrid::schedule()
{
    // Only one queued refresh exists at a time; the flag clears before the flush, so changes made
    // during it queue another.
    if (scheduled_ || !redraw_)
        return;
    scheduled_ = true;
    QMetaObject::invokeMethod(this, [this] {
        scheduled_ = false;
        flushIfVisible();
    }, Qt::QueuedConnection);
}

void FlexGrid::flushIfVisible()
{
    // A hidden grid keeps its changes pending; showEvent refreshes them.
    if (isVisible() && redraw_)
        refresh();
}

void FlexGrid::refresh()
{
    if (!model_->pending()) {
        model_->flush();  // re-arms the change notice
        return;
    }
    // Positions are saved before the flush because resizing sections in relayout can move them.
    const int h = view_->horizontalScrollBar()->value();
    const int v = view_->verticalScrollBar()->value();
    // Only a true result from flush leads to a relayout and restored positions; merges are rebuilt
    // on every pending flush, since changed texts can join or split runs.
    if (model_->flush()) {
        relayout();
        view_->horizontalScrollBar()->setValue(h);
        view_->verticalScrollBar()->setValue(v);
    }
    applyMerges();
}

void FlexGrid::setMergeRow(int r, bool merge)
{
    // mergeRows_ holds each row at most once; a request that changes nothing returns before any
    // redraw.
    const auto it = std::find(mergeRows_.begin(), mergeRows_.end(), r);
    if (merge && it == mergeRows_.end())
        mergeRows_.push_back(r);
    else if (!merge && it != mergeRows_.end())
        mergeRows_.erase(it);
    else
        return;
    if (isVisible() && redraw_)
        applyMerges();
}

bool FlexGrid::mergeRow(int r) const
{
    return std::find(mergeRows_.begin(), mergeRows_.end(), r) != mergeRows_.end();
}

// Gives 0 for a cell covered by the run to its left, 1 for a cell outside a run, else the run's
// width in columns, hidden ones inside it included. Texts A, A, (hidden), A, B give 4 at column 0
// and 0 at column 1. Empty text never joins, and a run never crosses from fixed to scrollable
// columns.
int FlexGrid::mergeSpan(int r, int c) const
{
    const FlexGridModel& m = *model_;
    if (!m.validCell(r, c))
        return 0;
    if (!mergeRow(r))
        return 1;
    auto joins = [&](int a, int b) {  // b continues the run of a
        return (a < m.fixedCols()) == (b < m.fixedCols()) && !m.cell(r, a).text.isEmpty() &&
               m.cell(r, a).text == m.cell(r, b).text;
    };
    // A column of zero twips is hidden in every pane.
    auto shown = [&](int col) { return m.colWidthTwips(col) > 0; };
    if (!shown(c))
        return 1;
    // Covered when the nearest shown cell to the left carries the same text.
    for (int p = c - 1; p >= 0; --p) {
        if (!shown(p))
            continue;
        if (joins(p, c))
            return 0;
        break;
    }
    int span = 1;
    for (int n = c + 1; n < m.cols(); ++n) {
        if (!shown(n)) {
            ++span;
            continue;
        }
        if (!joins(c, n))
            break;
        span = n - c + 1;
    }
    // Trailing hidden columns do not belong to the run.
    while (span > 1 && !shown(c + span - 1))
        --span;
    return span;
}

void FlexGrid::applyMerges()
{
    // spansSet_ records whether any pane carries spans, so a grid without merged rows skips the
    // clearing once they are gone.
    if (mergeRows_.empty() && !spansSet_)
        return;
    const int rowsShown = model_->rowCount();
    const int colsShown = model_->columnCount();
    // Spans are rebuilt from nothing on every call, so a run that shrank or split leaves no old
    // span behind.
    for (FlexGridView* v : {view_, top_, left_, corner_})
        v->clearSpans();
    spansSet_ = false;
    for (int r : mergeRows_) {
        if (r >= rowsShown)
            continue;
        for (int c = 0; c < colsShown; ++c) {
            const int span = mergeSpan(r, c);
            if (span > 1 && c + span <= colsShown) {
                // Each pane gets the span only if it holds row r, since the frozen panes serve
                // fewer rows than the main pane.
                for (FlexGridView* v : {view_, top_, left_, corner_})
                    if (r < v->model()->rowCount())
                        v->setSpan(r, c, 1, span);
                spansSet_ = true;
            }
        }
    }
}

void FlexGrid::relayoutPane(FlexGridView* v)
{
    const FlexGridModel& m = *model_;
    const FlexGridView::Pane pane = v->pane();
    QHeaderView* hh = v->horizontalHeader();
    QHeaderView* vh = v->verticalHeader();
    // Fixed columns are hidden in the main and top panes because the left and corner panes show
    // them; fixed rows likewise in the main and left panes.
    const bool hideFixedCols = pane == FlexGridView::Main || pane == FlexGridView::Top;
    const bool hideFixedRows = pane == FlexGridView::Main || pane == FlexGridView::Left;
    for (int c = 0; c < m.cols() && c < hh->count(); ++c) {
        const int px = TwipsToPixels(m.colWidthTwips(c));
        const bool hide = px == 0 || (hideFixedCols && c < m.fixedCols());
        // Sections are hidden or resized only when they differ, so an unchanged layout costs the
        // headers nothing.
        if (hh->isSectionHidden(c) != hide)
            hh->setSectionHidden(c, hide);
        if (px > 0 && hh->sectionSize(c) != px)
            hh->resizeSection(c, px);
    }
    // Served rows keep the default height the panes start every row with.
    for (int r = 0; r < m.heldRows() && r < vh->count(); ++r) {
        const int px = TwipsToPixels(m.rowHeightTwips(r));
        const bool hide = px == 0 || (hideFixedRows && r < m.fixedRows());
        if (vh->isSectionHidden(r) != hide)
            vh->setSectionHidden(r, hide);
        if (px > 0 && vh->sectionSize(r) != px)
            vh->resizeSection(r, px);
    }
}

void FlexGrid::relayout()
{
    for (FlexGridView* v : {view_, top_, left_, corner_})
        relayoutPane(v);
    const FlexGridModel& m = *model_;
    // Per-column rounding matches the header sections: fixed rows of 240 and 300 twips give 16 +
    // 20 = 36 pixels of top pane.
    int fixedWidth = 0;
    for (int c = 0; c < m.fixedCols(); ++c)
        fixedWidth += TwipsToPixels(m.colWidthTwips(c));
    int fixedHeight = 0;
    for (int r = 0; r < m.fixedRows(); ++r)
        fixedHeight += TwipsToPixels(m.rowHeightTwips(r));
    // A frozen pane with nothing to show (no fixed rows or columns, or all of zero size) is
    // hidden, and the corner shows only when both frozen panes do.
    const bool showTop = m.fixedRows() > 0 && fixedHeight > 0;
    const bool showLeft = m.fixedCols() > 0 && fixedWidth > 0;
    top_->setVisible(showTop);
    left_->setVisible(showLeft);
    corner_->setVisible(showTop && showLeft);
    if (showTop) {
        top_->setFixedHeight(fixedHeight);
        corner_->setFixedHeight(fixedHeight);
    }
    if (showLeft) {
        left_->setFixedWidth(fixedWidth);
        corner_->setFixedWidth(fixedWidth);
    }
    // Frozen panes never scroll in their frozen direction, so their first row or column always
    // sits at the edge.
    top_->verticalScrollBar()->setValue(0);
    left_->horizontalScrollBar()->setValue(0);
    corner_->verticalScrollBar()->setValue(0);
    corner_->horizontalScrollBar()->setValue(0);
}

void FlexGrid::syncScrollBars()
{
    const QScrollBar* mh = view_->horizontalScrollBar();
    const QScrollBar* mv = view_->verticalScrollBar();
    // The grid's bars copy the main pane's maximum and steps, from a minimum of 0, and show only
    // when there is something to scroll.
    hbar_->setRange(0, mh->maximum());
    hbar_->setPageStep(mh->pageStep());
    hbar_->setSingleStep(mh->singleStep());
    hbar_->setVisible(mh->maximum() > 0);
    vbar_->setRange(0, mv->maximum());
    vbar_->setPageStep(mv->pageStep());
    vbar_->setSingleStep(mv->singleStep());
    vbar_->setVisible(mv->maximum() > 0);
}

void FlexGrid::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Changes held while the grid was hidden are applied as it shows.
    refresh();
}

void FlexGrid::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // The bold font is made again from the new font, and every cell is redone with it.
        model_->setBoldFont(font());
        model_->touchAll();
    }
}

}  // namespace ruzi
