#include "shell/frm_in.h"

#include "core/db/db_access.h"
#include "core/globals.h"
#include "platform/date_picker.h"
#include "selection/selection_keys.h"
#include "shell/draw_data_actions.h"
#include "shell/shell_data_keys.h"
#include "support/key_press.h"
#include "support/mouse_click.h"
#include "support/history_fixture.h"
#include "support/real_boxes.h"
#include "support/test_env.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace ruzi::test {
namespace {

void ClickButton(QPushButton* b);

class FrmInTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        ASSERT_TRUE(LoadDraws({MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A"),
                               MakeDraw(2, "2000-10-09", {1, 9, 16, 20, 21, 43}, 5, "G")}));
        Data_Change = false;
        f = std::make_unique<frmIn>();
        f->show();
        f->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        f.reset();
        RuziTest::TearDown();
    }
    void lookUp(const QString& timeNo)
    {
        f->txtTime_No->setFocus(Qt::OtherFocusReason);
        f->txtTime_No->setText(timeNo);
        PressEnter(f->txtTime_No);
    }
    void enter(QDate date, std::array<const char*, 6> no, const char* bonus, const char* ball)
    {
        f->dtpYMD->setDate(date);
        for (size_t i = 0; i < 6; ++i)
            f->txtTNo[i]->setText(QString::fromLatin1(no[i]));
        f->txtTNoB->setText(QString::fromLatin1(bonus));
        f->txtSetBall->setText(QString::fromLatin1(ball));
    }
    // The numbers 3, 10, 17, 24, 31, 38, the bonus 9 and the set ball A.
    void enterNumbers()
    {
        for (size_t i = 0; i < 6; ++i)
            f->txtTNo[i]->setText(QString::number(3 + 7 * static_cast<int>(i)));
        f->txtTNoB->setText(QStringLiteral("9"));
        f->txtSetBall->setText(QStringLiteral("A"));
    }
    // 登録 clicked, refused with `message` in the real box answered with Enter, and the
    // window active again with the focus in the date field.
    void refusedBack(const QString& message)
    {
        ClickButton(f->cmdOK);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text, message);
        ASSERT_TRUE(WaitUntil([&] {
            return QApplication::activeWindow() == f.get() && QApplication::focusWidget() == f->dtpYMD;
        })) << "the date field does not have the focus";
    }
    QString row(qint64 t)
    {
        DbConnection cn;
        Recordset rs;
        if (!DB_Connect(cn, DB_Path()) ||
            !DB_SQL_Open(cn, rs,
                         QStringLiteral("SELECT YMD || ' ' || TNo1 || '-' || TNo2 || '-' || TNo3 || '-' || TNo4 "
                                        "|| '-' || TNo5 || '-' || TNo6 || ' ' || TNoB || ' ' || Total || ' ' || Avr "
                                        "|| ' ' || IFNULL(No%1, '-') || ' ' || SetBall FROM past_data WHERE Time_No = %2")
                             .arg(9, 2, 10, QLatin1Char('0'))
                             .arg(t),
                         false) ||
            rs.eof())
            return {};
        return rs.text(rs.fieldName(0));
    }
    // Every stored draw's date (yyyy-mm-dd), by draw number.
    std::map<qint64, QString> storedDates()
    {
        DbConnection cn;
        Recordset rs;
        std::map<qint64, QString> dates;
        if (!DB_Connect(cn, DB_Path()) ||
            !DB_SQL_Open(cn, rs, QStringLiteral("SELECT Time_No, YMD FROM past_data ORDER BY Time_No"), false))
            return dates;
        for (; !rs.eof(); rs.moveNext())
            dates[rs.value(0).toLongLong()] = rs.value(1).toString();
        return dates;
    }
    std::unique_ptr<frmIn> f;
};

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
    lookUp(QString());
    EXPECT_FALSE(f->editing());
}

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

    f->cmdEnd->click();
    EXPECT_FALSE(f->editing());
    EXPECT_TRUE(f->txtTime_No->text().isEmpty());
    EXPECT_EQ(f->cmdEnd->text(), QStringLiteral("終了"));
    EXPECT_FALSE(Data_Change);
}

TEST_F(FrmInTest, ANewDrawOnATuesdayIsRefusedAndOnThursdayStoredSorted)
{
    lookUp(QStringLiteral("3"));
    ASSERT_TRUE(f->editing());
    EXPECT_EQ(f->cmdOK->text(), QStringLiteral("登録"));
    EXPECT_FALSE(f->cmdDel->isVisible());
    EXPECT_EQ(f->dtpYMD->date(), QDate::currentDate());

    enter(QDate(2000, 10, 10), {"43", "7", "21", "2", "36", "15"}, "9", "c");  // a Tuesday
    f->cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("日付が月・木曜日ではありません！"));
    EXPECT_EQ(QApplication::focusWidget(), f->dtpYMD);
    EXPECT_EQ(row(3), QString());

    f->dtpYMD->setDate(QDate(2000, 10, 12));
    f->cmdOK->click();
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(row(3), QStringLiteral("2000-10-12 2-7-15-21-36-43 9 124 20 0 C"));
    EXPECT_TRUE(Data_Change);
    EXPECT_FALSE(f->editing());
}

TEST_F(FrmInTest, RepeatedNumbersPutTheFocusOnTheRepeat)
{
    lookUp(QStringLiteral("3"));
    enter(QDate(2000, 10, 12), {"5", "12", "5", "30", "41", "43"}, "9", "A");
    f->cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("この数字は他の数字とだぶっています！"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[2]);

    enter(QDate(2000, 10, 12), {"5", "12", "6", "30", "41", "43"}, "41", "A");
    f->cmdOK->click();
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("この数字は他の数字とだぶっています！"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNoB);
    EXPECT_EQ(row(3), QString());
    EXPECT_FALSE(Data_Change);
}

TEST_F(FrmInTest, TheWindowTakesTheSizeOfWhatItShowsInEachState)
{
    const QSize entry = f->size();
    EXPECT_EQ(f->minimumSize(), f->maximumSize());
    for (const char* timeNo : {"2", "3"}) {
        SCOPED_TRACE(timeNo);
        lookUp(QString::fromLatin1(timeNo));
        ASSERT_TRUE(f->editing());
        QApplication::processEvents();
        EXPECT_GT(f->height(), entry.height());
        EXPECT_EQ(f->minimumSize(), f->maximumSize());
        EXPECT_EQ(f->size(), f->minimumSize());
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
            EXPECT_TRUE(box->contentsRect().adjusted(2, 1, -2, -1).contains(caption->geometry()))
                << caption->objectName().toStdString();
            EXPECT_GE(caption->width(), caption->sizeHint().width()) << caption->objectName().toStdString();
        }
        f->cmdEnd->click();  // 中止
        QApplication::processEvents();
        EXPECT_EQ(f->size(), entry);
    }
}

// Presses and releases the left button at `at` of `w`.
void ClickAt(QWidget* w, QPointF at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// Where character `index` of the date field's text stands (yyyy/MM/dd: 0-3 year, 5-6
// month, 8-9 day), in the coordinates of its text.
QPoint DateTextAt(DatePicker* d, int index)
{
    auto* edit = d->findChild<QLineEdit*>();
    int x = 0;
    while (x < edit->width() && edit->cursorPositionAt(QPoint(x, edit->height() / 2)) < index)
        ++x;
    return QPoint(x, edit->height() / 2);
}

// Clicks the date field's text at character `index` as the mouse does, through the
// window: a field without the focus takes it from the press.
void ClickDateAt(DatePicker* d, int index)
{
    auto* edit = d->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    const QPoint at = DateTextAt(d, index);
    PressAt(edit, at);
    ReleaseAt(edit, at);
    QApplication::processEvents();
}

// One notch of the wheel (up) over the middle of `w`, as the window system delivers it:
// to the control under the pointer, which may take the focus from it.
void TurnWheelOver(QWidget* w)
{
    QWidget* under = w->childAt(w->rect().center());
    if (!under)
        under = w;
    const QPointF pos = under->mapFrom(w, QPointF(w->rect().center()));
    QWheelEvent ev(pos, under->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&ev);
    QApplication::instance()->notify(under, &ev);
    QApplication::processEvents();
}

// Clicks `b` as the mouse does: the press gives it the focus, the release presses it.
void ClickButton(QPushButton* b)
{
    b->setFocus(Qt::MouseFocusReason);
    ClickAt(b, QRectF(b->rect()).center());
}

// Presses `key` with `modifiers` on `w` as the keyboard would.
void PressKeys(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    QApplication::processEvents();
}

// Presses Shift+Tab on `w` as the keyboard would.
void PressBacktab(QWidget* w) { PressKeys(w, Qt::Key_Backtab, Qt::ShiftModifier); }

// Keys and clicks as a user makes them, each to the widget with the focus: characters are
// typed as they stand; <Y>, <M> and <D> click the date's year, month or day; <L> and <R>
// are the arrow keys, <Home> and <End> those keys, <E> is Enter, <B> Shift+Tab and <T> Tab; <Up> and <Down> the arrow
// keys, <Wheel> one notch of the wheel over the date field, <BS> BackSpace, <Del> Delete,
// <CtrlA> and <CtrlV> select all and paste; <No1> clicks 当選番号1.
void TypeIntoDate(frmIn& f, const QString& keys)
{
    for (int i = 0; i < keys.size(); ++i) {
        const int close = keys.indexOf(QLatin1Char('>'), i);
        if (keys[i] != QLatin1Char('<') || close < 0) {
            TypeText(QApplication::focusWidget(), QString(keys[i]));
            continue;
        }
        const QString name = keys.mid(i + 1, close - i - 1);
        i = close;
        QWidget* focus = QApplication::focusWidget();
        if (name == QLatin1String("Y") || name == QLatin1String("M") || name == QLatin1String("D"))
            ClickDateAt(f.dtpYMD, name == QLatin1String("Y") ? 2 : name == QLatin1String("M") ? 6 : 9);
        else if (name == QLatin1String("E"))
            PressEnter(focus);
        else if (name == QLatin1String("B"))
            PressBacktab(focus);
        else if (name == QLatin1String("T"))
            PressKeys(focus, Qt::Key_Tab, Qt::NoModifier);
        else if (name == QLatin1String("L") || name == QLatin1String("R"))
            PressKey(focus, name == QLatin1String("L") ? Qt::Key_Left : Qt::Key_Right);
        else if (name == QLatin1String("Home") || name == QLatin1String("End"))
            PressKey(focus, name == QLatin1String("Home") ? Qt::Key_Home : Qt::Key_End);
        else if (name == QLatin1String("Up") || name == QLatin1String("Down"))
            PressKey(focus, name == QLatin1String("Up") ? Qt::Key_Up : Qt::Key_Down);
        else if (name == QLatin1String("BS") || name == QLatin1String("Del"))
            PressKey(focus, name == QLatin1String("BS") ? Qt::Key_Backspace : Qt::Key_Delete);
        else if (name == QLatin1String("CtrlA") || name == QLatin1String("CtrlV"))
            PressKeys(focus, name == QLatin1String("CtrlA") ? Qt::Key_A : Qt::Key_V, Qt::ControlModifier);
        else if (name == QLatin1String("Wheel"))
            TurnWheelOver(f.dtpYMD);
        else if (name == QLatin1String("No1")) {
            PressAt(f.txtTNo[0], f.txtTNo[0]->rect().center());
            ReleaseAt(f.txtTNo[0], f.txtTNo[0]->rect().center());
            QApplication::processEvents();
        }
        else
            ADD_FAILURE() << "unknown key " << name.toStdString();
    }
}

// Key sequences typed into the date field of a looked-up draw, and what the field then
// holds and shows.
struct TypedDate {
    const char* timeNo;  // "2" a stored draw of 2000/10/09, "3" a new one (today)
    const char* keys;
    QDate date;           // invalid: the field holds no date and shows `shows`
    const char* shows = nullptr;
};
const TypedDate kTypedDates[] = {
    {"3", "2026/04/30", QDate(2026, 4, 30)},
    {"3", "20260430", QDate(2026, 4, 30)},
    {"3", "2026/4/30", QDate(2026, 4, 30)},
    {"3", "20260115", QDate(2026, 1, 15)},
    {"3", "26/04/30", QDate(2026, 4, 30)},
    {"3", "26/4/3", QDate(2026, 4, 3)},
    {"2", "2026/05/07", QDate(2026, 5, 7)},
    {"2", "2026-5-7", QDate(2026, 5, 7)},
    {"3", "2025/12/01", QDate(2025, 12, 1)},
    {"3", "2024/02/29", QDate(2024, 2, 29)},
    // A whole date that does not exist is shown as typed and makes no date.
    {"3", "2026/02/29", QDate(), "2026/02/29"},
    {"3", "2026/13/01", QDate(), "2026/13/01"},
    {"3", "2025/02/30", QDate(), "2025/02/30"},
    {"3", "20250230", QDate(), "2025/02/30"},
    {"3", "2026/04/31", QDate(), "2026/04/31"},
    {"3", "2026/00/10", QDate(), "2026/00/10"},
    {"2", "2026/4/0", QDate(), "2026/04/00"},
    // ... until a date is typed over it, whole or a section at a time.
    {"3", "2026/02/29<Y>2026/02/26", QDate(2026, 2, 26)},
    {"3", "2026/02/29<D>26", QDate(2026, 2, 26)},
    {"3", "2026/13/01<M>12", QDate(2026, 12, 1)},
    // Section by section: a clicked section, or one reached with the arrows.
    {"2", "<D>23", QDate(2000, 10, 23)},
    {"2", "<M>5", QDate(2000, 5, 9)},
    {"2", "<M>05", QDate(2000, 5, 9)},
    {"2", "<Y>1999", QDate(1999, 10, 9)},
    {"2", "<R>12", QDate(2000, 12, 9)},
    {"2", "<R><R>1", QDate(2000, 10, 1)},
    {"3", "2026/04/30<L>05", QDate(2026, 5, 30)},
    {"2", "<D>3<M>1<D>16", QDate(2000, 1, 16)},
    // A month or a day typed alone shows as typed, also where it makes no date.
    {"2", "<M>13", QDate(), "2000/13/09"},
    {"2", "<D>32", QDate(), "2000/10/32"},
    {"3", "2026/02/28<D>29", QDate(), "2026/02/29"},
    // A whole date typed straight after another replaces it, a real date or not.
    {"3", "2026/04/302026/05/02", QDate(2026, 5, 2)},
    {"3", "2026/4/52026/5/7", QDate(2026, 5, 7)},
    {"3", "2026/02/292026/04/30", QDate(2026, 4, 30)},
    {"3", "2026/04/302026/02/29", QDate(), "2026/02/29"},
    // Typing starts at the year whenever the field takes the focus: Shift+Tab back
    // into it, or a click on it (a click on the day of the focused field types the day).
    {"3", "2026/04/30<E><B>2026/05/04", QDate(2026, 5, 4)},
    {"2", "<D><E><B>2026/05/04", QDate(2026, 5, 4)},
    {"3", "2026/04/30<E><D>2026/05/04", QDate(2026, 5, 4)},
    {"3", "2026/04/30<E><D><D>07", QDate(2026, 4, 7)},
};

TEST_F(FrmInTest, ADateTypedAsTheFieldShowsItBecomesThatDate)
{
    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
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
        f->cmdEnd->click();
    }
}

TEST_F(FrmInTest, ATypedDateIsTheDateStored)
{
    lookUp(QStringLiteral("3"));
    TypeIntoDate(*f, QStringLiteral("2026/04/30"));  // a Thursday
    PressEnter(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[0]);
    enterNumbers();
    f->cmdOK->click();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(row(3).startsWith(QStringLiteral("2026-04-30 3-10-17-24-31-38 9 "))) << row(3).toStdString();
}

TEST_F(FrmInTest, ADateThatDoesNotExistIsRefusedUntilARealOneIsTyped)
{
    lookUp(QStringLiteral("3"));
    enterNumbers();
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
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(typed));  // still what was typed
        EXPECT_TRUE(f->editing());
        EXPECT_EQ(row(3), QString());
        EXPECT_FALSE(Data_Change);
    }
    // A real date typed over it, its year in two digits, is the date stored.
    ui().messages.clear();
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
        EXPECT_EQ(ui().messages.size(), 1u);
        const QString stored = row(QString::fromLatin1(q.timeNo).toLongLong());
        EXPECT_TRUE(stored.startsWith(QString::fromLatin1(q.stored) + QStringLiteral(" 3-10-17-24-31-38 9 ")))
            << stored.toStdString();
    }
}

// Every way of changing the date field of a new draw, with what the field then shows.
struct FieldChange {
    const char* keys;
    const char* shows;      // the field's text before 登録
    bool red;               // the text makes no date
    const char* clipboard = "2026/12/03";
};
const FieldChange kFieldChanges[] = {
    // Up, Down and the wheel on a red date change nothing ...
    {"2026/02/29<Up>", "2026/02/29", true},
    {"2026/09/31<Up>", "2026/09/31", true},
    {"2026/02/30<Down>", "2026/02/30", true},
    {"2026/02/29<Wheel>", "2026/02/29", true},
    {"2026/02/29<M><Up><Wheel>", "2026/02/29", true},
    // ... and step the section of the date shown.
    {"2026/12/02<Up>", "2026/12/03", false},
    {"2026/12/04<Down>", "2026/12/03", false},
    {"2026/11/03<M><Wheel>", "2026/12/03", false},
    {"2026/12/24<Y><Up><Down>", "2026/12/24", false},
    // Digits typed after a click that gave the field the focus show at once (typing
    // starts at the year); a year not yet whole is no date.
    {"2026/12/15<No1><D>24<E>", "24/12/15", true},
    {"2026/12/15<No1><D>24<No1>", "24/12/15", true},
    {"2026/12/15<No1><D>202", "202/12/15", true},
    {"2026/12/15<No1><D>2026/12/24<E>", "2026/12/24", false},
    {"2026/12/15<No1><D>26/12/24<No1>", "2026/12/24", false},
    // A whole date pasted replaces the date, whatever is selected and even a red one.
    {"2026/12/10<CtrlV>", "2026/12/03", false},
    {"2026/12/10<D><D><CtrlV>", "2026/12/03", false},
    {"2026/12/10<CtrlA><CtrlV>", "2026/12/03", false},
    {"2026/02/29<CtrlV>", "2026/12/03", false},
    {"2026/02/29<CtrlV>", "2026/12/07", false, "20261207"},
    {"2026/12/10<CtrlV>", "2026/02/30", true, " 2026/02/30\n"},
    // What is no whole date is not pasted.
    {"2026/12/10<CtrlV>", "2026/12/10", false, "12"},
    {"2026/12/10<CtrlV>", "2026/12/10", false, "2026/12"},
    {"2026/12/10<CtrlV>", "2026/12/10", false, "2026年12月3日"},
    // The wheel over the field without the focus changes nothing.
    {"2026/12/03<No1><Wheel>", "2026/12/03", false},
    {"2026/12/03<E><Wheel><Wheel>", "2026/12/03", false},
    // BackSpace and Delete erase the section, which is typed again.
    {"2026/12/00<BS>03", "2026/12/03", false},
    {"2026/12/00<Del>03", "2026/12/03", false},
    {"2026/12/00<BS>", "2026/12/", true},
    {"2026/13/03<BS><BS>12/03", "2026/12/03", false},
    {"2026/12/03<M><Del>", "2026//03", true},
    {"2026/12/03<M><Del>12", "2026/12/03", false},
    {"2026/12/03<Y>20<BS>2026", "2026/12/03", false},
    {"2026/12/03<BS><BS><BS>", "//", true},
};

// Every way of changing the date field, each taken through 登録: what the field shows in
// black is the date stored, and a red text is refused with nothing stored.
TEST_F(FrmInTest, WhatTheDateFieldShowsIsWhat登録Takes)
{
    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
    qint64 timeNo = 10;
    for (const FieldChange& c : kFieldChanges) {
        SCOPED_TRACE(std::string(c.keys) + " pasting " + c.clipboard);
        ++timeNo;
        ui().messages.clear();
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
            EXPECT_EQ(row(timeNo).left(10), QString(shown).replace(QLatin1Char('/'), QLatin1Char('-')));
            EXPECT_FALSE(f->editing());
        }
        if (f->editing())
            f->cmdEnd->click();  // 中止
    }
}

// The draws of the look-ups below, each dated a Monday or a Thursday.
const std::vector<DrawRecord>& StoredDraws()
{
    static const std::vector<DrawRecord> draws{MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A"),
                                               MakeDraw(2, "2000-10-09", {1, 9, 16, 20, 21, 43}, 5, "G"),
                                               MakeDraw(2000, "2025-05-19", {3, 12, 18, 26, 35, 41}, 22, "C"),
                                               MakeDraw(2100, "2026-02-09", {5, 14, 23, 29, 37, 42}, 1, "E"),
                                               MakeDraw(2136, "2026-09-10", {4, 11, 19, 25, 33, 40}, 7, "D")};
    return draws;
}

// How a user leaves a red text before looking up another draw.
enum class Leave { Cancel, RefusedThenCancel, TabThenCancel, RealDateStored };

// Every red text that the tables of key sequences above make, left in each way; then other
// draws looked up, each stored again with nothing touched, and a new draw shown. Each look-up
// shows exactly the stored date in black (a new draw today's), and every stored row keeps its
// date, but the one the user typed a real date into.
TEST_F(FrmInTest, NothingOfARedTextSurvivesALookUpOrAStore)
{
    struct Red {
        QString timeNo;  // the draw it is typed into: "2" stored, "3" new
        QString keys;
        QString shows;
        QString clipboard;
    };
    std::vector<Red> reds;
    for (const TypedDate& c : kTypedDates)
        if (c.shows)
            reds.push_back({QString::fromLatin1(c.timeNo), QString::fromLatin1(c.keys), QString::fromLatin1(c.shows),
                            QString()});
    for (const FieldChange& c : kFieldChanges)
        if (c.red)
            reds.push_back({QStringLiteral("3"), QString::fromUtf8(c.keys), QString::fromLatin1(c.shows),
                            QString::fromUtf8(c.clipboard)});
    ASSERT_GE(reds.size(), 20u);

    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
    const auto shownInBlack = [&] { return f->dtpYMD->palette().color(QPalette::Text) == normalText; };
    ShowRealBoxesAnsweredWithEnter(ui());
    for (const Red& red : reds) {
        for (Leave leave : {Leave::Cancel, Leave::RefusedThenCancel, Leave::TabThenCancel, Leave::RealDateStored}) {
            SCOPED_TRACE(red.timeNo.toStdString() + " " + red.keys.toStdString() + " left as " +
                         std::to_string(static_cast<int>(leave)));
            ASSERT_TRUE(LoadDraws(StoredDraws()));
            std::map<qint64, QString> expected;
            for (const DrawRecord& d : StoredDraws())
                expected[d.timeNo] = d.ymd.toString(Qt::ISODate);
            ui().messages.clear();
            QApplication::clipboard()->setText(red.clipboard);
            lookUp(red.timeNo);
            ASSERT_TRUE(f->editing());
            enterNumbers();
            TypeIntoDate(*f, red.keys);
            ASSERT_EQ(f->dtpYMD->text(), red.shows);
            ASSERT_FALSE(shownInBlack());
            switch (leave) {
            case Leave::Cancel: break;
            case Leave::RefusedThenCancel:
                ASSERT_NO_FATAL_FAILURE(refusedBack(QStringLiteral("日付が正しくありません！")));
                ui().messages.clear();
                break;
            case Leave::TabThenCancel:
                TypeIntoDate(*f, QStringLiteral("<Y><T>"));
                ASSERT_EQ(QApplication::focusWidget(), f->txtTNo[0]);
                break;
            case Leave::RealDateStored:
                TypeIntoDate(*f, QStringLiteral("<Y><Home>2025/05/22"));  // a Thursday
                ClickButton(f->cmdOK);
                ASSERT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
                expected[red.timeNo.toLongLong()] = QStringLiteral("2025-05-22");
                break;
            }
            if (f->editing())
                f->cmdEnd->click();  // 中止
            for (qint64 other : {2000, 2136, 1, 2100}) {
                const QDate stored = QDate::fromString(expected[other], Qt::ISODate);
                lookUp(QString::number(other));
                ASSERT_TRUE(f->editing()) << other;
                EXPECT_EQ(f->dtpYMD->text(), stored.toString(QStringLiteral("yyyy/MM/dd"))) << other;
                EXPECT_TRUE(shownInBlack()) << other;
                ClickButton(f->cmdOK);  // 更新 with nothing touched
                EXPECT_TRUE(ui().messages.empty()) << other << ": " << ui().messages[0].text.toStdString();
                ui().messages.clear();
                if (f->editing())
                    f->cmdEnd->click();
            }
            lookUp(QStringLiteral("3000"));
            EXPECT_EQ(f->dtpYMD->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
            EXPECT_TRUE(shownInBlack());
            f->cmdEnd->click();
            EXPECT_EQ(storedDates(), expected);
        }
    }
}

// A month or a day typed alone over a shown date keeps every digit, also one that makes no
// date: the text stays red and 更新 refuses it until the section is typed again.
TEST_F(FrmInTest, ASectionTypedAloneKeepsEveryDigit)
{
    const struct {
        const char* timeNo;
        const char* keys;
        const char* shows;   // red
        const char* mended;  // typed after the refusal's OK
        const char* stored;
    } cases[] = {
        {"2136", "<End>31", "2026/09/31", "<End>07", "2026-09-07"},
        {"2136", "<D>31", "2026/09/31", "<D>24", "2026-09-24"},
        {"2136", "<R><R>31", "2026/09/31", "<R><R>3", "2026-09-03"},
        {"2100", "<D>29", "2026/02/29", "<End>26", "2026-02-26"},
        {"2100", "<D>30<Up><Wheel>", "2026/02/30", "<D>23", "2026-02-23"},
        {"2136", "<M>13", "2026/13/10", "<M>12", "2026-12-10"},
        {"2136", "<R>00", "2026/00/10", "<R>09", "2026-09-10"},
        {"2136", "<Y>1700", "1700/09/10", "<Y>2026", "2026-09-10"},
        {"2136", "<End>31<T><B>", "2026/09/31", "2026/09/17", "2026-09-17"},
    };
    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
    ShowRealBoxesAnsweredWithEnter(ui());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.timeNo) + " " + c.keys);
        ASSERT_TRUE(LoadDraws(StoredDraws()));
        const std::map<qint64, QString> before = storedDates();
        ui().messages.clear();
        lookUp(QString::fromLatin1(c.timeNo));
        ASSERT_TRUE(f->editing());
        TypeIntoDate(*f, QString::fromLatin1(c.keys));
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(c.shows));
        EXPECT_NE(f->dtpYMD->palette().color(QPalette::Text), normalText);
        ASSERT_NO_FATAL_FAILURE(refusedBack(QStringLiteral("日付が正しくありません！")));
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(c.shows));
        EXPECT_EQ(storedDates(), before);
        ui().messages.clear();
        TypeIntoDate(*f, QString::fromLatin1(c.mended));
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(c.stored).replace(QLatin1Char('-'), QLatin1Char('/')));
        EXPECT_EQ(f->dtpYMD->palette().color(QPalette::Text), normalText);
        ClickButton(f->cmdOK);
        EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
        EXPECT_EQ(row(QString::fromLatin1(c.timeNo).toLongLong()).left(10), QString::fromLatin1(c.stored));
        if (f->editing())
            f->cmdEnd->click();
    }
}

// The calendar drop-down of the date field: keys move its day; Escape closes it and leaves
// the field as it was (a red text too), Return or a click on a day picks that day.
TEST_F(FrmInTest, TheCalendarPicksWithReturnOrAClickAndEscapeLeavesTheDate)
{
    enum class Close { Escape, Return, Click };
    const struct {
        const char* typed;          // before the calendar opens
        std::vector<Qt::Key> keys;  // in the open calendar
        Close close;
        int clickedDay;  // the day of the shown month a click picks
        const char* shows;
        bool red;
    } cases[] = {
        {"", {}, Close::Escape, 0, "2026/09/10", false},
        {"", {Qt::Key_Right, Qt::Key_Down}, Close::Escape, 0, "2026/09/10", false},
        {"", {Qt::Key_PageDown, Qt::Key_Left}, Close::Escape, 0, "2026/09/10", false},
        {"<D>17", {Qt::Key_Up}, Close::Escape, 0, "2026/09/17", false},
        {"2026/02/29", {}, Close::Escape, 0, "2026/02/29", true},
        {"2026/02/29", {Qt::Key_Down, Qt::Key_Right}, Close::Escape, 0, "2026/02/29", true},
        {"", {Qt::Key_Down}, Close::Return, 0, "2026/09/17", false},
        {"", {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}, Close::Return, 0, "2026/09/07", false},
        {"", {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left}, Close::Return, 0, "2026/10/15", false},
        {"", {}, Close::Click, 21, "2026/09/21", false},
        {"", {Qt::Key_Down, Qt::Key_Down}, Close::Click, 14, "2026/09/14", false},
        {"2026/02/29", {Qt::Key_Right}, Close::Click, 16, "2026/02/16", false},
    };
    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
    ASSERT_TRUE(LoadDraws(StoredDraws()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " closed by " + std::to_string(static_cast<int>(c.close)));
        ui().messages.clear();
        lookUp(QStringLiteral("2136"));
        ASSERT_TRUE(f->editing());
        TypeIntoDate(*f, QString::fromLatin1(c.typed));
        const QPoint arrow(f->dtpYMD->width() - 8, f->dtpYMD->height() / 2);
        PressAt(f->dtpYMD, arrow);
        ReleaseAt(f->dtpYMD, arrow);
        ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        // The calendar's days are written in their own colours, not in the red of the field.
        auto* days = f->dtpYMD->calendarWidget()->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        EXPECT_EQ(days->palette().color(QPalette::Text), normalText);
        EXPECT_EQ(days->palette().color(QPalette::Disabled, QPalette::Text),
                  QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        for (Qt::Key key : c.keys)
            PressKey(QApplication::focusWidget(), key);
        switch (c.close) {
        case Close::Escape: PressKey(QApplication::focusWidget(), Qt::Key_Escape); break;
        case Close::Return: PressEnter(QApplication::focusWidget()); break;
        case Close::Click: {
            QModelIndex day;
            for (int r = 1; r < days->model()->rowCount() && !day.isValid(); ++r)
                for (int col = 0; col < days->model()->columnCount(); ++col) {
                    const QModelIndex i = days->model()->index(r, col);
                    if (i.data().toInt() == c.clickedDay)
                        day = i;
                }
            ASSERT_TRUE(day.isValid());
            const QPoint at = days->visualRect(day).center();
            PressAt(days->viewport(), at);
            ReleaseAt(days->viewport(), at);
            break;
        }
        }
        ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(c.shows));
        EXPECT_EQ(f->dtpYMD->palette().color(QPalette::Text) != normalText, c.red);
        ClickButton(f->cmdOK);
        if (c.red) {
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, QStringLiteral("日付が正しくありません！"));
            EXPECT_EQ(row(2136).left(10), QStringLiteral("2026-09-10"));
            f->cmdEnd->click();
        } else {
            EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
            EXPECT_EQ(row(2136).left(10), QString::fromLatin1(c.shows).replace(QLatin1Char('/'), QLatin1Char('-')));
        }
        ASSERT_FALSE(f->editing());
        ASSERT_TRUE(LoadDraws(StoredDraws()));
    }
}

// How a full-width digit reaches a number field: typed by the keyboard, committed by an input
// method, or still being composed by one (underlined in the field) when the user clicks 更新
// or leaves the field with Tab.
enum class FullWidth { Keyboard, Committed, ComposedThenClick, ComposedThenTab };

// Sends `text` to `w` as an input method shows it while composing it.
void ComposeText(QWidget* w, const QString& text)
{
    QInputMethodEvent composing(text, {});
    QApplication::sendEvent(w, &composing);
    QApplication::processEvents();
}

// Sends `text` to `w` as an input method commits it.
void CommitText(QWidget* w, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
    QApplication::processEvents();
}

// A full-width digit typed into a number field (a Japanese input method in full-width mode
// gives "１") is what the field then holds, however it came; 更新 refuses it with the field's
// own caption and puts the focus back on the field, and the half-width number typed then is
// stored. The date field takes full-width digits as their half-width forms.
TEST_F(FrmInTest, AFullWidthDigitShowsInANumberFieldAndIsRefused)
{
    ASSERT_TRUE(LoadDraws(StoredDraws()));
    ShowRealBoxesAnsweredWithEnter(ui());
    const QString stored = QStringLiteral("2026-09-10 4-11-19-25-33-40 7 ");
    std::vector<std::pair<QLineEdit*, QString>> fields;
    for (QLineEdit* e : f->txtTNo)
        fields.push_back({e, QStringLiteral("当選番号は半角数字のみの入力です！")});
    fields.push_back({f->txtTNoB, QStringLiteral("ボーナス数字は半角数字のみの入力です！")});
    for (FullWidth way : {FullWidth::Keyboard, FullWidth::Committed, FullWidth::ComposedThenClick,
                          FullWidth::ComposedThenTab}) {
        for (size_t i = 0; i < fields.size(); ++i) {
            QLineEdit* field = fields[i].first;
            SCOPED_TRACE(field->objectName().toStdString() + " way " + std::to_string(static_cast<int>(way)));
            ui().messages.clear();
            lookUp(QStringLiteral("2136"));
            ASSERT_TRUE(f->editing());
            const QString number = field->text();
            PressAt(field, field->rect().center());
            ReleaseAt(field, field->rect().center());
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), field);
            const QString typed = i % 2 ? QStringLiteral("１") : QStringLiteral("４２");
            switch (way) {
            case FullWidth::Keyboard:
                for (QChar ch : typed)
                    PressKey(field, static_cast<Qt::Key>(ch.unicode()), QString(ch));
                break;
            case FullWidth::Committed:
                ComposeText(field, typed);
                CommitText(field, typed);
                break;
            case FullWidth::ComposedThenClick: ComposeText(field, typed); break;
            case FullWidth::ComposedThenTab:
                ComposeText(field, typed);
                PressKeys(field, Qt::Key_Tab, Qt::NoModifier);
                EXPECT_NE(QApplication::focusWidget(), field);
                break;
            }
            ClickButton(f->cmdOK);
            EXPECT_EQ(field->text(), typed);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, fields[i].second);
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
            EXPECT_EQ(ui().messages[0].style, 48);
            EXPECT_TRUE(WaitUntil([&] {
                return QApplication::activeWindow() == f.get() && QApplication::focusWidget() == field;
            })) << "the focus is not back on the field";
            EXPECT_EQ(field->text(), typed);
            EXPECT_TRUE(row(2136).startsWith(stored)) << row(2136).toStdString();
            // The half-width number typed over it is stored.
            TypeText(field, number);
            EXPECT_EQ(field->text(), number);
            ClickButton(f->cmdOK);
            EXPECT_EQ(ui().messages.size(), 1u);
            EXPECT_TRUE(row(2136).startsWith(stored)) << row(2136).toStdString();
            EXPECT_FALSE(f->editing());
        }
    }
    // The date field: full-width digits and slashes typed are the half-width date.
    ui().messages.clear();
    lookUp(QStringLiteral("2136"));
    for (QChar ch : QStringLiteral("２０２６／０９／１７"))
        PressKey(QApplication::focusWidget(), static_cast<Qt::Key>(ch.unicode()), QString(ch));
    EXPECT_EQ(f->dtpYMD->text(), QStringLiteral("2026/09/17"));
    ClickButton(f->cmdOK);
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(row(2136).startsWith(QStringLiteral("2026-09-17 "))) << row(2136).toStdString();
}

// Tab and Shift+Tab leave the date field in one press, wherever the focus came from, so
// numbers meant for 当選番号 never reach the date.
TEST_F(FrmInTest, TabAndShiftTabLeaveTheDateFieldInOnePress)
{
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
    EXPECT_EQ(QApplication::focusWidget(), f->cmdEnd);
    TypeIntoDate(*f, QStringLiteral("<T>"));
    ASSERT_EQ(QApplication::focusWidget(), f->dtpYMD);
    TypeIntoDate(*f, QStringLiteral("<M><T>"));
    EXPECT_EQ(QApplication::focusWidget(), f->txtTNo[0]) << "Tab from the month";

    // The user's sequence: Tab, 12, Tab, Ctrl+A, 12, 更新. The keys reach 当選番号1 and 2
    // (which then repeat each other); the draw's date stays as it was.
    TypeIntoDate(*f, QStringLiteral("<B><T>12<T><CtrlA>12"));
    EXPECT_EQ(f->dtpYMD->text(), QStringLiteral("2026/09/10"));
    EXPECT_EQ(f->txtTNo[0]->text(), QStringLiteral("12"));
    EXPECT_EQ(f->txtTNo[1]->text(), QStringLiteral("12"));
    ClickButton(f->cmdOK);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("この数字は他の数字とだぶっています！"));
    EXPECT_TRUE(row(2136).startsWith(QStringLiteral("2026-09-10 4-11-19-25-33-40 7 "))) << row(2136).toStdString();

    // After the OK of a refusal the date field has the focus; Tab leaves it at once.
    ui().messages.clear();
    f->txtTNo[1]->setText(QStringLiteral("20"));
    TypeIntoDate(*f, QStringLiteral("<No1><B>2026/09/11"));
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
    TypeIntoDate(*f, QStringLiteral("2026/02/29"));
    ASSERT_FALSE(f->dtpYMD->enteredDate().isValid());
    const QPoint arrow(f->dtpYMD->width() - 8, f->dtpYMD->height() / 2);
    PressAt(f->dtpYMD, arrow);
    ReleaseAt(f->dtpYMD, arrow);
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    const QDate picked = f->dtpYMD->calendarWidget()->selectedDate();
    EXPECT_EQ(picked, QDate(2026, 2, 2));  // the last date the field showed, a Monday
    PressEnter(QApplication::focusWidget());
    ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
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
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, inWindow, inWindow, edit->mapToGlobal(QPointF(at)), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(top->windowHandle(), &e);
    }
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(4, 4), f->dtpYMD->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(f->dtpYMD, &menuKey);
    QApplication::processEvents();
    EXPECT_FALSE(menuShown);
    EXPECT_EQ(f->dtpYMD->text(), QStringLiteral("2000/10/09"));
}

class HandEntryFlowTest : public FrmInTest {
protected:
    void SetUp() override
    {
        FrmInTest::SetUp();
        main = std::make_unique<QWidget>();
        actions = new DrawDataActions(main.get());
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
        actions->pastDataSyukei = [this] { return ++rebuilds > 0; };
        QObject::connect(actions, &DrawDataActions::newDrawArrived, [this] { ++newDraws; });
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
    EXPECT_TRUE(Data_Change);
}

TEST_F(HandEntryFlowTest, DeletingTheNewestDrawLowersTheNextDrawNumber)
{
    ui().answers.push_back(vbYes);
    actions->showModal = [this](QDialog& d) {
        auto& in = static_cast<frmIn&>(d);
        in.txtTime_No->setText(QStringLiteral("2"));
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
    EXPECT_EQ(now, 2);
    EXPECT_EQ(newDraws, 1);
    EXPECT_EQ(INI_Read(Ini_File, Now_Time_Key), QStringLiteral("2"));
    EXPECT_EQ(rebuilds, 1);
    EXPECT_TRUE(Data_Change);
    EXPECT_EQ(ui().pointer, vbDefault);
}

TEST_F(HandEntryFlowTest, ChangingAnOlderDrawKeepsTheNumberGroups)
{
    actions->showModal = [this](QDialog& d) {
        auto& in = static_cast<frmIn&>(d);
        in.txtTime_No->setText(QStringLiteral("1"));
        in.txtTime_No_KeyDown();
        in.txtSetBall->setText(QStringLiteral("b"));
        in.cmdOK->click();
        in.cmdEnd->click();
    };
    actions->frmMain_cmdIN_Click();
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(row(1).endsWith(QStringLiteral(" B")));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(newDraws, 0);
    EXPECT_EQ(rebuilds, 1);
}

}  // namespace
}  // namespace ruzi::test

