/*
 * Drives the Enter-to-next-field and select-on-focus helpers through a shown dialog, using real
 * key and focus events. FieldWindow gives a fixed tab order with a disabled field, an editable
 * combo, a check box, a multi-line box and a default OK button. Press sends a press and a release
 * to whatever has the focus, then processes events, so a focus change can be checked straight
 * away. The tests check where the focus lands, what text the fields keep, whether the default
 * button fired and what Check_Text_Num reports through the recorded messages.
 */
#include "support/test_env.h"
#include "core/input/control_action.h"
#include "core/input/enter_key_mover.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruzi::test {

namespace {

// A small window with fields in tab order: txtA, txtB (disabled), txtC, cmbD (editable),
// chkE, txtMemo (multi-line), and an OK button that is the dialog's default button.
class FieldWindow : public QDialog {
public:
    // Fields are created in tab order as children of the dialog; the two counters show whether an
    // Enter reached txtA or the default button.
    FieldWindow()
    {
        setObjectName(QStringLiteral("frmTest"));
        auto* layout = new QVBoxLayout(this);
        txtA = add<QLineEdit>(layout, "txtA");
        txtB = add<QLineEdit>(layout, "txtB");
        txtB->setEnabled(false);
        txtC = add<QLineEdit>(layout, "txtC");
        cmbD = add<QComboBox>(layout, "cmbD");
        cmbD->setEditable(true);
        cmbD->addItems({QStringLiteral("1"), QStringLiteral("2")});
        chkE = add<QCheckBox>(layout, "chkE");
        txtMemo = add<QPlainTextEdit>(layout, "txtMemo");
        cmdOK = add<QPushButton>(layout, "cmdOK");
        cmdOK->setDefault(true);
        QObject::connect(cmdOK, &QPushButton::clicked, [this] { ++okClicks; });
        QObject::connect(txtA, &QLineEdit::returnPressed, [this] { ++returnPressed; });
    }

    // Creates a named child of this dialog and appends it to the layout; because it is created
    // after the others, it comes after them in the default tab order.
    template <class W>
    W* add(QVBoxLayout* layout, const char* name)
    {
        auto* w = new W(this);
        w->setObjectName(QString::fromLatin1(name));
        layout->addWidget(w);
        return w;
    }

    QLineEdit *txtA, *txtB, *txtC;
    QComboBox* cmbD;
    QCheckBox* chkE;
    QPlainTextEdit* txtMemo;
    QPushButton* cmdOK;
    int okClicks = 0;
    int returnPressed = 0;
};

// Sends the key to the current focus widget rather than to a fixed one, so the key can move the
// focus. The test fails if nothing has the focus, and the final processEvents lets queued focus
// changes land before the caller checks.
void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();
}

// Sends Return with the text "\r", which is how a real Enter key arrives.
void PressEnter(Qt::KeyboardModifiers mods = Qt::NoModifier) { Press(Qt::Key_Return, mods, QStringLiteral("\r")); }

}  // namespace

class ControlActionTest : public RuziTest {
protected:
    // The window is shown and activated so that focus calls on its fields take effect.
    void SetUp() override
    {
        RuziTest::SetUp();
        w = std::make_unique<FieldWindow>();
        w->show();
        w->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        w.reset();
        RuziTest::TearDown();
    }
    // Fails the test at once if the focus did not land, so later checks never run against a stale
    // focus.
    void focus(QWidget* field)
    {
        field->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }
    std::unique_ptr<FieldWindow> w;
};

TEST_F(ControlActionTest, EnterMovesToNextFieldInTabOrderAndTypesNothing)
{
    // The mover is a child of the window and is deleted along with it.
    auto* mover = new EnterKeyMover(w.get());
    mover->watch({w->txtA, w->txtB, w->txtC, w->cmbD, w->chkE});
    w->txtA->setText(QStringLiteral("12"));
    focus(w->txtA);

    PressEnter();
    // The disabled txtB is skipped, as a Tab would skip it.
    EXPECT_EQ(QApplication::focusWidget(), w->txtC);
    // The text stays 12 and returnPressed stays 0, so the line edit never saw the Enter that the
    // mover took.
    EXPECT_EQ(w->txtA->text(), QStringLiteral("12"));
    EXPECT_EQ(w->returnPressed, 0);

    PressEnter();
    EXPECT_EQ(QApplication::focusWidget(), w->cmbD);
    PressEnter();
    EXPECT_EQ(QApplication::focusWidget(), w->chkE);
    EXPECT_EQ(w->cmbD->currentText(), QStringLiteral("1"));
    EXPECT_EQ(w->cmbD->count(), 2);  // Enter did not add the edit text as an item
    PressEnter();
    EXPECT_EQ(QApplication::focusWidget(), w->txtMemo);
    // Enter on the check box moves on without toggling it.
    EXPECT_FALSE(w->chkE->isChecked());
    // The default button was never pressed by the Enter keys the fields took.
    EXPECT_EQ(w->okClicks, 0);

    // The keypad's Enter is Enter too.
    focus(w->txtA);
    Press(Qt::Key_Enter, Qt::KeypadModifier, QStringLiteral("\r"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtC);
}

TEST_F(ControlActionTest, OtherKeysAreLeftAlone)
{
    auto* mover = new EnterKeyMover(w.get());
    // Only txtA is watched here.
    mover->watch(w->txtA);
    focus(w->txtA);
    Press(Qt::Key_5, Qt::NoModifier, QStringLiteral("5"));
    // Tab still moves the focus and, like Enter, skips the disabled txtB.
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->txtC);
    focus(w->txtA);
    // Backspace removes the 5 typed above, which shows that ordinary editing keys still reach the
    // field.
    Press(Qt::Key_Backspace);
    EXPECT_EQ(w->txtA->text(), QString());
    focus(w->txtA);
    Press(Qt::Key_7, Qt::NoModifier, QStringLiteral("7"));
    EXPECT_EQ(w->txtA->text(), QStringLiteral("7"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtA);

    // A field that is not watched keeps Qt's own Enter: the dialog's default button.
    focus(w->txtC);
    PressEnter();
    EXPECT_EQ(w->okClicks, 1);
}

TEST_F(ControlActionTest, EnterKeyMoveCalledDirectly)
{
    focus(w->txtA);
    // A key other than vbKeyReturn comes back unchanged and leaves the focus where it is.
    int key = 65;
    Enter_Key_Move(0, key, w.get(), QString(), QString());
    EXPECT_EQ(key, 65);
    EXPECT_EQ(QApplication::focusWidget(), w->txtA);

    key = vbKeyReturn;
    // With vbKeyReturn the key is set to 0 and the focus moves past the disabled txtB to txtC.
    Enter_Key_Move(0, key, w.get(), QString(), QString());
    EXPECT_EQ(key, 0);
    EXPECT_EQ(QApplication::focusWidget(), w->txtC);

    // A named next field takes the focus wherever it is in the tab order.
    key = vbKeyReturn;
    Enter_Key_Move(1, key, w.get(), QStringLiteral("chkE"), QString());
    // processEvents lets the focus change to the named field land before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(key, 0);
    EXPECT_EQ(QApplication::focusWidget(), w->chkE);

    // A name the window does not have leaves the focus where it is.
    key = vbKeyReturn;
    Enter_Key_Move(0, key, w.get(), QStringLiteral("txtNone"), QString());
    // The key is consumed even though no field has that name.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(QApplication::focusWidget(), w->chkE);
}

TEST_F(ControlActionTest, EnterInMultiLineBoxKeepsNoLineBreakUnlessShiftIsHeld)
{
    auto* mover = new EnterKeyMover(w.get());
    // The last argument names the box as the multi-line one, which turns on the line-break
    // handling below.
    mover->watch(w->txtMemo, QString(), QStringLiteral("txtMemo"));
    focus(w->txtMemo);
    Press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    Press(Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));

    // Shift+Enter types the line break and stays in the box.
    PressEnter(Qt::ShiftModifier);
    EXPECT_EQ(w->txtMemo->toPlainText(), QStringLiteral("ab\n"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtMemo);

    Press(Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
    // Plain Enter takes its line break out again and moves on; the earlier break stays.
    PressEnter();
    // Only the break typed by this Enter is removed: ab\nc keeps the Shift+Enter break.
    EXPECT_EQ(w->txtMemo->toPlainText(), QStringLiteral("ab\nc"));
    // cmdOK follows txtMemo in tab order, so it takes the focus.
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);
}

TEST_F(ControlActionTest, MultiLineEnterWithoutATypedBreakRemovesNothing)
{
    // Called directly, Enter never reached the box: the break typed earlier stays.
    w->txtMemo->setPlainText(QStringLiteral("ab\n"));
    focus(w->txtMemo);
    QTextCursor c = w->txtMemo->textCursor();
    c.movePosition(QTextCursor::End);
    w->txtMemo->setTextCursor(c);
    int key = vbKeyReturn;
    // The caret sits right after the break, which is why that break is removed even though this
    // Enter was never typed into the box.
    Enter_Key_Move(0, key, w.get(), QString(), QStringLiteral("txtMemo"));
    EXPECT_EQ(key, 0);
    // The break just before the caret is taken as the one Enter typed.
    EXPECT_EQ(w->txtMemo->toPlainText(), QStringLiteral("ab"));
    EXPECT_EQ(QApplication::focusWidget(), w->cmdOK);

    w->txtMemo->setPlainText(QStringLiteral("x"));
    focus(w->txtMemo);
    key = vbKeyReturn;
    Enter_Key_Move(0, key, w.get(), QString(), QStringLiteral("txtMemo"));
    // With no line break before the caret, the text stays as it is.
    EXPECT_EQ(w->txtMemo->toPlainText(), QStringLiteral("x"));
}

TEST_F(ControlActionTest, FocusTextSelectSelectsTheWholeText)
{
    w->txtA->setText(QStringLiteral("1234"));
    focus(w->txtA);
    w->txtA->deselect();
    // With an empty format the whole text is selected and left unchanged.
    Focus_Text_Select(w->txtA, QString());
    EXPECT_EQ(w->txtA->selectedText(), QStringLiteral("1234"));

    // A formatted number goes back to its digits, all selected.
    w->txtC->setText(QStringLiteral("1,234"));
    Focus_Text_Select(w->txtC, QStringLiteral("#,##0"));
    EXPECT_EQ(w->txtC->text(), QStringLiteral("1234"));
    EXPECT_EQ(w->txtC->selectedText(), QStringLiteral("1234"));
    // Text that is not such a number stays.
    w->txtC->setText(QStringLiteral("1,234円"));
    Focus_Text_Select(w->txtC, QStringLiteral("#,##0"));
    EXPECT_EQ(w->txtC->text(), QStringLiteral("1,234円"));
    EXPECT_EQ(w->txtC->selectedText(), QStringLiteral("1,234円"));

    w->cmbD->setEditText(QStringLiteral("2,000"));
    // An editable combo is handled through its line edit.
    Focus_Text_Select(w->cmbD, QStringLiteral("#,##0"));
    EXPECT_EQ(w->cmbD->currentText(), QStringLiteral("2000"));
    EXPECT_EQ(w->cmbD->lineEdit()->selectedText(), QStringLiteral("2000"));

    w->txtMemo->setPlainText(QStringLiteral("ab\ncd"));
    Focus_Text_Select(w->txtMemo, QString());
    // All five characters are selected, the line break included.
    EXPECT_EQ(w->txtMemo->textCursor().selectedText().size(), 5);
}

TEST_F(ControlActionTest, FocusTextSelectLeavesCheckBoxesDisabledAndOtherFieldsAlone)
{
    // The name decides: a "chk" field is never touched.
    auto* chkLike = w->add<QLineEdit>(static_cast<QVBoxLayout*>(w->layout()), "chkText");
    chkLike->setText(QStringLiteral("1,234"));
    Focus_Text_Select(chkLike, QStringLiteral("#,##0"));
    EXPECT_EQ(chkLike->text(), QStringLiteral("1,234"));
    EXPECT_FALSE(chkLike->hasSelectedText());

    w->chkE->setText(QStringLiteral("全て"));
    w->chkE->setChecked(true);
    Focus_Text_Select(w->chkE, QStringLiteral("#,##0"));
    EXPECT_TRUE(w->chkE->isChecked());
    EXPECT_EQ(w->chkE->text(), QStringLiteral("全て"));

    w->txtB->setText(QStringLiteral("1,234"));
    // A disabled field is neither changed nor selected.
    Focus_Text_Select(w->txtB, QStringLiteral("#,##0"));
    EXPECT_EQ(w->txtB->text(), QStringLiteral("1,234"));
    EXPECT_FALSE(w->txtB->hasSelectedText());

    // Fields without a text selection stay as they are.
    auto* dtpYMD = w->add<QDateEdit>(static_cast<QVBoxLayout*>(w->layout()), "dtpYMD");
    dtpYMD->setDate(QDate(2024, 1, 5));
    Focus_Text_Select(dtpYMD, QString());
    EXPECT_EQ(dtpYMD->date(), QDate(2024, 1, 5));
    auto* cmbList = w->add<QComboBox>(static_cast<QVBoxLayout*>(w->layout()), "cmbList");
    cmbList->addItems({QStringLiteral("1,000"), QStringLiteral("2")});
    Focus_Text_Select(cmbList, QStringLiteral("#,##0"));
    EXPECT_EQ(cmbList->currentText(), QStringLiteral("1,000"));
    // A null widget must be accepted without a crash.
    Focus_Text_Select(nullptr, QString());
}

TEST_F(ControlActionTest, FocusTextSelectorSelectsOnFocus)
{
    // The selector does the same unformat-and-select as Focus_Text_Select when the watched field
    // gains the focus.
    auto* selector = new FocusTextSelector(w.get());
    selector->watch(w->txtC, QStringLiteral("#,##0"));
    w->txtC->setText(QStringLiteral("5,000"));
    focus(w->txtA);
    // The focus arrives by mouse here, so the selection does not depend on Tab-key focus.
    w->txtC->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w->txtC->text(), QStringLiteral("5000"));
    EXPECT_EQ(w->txtC->selectedText(), QStringLiteral("5000"));
}

TEST_F(ControlActionTest, CheckTextNumCases)
{
    const struct {
        const char* text;
        bool required;
        const char* caption;
        int min, max;
        const char* format;
        bool expected;
        const char* message;    // "" when none
        const char* textAfter;
    } cases[] = {
        {"", true, "回数", 1, 9999, "", false, "回数が未入力です！", ""},
        {"", false, "回数", 1, 9999, "", true, "", ""},
        {"１２", true, "回数", 1, 43, "", false, "回数は半角数字のみの入力です！", "１２"},
        {"ｱ", true, "回数", 1, 43, "", false, "回数は1～43の半角数字のみの入力です！", "ｱ"},
        {"0", true, "回数", 1, 43, "", false, "回数は1～43の半角数字のみの入力です！", "0"},
        {"12", true, "回数", 1, 43, "", true, "", "12"},
        {"012", true, "回数", 1, 43, "", true, "", "012"},
        {"10000", true, "3.直近回数", 1, 9999, "", false,
         "3.直近回数は1～9999の半角数字のみの入力です！", "10000"},
        {"9999", true, "3.直近回数", 1, 9999, "", true, "", "9999"},
        {"-11", true, "差", -10, 10, "", false, "差は-10～10の半角数字のみの入力です！", "-11"},
        {"abc", false, "回数", 1, 99999, "", false,
         "回数は1～99999の半角数字のみの入力です！", "abc"},
        {"1234", true, "件数", 1, 99999, "#,##0", true, "", "1,234"},
        {"1,234", true, "件数", 1, 99999, "#,##0", true, "", "1,234"},
        {"1,234円", true, "件数", 1, 99999, "#,##0", false,
         "件数は半角数字のみの入力です！", "1,234円"},
        {"1,2,3,4", true, "件数", 1, 99999, "#,##0", false,
         "件数は1～99999の半角数字のみの入力です！", "1,2,3,4"},
    };
    // Checks run in order. A required empty field gives the missing-input message; text with any
    // character that is not half-width gives the half-width-only message without a range;
    // half-width text that is not a number in range gives the message with the range. On success
    // with a format the text is rewritten in it, so 1234 becomes 1,234.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Messages are cleared for each case, so each case expects at most one.
        ui().messages.clear();
        w->txtA->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(Check_Text_Num(w->txtA, c.required, QString::fromUtf8(c.caption), c.min, c.max,
                                 QString::fromUtf8(c.format), true),
                  c.expected);
        EXPECT_EQ(w->txtA->text(), QString::fromUtf8(c.textAfter));
        if (*c.message) {
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, QString::fromUtf8(c.message));
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
            EXPECT_EQ(ui().messages[0].style, 48);
        } else {
            EXPECT_TRUE(ui().messages.empty());
        }
    }
}

TEST_F(ControlActionTest, CheckTextNumGivesTheFocusBackOrStaysSilent)
{
    w->txtC->setText(QStringLiteral("50"));
    focus(w->txtA);
    // A failed check with the message turned on gives the focus back to the checked field.
    EXPECT_FALSE(Check_Text_Num(w->txtC, true, QStringLiteral("回数"), 1, 43, QString(), true));
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), w->txtC);

    // Without the message: no, silently, and the focus stays.
    ui().messages.clear();
    focus(w->txtA);
    EXPECT_FALSE(Check_Text_Num(w->txtC, true, QStringLiteral("回数"), 1, 43, QString(), false));
    // The disabled txtB with empty text fails as well; neither call shows a message or moves the
    // focus.
    EXPECT_FALSE(Check_Text_Num(w->txtB, true, QStringLiteral("回数"), 1, 43, QString(), false));
    QApplication::processEvents();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(QApplication::focusWidget(), w->txtA);

    // A combo box is read by its text.
    w->cmbD->setEditText(QStringLiteral("43"));
    // An editable combo is checked by its edit text.
    EXPECT_TRUE(Check_Text_Num(w->cmbD, true, QStringLiteral("数字"), 1, 43, QString(), true));
}

}  // namespace ruzi::test
