// The keyboard keeps its place in the main window: the number-group buttons and options
// disable the window while they work, and the focus comes back to the control pressed.
#include "core/window_focus.h"
#include "selection/co_graph_panel.h"
#include "selection/number_groups.h"
#include "selection/selection_panel.h"
#include "shell/shell_test.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>

namespace ruzi::test {
namespace {

class SelectionFocus : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        numberGroups().reset();
        load(SmallHistory());
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        numberGroups().reset();
    }
    // Presses `b` as the mouse or the space bar does: it takes the focus, then clicks.
    static void press(QAbstractButton* b)
    {
        b->setFocus(Qt::MouseFocusReason);
        ASSERT_EQ(b->window()->focusWidget(), b);
        b->click();
        QApplication::processEvents();
    }
};

TEST_F(SelectionFocus, TheFocusStaysOnThePressedControl)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    w.activateWindow();
    auto* sel = w.findChild<SelectionPanel*>();
    ASSERT_NE(sel, nullptr);

    // 軸 (a switch to the condition display), a number, ６ (back, saving the groups).
    press(sel->optSel[1]);
    EXPECT_EQ(w.focusWidget(), sel->optSel[1]);
    numberGroups().headerClick(5, true);
    press(sel->optSel[4]);
    EXPECT_EQ(w.focusWidget(), sel->optSel[4]);
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("セット"));

    // 呼 brings the groups back; クリア empties them.
    press(sel->cmdCall);
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("予想"));
    EXPECT_EQ(w.focusWidget(), sel->cmdCall);
    press(sel->cmdClear);
    EXPECT_EQ(sel->cmdSet->text(), QStringLiteral("セット"));
    EXPECT_EQ(w.focusWidget(), sel->cmdClear);
    EXPECT_TRUE(w.isEnabled());
    ASSERT_TRUE(closeWindow());
}

TEST_F(SelectionFocus, WithNothingFocusedTheFirstControlOfTheTabOrderTakesIt)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    auto* sel = w.findChild<SelectionPanel*>();
    ASSERT_NE(sel, nullptr);
    if (QWidget* f = w.focusWidget())
        f->clearFocus();
    ASSERT_EQ(w.focusWidget(), nullptr);
    sel->frmMain_cmdClear_Click();
    ASSERT_NE(firstTabControl(&w), nullptr);
    EXPECT_EQ(w.focusWidget(), firstTabControl(&w));
    ASSERT_TRUE(closeWindow());
}

}  // namespace
}  // namespace ruzi::test
