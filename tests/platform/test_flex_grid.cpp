// The grid control: shape, cell formats read back, sizes, rows, sorting, selection and
// the mouse, on real (offscreen) windows.
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include "support/contrast.h"
#include "support/test_env.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace ruzi::test {
namespace {

class FlexGridTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        grid = std::make_unique<FlexGrid>();
        grid->resize(400, 300);
    }
    void TearDown() override
    {
        grid.reset();
        RuziTest::TearDown();
    }

    // A 1-fixed-row, 0-fixed-column grid with the given rows of column 0.
    void fillColumn(const QStringList& values, int cols = 2)
    {
        grid->setRows(1);
        grid->setCols(cols);
        grid->setFixedRows(1);
        grid->setFixedCols(0);
        for (const QString& v : values)
            grid->addItem(v);
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = grid->fixedRows(); r < grid->rows(); ++r)
            out << grid->textMatrix(r, c);
        return out;
    }
    // Clicks the cell (r, c) as the user would: in the pane that shows it.
    void click(int r, int c, Qt::MouseButton button = Qt::LeftButton)
    {
        grid->refresh();
        QApplication::processEvents();
        FlexGridView* pane = nullptr;
        const bool fixedRow = r < grid->fixedRows();
        const bool fixedCol = c < grid->fixedCols();
        for (FlexGridView* v : grid->findChildren<FlexGridView*>()) {
            const auto p = v->pane();
            if ((fixedRow && fixedCol && p == FlexGridView::Corner) ||
                (fixedRow && !fixedCol && p == FlexGridView::Top) ||
                (!fixedRow && fixedCol && p == FlexGridView::Left) ||
                (!fixedRow && !fixedCol && p == FlexGridView::Main))
                pane = v;
        }
        ASSERT_NE(pane, nullptr);
        const QRect rect = pane->visualRect(pane->model()->index(r, c));
        ASSERT_TRUE(rect.isValid()) << "cell " << r << "," << c << " not shown";
        const QPointF pos = rect.center();
        const QPointF global = pane->viewport()->mapToGlobal(pos);
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, global, button, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pane->viewport(), &release);
    }

    std::unique_ptr<FlexGrid> grid;
};

TEST_F(FlexGridTest, StartsWithTheOldControlsShape)
{
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cols(), 2);
    EXPECT_EQ(grid->fixedRows(), 1);
    EXPECT_EQ(grid->fixedCols(), 1);
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
}

TEST_F(FlexGridTest, CellFormatsReadBackWhatWasSet)
{
    grid->setRows(4);
    grid->setCols(5);
    grid->setRow(0);
    grid->setCol(3);
    grid->setCellBackColor(0x0000FF);
    grid->setCellForeColor(0xFFFFFF);
    grid->setCellFontBold(true);
    grid->setCellAlignment(flexAlignRightCenter);
    grid->setText(QStringLiteral("12"));
    EXPECT_EQ(grid->cellBackColorAt(0, 3), 0x0000FFu);
    EXPECT_EQ(grid->cellForeColorAt(0, 3), 0xFFFFFFu);
    EXPECT_TRUE(grid->cellFontBoldAt(0, 3));
    EXPECT_EQ(grid->cellAlignmentAt(0, 3), 7);
    EXPECT_EQ(grid->textMatrix(0, 3), QStringLiteral("12"));
    // Neighbouring header cells keep their own formats: row 0 is coloured cell by cell.
    EXPECT_EQ(grid->cellBackColorAt(0, 2), grid->backColorFixed());
    EXPECT_FALSE(grid->cellFontBoldAt(0, 4));
    // Unset cells give the grid's defaults: fixed back colour in fixed cells.
    EXPECT_EQ(grid->cellBackColorAt(2, 3), grid->backColor());
    EXPECT_EQ(grid->cellBackColorAt(2, 0), grid->backColorFixed());
    grid->setCellFontBold(false);
    EXPECT_FALSE(grid->cellFontBoldAt(0, 3));

    // A colour meaning a state survives a refresh and showing the grid.
    grid->setCellBackColorAt(2, 1, 0xE0E0E0);
    grid->show();
    grid->refresh();
    EXPECT_EQ(grid->cellBackColorAt(2, 1), 0xE0E0E0u);
    // What the view paints is the stored colour.
    const QModelIndex ix = grid->view()->model()->index(0, 3);
    EXPECT_EQ(grid->view()->model()->data(ix, Qt::BackgroundRole).value<QBrush>().color(),
              QColor(255, 0, 0));
}

TEST_F(FlexGridTest, AWholeRowAtOnceEndsAsTheCellSettersLeaveIt)
{
    grid->setRows(3);
    grid->setCols(3);
    // Row 1 cell by cell, row 2 in one call; one value more than the row holds is left out.
    grid->setTextMatrix(1, 0, QStringLiteral("a"));
    grid->setCellForeColorAt(1, 0, 0x0000FF);
    grid->setTextMatrix(1, 1, QStringLiteral("b"));
    grid->setCellBackColorAt(1, 1, 0x00FF00);
    grid->setCellAlignmentAt(1, 1, flexAlignRightCenter);
    grid->setTextMatrix(1, 2, QStringLiteral("c"));
    const FlexCellValues cells[] = {{QStringLiteral("a"), 0x0000FF, 0x123456, true, false, -1},
                                    {QStringLiteral("b"), 0x654321, 0x00FF00, false, true, flexAlignRightCenter},
                                    {QStringLiteral("c"), 0, 0, false, false, 12},
                                    {QStringLiteral("d"), 0, 0, true, true, 1}};
    grid->setRowCells(2, cells);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(grid->textMatrix(2, c), grid->textMatrix(1, c));
        EXPECT_EQ(grid->cellForeColorAt(2, c), grid->cellForeColorAt(1, c));
        EXPECT_EQ(grid->cellBackColorAt(2, c), grid->cellBackColorAt(1, c));
        EXPECT_EQ(grid->cellAlignmentAt(2, c), grid->cellAlignmentAt(1, c));
    }
    // Colours of a whole row; rows outside the grid are left alone.
    const VbColor fore[] = {1, 2, 3}, back[] = {4, 5, 6};
    grid->setRowColors(1, fore, back);
    grid->setRowColors(3, fore, back);
    grid->setRowCells(-1, cells);
    EXPECT_EQ(grid->cellForeColorAt(1, 2), 3u);
    EXPECT_EQ(grid->cellBackColorAt(1, 0), 4u);
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("a"));
    // What the view paints follows.
    grid->show();
    grid->refresh();
    const QModelIndex ix = grid->view()->model()->index(1, 1);
    EXPECT_EQ(grid->view()->model()->data(ix, Qt::BackgroundRole).value<QBrush>().color(), QColor(5, 0, 0));
}

// A header click is reported with mouseRow() 0, and sorting on the clicked column orders
// numbers by value with 3/4 and as text with 7/8.
TEST_F(FlexGridTest, HeaderClickSortsNumericallyAndAsText)
{
    fillColumn({QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("30"), QStringLiteral("7")});
    grid->setTextMatrix(0, 0, QStringLiteral("数"));
    int sortCode = 3;
    int clicks = 0;
    QObject::connect(grid.get(), &FlexGrid::mouseUp, grid.get(), [&](int button, int, int, int) {
        if (button == 1 && grid->mouseRow() == 0) {
            ++clicks;
            grid->setCol(grid->mouseCol());
            grid->sort(sortCode);
        }
    });
    grid->show();
    struct Case { int code; QStringList expected; };
    const Case cases[] = {
        {3, {"3", "7", "12", "30"}},
        {4, {"30", "12", "7", "3"}},
        {7, {"12", "3", "30", "7"}},
        {8, {"7", "30", "3", "12"}},
    };
    for (const Case& c : cases) {
        sortCode = c.code;
        click(0, 0);
        EXPECT_EQ(column(0), c.expected) << "sort code " << c.code;
    }
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(grid->textMatrix(0, 0), QStringLiteral("数"));  // the header row stays put
}

// Whole rows move together, so a hidden column keeps each row's sort key, and a sort by
// the hidden key orders the visible count column by value.
TEST_F(FlexGridTest, HiddenColumnKeepsItsSortKey)
{
    fillColumn({}, 3);
    const QStringList keys = {"5", "120", "17"};
    for (const QString& k : keys)
        grid->addItem(QStringLiteral("v") + k + QLatin1Char('\t') + k + QStringLiteral("回\t") + k);
    grid->setColWidth(2, 0);
    grid->setCellForeColorAt(1, 2, 0xFFFFFF);
    grid->show();
    grid->refresh();
    EXPECT_EQ(grid->colWidth(2), 0);
    EXPECT_TRUE(grid->view()->isColumnHidden(2));
    grid->setCol(2);
    grid->sort(flexSortNumericDescending);
    EXPECT_EQ(column(1), QStringList({"120回", "17回", "5回"}));
    EXPECT_EQ(column(2), QStringList({"120", "17", "5"}));
    EXPECT_EQ(column(0), QStringList({"v120", "v17", "v5"}));
    // The cell format moved with its row.
    EXPECT_EQ(grid->cellForeColorAt(3, 2), 0xFFFFFFu);
    // A text sort of the count column alone would put "120回" before "17回" before "5回",
    // but by value ascending it is 5, 17, 120.
    grid->sort(flexSortNumericAscending);
    EXPECT_EQ(column(1), QStringList({"5回", "17回", "120回"}));
}

TEST_F(FlexGridTest, SortLimitedToTheSelectedRows)
{
    fillColumn({"9", "8", "7", "6", "5"});
    grid->setCol(0);
    grid->setRow(2);
    grid->setRowSel(4);
    grid->sort(flexSortNumericAscending);
    EXPECT_EQ(column(0), QStringList({"9", "6", "7", "8", "5"}));
}

TEST_F(FlexGridTest, WidthsInTwipsAndZeroHides)
{
    grid->setCols(3);
    grid->setFixedCols(0);
    grid->setColWidth(0, 1200);
    grid->setColWidth(1, 0);
    grid->setColWidth(2, 271);
    grid->setRowHeight(1, 450);
    grid->show();
    grid->refresh();
    EXPECT_EQ(grid->colWidth(0), 1200);
    EXPECT_EQ(grid->colWidth(1), 0);
    EXPECT_EQ(grid->rowHeight(1), 450);
    EXPECT_EQ(grid->view()->columnWidth(0), 80);  // 15 twips a pixel
    EXPECT_TRUE(grid->view()->isColumnHidden(1));
    EXPECT_EQ(grid->view()->rowHeight(1), 30);
    grid->setColWidth(1, 300);
    grid->refresh();
    EXPECT_FALSE(grid->view()->isColumnHidden(1));
    EXPECT_EQ(grid->view()->columnWidth(1), 20);
}

TEST_F(FlexGridTest, AddAndRemoveRows)
{
    fillColumn({"a", "c"}, 2);
    grid->addItem(QStringLiteral("b\tB"), 2);
    EXPECT_EQ(column(0), QStringList({"a", "b", "c"}));
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("B"));
    grid->setCellBackColorAt(2, 0, 0x123456);
    grid->removeItem(1);
    EXPECT_EQ(column(0), QStringList({"b", "c"}));
    EXPECT_EQ(grid->cellBackColorAt(1, 0), 0x123456u);  // the format went with its row
    grid->removeItem(0);  // the header row is not removed
    EXPECT_EQ(grid->rows(), 3);
    grid->setRows(2);
    grid->setRows(3);
    EXPECT_EQ(grid->textMatrix(2, 0), QString());  // a grown row is new and empty
    grid->clear();
    EXPECT_EQ(column(0), QStringList({"", ""}));
    EXPECT_EQ(grid->textMatrix(0, 0), QString());
}

// Clicking a data row selects it; the right button reports the cell but keeps the
// current cell; the cell under the mouse is known in every pane.
TEST_F(FlexGridTest, MouseReportsCellAndButton)
{
    grid->setRows(6);
    grid->setCols(6);
    grid->setFixedRows(1);
    grid->setFixedCols(2);
    grid->setSelectionMode(flexSelectionByRow);
    std::vector<std::tuple<int, int, int>> ups;  // button, mouseRow, mouseCol
    int clicked = 0, changed = 0;
    QObject::connect(grid.get(), &FlexGrid::mouseUp, grid.get(), [&](int b, int, int, int) {
        ups.emplace_back(b, grid->mouseRow(), grid->mouseCol());
    });
    QObject::connect(grid.get(), &FlexGrid::clicked, grid.get(), [&] { ++clicked; });
    QObject::connect(grid.get(), &FlexGrid::rowColChanged, grid.get(), [&] { ++changed; });
    grid->show();
    click(3, 4);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 4);
    click(0, 1);  // corner: header of a fixed column
    click(4, 0);  // fixed column of a data row: the row becomes current
    EXPECT_EQ(grid->row(), 4);
    click(5, 3, Qt::RightButton);
    EXPECT_EQ(grid->row(), 4);
    ASSERT_EQ(ups.size(), 4u);
    EXPECT_EQ(ups[0], std::make_tuple(1, 3, 4));
    EXPECT_EQ(ups[1], std::make_tuple(1, 0, 1));
    EXPECT_EQ(ups[2], std::make_tuple(1, 4, 0));
    EXPECT_EQ(ups[3], std::make_tuple(2, 5, 3));
    EXPECT_EQ(clicked, 3);
    EXPECT_EQ(changed, 2);
}

TEST_F(FlexGridTest, WholeRowSelectionHighlightsEveryScrollableCell)
{
    grid->setRows(5);
    grid->setCols(4);
    grid->setFixedCols(0);
    grid->setSelectionMode(flexSelectionByRow);
    grid->setRow(2);
    grid->setCol(0);
    grid->setRowSel(2);
    grid->setColSel(0);
    grid->refresh();
    const QAbstractItemModel* m = grid->view()->model();
    const QColor highlight = ToQColor(0x8000000D);
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(m->data(m->index(2, c), Qt::BackgroundRole).value<QBrush>().color(), highlight);
        EXPECT_NE(m->data(m->index(3, c), Qt::BackgroundRole).value<QBrush>().color(), highlight);
    }
    // The stored colours are untouched by the highlight.
    EXPECT_EQ(grid->cellBackColorAt(2, 1), grid->backColor());
    // Setting the current row moves the selection with it.
    grid->setRow(3);
    EXPECT_EQ(grid->rowSel(), 3);
    EXPECT_EQ(m->data(m->index(3, 1), Qt::BackgroundRole).value<QBrush>().color(), highlight);
    EXPECT_NE(m->data(m->index(2, 1), Qt::BackgroundRole).value<QBrush>().color(), highlight);
}

// The grid's minimum size leaves room for both scroll bars whether they show or not, so a
// window around it keeps one minimum whatever the data.
TEST_F(FlexGridTest, TheMinimumSizeDoesNotFollowTheScrollBars)
{
    fillColumn({"1", "2"});
    grid->show();
    QApplication::processEvents();
    ASSERT_FALSE(grid->findChildren<QScrollBar*>().isEmpty());
    auto barsShown = [&] {
        int shown = 0;
        for (QScrollBar* b : grid->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
            shown += b->isVisible() ? 1 : 0;
        return shown;
    };
    ASSERT_EQ(barsShown(), 0);
    const QSize few = grid->minimumSizeHint();
    fillColumn(QStringList(200, QStringLiteral("9")), 30);
    grid->refresh();
    QApplication::processEvents();
    ASSERT_EQ(barsShown(), 2);
    EXPECT_EQ(grid->minimumSizeHint(), few);
}

// A grid whose text colours carry meaning keeps them on a highlighted row, on a light
// tint of the selection colour that lets red, blue and black text read.
TEST_F(FlexGridTest, ALightHighlightKeepsEachCellsTextColour)
{
    grid->setRows(4);
    grid->setCols(3);
    grid->setFixedCols(0);
    grid->setSelectionMode(flexSelectionByRow);
    const VbColor fores[3] = {0x0000FF, 0xFF0000, vbWindowText};
    for (int c = 0; c < 3; ++c) {
        grid->setCellForeColorAt(2, c, fores[c]);
        grid->setCellBackColorAt(2, c, 0xE0E0E0);
    }
    grid->setLightHighlight(true);
    grid->setRow(2);
    grid->setRowSel(2);
    grid->refresh();
    const QAbstractItemModel* m = grid->view()->model();
    const QColor normal = ToQColor(0xE0E0E0);
    for (int c = 0; c < 3; ++c) {
        const QColor fore = m->data(m->index(2, c), Qt::ForegroundRole).value<QBrush>().color();
        const QColor back = m->data(m->index(2, c), Qt::BackgroundRole).value<QBrush>().color();
        EXPECT_EQ(fore, ToQColor(fores[c])) << "column " << c;
        EXPECT_NE(back, normal) << "column " << c << ": the selection does not show";
        EXPECT_NE(back, ToQColor(0xFFFFFF)) << "column " << c << ": the selection does not show";
        EXPECT_GE(ContrastRatio(fore, back), 3.0) << "column " << c;
    }
    // The default look stays the old control's: the style's selection colours.
    grid->setLightHighlight(false);
    grid->refresh();
    EXPECT_EQ(m->data(m->index(2, 0), Qt::ForegroundRole).value<QBrush>().color(), ToQColor(0x8000000E));
    EXPECT_EQ(m->data(m->index(2, 0), Qt::BackgroundRole).value<QBrush>().color(), ToQColor(0x8000000D));
}

// Fixed rows and columns stay in view while the rest scrolls.
TEST_F(FlexGridTest, FixedRowsAndColumnsStayInView)
{
    grid->setRows(200);
    grid->setCols(40);
    grid->setFixedRows(1);
    grid->setFixedCols(2);
    for (int r = 0; r < 200; ++r)
        for (int c = 0; c < 40; ++c)
            grid->setTextMatrix(r, c, QString::number(r * 100 + c));
    grid->show();
    grid->setTopRow(150);
    grid->view()->horizontalScrollBar()->setValue(grid->view()->horizontalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_EQ(grid->topRow(), 150);
    // The header cell of the last column and the fixed cells of row 150 are shown.
    grid->setTextMatrix(0, 39, QStringLiteral("H39"));
    click(0, 39);
    EXPECT_EQ(grid->mouseRow(), 0);
    EXPECT_EQ(grid->mouseCol(), 39);
    click(150, 1);
    EXPECT_EQ(grid->mouseRow(), 150);
    EXPECT_EQ(grid->mouseCol(), 1);
    click(0, 0);
    EXPECT_EQ(grid->mouseRow(), 0);
    EXPECT_EQ(grid->mouseCol(), 0);
}

// Thousands of cell writes reach the views as one change, not one per cell.
TEST_F(FlexGridTest, BulkWritesAreOneModelUpdate)
{
    grid->show();
    grid->refresh();
    int changes = 0, resets = 0;
    QAbstractItemModel* m = grid->view()->model();
    QObject::connect(m, &QAbstractItemModel::dataChanged, grid.get(), [&] { ++changes; });
    QObject::connect(m, &QAbstractItemModel::modelReset, grid.get(), [&] { ++resets; });
    QObject::connect(m, &QAbstractItemModel::rowsInserted, grid.get(), [&] { ++resets; });
    grid->setRedraw(false);
    grid->setRows(1001);
    grid->setCols(20);
    for (int r = 1; r <= 1000; ++r)
        for (int c = 0; c < 20; ++c) {
            grid->setTextMatrix(r, c, QString::number(r));
            grid->setCellBackColorAt(r, c, 0xE0E0E0);
        }
    QApplication::processEvents();
    EXPECT_EQ(changes + resets, 0);
    grid->setRedraw(true);
    EXPECT_LE(changes + resets, 2);
    EXPECT_EQ(m->rowCount(), 1001);
    EXPECT_EQ(m->data(m->index(1000, 19)).toString(), QStringLiteral("1000"));
}


// Keys reach keyDown with the old codes; a handler that zeroes the code takes the key,
// otherwise the arrows move the current cell.
TEST_F(FlexGridTest, KeysGoThroughKeyDownAndArrowsMove)
{
    grid->setRows(10);
    grid->setCols(4);
    grid->setFixedCols(0);
    grid->setRow(2);
    grid->setCol(1);
    grid->show();
    std::vector<std::pair<int, int>> seen;
    bool swallow = false;
    int changed = 0;
    QObject::connect(grid.get(), &FlexGrid::keyDown, grid.get(), [&](int& code, int shift) {
        seen.emplace_back(code, shift);
        if (swallow)
            code = 0;
    });
    QObject::connect(grid.get(), &FlexGrid::rowColChanged, grid.get(), [&] { ++changed; });
    auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(grid->view(), &e);
    };
    press(Qt::Key_Down);
    press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(grid->row(), 3);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(grid->colSel(), 2);  // Shift extends the selection
    swallow = true;
    press(Qt::Key_Down);
    EXPECT_EQ(grid->row(), 3);
    press(Qt::Key_Return);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::make_pair(40, 0));
    EXPECT_EQ(seen[1], std::make_pair(39, 1));
    EXPECT_EQ(seen[3], std::make_pair(13, 0));
    EXPECT_EQ(changed, 1);
    // The current cell never leaves the scrollable cells.
    swallow = false;
    for (int i = 0; i < 20; ++i)
        press(Qt::Key_Up);
    EXPECT_EQ(grid->row(), 1);
}

TEST_F(FlexGridTest, WheelOverAnyPaneScrollsTheRows)
{
    grid->setRows(300);
    grid->setCols(5);
    grid->setFixedCols(1);
    grid->show();
    grid->refresh();
    QApplication::processEvents();
    ASSERT_EQ(grid->topRow(), 1);
    for (FlexGridView* pane : grid->findChildren<FlexGridView*>()) {
        if (pane->pane() != FlexGridView::Main && pane->pane() != FlexGridView::Left)
            continue;
        const int before = grid->topRow();
        const QPointF pos(5, 5);
        QWheelEvent e(pos, pane->viewport()->mapToGlobal(pos), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(pane->viewport(), &e);
        QApplication::processEvents();
        EXPECT_GT(grid->topRow(), before) << "pane " << pane->pane();
    }
    // The fixed column follows the rows.
    FlexGridView* left = nullptr;
    for (FlexGridView* pane : grid->findChildren<FlexGridView*>())
        if (pane->pane() == FlexGridView::Left)
            left = pane;
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->rowAt(0), grid->topRow());
}

TEST_F(FlexGridTest, DoubleClickIsReported)
{
    grid->setRows(4);
    grid->show();
    int dbl = 0;
    QObject::connect(grid.get(), &FlexGrid::dblClicked, grid.get(), [&] { ++dbl; });
    click(2, 1);
    grid->refresh();
    const QRect rect = grid->view()->visualRect(grid->view()->model()->index(2, 1));
    const QPointF pos = rect.center();
    QMouseEvent e(QEvent::MouseButtonDblClick, pos, grid->view()->viewport()->mapToGlobal(pos),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid->view()->viewport(), &e);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(grid->mouseRow(), 2);
}

}  // namespace
}  // namespace ruzi::test
