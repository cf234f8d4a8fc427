// The draw list painted and shortened from an extraction's decision.
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/draw_list_panel.h"
#include "history/stats_rebuild.h"
#include "history_test.h"
#include "platform/flex_grid.h"

#include <QLabel>

namespace ruzi::test {
namespace {

class ExtractionPanelTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        Click_Skip = false;
        Disp_Area = QStringLiteral("Pattern");
        Grid_Title_Set(Disp_Area, true);
        load(SmallHistory());
        ASSERT_TRUE(Period_Queries_Build({}));
        panel = std::make_unique<DrawListPanel>();
        ASSERT_TRUE(panel->Data_Disp());
    }
    void TearDown() override
    {
        panel.reset();
        HistoryTest::TearDown();
    }
    FlexGrid& grid() { return *panel->msgData; }

    std::unique_ptr<DrawListPanel> panel;
};

TEST_F(ExtractionPanelTest, MarkedAndFollowingDrawsStayWithTheirColours)
{
    std::vector<DrawListRow> rows;
    ASSERT_TRUE(panel->Data_Redisp(rows));
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].timeNo, 105);
    // The draws with 10 among their numbers: 102 and 103; 104 follows 103.
    const ExtractionDecision d = Sel_Row_No(rows, QStringLiteral("10"), 0);
    ASSERT_TRUE(panel->markExtraction(d));
    EXPECT_TRUE(grid().isHidden());
    ASSERT_TRUE(panel->Sel_Row_Del(d.marks));
    EXPECT_EQ(Data_Row_Cnt, 3);
    ASSERT_EQ(grid().rows(), 4);
    EXPECT_EQ(grid().textMatrix(1, 0), QStringLiteral("104回"));
    EXPECT_EQ(grid().textMatrix(2, 0), QStringLiteral("103回"));
    EXPECT_EQ(grid().textMatrix(3, 0), QStringLiteral("102回"));
    // Marked: white on light red in columns 0, 1 and 45 to 48, the cell of 10 light red
    // behind its own text colour; the follower keeps the repaint's colours.
    for (int row : {2, 3})
        for (int c : {0, 1, 45, 46, 47, 48}) {
            EXPECT_EQ(grid().cellForeColorAt(row, c), 0xFFFFFFu) << row << "," << c;
            EXPECT_EQ(grid().cellBackColorAt(row, c), 0x0000FFu) << row << "," << c;
        }
    EXPECT_EQ(grid().cellBackColorAt(2, 11), 0x0000FFu);
    EXPECT_EQ(grid().cellForeColorAt(2, 11), 0x80FFu);  // 10 drawn again in 103: orange
    EXPECT_EQ(grid().cellBackColorAt(3, 11), 0x0000FFu);
    EXPECT_EQ(grid().cellBackColorAt(2, 12), 0x000000u);  // 11: not drawn
    EXPECT_EQ(grid().cellForeColorAt(1, 1), 0x80000007u);
    EXPECT_EQ(grid().cellBackColorAt(1, 0), 0xE0E0E0u);
    EXPECT_EQ(grid().cellBackColorAt(1, 46), 0x000000u);
    EXPECT_EQ(grid().cellBackColorAt(1, 11), 0x000000u);
    // The count label stays the period's.
    EXPECT_EQ(panel->lblSel_Cnt->text(), QStringLiteral("5回分"));

    panel->cmdDisp_Click();
    EXPECT_EQ(grid().rows(), 6);
    EXPECT_EQ(Data_Row_Cnt, 5);
    EXPECT_FALSE(grid().isHidden());
    EXPECT_EQ(grid().cellForeColorAt(3, 1), 0x80000007u);
}

TEST_F(ExtractionPanelTest, NoMatchLeavesTheHeaderAlone)
{
    std::vector<DrawListRow> rows;
    ASSERT_TRUE(panel->Data_Redisp(rows));
    const ExtractionDecision d = Sel_Row_SetBall(rows, QStringLiteral("J"));
    ASSERT_TRUE(panel->markExtraction(d));
    ASSERT_TRUE(panel->Sel_Row_Del(d.marks));
    EXPECT_EQ(Data_Row_Cnt, 0);
    EXPECT_EQ(grid().rows(), 1);
    EXPECT_EQ(grid().textMatrix(0, 12), QStringLiteral("11"));
    // A decision for other rows than the list holds changes nothing.
    ASSERT_TRUE(panel->Data_Redisp(rows));
    EXPECT_FALSE(panel->Sel_Row_Del(std::vector<ExtractMark>(3, ExtractMark::Dropped)));
    EXPECT_FALSE(panel->markExtraction(ExtractionDecision{}));
    EXPECT_EQ(grid().rows(), 6);
}

}  // namespace
}  // namespace ruzi::test
