// Keyboard habits of the condition window: Enter moves on, the recent-draw counts select
// their text when they get the focus.
#include "conditions/no_sel_test.h"

#include <QApplication>
#include <QKeyEvent>

namespace ruzi::test {
namespace {

using NoSelKeys = NoSelTest;

void PressEnter(Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, mods, QStringLiteral("\r"));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, mods, QStringLiteral("\r"));
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

void Focus(QWidget* w)
{
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), w);
}

TEST_F(NoSelKeys, EnterMovesToTheNextControlAndChangesNothing)
{
    auto frm = open();
    frm->activateWindow();
    QApplication::processEvents();
    Focus(frm->check(Ctl::chk1Past));
    PressEnter();
    EXPECT_EQ(QApplication::focusWidget(), frm->check(Ctl::chk2Ren));
    EXPECT_FALSE(frm->check(Ctl::chk1Past)->isChecked());
    PressEnter(Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), frm->combo(Ctl::cmb2Ren));

    Focus(frm->textBox(Ctl::txt3Past));
    PressEnter();
    EXPECT_EQ(frm->textBox(Ctl::txt3Past)->text(), "10");
    EXPECT_NE(QApplication::focusWidget(), frm->textBox(Ctl::txt3Past));
    EXPECT_TRUE(frm->isVisible());  // Enter never pressed a button

    Focus(frm->textBox(Ctl::txt10APattern));
    EXPECT_EQ(frm->textBox(Ctl::txt10APattern)->selectedText(), "10");

    // Escape does not close the window; its title bar does, and writes the settings.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(frm.get(), &escape);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(stored(QStringLiteral("chk1Past")), "<none>");
    frm->close();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(stored(QStringLiteral("chk1Past")), "0");
}

}  // namespace
}  // namespace ruzi::test
