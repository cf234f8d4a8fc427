#pragma once
// 当選データ更新 (frmIn) on a fixture database of two draws, with the keys and clicks a user
// makes in it, and the tables of key sequences for its date field.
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

namespace ruzi::test::frm_in_test {

// Presses and releases the left button at `at` of `w`.
inline void ClickAt(QWidget* w, QPointF at)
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
inline QPoint DateTextAt(DatePicker* d, int index)
{
    auto* edit = d->findChild<QLineEdit*>();
    int x = 0;
    while (x < edit->width() && edit->cursorPositionAt(QPoint(x, edit->height() / 2)) < index)
        ++x;
    return QPoint(x, edit->height() / 2);
}

// Where a user clicks just right of the last digit of a section that ends before
// character `end` of the date field's text (4 the year, 7 the month, 10 the day): a pixel
// past the digit's right edge, which lies half the digit's width in the field's font past
// the digit's middle (where a click first puts the caret after the digit).
inline QPoint DateTextJustAfter(DatePicker* d, int end)
{
    auto* edit = d->findChild<QLineEdit*>();
    const int half = (edit->fontMetrics().horizontalAdvance(edit->text().at(end - 1)) + 1) / 2;
    return DateTextAt(d, end) + QPoint(half + 1, 0);
}

// Clicks the date field's text at character `index` as the mouse does, through the
// window: a field without the focus takes it from the press.
inline void ClickDateAt(DatePicker* d, int index)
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
inline void TurnWheelOver(QWidget* w)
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
inline void ClickButton(QPushButton* b)
{
    b->setFocus(Qt::MouseFocusReason);
    ClickAt(b, QRectF(b->rect()).center());
}

// Presses `key` with `modifiers` on `w` as the keyboard would.
inline void PressKeys(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(QApplication::focusWidget(), &release);
    QApplication::processEvents();
}

// Presses Shift+Tab on `w` as the keyboard would.
inline void PressBacktab(QWidget* w) { PressKeys(w, Qt::Key_Backtab, Qt::ShiftModifier); }

// Keys and clicks as a user makes them, each to the widget with the focus: characters are
// typed as they stand; <Y>, <M> and <D> click the date's year, month or day; <L> and <R>
// are the arrow keys, <Home> and <End> those keys, <E> is Enter, <B> Shift+Tab and <T> Tab; <Up> and <Down> the arrow
// keys, <Wheel> one notch of the wheel over the date field, <BS> BackSpace, <Del> Delete,
// <CtrlA> and <CtrlV> select all and paste; <No1> clicks 当選番号1.
inline void TypeIntoDate(frmIn& f, const QString& keys)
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

// Key sequences typed into the date field of a looked-up draw, and what the field then
// holds and shows.
struct TypedDate {
    const char* timeNo;  // "2" a stored draw of 2000/10/09, "3" a new one (today)
    const char* keys;
    QDate date;           // invalid: the field holds no date and shows `shows`
    const char* shows = nullptr;
};
inline const TypedDate kTypedDates[] = {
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

// Every way of changing the date field of a new draw, with what the field then shows.
struct FieldChange {
    const char* keys;
    const char* shows;      // the field's text before 登録
    bool red;               // the text makes no date
    const char* clipboard = "2026/12/03";
};
inline const FieldChange kFieldChanges[] = {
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
    // Full-width digits and slashes, as a Japanese text holds a date, pasted or typed, are
    // the half-width date; a slash closes a short year or month.
    {"2026/12/10<CtrlV>", "2026/09/17", false, "２０２６／０９／１７"},
    {"2026/02/29<CtrlV>", "2026/09/17", false, "２６／９／１７"},
    {"２６／９／１７", "2026/09/17", false},
    {"２０２６／１／２２", "2026/01/22", false},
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

// Stored draws for look-ups, each dated a Monday or a Thursday.
inline const std::vector<DrawRecord>& StoredDraws()
{
    static const std::vector<DrawRecord> draws{MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A"),
                                               MakeDraw(2, "2000-10-09", {1, 9, 16, 20, 21, 43}, 5, "G"),
                                               MakeDraw(2000, "2025-05-19", {3, 12, 18, 26, 35, 41}, 22, "C"),
                                               MakeDraw(2100, "2026-02-09", {5, 14, 23, 29, 37, 42}, 1, "E"),
                                               MakeDraw(2136, "2026-09-10", {4, 11, 19, 25, 33, 40}, 7, "D")};
    return draws;
}

}  // namespace ruzi::test::frm_in_test
