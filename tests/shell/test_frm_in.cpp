/*
 * Tests the hand entry dialog for draw data through the fixture in frm_in_test.h. A look-up of a
 * draw number moves the form from its entry state into editing: a stored draw is shown for 更新 or
 * 削除, and an unknown number is offered for 登録. The tests check the refusals and where the focus
 * lands after each, the fixed window size in each state, and how a date that is typed, pasted or
 * picked becomes the stored date. They also check Tab and mouse rules around the date field.
 * HandEntryFlowTest drives the dialog through DrawDataActions, with its main-window callbacks
 * replaced by counters, to see what a close, a delete or an update reloads.
 */
#include "shell/frm_in_test.h"

namespace ruzi::test {
namespace {

using namespace frm_in_test;

// Before any look-up only the draw number box and the message label are in use, and the focus
// starts on the draw number.
TEST_F(FrmInTest, OpensInTheEntryState)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("当選データ更新"));
    EXPECT_FALSE(f->editing());
    EXPECT_TRUE(f->lblMSG->isVisible());
    EXPECT_FALSE(f->dtpYMD->isVisible());
    EXPECT_FALSE(f->cmdOK->isVisible());
    EXPECT_FALSE(f->cmdDel->isVisible());
    EXPECT_EQ(f->cmdEnd->text(), QStringLiteral("終了"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTime_No);
}

TEST_F(FrmInTest, DrawNumbersOutside1To99999AreRefusedWithTheFocusKept)
{
    // Each value lies just outside the allowed range. Each gets the same style-48 box and leaves
    // the form in the entry state with the focus on the number box.
    for (const char* t : {"0", "100000"}) {
        ui().messages.clear();
        lookUp(QString::fromLatin1(t));
        ASSERT_EQ(ui().messages.size(), 1u) << t;
        EXPECT_EQ(ui().messages[0].text, QStringLiteral("回数は1～99999の半角数字のみの入力です！"));
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_FALSE(f->editing());
        EXPECT_EQ(QApplication::focusWidget(), f->txtTime_No);
    }
    // An empty number does not start editing either.
    lookUp(QString());
    EXPECT_FALSE(f->editing());
}

// Draw 2 is in the fixture's history, so the look-up fills every field from it, offers 更新 and 削除,
// locks the number box and puts the focus on the date.
TEST_F(FrmInTest, AStoredDrawIsShownForUpdateOrDelete)
{
    lookUp(QStringLiteral("2"));
    ASSERT_TRUE(f->editing());
    EXPECT_EQ(f->dtpYMD->date(), QDate(2000, 10, 9));
    EXPECT_EQ(f->txtTNo[0]->text(), QStringLiteral("1"));
    EXPECT_EQ(f->txtTNo[5]->text(), QStringLiteral("43"));
    EXPECT_EQ(f->txtTNoB->text(), QStringLiteral("5"));
    EXPECT_EQ(f->txtSetBall->text(), QStringLiteral("G"));
    EXPECT_EQ(f->cmdOK->text(), QStringLiteral("更新"));
    EXPECT_TRUE(f->cmdDel->isVisible());
    EXPECT_EQ(f->cmdEnd->text(), QStringLiteral("中止"));
    EXPECT_FALSE(f->txtTime_No->isEnabled());
    EXPECT_FALSE(f->lblMSG->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f->dtpYMD);

    // Enter moves on through the fields.
    f->txtTNo[2]->setFocus(Qt::OtherFocusReason);
    PressEnter(f->txtTNo[2]);
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[3]);

    // 中止 ends editing without storing: the number box is emptied, the button reads 終了 again and
    // Data_Change stays false.
    f->cmdEnd->click();
    EXPECT_FALSE(f->editing());
    EXPECT_TRUE(f->txtTime_No->text().isEmpty());
    EXPECT_EQ(f->cmdEnd->text(), QStringLiteral("終了"));
    EXPECT_FALSE(Data_Change);
}

TEST_F(FrmInTest, ANewDrawOnATuesdayIsRefusedAndOnThursdayStoredSorted)
{
    // Draw 3 is not stored, so the look-up offers 登録 and sets today's date.
    lookUp(QStringLiteral("3"));
    ASSERT_TRUE(f->editing());
    EXPECT_EQ(f->cmdOK->text(), QStringLiteral("登録"));
    EXPECT_FALSE(f->cmdDel->isVisible());
    EXPECT_EQ(f->dtpYMD->date(), QDate::currentDate());

    // The numbers are entered unsorted and the set ball in lower case, so that the stored row
    // below shows how both are normalised.
    enter(QDate(2000, 10, 10), {"43", "7", "21", "2", "36", "15"}, "9", "c");  // a Tuesday
    f->cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("日付が月・木曜日ではありません！"));
    EXPECT_EQ(QApplication::focusWidget(), f->dtpYMD);
    // The weekday refusal stores nothing for draw 3.
    EXPECT_EQ(row(3), QString());

    // 2000-10-12 is a Thursday and is taken. The row lists the six numbers ascending, and the 124
    // after the bonus equals their sum (2+7+15+21+36+43). The set ball is stored as upper-case C.
    f->dtpYMD->setDate(QDate(2000, 10, 12));
    f->cmdOK->click();
    // Still one message, the earlier refusal: storing adds none.
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(row(3), QStringLiteral("2000-10-12 2-7-15-21-36-43 9 124 20 0 C"));
    EXPECT_TRUE(Data_Change);
    EXPECT_FALSE(f->editing());
}

TEST_F(FrmInTest, RepeatedNumbersPutTheFocusOnTheRepeat)
{
    lookUp(QStringLiteral("3"));
    // The number 5 sits in the first and the third box, and the focus goes to the later one,
    // txtTNo[2].
    enter(QDate(2000, 10, 12), {"5", "12", "5", "30", "41", "43"}, "9", "A");
    f->cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("この数字は他の数字とだぶっています！"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[2]);

    // A bonus equal to one of the six numbers, 41 here, is a repeat too and puts the focus on the
    // bonus box.
    enter(QDate(2000, 10, 12), {"5", "12", "6", "30", "41", "43"}, "41", "A");
    f->cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("この数字は他の数字とだぶっています！"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNoB);
    // Neither refusal stored anything or set Data_Change.
    EXPECT_EQ(row(3), QString());
    EXPECT_FALSE(Data_Change);
}

TEST_F(FrmInTest, TheWindowTakesTheSizeOfWhatItShowsInEachState)
{
    // The entry size is taken before any look-up, and every 中止 below must bring the window back to
    // exactly this size.
    const QSize entry = f->size();
    // Equal minimum and maximum sizes mean the user cannot resize the window; this holds in the
    // entry state and in both editing states.
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    for (const char* timeNo : {"2", "3"}) {
        SCOPED_TRACE(timeNo);
        lookUp(QString::fromLatin1(timeNo));
        ASSERT_TRUE(f->editing());
        QApplication::processEvents();
        EXPECT_GT(f->height(), entry.height());
        EXPECT_EQ(f->minimumSize(), f->maximumSize());
        EXPECT_EQ(f->size(), f->minimumSize());
        // The window keeps customised frame hints and shows no maximise button, so the fixed size
        // cannot be overridden from the frame.
        EXPECT_TRUE(f->windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_FALSE(f->windowFlags() & Qt::WindowMaximizeButtonHint);
        // The six numbers, the bonus and the set ball are boxes of one width.
        for (QLineEdit* e : {f->txtTNo[1], f->txtTNo[2], f->txtTNo[3], f->txtTNo[4], f->txtTNo[5], f->txtTNoB,
                             f->txtSetBall})
            EXPECT_EQ(e->width(), f->txtTNo[0]->width()) << e->objectName().toStdString();
        // Each caption stands inside its bordered box, clear of the border.
        for (QLabel* caption : {f->lblYMD, f->lblTNo, f->lblTNoB, f->lblSetBall}) {
            auto* box = qobject_cast<QFrame*>(caption->parentWidget());
            ASSERT_NE(box, nullptr) << caption->objectName().toStdString();
            // The caption must lie inside its frame's contents shrunk by 2 px on the left and
            // right and 1 px at the top and bottom. It must also be at least its size hint wide,
            // so its text is not cut.
            EXPECT_TRUE(box->contentsRect().adjusted(2, 1, -2, -1).contains(caption->geometry()))
                << caption->objectName().toStdString();
            EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->objectName().toStdString();
        }
        f->cmdEnd->click();  // 中止
        QApplication::processEvents();
        EXPECT_EQ(f->size(), entry);
    }
}

TEST_F(FrmInTest, ADateTypedAsTheFieldShowsItBecomesThatDate)
{
    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
    // Each case gives a draw number, the keys, the expected date and an optional text. A null text
    // means the field shows the date as yyyy/MM/dd in the normal colour. A non-null text is shown
    // as typed, in another colour.
    for (const TypedDate& c : kTypedDates) {
        SCOPED_TRACE(std::string(c.timeNo) + " " + c.keys);
        lookUp(QString::fromLatin1(c.timeNo));
        ASSERT_TRUE(f->editing());
        ASSERT_EQ(QApplication::focusWidget(), f->dtpYMD);
        TypeIntoDate(*f, QString::fromLatin1(c.keys));
        EXPECT_EQ(f->dtpYMD->enteredDate(), c.date);
        EXPECT_EQ(f->dtpYMD->text(),
                  c.shows ? QString::fromLatin1(c.shows) : c.date.toString(QStringLiteral("yyyy/MM/dd")));
        // A text that makes no date is marked so.
        EXPECT_EQ(f->dtpYMD->palette().color(QPalette::Text) != normalText, c.shows != nullptr);
        // 中止 returns the form to the entry state, so the next case's look-up starts afresh.
        f->cmdEnd->click();
    }
}

TEST_F(FrmInTest, ATypedDateIsTheDateStored)
{
    lookUp(QStringLiteral("3"));
    TypeIntoDate(*f, QStringLiteral("2026/04/30"));  // a Thursday
    // Enter on the date moves the focus on to 当選番号1, where enterNumbers then fills in the numbers.
    PressEnter(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[0]);
    enterNumbers();
    f->cmdOK->click();
    EXPECT_TRUE(ui().messages.empty());
    // The numbers from enterNumbers are stored sorted as 3-10-17-24-31-38 with bonus 9, so only
    // the date part varies between cases.
    EXPECT_TRUE(row(3).startsWith(QStringLiteral("2026-04-30 3-10-17-24-31-38 9 "))) << row(3).toStdString();
}

TEST_F(FrmInTest, ADateThatDoesNotExistIsRefusedUntilARealOneIsTyped)
{
    lookUp(QStringLiteral("3"));
    enterNumbers();
    // These are February 29 in 2026, which is not a leap year, a thirteenth month, and February 30
    // in 2025. None of them is a real date.
    for (const char* typed : {"2026/02/29", "2026/13/01", "2025/02/30"}) {
        SCOPED_TRACE(typed);
        ui().messages.clear();
        TypeIntoDate(*f, QStringLiteral("<Y>") + QString::fromLatin1(typed));
        f->cmdOK->click();
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, QStringLiteral("日付が正しくありません！"));
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(QApplication::focusWidget(), f->dtpYMD);
        // The refused text is left as typed rather than replaced, so the user can correct it in
        // place.
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(typed));  // still what was typed
        EXPECT_TRUE(f->editing());
        EXPECT_EQ(row(3), QString());
        EXPECT_FALSE(Data_Change);
    }
    // A real date typed over it, its year in two digits, is the date stored.
    ui().messages.clear();
    // The two-digit year 26 is stored as 2026.
    TypeIntoDate(*f, QStringLiteral("<Y>26/04/30"));
    f->cmdOK->click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(row(3).startsWith(QStringLiteral("2026-04-30 3-10-17-24-31-38 9 "))) << row(3).toStdString();
    EXPECT_TRUE(Data_Change);
    EXPECT_FALSE(f->editing());

    // As a user goes through it: the date typed into the field, 登録 clicked, the
    // program's real box answered with Enter, and the next date typed at once.
    ShowRealBoxesAnsweredWithEnter(ui());
    const struct {
        const char* timeNo;
        const char* refused;
        const char* typed;
        const char* stored;
    } sequences[] = {
        {"4", "2026/09/31", "2026/12/03", "2026-12-03"},
        {"5", "2026/02/29", "2026/04/30", "2026-04-30"},
    };
    // Each sequence uses its own unstored draw number, so a date stored by the first sequence
    // cannot turn the second look-up into an update.
    for (const auto& q : sequences) {
        SCOPED_TRACE(q.refused);
        ui().messages.clear();
        lookUp(QString::fromLatin1(q.timeNo));
        ASSERT_TRUE(f->editing());
        enterNumbers();
        TypeIntoDate(*f, QString::fromLatin1(q.refused));
        ASSERT_NO_FATAL_FAILURE(refusedBack(QStringLiteral("日付が正しくありません！")));
        TypeIntoDate(*f, QString::fromLatin1(q.typed));
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(q.typed));
        ClickButton(f->cmdOK);
        // The one message is the refusal; the corrected date stores without another box.
        EXPECT_EQ(ui().messages.size(), 1u);
        // row takes the draw number as an integer, so the text from the table is converted first.
        const QString stored = row(QString::fromLatin1(q.timeNo).toLongLong());
        EXPECT_TRUE(stored.startsWith(QString::fromLatin1(q.stored) + QStringLiteral(" 3-10-17-24-31-38 9 ")))
            << stored.toStdString();
    }
}

// Every way of changing the date field, each taken through 登録: what the field shows in
// black is the date stored, and a red text is refused with nothing stored.
TEST_F(FrmInTest, WhatTheDateFieldShowsIsWhat登録Takes)
{
    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
    // Each case looks up a new draw number, counting up from 11, so no case finds a draw stored by
    // an earlier one.
    qint64 timeNo = 10;
    for (const FieldChange& c : kFieldChanges) {
        SCOPED_TRACE(std::string(c.keys) + " pasting " + c.clipboard);
        ++timeNo;
        ui().messages.clear();
        // The clipboard is set before the keys, so any paste among the case's keys inserts this
        // case's text.
        QApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        lookUp(QString::number(timeNo));
        ASSERT_TRUE(f->editing());
        enterNumbers();
        TypeIntoDate(*f, QString::fromUtf8(c.keys));
        const QString shown = f->dtpYMD->text();
        const bool red = f->dtpYMD->palette().color(QPalette::Text) != normalText;
        EXPECT_EQ(shown, QString::fromLatin1(c.shows));
        EXPECT_EQ(red, c.red);
        ClickButton(f->cmdOK);
        if (red) {
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, QStringLiteral("日付が正しくありません！"));
            EXPECT_EQ(row(timeNo), QString());
            EXPECT_EQ(f->dtpYMD->text(), shown);
        } else {
            EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
            // A date shown in black is stored as shown, with slashes turned into dashes: for
            // example 2026/04/30 becomes 2026-04-30 in the row's first ten characters.
            EXPECT_EQ(row(timeNo).left(10), QString(shown).replace(QLatin1Char('/'), QLatin1Char('-')));
            EXPECT_FALSE(f->editing());
        }
        // A refused case leaves the form editing, and 中止 returns it to the entry state for the
        // next look-up.
        if (f->editing())
            f->cmdEnd->click();  // 中止
    }
}

// Tab and Shift+Tab leave the date field in one press, wherever the focus came from, so
// numbers meant for 当選番号 never reach the date.
TEST_F(FrmInTest, TabAndShiftTabLeaveTheDateFieldInOnePress)
{
    // These two draws replace the history, and 2136, dated 2026-09-10 (a Thursday), is the one
    // edited below.
    ASSERT_TRUE(LoadDraws({MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A"),
                           MakeDraw(2136, "2026-09-10", {4, 11, 19, 25, 33, 40}, 7, "D")}));
    ShowRealBoxesAnsweredWithEnter(ui());
    lookUp(QStringLiteral("2136"));
    ASSERT_EQ(QApplication::focusWidget(), f->dtpYMD);
    TypeIntoDate(*f, QStringLiteral("<T>"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[0]) << "Tab after the look-up";
    TypeIntoDate(*f, QStringLiteral("<B>"));
    ASSERT_EQ(QApplication::focusWidget(), f->dtpYMD);
    TypeIntoDate(*f, QStringLiteral("<B>"));
    EXPECT_NE(QApplication::focusWidget(), f->dtpYMD) << "Shift+Tab from the date";
    // Shift+Tab from the date goes back to cmdEnd, and the Tab after it comes straight back to the
    // date.
    EXPECT_EQ(QApplication::focusWidget(), f->cmdEnd);
    TypeIntoDate(*f, QStringLiteral("<T>"));
    ASSERT_EQ(QApplication::focusWidget(), f->dtpYMD);
    TypeIntoDate(*f, QStringLiteral("<M><T>"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[0]) << "Tab from the month";

    // The user's sequence: Tab, 12, Tab, Ctrl+A, 12, 更新. The keys reach 当選番号1 and 2
    // (which then repeat each other); the draw's date stays as it was.
    TypeIntoDate(*f, QStringLiteral("<B><T>12<T><CtrlA>12"));
    // The date text is untouched, so none of the typed digits reached it.
    EXPECT_EQ(f->dtpYMD->text(), QStringLiteral("2026/09/10"));
    EXPECT_EQ(f->txtTNo[0]->text(), QStringLiteral("12"));
    EXPECT_EQ(f->txtTNo[1]->text(), QStringLiteral("12"));
    ClickButton(f->cmdOK);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("この数字は他の数字とだぶっています！"));
    EXPECT_TRUE(row(2136).startsWith(QStringLiteral("2026-09-10 4-11-19-25-33-40 7 "))) << row(2136).toStdString();

    // After the OK of a refusal the date field has the focus; Tab leaves it at once.
    ui().messages.clear();
    // Setting 当選番号2 to 20 clears the repeat, so the next refusal can only come from the date.
    f->txtTNo[1]->setText(QStringLiteral("20"));
    TypeIntoDate(*f, QStringLiteral("<No1><B>2026/09/11"));
    // 2026/09/11 is the Friday after the stored Thursday, so 登録 refuses it with the weekday
    // message.
    ASSERT_NO_FATAL_FAILURE(refusedBack(QStringLiteral("日付が月・木曜日ではありません！")));
    TypeIntoDate(*f, QStringLiteral("<T>"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[0]) << "Tab after a refusal";
}

// A date picked from the calendar drop-down takes the place of a red text, even the date
// under it (the one the calendar opens at), and is the date stored.
TEST_F(FrmInTest, ADatePickedFromTheCalendarReplacesARedText)
{
    lookUp(QStringLiteral("3"));
    enterNumbers();
    // 2026/02/29 does not exist, so the field has no entered date while the red text stands.
    TypeIntoDate(*f, QStringLiteral("2026/02/29"));
    ASSERT_FALSE(f->dtpYMD->enteredDate().isValid());
    // The point is 8 px from the right edge at mid-height, where the drop-down arrow is drawn.
    const QPoint arrow(f->dtpYMD->width() - 8, f->dtpYMD->height() / 2);
    PressAt(f->dtpYMD, arrow);
    ReleaseAt(f->dtpYMD, arrow);
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    const QDate picked = f->dtpYMD->calendarWidget()->selectedDate();
    EXPECT_EQ(picked, QDate(2026, 2, 2));  // the last date the field showed, a Monday
    // Enter in the open calendar takes its selected date and closes the popup.
    PressEnter(QApplication::focusWidget());
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
    // The field now shows the picked date in place of the red text, even though it is the same
    // date the calendar opened at.
    EXPECT_EQ(f->dtpYMD->text(), QStringLiteral("2026/02/02"));
    EXPECT_EQ(f->dtpYMD->enteredDate(), picked);
    ClickButton(f->cmdOK);
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(row(3).startsWith(QStringLiteral("2026-02-02 "))) << row(3).toStdString();
}

// A right click on the date field opens no menu (whose Paste, Delete and Undo would change
// the text past the typing rules); the text stays as it was.
TEST_F(FrmInTest, ARightClickOnTheDateFieldOpensNoMenu)
{
    lookUp(QStringLiteral("2"));
    ASSERT_EQ(QApplication::focusWidget(), f->dtpYMD);
    auto* edit = f->dtpYMD->findChild<QLineEdit*>();
    bool menuShown = false;
    // Every 10 ms the timer closes any popup and records that one appeared, so an opened menu
    // cannot block the test and is still seen.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            menuShown = true;
            popup->close();
        }
    });
    closer.start(10);
    const QPoint at = DateTextAt(f->dtpYMD, 6);
    QWidget* top = f.get();
    const QPointF inWindow = edit->mapTo(top, QPointF(at));
    // The press and release go to the top window's QWindow at the mapped point, the path the
    // platform uses for real clicks.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, inWindow, inWindow, edit->mapToGlobal(QPointF(at)), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(top->windowHandle(), &e);
    }
    // The keyboard's menu request is tried as well as the right click.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4), f->dtpYMD->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(f->dtpYMD, &menuKey);
    QApplication::processEvents();
    EXPECT_FALSE(menuShown);
    // Draw 2's date stays exactly as it was looked up.
    EXPECT_EQ(f->dtpYMD->text(), QStringLiteral("2000/10/09"));
}

// A click just right of a section's last digit (on the near half of the slash after it, or
// past the day) chooses that section, as a click on its digits does: the digits typed next
// go there.
TEST_F(FrmInTest, AClickJustAfterASectionsLastDigitChoosesThatSection)
{
    const struct {
        const char* section;
        // In "2026/09/10" these positions are 4 after the year, 7 after the month and 10 after the
        // day.
        int end;              // the character after the section's last digit
        Qt::Key before;       // the key that chooses another section first
        const char* typed;
        const char* shows;
    } cases[] = {
        {"year", 4, Qt::Key_End, "2027", "2027/09/10"},
        {"month", 7, Qt::Key_End, "11", "2026/11/10"},
        {"month", 7, Qt::Key_Home, "3", "2026/03/10"},
        {"day", 10, Qt::Key_Home, "17", "2026/09/17"},
    };
    ASSERT_TRUE(LoadDraws(StoredDraws()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        lookUp(QStringLiteral("2136"));
        ASSERT_TRUE(f->editing());
        ASSERT_EQ(QApplication::focusWidget(), f->dtpYMD);  // the click chooses, it gives no focus
        ASSERT_EQ(f->dtpYMD->text(), QStringLiteral("2026/09/10"));
        // End or Home first chooses a different section, so the click itself has to move the
        // choice to the section under test.
        PressKey(f->dtpYMD, c.before);
        auto* edit = f->dtpYMD->findChild<QLineEdit*>();
        const QPoint at = DateTextJustAfter(f->dtpYMD, c.end);
        // The point must map to the caret position just after the digit, or the case would test a
        // different spot.
        ASSERT_EQ(edit->cursorPositionAt(at), c.end);  // where the caret stands after the digit
        PressAt(edit, at);
        ReleaseAt(edit, at);
        QApplication::processEvents();
        TypeText(QApplication::focusWidget(), QString::fromLatin1(c.typed));
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(c.shows));
        f->cmdEnd->click();  // 中止
    }
}

// Runs the dialog as the main window does, through DrawDataActions, with a plain widget as its
// parent and every main-window callback replaced by a counter.
class HandEntryFlowTest : public FrmInTest {
protected:
    void SetUp() override
    {
        FrmInTest::SetUp();
        main = std::make_unique<QWidget>();
        actions = new DrawDataActions(main.get());
        // A reload counts itself and sets now to one more than the largest stored Time_No, so now
        // follows the data the way a real reload would; resultReload shares this lambda.
        actions->resultDisp = [this] {
            ++reloads;
            DbConnection cn;
            Recordset rs;
            DB_Connect(cn, DB_Path());
            DB_SQL_Open(cn, rs, QStringLiteral("SELECT Max(Time_No) + 1 FROM past_data"), false);
            now = rs.value(0).toLongLong();
            return true;
        };
        actions->nowTime = [this] { return now; };
        actions->resultReload = actions->resultDisp;
        // A rebuild counts itself and always reports success.
        actions->pastDataSyukei = [this] { return ++rebuilds > 0; };
        QObject::connect(actions, &DrawDataActions::newDrawArrived, [this] { ++newDraws; });
        // The ini starts with next draw 3, matching the initial now.
        INI_Write(Ini_File, Now_Time_Key, QStringLiteral("3"));
    }
    std::unique_ptr<QWidget> main;
    DrawDataActions* actions = nullptr;
    qint64 now = 3;
    int reloads = 0, rebuilds = 0, newDraws = 0;
};

TEST_F(HandEntryFlowTest, OpeningAndClosingWithoutAChangeReloadsNothing)
{
    actions->showModal = [](QDialog& d) { static_cast<frmIn&>(d).cmdEnd->click(); };
    actions->frmMain_cmdIN_Click();
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(rebuilds, 0);
    // Data_Change still reads true after this unchanged close, while nothing was reloaded or
    // rebuilt.
    EXPECT_TRUE(Data_Change);
}

TEST_F(HandEntryFlowTest, DeletingTheNewestDrawLowersTheNextDrawNumber)
{
    // Queues the Yes that answers the delete confirmation box.
    ui().answers.push_back(vbYes);
    actions->showModal = [this](QDialog& d) {
        auto& in = static_cast<frmIn&>(d);
        in.txtTime_No->setText(QStringLiteral("2"));
        // The look-up is run by calling the key handler directly, after the number has been set.
        in.txtTime_No_KeyDown();
        in.cmdDel->click();
        in.cmdEnd->click();
    };
    actions->frmMain_cmdIN_Click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("この当選データを削除します。よろしいですか？"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データ削除確認"));
    EXPECT_EQ(ui().messages[0].style, vbYesNo | vbQuestion | vbDefaultButton2);
    EXPECT_EQ(row(2), QString());
    // Deleting draw 2, the newest, leaves a largest Time_No of 1, so the reload sets now to 2.
    EXPECT_EQ(now, 2);
    EXPECT_EQ(newDraws, 1);
    // The new next number 2 is written to the ini, and newDrawArrived fired once.
    EXPECT_EQ(INI_Read(Ini_File, Now_Time_Key), QStringLiteral("2"));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(Data_Change);
    // The mouse pointer is back to normal after the work.
    EXPECT_EQ(ui().pointer, vbDefault);
}

TEST_F(HandEntryFlowTest, ChangingAnOlderDrawKeepsTheNumberGroups)
{
    actions->showModal = [this](QDialog& d) {
        auto& in = static_cast<frmIn&>(d);
        in.txtTime_No->setText(QStringLiteral("1"));
        in.txtTime_No_KeyDown();
        // The lower-case b is stored as B, as the row's ending shows.
        in.txtSetBall->setText(QStringLiteral("b"));
        in.cmdOK->click();
        in.cmdEnd->click();
    };
    actions->frmMain_cmdIN_Click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(row(1).endsWith(QStringLiteral(" B")));
    EXPECT_EQ(reloads, 1);
    // The next number stays 3, so newDrawArrived does not fire. The update still costs one reload
    // and one rebuild.
    EXPECT_EQ(newDraws, 0);
    EXPECT_EQ(rebuilds, 1);
}

}  // namespace
}  // namespace ruzi::test
