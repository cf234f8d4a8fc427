// The prediction road by keyboard alone: 予想 in the main window, the condition window,
// 予想スタート, the result window and セット. Every window opens with a control focused,
// Tab moves on, Enter presses the focused button, Escape closes the window, and the focus
// comes back to the button that opened it.
#include "conditions/frm_no_sel.h"
#include "conditions/no_sel_test.h"
#include "results/frm_no_disp.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/shell_test.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace ruzi::test {
namespace {

// A key pressed and released on the control that has the focus.
void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

QString Name(QWidget* w) { return w ? w->objectName() : QStringLiteral("<none>"); }

class PredictionRoadKeys : public ShellTest {
protected:
    void TearDown() override
    {
        SetNumberGroups({}, {}, {}, {});
        Sel_No_Syu = 4;
        ShellTest::TearDown();
    }
};

TEST_F(PredictionRoadKeys, EveryWindowKeepsTheFocusAndAnswersTabEnterAndEscape)
{
    load(SmallHistory());
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    auto* sel = w.findChild<SelectionPanel*>();
    ASSERT_NE(sel, nullptr);
    w.activateWindow();
    sel->optSel[1]->click();  // 軸: the condition display, 予想
    SetNumberGroups({3, 17}, {22, 23}, {5, 12, 40, 41}, {});
    Sel_No_Syu = 1;
    ASSERT_EQ(sel->cmdSet->text(), QStringLiteral("予想"));

    QStringList seen;  // where the focus was at each step
    int step = 0;
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (auto* frm = qobject_cast<frmNo_Sel*>(top); frm && frm->isReady() && !frm->isRunning()) {
            // The offscreen platform does not give the activation back when the result
            // window closes, as a window manager does.
            if (QApplication::activeWindow() != frm) {
                frm->activateWindow();
                return;
            }
            if (step == 0) {
                seen << QStringLiteral("condition window opens: ") + Name(QApplication::focusWidget());
                Key(Qt::Key_Tab);
                seen << QStringLiteral("Tab: ") + Name(QApplication::focusWidget());
                for (QCheckBox* box : frm->findChildren<QCheckBox*>())
                    box->setChecked(false);
                frm->cmdGO->setFocus(Qt::TabFocusReason);
                step = 1;
                // The run shows the result window modally: start it outside this tick.
                QTimer::singleShot(0, frm, [] { Key(Qt::Key_Return); });
            } else if (step == 2) {
                seen << QStringLiteral("after the run: ") + Name(QApplication::focusWidget());
                step = 3;
                Key(Qt::Key_Escape);
            }
        } else if (auto* dlg = qobject_cast<frmNo_Disp*>(top); dlg && step == 1) {
            if (QApplication::activeWindow() != dlg)
                return;
            seen << QStringLiteral("result window opens: ") + Name(QApplication::focusWidget());
            Key(Qt::Key_Tab);
            seen << QStringLiteral("Tab: ") + Name(QApplication::focusWidget());
            Key(Qt::Key_Return);  // 全件選択
            Key(Qt::Key_Tab);
            Key(Qt::Key_Tab);
            seen << QStringLiteral("Tab Tab: ") + Name(QApplication::focusWidget());
            Key(Qt::Key_Return);  // セット
            step = 2;
            Key(Qt::Key_Escape);
        }
    });
    driver.start();
    sel->cmdSet->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    Key(Qt::Key_Return);  // 予想
    driver.stop();
    QApplication::processEvents();
    seen << QStringLiteral("main window: ") + Name(w.focusWidget());

    EXPECT_EQ(seen, (QStringList{
                        "condition window opens: txtGroup_1",
                        "Tab: txtGroup_2",
                        "result window opens: lstNo",
                        "Tab: cmdAll_Sel",
                        "Tab Tab: cmdSet",
                        "after the run: cmdGO",
                        "main window: cmdSet",
                    }));
    EXPECT_EQ(w.focusWidget(), sel->cmdSet);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(w.results->items().size(), 7);  // セット took every survivor
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("chk1Past"), QString()), QStringLiteral("0"));  // closed as 閉じる
    ASSERT_TRUE(closeWindow());
}

}  // namespace
}  // namespace ruzi::test
