// Keyboard habits of the condition window: Enter moves on, the recent-draw counts select
// their text when they get the focus.
#include "conditions/no_sel_test.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <functional>

namespace ruzi::test {
namespace {

using NoSelKeys = NoSelTest;

// Press and release go straight to the focused widget with "\r" as text. Processing events
// afterwards lets any queued focus move happen. The ASSERT returns early if nothing has the focus.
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
    // Tab as the reason makes a widget behave as if it were tabbed into. This is what makes
    // txt10APattern select its text.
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
    // Shift+Enter also moves forward, from chk2Ren to cmb2Ren.
    PressEnter(Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), frm->combo(Ctl::cmb2Ren));

    Focus(frm->textBox(Ctl::txt3Past));
    PressEnter();
    EXPECT_EQ(frm->textBox(Ctl::txt3Past)->text(), "10");
    EXPECT_NE(QApplication::focusWidget(), frm->textBox(Ctl::txt3Past));
    EXPECT_TRUE(frm->isVisible());  // Enter never pressed a button

    // The recent-draw count selects its whole text "10" on getting the focus.
    Focus(frm->textBox(Ctl::txt10APattern));
    EXPECT_EQ(frm->textBox(Ctl::txt10APattern)->selectedText(), "10");

    // The title bar closes the window and writes the settings.
    EXPECT_EQ(stored(QStringLiteral("chk1Past")), "<none>");
    // close() is the title-bar path, and it writes the settings before the window hides.
    frm->close();
    EXPECT_FALSE(frm->isVisible());
    EXPECT_EQ(stored(QStringLiteral("chk1Past")), "0");
}

TEST_F(NoSelKeys, TheWindowOpensWithItsFirstControlFocused)
{
    // The focus is set before activation, and the application focus lands on the same control
    // after it.
    auto frm = open();
    // The first control of the tab order: the candidate box, then the conditions.
    EXPECT_EQ(frm->focusWidget(), frm->txtGroup[1]);
    frm->activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), frm->txtGroup[1]);
}

// Escape from wherever the focus is: the window closes through 閉じる, which writes
// every condition and the number groups.
TEST_F(NoSelKeys, EscapeClosesTheWindowAs閉じるDoes)
{
    using Pick = std::function<QWidget*(frmNo_Sel&)>;
    const std::pair<const char*, Pick> places[] = {
        {"candidate box", [](frmNo_Sel& f) -> QWidget* { return f.txtGroup[1]; }},
        {"check box", [](frmNo_Sel& f) -> QWidget* { return f.check(Ctl::chk1Past); }},
        {"text box", [](frmNo_Sel& f) -> QWidget* { return f.textBox(Ctl::txt3Past); }},
        {"list", [](frmNo_Sel& f) -> QWidget* { return f.combo(Ctl::cmb2Ren); }},
        {"予想スタート", [](frmNo_Sel& f) -> QWidget* { return f.cmdGO; }},
    };
    for (const auto& [name, pick] : places) {
        SCOPED_TRACE(name);
        INI_Write(Ini_File, QStringLiteral("chk1Past"), QStringLiteral("<none>"));
        INI_Write(Ini_File, QStringLiteral("Sel_No_TBL2_01"), QStringLiteral("<none>"));
        auto frm = open();
        frm->activateWindow();
        QApplication::processEvents();
        frm->check(Ctl::chk1Past)->setChecked(true);
        Focus(pick(*frm));
        int closes = 0;
        // Escape must go through cmdEnd exactly once, even while cmdGO has the focus.
        QObject::connect(frm->cmdEnd, &QPushButton::clicked, [&] { ++closes; });
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &escape);
        EXPECT_FALSE(frm->isVisible());
        EXPECT_EQ(closes, 1);
        EXPECT_EQ(frm->result(), QDialog::Accepted);
        EXPECT_EQ(stored(QStringLiteral("chk1Past")), "1");
        EXPECT_EQ(stored(QStringLiteral("Sel_No_TBL2_01")), "12");
    }
}

TEST_F(NoSelKeys, EscapeDoesNothingWhileTheWindowPrepares)
{
    // The window is built directly rather than through open(), so its start-up has not run. Escape
    // is ignored and nothing is written until the event loop has made it ready.
    auto frm = std::make_unique<frmNo_Sel>();
    frm->show();  // the start-up waits for the event loop
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(frm.get(), &escape);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(stored(QStringLiteral("chk1Past")), "<none>");
    QApplication::processEvents();
    EXPECT_TRUE(frm->isReady());
    frm->close();
}

}  // namespace
}  // namespace ruzi::test
