// Rows a grid serves from a row source instead of holding them: read back, painted,
// selected and scrolled as held rows are, asked for only when shown or read, and held
// after all when a write or a change of the rows needs them.
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include "support/key_press.h"
#include "support/test_env.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <map>
#include <set>

namespace ruzi::test {
namespace {

// Row i: "r<i>" and i % 7 as text, red text on even rows, grey behind, right aligned in
// column 1. Counts the rows it is asked for.
class NumberRows : public FlexRowSource {
public:
    explicit NumberRows(int count, QString prefix = QStringLiteral("r")) : count_(count), prefix_(std::move(prefix)) {}
    int rowCount() const override { return count_; }
    void rowCells(int index, std::span<FlexCellValues> cells) const override
    {
        asked.insert(index);
        cells[0].text = prefix_ + QString::number(index);
        cells[1].text = QString::number(index % 7);
        cells[1].align = flexAlignRightCenter;
        for (FlexCellValues& c : cells) {
            c.back = 0xE0E0E0;
            c.setBack = true;
            c.fore = index % 2 == 0 ? 0x0000FF : vbWindowText;
            c.setFore = true;
        }
    }
    mutable std::set<int> asked;

private:
    int count_;
    QString prefix_;
};

// Row i: "r<i>/<n>" in column 0, n the number of columns it was asked to fill, and
// "c<c>" in every other column.
class ColumnRows : public FlexRowSource {
public:
    int rowCount() const override { return 1000; }
    void rowCells(int index, std::span<FlexCellValues> cells) const override
    {
        for (size_t c = 0; c < cells.size(); ++c)
            cells[c].text = c == 0 ? QStringLiteral("r%1/%2").arg(index).arg(cells.size()) : QStringLiteral("c%1").arg(c);
    }
};

class FlexGridServed : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        grid = std::make_unique<FlexGrid>();
        grid->resize(300, 200);
        grid->setCols(3);
        grid->setFixedCols(0);
        grid->setRows(1);  // the header
        grid->setTextMatrix(0, 0, QStringLiteral("head"));
        source = std::make_shared<NumberRows>(100000);
        grid->setRowSource(source);
    }
    void TearDown() override
    {
        grid.reset();
        RuziTest::TearDown();
    }
    std::unique_ptr<FlexGrid> grid;
    std::shared_ptr<NumberRows> source;
};

TEST_F(FlexGridServed, ServedRowsReadPaintSelectAndScrollAsHeldRows)
{
    ASSERT_EQ(grid->rows(), 100001);
    EXPECT_EQ(grid->textMatrix(0, 0), QStringLiteral("head"));
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("r0"));
    EXPECT_EQ(grid->textMatrix(100000, 0), QStringLiteral("r99999"));
    EXPECT_EQ(grid->textMatrix(50001, 1), QStringLiteral("6"));
    EXPECT_EQ(grid->textMatrix(100001, 0), QString());  // past the end: nothing
    EXPECT_EQ(grid->cellForeColorAt(1, 2), 0x0000FFu);
    EXPECT_EQ(grid->cellForeColorAt(2, 2), static_cast<VbColor>(vbWindowText));
    EXPECT_EQ(grid->cellBackColorAt(77777, 0), 0xE0E0E0u);
    EXPECT_EQ(grid->cellAlignmentAt(3, 1), flexAlignRightCenter);
    EXPECT_EQ(grid->cellAlignmentAt(3, 0), flexAlignGeneral);
    EXPECT_EQ(grid->rowHeight(99999), 300);

    // Shown, the grid asks for the rows on screen, not for all of them.
    source->asked.clear();
    grid->show();
    QApplication::processEvents();
    const QAbstractItemModel* m = grid->view()->model();
    ASSERT_EQ(m->rowCount(), 100001);
    EXPECT_FALSE(source->asked.empty());
    EXPECT_LT(source->asked.size(), 300u);

    // Scrolled to the end, the last row is on screen and painted from the source.
    QScrollBar* bar = grid->view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    FlexGridView* view = grid->view();
    EXPECT_EQ(view->rowAt(view->viewport()->height() - 1), 100000);
    EXPECT_EQ(m->data(m->index(100000, 0), Qt::DisplayRole).toString(), QStringLiteral("r99999"));
    EXPECT_LT(source->asked.size(), 600u);

    // A click selects a served row; keys move on from it.
    const QRect rect = view->visualRect(m->index(99990, 1));
    ASSERT_TRUE(rect.isValid());
    QMouseEvent press(QEvent::MouseButtonPress, rect.center(), view->viewport()->mapToGlobal(rect.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, rect.center(), view->viewport()->mapToGlobal(rect.center()),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &release);
    EXPECT_EQ(grid->row(), 99990);
    PressKey(view, Qt::Key_Down);
    EXPECT_EQ(grid->row(), 99991);
    grid->setSelectionMode(flexSelectionByRow);
    grid->setRow(5);
    grid->setRowSel(7);
    EXPECT_EQ(grid->row(), 5);
    EXPECT_EQ(grid->rowSel(), 7);
    EXPECT_EQ(grid->textMatrix(grid->row(), 0), QStringLiteral("r4"));
}

TEST_F(FlexGridServed, AWriteOrAChangeOfTheRowsHoldsThemFirstAndKeepsEveryValue)
{
    // A new source replaces the rows served before; fewer rows keep the first ones.
    grid->setRowSource(std::make_shared<NumberRows>(20, QStringLiteral("s")));
    EXPECT_EQ(grid->rows(), 21);
    EXPECT_EQ(grid->textMatrix(20, 0), QStringLiteral("s19"));
    grid->setRows(6);
    EXPECT_EQ(grid->rows(), 6);
    EXPECT_EQ(grid->textMatrix(5, 0), QStringLiteral("s4"));
    grid->setRows(8);  // growing adds empty rows after them
    EXPECT_EQ(grid->textMatrix(5, 0), QStringLiteral("s4"));
    EXPECT_EQ(grid->textMatrix(7, 0), QString());

    // A write to a served row: it takes the value, every other cell keeps its own.
    grid->setRows(1);
    grid->setRowSource(std::make_shared<NumberRows>(100, QStringLiteral("w")));
    grid->setTextMatrix(10, 1, QStringLiteral("x"));
    EXPECT_EQ(grid->rows(), 101);
    EXPECT_EQ(grid->textMatrix(10, 1), QStringLiteral("x"));
    EXPECT_EQ(grid->textMatrix(10, 0), QStringLiteral("w9"));
    EXPECT_EQ(grid->textMatrix(100, 0), QStringLiteral("w99"));
    EXPECT_EQ(grid->cellForeColorAt(11, 0), 0x0000FFu);
    EXPECT_EQ(grid->cellAlignmentAt(12, 1), flexAlignRightCenter);

    // Added, removed and sorted rows.
    grid->setRows(1);
    grid->setRowSource(std::make_shared<NumberRows>(3, QStringLiteral("t")));
    ASSERT_EQ(grid->rows(), 4);
    grid->addItem(QStringLiteral("new"), 2);
    grid->removeItem(1);
    ASSERT_EQ(grid->rows(), 4);
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("new"));
    EXPECT_EQ(grid->textMatrix(2, 0), QStringLiteral("t1"));
    EXPECT_EQ(grid->textMatrix(3, 0), QStringLiteral("t2"));
    grid->setCol(0);
    grid->setRow(1);
    grid->sort(flexSortStringDescending);
    EXPECT_EQ(grid->textMatrix(1, 0), QStringLiteral("t2"));
    EXPECT_EQ(grid->textMatrix(3, 0), QStringLiteral("new"));

    // No source: the held rows alone.
    grid->setRowSource(std::make_shared<NumberRows>(5));
    grid->setRows(1);
    grid->setRowSource(nullptr);
    EXPECT_EQ(grid->rows(), 1);
    EXPECT_EQ(grid->textMatrix(0, 0), QStringLiteral("head"));
}

// The panes of the frozen rows and columns keep a header section only for the rows they
// can show: the fixed rows, and every row in the pane of the fixed columns while there
// are any. The grid still shows, scrolls and selects every row in each pane as before.
TEST_F(FlexGridServed, TheFrozenPanesKeepOnlyTheRowsTheyShow)
{
    grid->show();
    QApplication::processEvents();
    std::map<FlexGridView::Pane, FlexGridView*> panes;
    for (FlexGridView* v : grid->findChildren<FlexGridView*>())
        panes[v->pane()] = v;
    ASSERT_EQ(panes.size(), 4u);
    auto sections = [&](FlexGridView::Pane p) {
        grid->refresh();
        QApplication::processEvents();
        return panes[p]->verticalHeader()->count();
    };
    auto shownText = [&](FlexGridView::Pane p, int r, int c) {
        const QAbstractItemModel* m = panes[p]->model();
        return m->data(m->index(r, c), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(sections(FlexGridView::Main), 100001);
    EXPECT_EQ(sections(FlexGridView::Top), 1);
    EXPECT_EQ(sections(FlexGridView::Corner), 1);
    EXPECT_EQ(sections(FlexGridView::Left), 1);  // no fixed column: the pane is hidden
    EXPECT_EQ(shownText(FlexGridView::Top, 0, 0), QStringLiteral("head"));

    // A fixed column: its pane shows every row, and follows the scrolling to the end.
    grid->setFixedCols(1);
    EXPECT_EQ(sections(FlexGridView::Left), 100001);
    EXPECT_EQ(sections(FlexGridView::Top), 1);
    QScrollBar* bar = grid->view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QApplication::processEvents();
    FlexGridView* left = panes[FlexGridView::Left];
    EXPECT_EQ(left->rowAt(left->viewport()->height() - 1), 100000);
    EXPECT_EQ(shownText(FlexGridView::Left, 100000, 0), QStringLiteral("r99999"));

    // Two fixed rows; a change of a fixed cell reaches the top pane.
    grid->setFixedRows(2);
    EXPECT_EQ(sections(FlexGridView::Top), 2);
    EXPECT_EQ(sections(FlexGridView::Corner), 2);
    grid->setTextMatrix(0, 1, QStringLiteral("h1"));
    grid->refresh();
    EXPECT_EQ(shownText(FlexGridView::Top, 0, 1), QStringLiteral("h1"));

    // Held rows added at the end reach the panes that show them.
    grid->setFixedRows(1);
    grid->setRowSource(nullptr);
    grid->setRows(10);
    EXPECT_EQ(sections(FlexGridView::Left), 10);
    grid->addItem(QStringLiteral("a\tb"));
    EXPECT_EQ(sections(FlexGridView::Left), 11);
    EXPECT_EQ(sections(FlexGridView::Main), 11);
    EXPECT_EQ(sections(FlexGridView::Top), 1);
    EXPECT_EQ(shownText(FlexGridView::Left, 10, 0), QStringLiteral("a"));
    grid->setFixedCols(0);
    EXPECT_EQ(sections(FlexGridView::Left), 1);
}

// A change of the columns reads the served rows anew: a row read before shows the cells of
// the new columns, not those it was read with.
TEST_F(FlexGridServed, AChangeOfTheColumnsReadsTheServedRowsAnew)
{
    grid->setRowSource(std::make_shared<ColumnRows>());
    grid->show();
    QApplication::processEvents();
    EXPECT_EQ(grid->textMatrix(5, 0), QStringLiteral("r4/3"));
    EXPECT_EQ(grid->textMatrix(6, 2), QStringLiteral("c2"));
    grid->setCols(2);
    ASSERT_EQ(grid->textMatrix(5, 0), QStringLiteral("r4/2")) << "a row read with the columns before";
    grid->setCols(9);
    ASSERT_EQ(grid->textMatrix(5, 0), QStringLiteral("r4/9"));
    EXPECT_EQ(grid->textMatrix(5, 8), QStringLiteral("c8"));
    EXPECT_EQ(grid->textMatrix(6, 8), QStringLiteral("c8"));
    // As the view is given them to paint.
    grid->refresh();
    QApplication::processEvents();
    const QAbstractItemModel* m = grid->view()->model();
    ASSERT_EQ(m->columnCount(), 9);
    EXPECT_EQ(m->data(m->index(5, 0), Qt::DisplayRole).toString(), QStringLiteral("r4/9"));
    EXPECT_EQ(m->data(m->index(7, 8), Qt::DisplayRole).toString(), QStringLiteral("c8"));
}

// A change of cells reaches every pane that shows them, each told of the rows it shows, so
// that each paints them anew: a fixed row's the top pane, the corner and the pane of the
// fixed columns; another row's the pane of the fixed columns while there are any.
TEST_F(FlexGridServed, AChangeOfCellsReachesEveryPaneThatShowsThem)
{
    grid->setRowSource(nullptr);
    grid->setRows(50);
    grid->setFixedCols(1);
    grid->show();
    QApplication::processEvents();
    std::map<FlexGridView::Pane, FlexGridView*> panes;
    for (FlexGridView* v : grid->findChildren<FlexGridView*>())
        panes[v->pane()] = v;
    ASSERT_EQ(panes.size(), 4u);
    const FlexGridView::Pane all[] = {FlexGridView::Main, FlexGridView::Top, FlexGridView::Corner,
                                      FlexGridView::Left};
    // The changes each pane is told of after `change`, as "row r, column c" of each cell
    // they cover that the pane shows.
    auto told = [&](const std::function<void()>& change) {
        std::map<FlexGridView::Pane, std::set<std::pair<int, int>>> cells;
        std::vector<QMetaObject::Connection> heard;
        for (FlexGridView::Pane p : all) {
            const QAbstractItemModel* m = panes[p]->model();
            cells[p];
            heard.push_back(QObject::connect(m, &QAbstractItemModel::dataChanged, m,
                                             [&cells, p, m](const QModelIndex& from, const QModelIndex& to) {
                                                 EXPECT_TRUE(from.isValid() && to.isValid() && to.row() < m->rowCount())
                                                     << "pane " << p;
                                                 for (int r = from.row(); r <= to.row(); ++r)
                                                     for (int c = from.column(); c <= to.column(); ++c)
                                                         cells[p].insert({r, c});
                                             }));
        }
        change();
        grid->refresh();
        QApplication::processEvents();
        for (const QMetaObject::Connection& c : heard)
            QObject::disconnect(c);
        return cells;
    };
    const std::pair<int, int> head{0, 1}, below{30, 0};
    auto cells = told([&] { grid->setTextMatrix(0, 1, QStringLiteral("h1")); });
    for (FlexGridView::Pane p : all)
        EXPECT_TRUE(cells[p].contains(head)) << "pane " << p << " not told of the fixed row's cell";
    EXPECT_EQ(panes[FlexGridView::Top]->model()->data(panes[FlexGridView::Top]->model()->index(0, 1)).toString(),
              QStringLiteral("h1"));

    cells = told([&] { grid->setTextMatrix(30, 0, QStringLiteral("x")); });
    EXPECT_TRUE(cells[FlexGridView::Main].contains(below));
    EXPECT_TRUE(cells[FlexGridView::Left].contains(below)) << "the pane of the fixed column not told";
    EXPECT_TRUE(cells[FlexGridView::Top].empty());
    EXPECT_TRUE(cells[FlexGridView::Corner].empty());

    // No fixed column: its pane shows the fixed rows alone, and hears of them alone.
    grid->setFixedCols(0);
    grid->refresh();
    cells = told([&] { grid->setTextMatrix(30, 0, QStringLiteral("y")); });
    EXPECT_TRUE(cells[FlexGridView::Main].contains(below));
    EXPECT_TRUE(cells[FlexGridView::Left].empty());
    cells = told([&] { grid->setCellBackColorAt(0, 2, 0x00FF00); });
    for (FlexGridView::Pane p : all)
        EXPECT_TRUE(cells[p].contains({0, 2})) << "pane " << p;
}

}  // namespace
}  // namespace ruzi::test
