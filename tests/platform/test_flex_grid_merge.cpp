// Header merging of the grid: neighbouring cells of a merged row with equal text show as
// one cell.
#include "platform/flex_grid.h"

#include "platform/flex_grid_view.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

TEST(FlexGridMerge, EqualNeighboursOfAMergedRowShowAsOneCell)
{
    FlexGrid g;
    g.setCols(9);
    g.setRows(3);
    g.setFixedCols(0);
    const char* caps[9] = {"回数", "数字", "数字", "数字", "数字", "数字", "数字", "当", ""};
    for (int c = 0; c < 9; ++c) {
        g.setTextMatrix(0, c, QString::fromUtf8(caps[c]));
        g.setTextMatrix(1, c, QStringLiteral("x"));
    }
    g.setColWidth(7, 0);
    g.setColWidth(8, 0);
    EXPECT_FALSE(g.mergeRow(0));
    EXPECT_EQ(g.mergeSpan(0, 1), 1);
    g.setMergeRow(0, true);
    g.show();
    g.refresh();
    EXPECT_TRUE(g.mergeRow(0));
    EXPECT_EQ(g.mergeSpan(0, 0), 1);
    EXPECT_EQ(g.mergeSpan(0, 1), 6);
    for (int c = 2; c <= 6; ++c)
        EXPECT_EQ(g.mergeSpan(0, c), 0) << c;
    EXPECT_EQ(g.mergeSpan(0, 7), 1);
    // Rows not marked keep their cells, equal or not.
    EXPECT_EQ(g.mergeSpan(1, 1), 1);
    // The view shows the run as one cell.
    EXPECT_EQ(g.view()->columnSpan(0, 1), 6);

    // A changed caption splits the run at the next refresh.
    g.setTextMatrix(0, 4, QStringLiteral("他"));
    g.refresh();
    EXPECT_EQ(g.mergeSpan(0, 1), 3);
    EXPECT_EQ(g.mergeSpan(0, 4), 1);
    EXPECT_EQ(g.mergeSpan(0, 5), 2);
    EXPECT_EQ(g.view()->columnSpan(0, 1), 3);

    g.setMergeRow(0, false);
    g.refresh();
    EXPECT_EQ(g.view()->columnSpan(0, 1), 1);
}

TEST(FlexGridMerge, RunsStopAtTheFixedColumnsAndAtHiddenOrEmptyCells)
{
    FlexGrid g;
    g.setCols(6);
    g.setFixedCols(2);
    g.setMergeRow(0, true);
    for (int c = 0; c < 4; ++c)
        g.setTextMatrix(0, c, QStringLiteral("A"));
    EXPECT_EQ(g.mergeSpan(0, 0), 2);  // fixed 0-1, then scrollable 2-3
    EXPECT_EQ(g.mergeSpan(0, 2), 2);
    EXPECT_EQ(g.mergeSpan(0, 4), 1);  // empty cells never merge
    EXPECT_EQ(g.mergeSpan(0, 5), 1);
    // A hidden column inside a run is passed over.
    g.setColWidth(3, 0);
    g.setTextMatrix(0, 4, QStringLiteral("A"));
    EXPECT_EQ(g.mergeSpan(0, 2), 3);
    EXPECT_EQ(g.mergeSpan(0, 4), 0);
}

}  // namespace
}  // namespace ruzi::test
