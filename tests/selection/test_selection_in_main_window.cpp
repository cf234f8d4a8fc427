// The number-group controls in the main window: placed in their slot, the bars above the
// draw list, セット into the prediction list, the groups of the same next draw after a
// restart, and the groups saved for 呼 kept over a restart.
#include "conditions/frm_no_sel.h"
#include "history/draw_list_panel.h"
#include "platform/ini_file.h"
#include "platform/flex_grid.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/shell_test.h"
#include "support/grid_click.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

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

// Other numbers picked under 他 are saved for 呼 when the condition window closes; a
// restart sets the options by code and saves nothing over them, so 呼 still brings them
// back after クリア.
TEST_F(SelectionInMainWindow, TheGroupsSavedForRecallSurviveARestart)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    auto* sel = w.findChild<SelectionPanel*>();
    ASSERT_NE(sel, nullptr);
    sel->optSel[3]->click();
    ASSERT_EQ(Sel_No_Syu, 3);
    for (int n = 1; n <= 6; ++n)
        ClickCell(*w.drawList->msgData, 0, n + 1);
    ASSERT_EQ(Sel_No_Cnt3, 6);
    // 予想, then 閉じる as soon as the condition window is ready.
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* f = qobject_cast<frmNo_Sel*>(QApplication::activeModalWidget()); f && f->isReady())
            f->cmdEnd->click();
    });
    closer.start();
    sel->cmdSet->click();
    closer.stop();
    const auto saved = [] {
        QStringList out;
        for (const char* key : {"S_Sel_No_Syu", "S_Sel_No_Cnt3", "S_Sel_No_TBL3_01", "S_Sel_No_TBL3_06"})
            out << INI_Read(Ini_File, QString::fromLatin1(key), QStringLiteral("-"));
        return out;
    };
    const QStringList savedGroups{"3", "6", "01", "06"};
    ASSERT_EQ(saved(), savedGroups);
    ASSERT_TRUE(closeWindow());

    // A new start: the program reads the mode before it opens the main window.
    numberGroups().reset();
    Sel_No_Syu = static_cast<std::int16_t>(INI_Read(Ini_File, QStringLiteral("Sel_No_Syu"), "4").toInt());
    frmMain& again = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(saved(), savedGroups);
    auto* sel2 = again.findChild<SelectionPanel*>();
    ASSERT_NE(sel2, nullptr);
    sel2->cmdClear->click();
    ASSERT_EQ(Sel_No_Cnt3, 0);
    ui().messages.clear();
    sel2->cmdCall->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages.size();
    EXPECT_EQ(Sel_No_Syu, 3);
    EXPECT_EQ(NumberGroups::Numbers(NoGroup::Other), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_TRUE(sel2->optSel[3]->isChecked());
    EXPECT_EQ(sel2->cmdSet->text(), QStringLiteral("予想"));
    ASSERT_TRUE(closeWindow());
}

}  // namespace
}  // namespace ruzi::test
