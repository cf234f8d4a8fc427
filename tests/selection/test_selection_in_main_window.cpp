// The number-group controls in the main window: placed in their slot, the bars above the
// draw list, セット into the prediction list, and the groups of the same next draw after
// a restart.
#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/shell_test.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace ruzi::test {
namespace {

class SelectionInMainWindow : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        numberGroups().reset();
        load(SmallHistory());  // the next draw is 106
        insertStoredPredictions(106, {"01-02-03-04-05-06"});
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        numberGroups().reset();
    }
};

TEST_F(SelectionInMainWindow, SetAddsToThePredictionListAndARestartShowsTheSameGroups)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    auto* sel = w.findChild<SelectionPanel*>();
    ASSERT_NE(sel, nullptr);
    EXPECT_EQ(sel->parentWidget(), w.selectionSlot);
    EXPECT_EQ(sel->coGraph()->parentWidget(), w.barsSlot);
    EXPECT_EQ(sel->lblCnt->text(), QStringLiteral("組合数 : 6,096,454"));
    EXPECT_TRUE(sel->coGraph()->barVisible(8));

    ASSERT_TRUE(sel->Prediction_Load(QStringLiteral("02-08-13-27-30-41")));
    sel->cmdSet->click();
    sel->cmdSet->click();
    EXPECT_EQ(w.results->items(),
              (QStringList{QStringLiteral("01-02-03-04-05-06"), QStringLiteral("02-08-13-27-30-41")}));
    EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("2組"));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("セット数字ダブりエラー"));

    // A condition mode with an excluded number, then a restart for the same next draw.
    sel->optSel[1]->click();
    numberGroups().headerClick(5, true);
    sel->optSel[5]->click();
    numberGroups().headerClick(33, true);
    ASSERT_TRUE(closeWindow());
    numberGroups().reset();

    frmMain& again = open();
    ASSERT_TRUE(loadedOk_);
    auto* sel2 = again.findChild<SelectionPanel*>();
    ASSERT_NE(sel2, nullptr);
    EXPECT_EQ(Sel_No_Syu, 51);
    EXPECT_TRUE(sel2->optSel[5]->isChecked());
    EXPECT_EQ(sel2->cmdSet->text(), QStringLiteral("予想"));
    EXPECT_EQ(again.drawList->msgData->cellBackColorAt(0, 6), QBColor(14));
    EXPECT_EQ(again.drawList->msgData->cellBackColorAt(0, 34), 0x808080u);
    EXPECT_EQ(sel2->lblCnt2->text(), QStringLiteral("1 / 30"));
}

}  // namespace
}  // namespace ruzi::test
