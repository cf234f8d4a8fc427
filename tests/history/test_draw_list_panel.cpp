// The draw list window part: fill, repaint, count label, pattern switch and show-all.
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/draw_list_panel.h"
#include "history/stats_rebuild.h"
#include "history_test.h"
#include "platform/flex_grid.h"

#include <QLabel>
#include <QRadioButton>

namespace ruzi::test {
namespace {

class DrawListPanelTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        // Click_Skip and Disp_Area are globals. They are set here so each test starts from the
        // same state, whatever an earlier test left behind (the pattern-switch test turns
        // Click_Skip on and off).
        Click_Skip = false;
        Disp_Area = QStringLiteral("Pattern");
        Grid_Title_Set(Disp_Area, true);
        load(SmallHistory());
        panel = std::make_unique<DrawListPanel>();
        // The hook counts its calls and paints header cell (0, 10) yellow. Tests can then check
        // that a repaint calls it exactly once and does not paint over it afterwards.
        panel->selNoColor = [this] {
            ++headerColoured;
            panel->msgData->setCellBackColorAt(0, 10, 0x00FFFF);
        };
    }
    void TearDown() override
    {
        // The panel is destroyed first, while the base fixture's database and environment still
        // exist.
        panel.reset();
        HistoryTest::TearDown();
    }
    FlexGrid& grid() { return *panel->msgData; }
    QString cell(int r, int c) { return grid().textMatrix(r, c); }

    std::unique_ptr<DrawListPanel> panel;
    int headerColoured = 0;
};

TEST_F(DrawListPanelTest, FillListsTheDrawsNewestFirstWithTheirTexts)
{
    ASSERT_TRUE(Period_Queries_Build({}));
    ASSERT_TRUE(panel->Data_Disp());
    // Five draws plus the header give 6 rows. The 49 columns are: the draw number and date in 0
    // and 1, number n in column n + 1 (2 to 44), then the average, set ball, pattern and area in
    // 45 to 48.
    EXPECT_EQ(grid().rows(), 6);
    EXPECT_EQ(grid().cols(), 49);
    EXPECT_EQ(grid().fixedCols(), 2);
    EXPECT_EQ(Data_Row_Cnt, 5);
    EXPECT_EQ(panel->lblSel_Cnt->text(), QStringLiteral("5回分"));
    EXPECT_FALSE(grid().isHidden());
    // Row 1 is draw 105 of 2020-02-07: 6, 7, 8, 24, 35, 36, bonus 1, set ball B.
    EXPECT_EQ(cell(1, 0), QStringLiteral("105回"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("20/02/07"));
    // Draw 105's bonus is 1, so column 2 shows the bonus mark instead of a number.
    EXPECT_EQ(cell(1, 2), QStringLiteral("◎"));
    EXPECT_EQ(cell(1, 7), QStringLiteral("6"));
    EXPECT_EQ(cell(1, 37), QStringLiteral("36"));
    EXPECT_EQ(cell(1, 3), QString());
    // 6 + 7 + 8 + 24 + 35 + 36 = 116, and 116 / 6 shows as 19. Draw 104 gives 113 / 6, shown as
    // 18, so the fraction is dropped.
    EXPECT_EQ(cell(1, 45), QStringLiteral("19"));
    EXPECT_EQ(cell(1, 46), QStringLiteral("B"));
    EXPECT_EQ(cell(1, 47), QStringLiteral("□■□□■□"));
    EXPECT_EQ(cell(1, 48), QStringLiteral("000233"));
    EXPECT_EQ(cell(5, 0), QStringLiteral("101回"));
    // The header row titles each number column with its number, here 11 over column 12.
    EXPECT_EQ(cell(0, 12), QStringLiteral("11"));
    EXPECT_EQ(grid().cellAlignmentAt(1, 45), 7);
    EXPECT_EQ(grid().cellAlignmentAt(1, 10), 4);
    // The row writer's colours: grey set ball, yellow bonus mark.
    EXPECT_EQ(grid().cellBackColorAt(1, 46), 0xE0E0E0u);
    EXPECT_EQ(grid().cellForeColorAt(1, 2), 0x00FFFFu);
    EXPECT_EQ(grid().rowHeight(3), 300);
}

TEST_F(DrawListPanelTest, DrawCountGroupsThousands)
{
    load(GenerateHistory(1234));
    ASSERT_TRUE(Period_Queries_Build({}));
    ASSERT_TRUE(panel->Data_Disp());
    // The count label groups thousands with a comma, while the draw-number column shows 1234
    // without one.
    EXPECT_EQ(panel->lblSel_Cnt->text(), QStringLiteral("1,234回分"));
    EXPECT_EQ(cell(1, 0), QStringLiteral("1234回"));
}

TEST_F(DrawListPanelTest, MissingValuesShowEmptyCells)
{
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // Only draw 105 loses its date, average and set ball. The check on row 2 shows that the
        // other rows keep theirs.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("UPDATE past_data SET Avr = NULL, YMD = NULL, "
                                                   "SetBall = NULL WHERE Time_No = 105"),
                                QStringLiteral("test")));
    }
    ASSERT_TRUE(Period_Queries_Build({}));
    ASSERT_TRUE(panel->Data_Disp());
    EXPECT_EQ(cell(1, 0), QStringLiteral("105回"));
    EXPECT_EQ(cell(1, 1), QString());
    EXPECT_EQ(cell(1, 45), QString());
    EXPECT_EQ(cell(1, 46), QString());
    EXPECT_EQ(cell(2, 45), QStringLiteral("18"));
}

TEST_F(DrawListPanelTest, RepaintColoursTheRowsAndLeavesTheHeaderToTheSelection)
{
    ASSERT_TRUE(Period_Queries_Build({}));
    ASSERT_TRUE(panel->Data_Disp());
    ASSERT_TRUE(panel->Data_Redisp());
    // The repaint calls the header hook once. The yellow cell that follows shows the repaint does
    // not overwrite what the hook painted.
    EXPECT_EQ(headerColoured, 1);
    EXPECT_EQ(grid().cellBackColorAt(0, 10), 0x00FFFFu);
    EXPECT_EQ(grid().rows(), 6);
    EXPECT_FALSE(grid().isHidden());
    // Draw 105: 6, 7, 8 consecutive; set ball white on black; grey first columns.
    for (int n : {6, 7, 8})
        EXPECT_EQ(grid().cellBackColorAt(1, n + 1), 0xFF0000u) << n;
    EXPECT_EQ(grid().cellBackColorAt(1, 46), 0x000000u);
    EXPECT_EQ(grid().cellForeColorAt(1, 46), 0xFFFFFFu);
    EXPECT_EQ(grid().cellBackColorAt(1, 0), 0xE0E0E0u);
    EXPECT_EQ(grid().cellForeColorAt(1, 1), 0x80000007u);
    // Draw 104 (row 2): 3 and 4 consecutive; 43 is its bonus and drawn in 103 below.
    EXPECT_EQ(grid().cellBackColorAt(2, 4), 0xFF0000u);
    // 43 is draw 104's bonus and a drawn number in 103 below. The texts differ (mark versus
    // number), so there is no repeat: the bonus stays yellow and 103's 43 stays white.
    EXPECT_EQ(grid().cellForeColorAt(2, 44), 0x00FFFFu);
    EXPECT_EQ(grid().cellForeColorAt(3, 44), 0xFFFFFFu);
    // The draw count is the fill's alone.
    panel->lblSel_Cnt->setText(QStringLiteral("x"));
    // The repaint leaves the count label as it found it, even a value set by hand.
    ASSERT_TRUE(panel->Data_Redisp());
    EXPECT_EQ(panel->lblSel_Cnt->text(), QStringLiteral("x"));
}

TEST_F(DrawListPanelTest, TheRebuildsOneReadEndsLikeAFillFollowedByARepaint)
{
    ASSERT_TRUE(Period_Queries_Build({}));
    ASSERT_TRUE(panel->Data_Disp());
    ASSERT_TRUE(panel->Data_Redisp());
    DrawListPanel once;
    // The second panel's hook paints the same header cell, so the cell-by-cell comparison also
    // holds on the header.
    once.selNoColor = [&] { once.msgData->setCellBackColorAt(0, 10, 0x00FFFF); };
    // Every cell is compared on text, fore and back colour and alignment, after one combined call
    // against a fill followed by a repaint.
    ASSERT_TRUE(once.Data_Disp_Redisp());
    FlexGrid& a = grid();
    FlexGrid& b = *once.msgData;
    ASSERT_EQ(a.rows(), b.rows());
    ASSERT_EQ(a.cols(), b.cols());
    for (int r = 0; r < a.rows(); ++r)
        for (int c = 0; c < a.cols(); ++c) {
            ASSERT_EQ(a.textMatrix(r, c), b.textMatrix(r, c)) << r << "," << c;
            ASSERT_EQ(a.cellForeColorAt(r, c), b.cellForeColorAt(r, c)) << r << "," << c;
            ASSERT_EQ(a.cellBackColorAt(r, c), b.cellBackColorAt(r, c)) << r << "," << c;
            ASSERT_EQ(a.cellAlignmentAt(r, c), b.cellAlignmentAt(r, c)) << r << "," << c;
        }
    EXPECT_EQ(once.lblSel_Cnt->text(), panel->lblSel_Cnt->text());
    EXPECT_EQ(a.isHidden(), b.isHidden());
}

TEST_F(DrawListPanelTest, AnEmptyPeriodShowsAnEmptyListWithZeroDraws)
{
    // This is a period that none of the loaded draws fall in.
    ASSERT_TRUE(Period_Queries_Build({PeriodKind::MonthWeek, 9999, 3, 0, 0}));
    ASSERT_TRUE(panel->Data_Disp());
    EXPECT_EQ(panel->lblSel_Cnt->text(), QStringLiteral("0回分"));
    EXPECT_EQ(Data_Row_Cnt, 0);
    ASSERT_TRUE(panel->Data_Redisp());
    EXPECT_EQ(headerColoured, 1);
    EXPECT_FALSE(grid().isHidden());
    // With no draws the grid keeps the header plus one blank row, not the header alone, and no
    // message is shown.
    EXPECT_EQ(grid().rows(), 2);
    EXPECT_EQ(cell(1, 0), QString());
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DrawListPanelTest, ShowAllBringsBackRemovedRowsUnderTheHourglass)
{
    ASSERT_TRUE(Period_Queries_Build({}));
    ASSERT_TRUE(panel->Data_Disp());
    // The second removal of row 2 takes what moved up into it, so draws 104 and 103 go.
    // Data_Row_Cnt is kept in step by hand below.
    grid().removeItem(2);
    grid().removeItem(2);
    Data_Row_Cnt -= 2;
    ui().pointerHistory.clear();
    panel->cmdDisp_Click();
    EXPECT_EQ(grid().rows(), 6);
    EXPECT_EQ(Data_Row_Cnt, 5);
    EXPECT_EQ(cell(2, 0), QStringLiteral("104回"));
    // The pointer goes to 11 while the rows are reloaded and back to 0 afterwards.
    EXPECT_EQ(ui().pointerHistory, (std::vector<int>{11, 0}));
    EXPECT_TRUE(panel->isEnabled());
}

TEST_F(DrawListPanelTest, PatternSwitchChangesTheColumnUnlessSkipped)
{
    ASSERT_TRUE(Period_Queries_Build({}));
    ASSERT_TRUE(panel->Data_Disp());
    Click_Skip = true;
    // With Click_Skip on, the switch does nothing: the area stays "Pattern" and the header hook is
    // not called.
    panel->optDisp_Area_Click(1);
    EXPECT_EQ(Disp_Area, QStringLiteral("Pattern"));
    EXPECT_EQ(headerColoured, 0);
    Click_Skip = false;

    // A row is removed first to show that the switch reloads every draw of the period.
    grid().removeItem(1);
    --Data_Row_Cnt;
    panel->optDisp_Area_Click(1);
    EXPECT_EQ(Disp_Area, QStringLiteral("APattern"));
    // "APattern" hides the pattern column (width 0) and shows the area column, titled エリア.
    // Switching back swaps the two widths.
    EXPECT_EQ(grid().colWidth(47), 0);
    EXPECT_EQ(grid().colWidth(48), 1163);
    EXPECT_EQ(cell(0, 48), QStringLiteral("エリア"));
    EXPECT_EQ(grid().rows(), 6);  // every draw of the period again
    panel->optDisp_Area_Click(0);
    EXPECT_EQ(Disp_Area, QStringLiteral("Pattern"));
    EXPECT_EQ(grid().colWidth(47), 1163);
    EXPECT_EQ(grid().colWidth(48), 0);
    EXPECT_EQ(panel->lblSel_Cnt->text(), QStringLiteral("5回分"));
}

TEST_F(DrawListPanelTest, AFailedOpeningIsReportedAndTheFillGivesNo)
{
    ASSERT_TRUE(Period_Queries_Build({}));
    ASSERT_TRUE(panel->Data_Disp());
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // Dropping the view makes every later read of the list fail.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP VIEW Q_Data_Disp"), QStringLiteral("t")));
    }
    // The failed repaint keeps the six rows, while the failed fill hides the grid. Each failure
    // gives a message, the first titled with the view's name.
    EXPECT_FALSE(panel->Data_Redisp());
    EXPECT_EQ(grid().rows(), 6);  // the repaint keeps what the list showed
    EXPECT_FALSE(panel->Data_Disp());
    EXPECT_TRUE(grid().isHidden());
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("Q_Data_Disp読み込みエラー"));
}

}  // namespace
}  // namespace ruzi::test
