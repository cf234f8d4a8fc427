// The grid control: shape, cell formats read back, sizes, rows, sorting, selection and
// the mouse, on real (offscreen) windows.
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include "support/test_env.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QMouseEvent>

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

}  // namespace
}  // namespace ruzi::test
