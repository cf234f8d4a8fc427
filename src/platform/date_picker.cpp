#include "platform/date_picker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

namespace ruzi {

namespace {

QDateTimeEdit::Section ToQt(DateSection s)
{
    switch (s) {
    case DateSection::Year: return QDateTimeEdit::YearSection;
    case DateSection::Month: return QDateTimeEdit::MonthSection;
    case DateSection::Day: return QDateTimeEdit::DaySection;
    }
    return QDateTimeEdit::YearSection;
}

// A typed text that makes no date is written in dark red.
const QColor kUndatedText(0xB0, 0x00, 0x00);

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setCalendarPopup(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    typing_ = startDateTyping(date(), DateSection::Year);
    // A date stepped to with Up and Down or the wheel, or picked from the calendar (even
    // the one under a typed text), takes the place of a typed text that made no date.
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (undated_ && d != under_)
            leaveUndated();
    });
    connect(calendarWidget(), &QCalendarWidget::clicked, this, &DatePicker::leaveUndated);
    connect(calendarWidget(), &QCalendarWidget::activated, this, &DatePicker::leaveUndated);
    lineEdit()->installEventFilter(this);
}

bool DatePicker::event(QEvent* e)
{
    // A focus given by the wheel, or by a press on the calendar button, comes with no
    // press on the text: whatever the user does next is no longer that click.
    switch (e->type()) {
    case QEvent::KeyPress:
    case QEvent::Wheel:
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
        focusClick_ = false;
        break;
    default:
        break;
    }
    return QDateEdit::event(e);
}

bool DatePicker::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonPress) {
        if (focusClick_) {
            // The press that gave the focus leaves the year selected (focusInEvent).
            focusClick_ = false;
            swallowRelease_ = true;
            return true;
        }
        clicked_ = true;  // typing starts anew in the section clicked, even the one it was in
    }
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease && swallowRelease_) {
        swallowRelease_ = false;
        return true;
    }
    return QDateEdit::eventFilter(watched, e);
}

QDate DatePicker::enteredDate() const { return undated_ ? QDate() : date(); }

void DatePicker::setDate(QDate d)
{
    leaveUndated();
    QDateEdit::setDate(d);
}

QString DatePicker::textFromDateTime(const QDateTime& dateTime) const
{
    return undated_ ? typedText(typing_) : QDateEdit::textFromDateTime(dateTime);
}

// The edit's own check would "fix" 2026/02/29 into a date of its choosing as soon as the
// text is set; a typed text that makes no date stays as it is, never taken as a date.
QValidator::State DatePicker::validate(QString& input, int& pos) const
{
    return undated_ ? QValidator::Intermediate : QDateEdit::validate(input, pos);
}

void DatePicker::fixup(QString& input) const
{
    if (!undated_)
        QDateEdit::fixup(input);
}

DateSection DatePicker::shownSection() const
{
    switch (currentSection()) {
    case QDateTimeEdit::MonthSection: return DateSection::Month;
    case QDateTimeEdit::DaySection: return DateSection::Day;
    default: return DateSection::Year;
    }
}

void DatePicker::showSection(DateSection s)
{
    setCurrentSection(ToQt(s));
    setSelectedSection(ToQt(s));
}

DateTyping DatePicker::shownTyping(DateSection s) const
{
    return undated_ ? startDateTyping(typing_, s) : startDateTyping(date(), s);
}

void DatePicker::refreshText()
{
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void DatePicker::leaveUndated()
{
    if (!undated_)
        return;
    undated_ = false;
    setPalette(QPalette());
    refreshText();
}

// Shows what typing_ holds: its date, or its text marked as no date.
void DatePicker::showTyped()
{
    const QDate d = typedDate(typing_, minimumDate(), maximumDate());
    if (d.isValid()) {
        leaveUndated();
        if (d != date())
            QDateEdit::setDate(d);
    } else {
        if (!undated_) {
            undated_ = true;
            under_ = date();
            QPalette p = palette();
            p.setColor(QPalette::Text, kUndatedText);
            setPalette(p);
        }
        refreshText();
    }
    showSection(typing_.section);
}

void DatePicker::focusInEvent(QFocusEvent* e)
{
    QDateEdit::focusInEvent(e);
    // The edit itself keeps the section it had when its window comes back and takes the
    // day after Shift+Tab; here typing starts at the year however the focus came.
    showSection(DateSection::Year);
    typing_ = shownTyping(DateSection::Year);
    clicked_ = false;
    focusClick_ = e->reason() == Qt::MouseFocusReason;
    swallowRelease_ = false;
}

void DatePicker::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    // A click, a step or a date set from code since the last key starts the typing anew
    // in the section that is shown current.
    if (clicked_ || typing_.section != shownSection() ||
        (!undated_ && QDate(typing_.year, typing_.month, typing_.day) != date()))
        typing_ = shownTyping(shownSection());
    clicked_ = false;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End: {
        int s = static_cast<int>(typing_.section);
        if (e->key() == Qt::Key_Left)
            s = std::max(s - 1, 0);
        else if (e->key() == Qt::Key_Right)
            s = std::min(s + 1, 2);
        else
            s = e->key() == Qt::Key_Home ? 0 : 2;
        typing_ = shownTyping(static_cast<DateSection>(s));
        showSection(typing_.section);
        return;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        typing_ = shownTyping(typing_.section);
        showSection(typing_.section);
        return;
    default:
        break;
    }
    const QString text = e->text();
    if (text.size() != 1 || !text[0].isPrint()) {
        QDateEdit::keyPressEvent(e);  // Up, Down, Tab, the calendar keys
        typing_ = shownTyping(shownSection());
        return;
    }
    if (!typeDateChar(typing_, text[0], minimumDate(), maximumDate()))
        QApplication::beep();
    showTyped();
}

}  // namespace ruzi
