// The keyboard keeps its place in the main window: the period, the draw list, the
// prediction list and the reload after a hand entry disable the window while they work,
// which takes the focus from it, and the focus comes back to the control pressed (or where
// the handler puts it).
#include "core/window_focus.h"
#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "selection/number_groups.h"
#include "shell/draw_data_actions.h"
#include "shell/frm_in.h"
#include "shell/shell_keys.h"
#include "shell/shell_test.h"
#include "support/grid_click.h"
#include "support/key_press.h"
#include "support/real_boxes.h"
#include "tabs_pattern/pattern_tab.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <functional>

namespace ruzi::test {
namespace {

class MainWindowFocus : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        numberGroups().reset();
        load(SmallHistory());  // the next draw is 106
        insertStoredPredictions(106, {QStringLiteral("03-11-17-25-38-42"), QStringLiteral("05-06-07-08-09-10")});
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        numberGroups().reset();
    }
};

// Gives `w` the focus as the mouse does, then lets `act` do what the press does.
void Press(QWidget* w, const std::function<void()>& act)
{
    w->setFocus(Qt::MouseFocusReason);
    ASSERT_EQ(w->window()->focusWidget(), w);
    act();
    QApplication::processEvents();
}

// Presses and releases the left button over the item of `row` of `list`.
void ClickItem(QListWidget* list, int row)
{
    const QRect rect = list->visualItemRect(list->item(row));
    const QPointF pos = QPointF(rect.center()) + QPointF(rect.width() / 4.0, 0);  // beside the check box
    const QPointF global = list->viewport()->mapToGlobal(pos);
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &release);
}

// 当籤データ更新 as a user goes through it: the window opens, draw 106 is typed and stored
// with 登録, and the window is closed, which reloads the main window.
void EnterDraw106(frmMain& w)
{
    auto* actions = w.findChild<DrawDataActions*>();
    ASSERT_NE(actions, nullptr);
    actions->showModal = [](QDialog& d) {
        auto& f = static_cast<frmIn&>(d);
        f.show();
        f.txtTime_No->setFocus(Qt::OtherFocusReason);
        f.txtTime_No->setText(QStringLiteral("106"));
        PressEnter(f.txtTime_No);
        ASSERT_TRUE(f.editing());
        f.dtpYMD->setDate(QDate(2020, 2, 10));
        const int numbers[] = {3, 11, 19, 27, 35, 42};
        for (size_t i = 0; i < 6; ++i)
            f.txtTNo[i]->setText(QString::number(numbers[i]));
        f.txtTNoB->setText(QStringLiteral("7"));
        f.txtSetBall->setText(QStringLiteral("D"));
        f.cmdOK->click();
        ASSERT_FALSE(f.editing());  // stored
        f.close();
    };
    w.cmdIN->click();
}

TEST_F(MainWindowFocus, AfterTheStartAControlHasTheFocus)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    ASSERT_TRUE(w.isEnabled());
    EXPECT_EQ(w.focusWidget(), firstTabControl(&w));
    ASSERT_TRUE(closeWindow());
}

TEST_F(MainWindowFocus, TheFocusComesBackAfterTheWork)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    w.activateWindow();
    w.showAvrBunseki = [] {};  // the analysis window after 抽出 is left out
    PeriodFrame& period = *w.fraTime;
    DrawListPanel& list = *w.drawList;
    ResultPanel& results = *w.results;
    auto* pattern = w.findChild<PatternTab*>();
    ASSERT_NE(pattern, nullptr);

    struct Case {
        const char* name;
        QWidget* pressed;
        std::function<void()> act;
        QWidget* focus;  // where the focus rests after the work
    };
    const Case cases[] = {
        // The period: each choice rebuilds the statistics; a list of the choice takes the
        // focus as the choice is made.
        {"直近", period.optTime[1], [&] { period.optTime[1]->click(); }, period.cmbTime},
        {"cmbTime", period.cmbTime, [&] { period.cmbTime->setCurrentText(QStringLiteral("20")); }, period.cmbTime},
        {"指定月週", period.optTime[2], [&] { period.optTime[2]->click(); }, period.cmbMM},
        {"平均値", period.optTime[3], [&] { period.optTime[3]->click(); }, period.cmbAVR},
        {"全回数", period.optTime[0], [&] { period.optTime[0]->click(); }, period.optTime[0]},
        // The draw list refills.
        {"ｴﾘｱ column", list.optDisp_Area[1], [&] { list.optDisp_Area[1]->click(); }, list.optDisp_Area[1]},
        {"奇偶 column", list.optDisp_Area[0], [&] { list.optDisp_Area[0]->click(); }, list.optDisp_Area[0]},
        {"全表示", list.cmdDisp, [&] { list.cmdDisp->click(); }, list.cmdDisp},
        // 抽出 of the odd/even row picked: the picked kind's grid takes the focus.
        {"抽出", list.cmdSel, [&] { list.cmdSel->click(); }, pattern->msgPattern},
        // A prediction clicked becomes the six direct picks.
        {"lstResult", results.lstResult, [&] { ClickItem(results.lstResult, 0); }, results.lstResult},
        // 削除 of a checked prediction.
        {"削除", results.cmdDel,
         [&] {
             results.lstResult->item(1)->setCheckState(Qt::Checked);
             results.cmdDel->click();
         },
         results.lstResult},
        // 当籤データ更新 stores a new draw: the list is stored under its draw, the next draw
        // read and the statistics rebuilt.
        {"当籤データ更新", w.cmdIN, [&] { EnterDraw106(w); }, w.cmdIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pressed == list.cmdSel) {
            w.patternTabs->setCurrentWidget(pattern);
            QApplication::processEvents();
            ClickCell(*pattern->msgPattern, 1, 0);
            ASSERT_EQ(Bunseki_Target, QStringLiteral("Pattern"));
        }
        Press(c.pressed, c.act);
        EXPECT_TRUE(w.isEnabled());
        // A grid passes the focus on to its view.
        QWidget* f = w.focusWidget();
        EXPECT_TRUE(f && (f == c.focus || c.focus->isAncestorOf(f)))
            << (f ? f->metaObject()->className() : "nothing") << " has the focus";
    }
    EXPECT_TRUE(ui().messages.empty());
    // The list as 削除 left it, stored under its draw before the reload moved on.
    EXPECT_EQ(stored(106), QStringList{QStringLiteral("1:03-11-17-25-38-42")});
    EXPECT_EQ(Now_Time, 107);
    ASSERT_TRUE(closeWindow());
}

// ルジ鉄扇庵 with an address that is refused (the site confirmed before): the box is the
// program's real one, answered with Enter as a user answers it. The main window is active
// again with the focus on the button, as after a box answered with the mouse.
TEST_F(MainWindowFocus, TheFocusComesBackAfterARefusedLink)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    w.activateWindow();
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &w; }));
    INI_Write(Ini_File, Site_URL_Key, QStringLiteral("ftp://example.com/ruzi/"));
    ShowRealBoxesAnsweredWithEnter(ui());
    Connect = QStringLiteral("1");
    for (int time = 1; time <= 2; ++time) {  // and once more, from where the first left it
        SCOPED_TRACE(time);
        ui().messages.clear();
        Press(w.cmdURL, [&] { w.cmdURL->click(); });
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("リンクエラー"));
        EXPECT_TRUE(ui().messages[0].text.startsWith(QStringLiteral("リンク先のアドレスが正しくありません！")));
        EXPECT_TRUE(WaitUntil([&] { return QApplication::activeWindow() == &w; })) << "the main window is not active";
        EXPECT_EQ(w.focusWidget(), w.cmdURL);
        EXPECT_EQ(QApplication::focusWidget(), w.cmdURL);
    }
    ASSERT_TRUE(closeWindow());
}

}  // namespace
}  // namespace ruzi::test
