#pragma once
// The grid control of every window: a table with fixed header rows and columns, per-cell
// text, colours, bold and alignment that can be read back, widths in twips, and the
// current-cell way of working the program's grid code is written in.
//
// Rows and columns are 0-based; row 0 is a real row (the header when FixedRows is 1).
// "Current cell" properties (text(), cellBackColor(), ...) act on (row(), col()).
#include "platform/flex_row_source.h"
#include "platform/vb_color.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <span>
#include <vector>

class QKeyEvent;
class QMouseEvent;
class QScrollBar;

namespace ruzi {

class FlexGridModel;
class FlexGridView;

// Cell alignments with the old control's codes.
enum FlexAlign : int {
    flexAlignLeftTop = 0,
    flexAlignLeftCenter = 1,
    flexAlignLeftBottom = 2,
    flexAlignCenterTop = 3,
    flexAlignCenterCenter = 4,
    flexAlignCenterBottom = 5,
    flexAlignRightTop = 6,
    flexAlignRightCenter = 7,
    flexAlignRightBottom = 8,
    flexAlignGeneral = 9,
};
// Sort codes: numeric ascending/descending, text ascending/descending.
enum FlexSort : int { flexSortNumericAscending = 3, flexSortNumericDescending = 4,
                      flexSortStringAscending = 7, flexSortStringDescending = 8 };
enum FlexSelectionMode : int { flexSelectionFree = 0, flexSelectionByRow = 1, flexSelectionByColumn = 2 };

class FlexGrid : public QWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // Shape. Growing keeps existing cells; new cells are empty.
    int rows() const;
    void setRows(int n);
    int cols() const;
    void setCols(int n);
    int fixedRows() const;
    void setFixedRows(int n);
    int fixedCols() const;
    void setFixedCols(int n);
    // Rows after the grid's own rows served by `source` (none: null), in place of the
    // rows served so far: shown, read, selected and scrolled as any row, their height
    // the default, but never held, so the grid costs what it shows. A write to a served
    // row, or an added, removed or sorted row, first makes the grid hold them all;
    // setRows keeps as many as it keeps rows.
    void setRowSource(std::shared_ptr<const FlexRowSource> source);

    // Current cell and selection end.
    int row() const;
    void setRow(int r);
    int col() const;
    void setCol(int c);
    int rowSel() const;
    void setRowSel(int r);
    int colSel() const;
    void setColSel(int c);
    int selectionMode() const;
    void setSelectionMode(int mode);
    int focusRect() const;
    void setFocusRect(int v);
    // The look of highlighted cells: false (the default) the style's selection colours
    // over everything, as the old control drew them; true each cell keeps its own text
    // colour on a light tint of the selection colour, for grids whose text colours carry
    // meaning.
    bool lightHighlight() const;
    void setLightHighlight(bool on);
    // First scrollable row shown at the top.
    int topRow() const;
    void setTopRow(int r);

    // Any cell.
    QString textMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    VbColor cellBackColorAt(int r, int c) const;
    void setCellBackColorAt(int r, int c, VbColor color);
    VbColor cellForeColorAt(int r, int c) const;
    void setCellForeColorAt(int r, int c, VbColor color);
    bool cellFontBoldAt(int r, int c) const;
    void setCellFontBoldAt(int r, int c, bool bold);
    int cellAlignmentAt(int r, int c) const;
    void setCellAlignmentAt(int r, int c, int align);
    // Row r's cells from column 0 on, left as setTextMatrix and the colour and alignment
    // setters would leave them, in one call: for fills of thousands of rows.
    void setRowCells(int r, std::span<const FlexCellValues> cells);
    // Row r's fore and back colours from column 0 on, in one call.
    void setRowColors(int r, std::span<const VbColor> fore, std::span<const VbColor> back);

    // The current cell.
    QString text() const { return textMatrix(row(), col()); }
    void setText(const QString& t) { setTextMatrix(row(), col(), t); }
    VbColor cellBackColor() const { return cellBackColorAt(row(), col()); }
    void setCellBackColor(VbColor c) { setCellBackColorAt(row(), col(), c); }
    VbColor cellForeColor() const { return cellForeColorAt(row(), col()); }
    void setCellForeColor(VbColor c) { setCellForeColorAt(row(), col(), c); }
    bool cellFontBold() const { return cellFontBoldAt(row(), col()); }
    void setCellFontBold(bool b) { setCellFontBoldAt(row(), col(), b); }
    int cellAlignment() const { return cellAlignmentAt(row(), col()); }
    void setCellAlignment(int a) { setCellAlignmentAt(row(), col(), a); }

    // Default colours of cells that have none of their own.
    VbColor backColor() const;
    void setBackColor(VbColor c);
    VbColor backColorFixed() const;
    void setBackColorFixed(VbColor c);
    VbColor foreColor() const;
    void setForeColor(VbColor c);

    // Sizes in twips (15 twips = 1 pixel at 96 dpi). Width 0 hides a column.
    int colWidth(int c) const;
    void setColWidth(int c, int twips);
    int rowHeight(int r) const;
    void setRowHeight(int r, int twips);
    // The width, in pixels, at which every column shows beside a vertical scroll bar.
    int widthShowingAllColumns() const;

    // Adds a row at `index` (-1: at the end); tabs in `text` split it over the columns.
    void addItem(const QString& text, int index = -1);
    void removeItem(int index);
    // Removes every non-fixed row's contents and keeps the shape.
    void clear();

    // Merging: neighbouring cells of a merged row that hold the same, non-empty text show
    // as one cell, within the fixed and within the scrollable columns. Hidden columns
    // (width 0) take no part.
    void setMergeRow(int r, bool merge);
    bool mergeRow(int r) const;
    // Columns the cell (r, c) covers on screen: 1 for a cell on its own, n for the first
    // cell of a merged run of n, 0 for a cell covered by a run to its left.
    int mergeSpan(int r, int c) const;

    // Sorts the scrollable rows between row() and rowSel() (all of them when equal) by
    // column col(), with one of FlexSort.
    void sort(int code);

    // The cell under the mouse at the last mouse event; -1 outside every cell (below the
    // last row, right of the last column), so handlers check for a data row (>= 1).
    int mouseRow() const;
    int mouseCol() const;

    // Suspends repainting while many cells are written; writes stay cheap while off.
    bool redraw() const;
    void setRedraw(bool on);

    FlexGridView* view() const;

    // Sends pending cell changes to the screen now (normally done on the next event-loop
    // turn, or when the grid is shown or redraw is switched back on).
    void refresh();

    // The least size at which the grid works, with room for both scroll bars whether they
    // show now or not: the grid's minimum does not change with its data.
    QSize minimumSizeHint() const override;

signals:
    // button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt; x, y in pixels.
    void mouseDown(int button, int shift, int x, int y);
    void mouseUp(int button, int shift, int x, int y);
    void clicked();
    void dblClicked();
    void keyDown(int& keyCode, int shift);
    // The user moved the current cell (mouse or keys).
    void rowColChanged();
    void gotFocus();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    friend class FlexGridView;
    void schedule();
    void flushIfVisible();
    void relayout();
    void relayoutPane(FlexGridView* v);
    void viewMouse(FlexGridView* v, QMouseEvent* e, int kind);
    bool viewKey(QKeyEvent* e);
    void moveCurrent(int r, int c, bool extend);
    void syncScrollBars();
    bool validRow(int r) const;
    bool validCol(int c) const;
    void applyMerges();

    std::unique_ptr<FlexGridModel> model_;
    FlexGridView* view_ = nullptr;
    FlexGridView* top_ = nullptr;
    FlexGridView* left_ = nullptr;
    FlexGridView* corner_ = nullptr;
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    bool redraw_ = true;
    bool scheduled_ = false;
    int pressButton_ = 0;
    std::vector<int> mergeRows_;
    bool spansSet_ = false;
};

}  // namespace ruzi
