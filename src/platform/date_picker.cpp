#include "platform/date_picker.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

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

// A text that makes no date is written in dark red.
const QColor kUndatedText(0xB0, 0x00, 0x00);

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setCalendarPopup(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The wheel passing over the field gives it no focus (and changes nothing, wheelEvent).
    setFocusPolicy(Qt::StrongFocus);
    // The text changes only through the typing below: no menu, no drop (and the mouse on
    // the text only gives the focus or chooses a section, eventFilter).
    lineEdit()->setAcceptDrops(false);
    lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    typing_ = startDateTyping(date(), DateSection::Year);
    // A date stepped to, picked from the calendar (even the one under a text that made no
    // date) or set by code is what the field shows; typing starts anew in the section current.
    connect(this, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!showing_)
            show(startDateTyping(d, typing_.section));
    });
    const auto picked = [this](QDate d) { show(startDateTyping(d, typing_.section)); };
    connect(calendarWidget(), &QCalendarWidget::clicked, this, picked);
    connect(calendarWidget(), &QCalendarWidget::activated, this, picked);
    // The red of a text that makes no date is the field's alone: the calendar keeps its own
    // colours (else every day of it, and the days of the months around, would be red).
    QPalette calendarColours = calendarWidget()->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        calendarColours.setColor(group, QPalette::Text, calendarColours.color(group, QPalette::Text));
    calendarWidget()->setPalette(calendarColours);
    // Only a day picked (Return, a click) reaches the field. The drop-down window's own links
    // would set the edit's date at each key that moves the calendar's day, and on Escape set
    // the date under the text again (the last one shown in black, also under a red text).
    QWidget* dropDown = calendarWidget()->window();
    QObject::disconnect(dropDown, SIGNAL(newDateSelected(QDate)), this, nullptr);
    QObject::disconnect(dropDown, SIGNAL(hidingCalendar(QDate)), this, nullptr);
    lineEdit()->installEventFilter(this);
}

bool DatePicker::event(QEvent* e)
{
    // A focus given by a press on the calendar button comes with no press on the text:
    // whatever the user does next is no longer that click.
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
    if (watched != lineEdit())
        return QDateEdit::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        // The press that gave the focus leaves the year selected (focusInEvent); a left
        // press on the focused field chooses the section under it. The text's own caret
        // and selection never follow the mouse.
        const auto* m = static_cast<QMouseEvent*>(e);
        if (focusClick_)
            focusClick_ = false;
        else if (m->button() == Qt::LeftButton)
            restartAt(sectionAtPosition(typing_, lineEdit()->cursorPositionAt(m->position().toPoint())));
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return true;
    default:
        return QDateEdit::eventFilter(watched, e);
    }
}

QDate DatePicker::enteredDate() const { return dateOfText(lineEdit()->text(), minimumDate(), maximumDate()); }

void DatePicker::setDate(QDate d)
{
    if (d.isValid())
        show(startDateTyping(d, DateSection::Year));
}

QString DatePicker::textFromDateTime(const QDateTime& dateTime) const
{
    return undated_ && dateTime == this->dateTime() ? typedText(typing_) : QDateEdit::textFromDateTime(dateTime);
}

// The edit's own check would "fix" 2026/02/29 into a date of its choosing as soon as the
// text is set; a text that makes no date stays as it is, never taken as a date.
QValidator::State DatePicker::validate(QString& input, int& pos) const
{
    return undated_ ? QValidator::Intermediate : QDateEdit::validate(input, pos);
}

void DatePicker::fixup(QString& input) const
{
    if (!undated_)
        QDateEdit::fixup(input);
}

// Makes `typing` what the field shows: its text, and its date when the text makes one.
void DatePicker::show(const DateTyping& typing)
{
    typing_ = typing;
    const QDate d = typedDate(typing_, minimumDate(), maximumDate());
    if (d.isValid()) {
        if (undated_) {
            undated_ = false;
            setPalette(QPalette());
        }
        // Given to the edit even when it is the edit's date: setDate also makes the edit
        // forget what it read of the texts before (a red 2026/02/29 leaves the day 29
        // remembered, which the edit would otherwise put into the next date it shows).
        showing_ = true;
        QDateEdit::setDate(d);
        showing_ = false;
    } else if (!undated_) {
        undated_ = true;
        QPalette p = palette();
        p.setColor(QPalette::Text, kUndatedText);
        setPalette(p);
    }
    {
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->setText(typedText(typing_));
    }
    showSelection();
}

// Selects the current section, or places the caret where an emptied one stands.
void DatePicker::showSelection()
{
    if (!hasFocus())
        return;
    const TextSpan span = typedSpan(typing_, typing_.section);
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setSelection(span.start, span.length);
}

void DatePicker::restartAt(DateSection section)
{
    typing_ = startDateTyping(typing_, section);
    showSelection();
}

void DatePicker::focusInEvent(QFocusEvent* e)
{
    QDateEdit::focusInEvent(e);
    // The edit itself keeps the section it had when its window comes back and takes the
    // day after Shift+Tab; here typing starts at the year however the focus came.
    restartAt(DateSection::Year);
    focusClick_ = e->reason() == Qt::MouseFocusReason;
}

bool DatePicker::focusNextPrevChild(bool next)
{
    // Tab and Shift+Tab leave the field instead of stepping through its sections.
    return QWidget::focusNextPrevChild(next);
}

void DatePicker::contextMenuEvent(QContextMenuEvent* e) { e->accept(); }

void DatePicker::stepBy(int steps)
{
    if (undated_) {
        QApplication::beep();  // no date is shown to step from
        return;
    }
    const DateSection section = typing_.section;
    setCurrentSection(ToQt(section));
    QDateEdit::stepBy(steps);
    show(startDateTyping(date(), section));
}

void DatePicker::wheelEvent(QWheelEvent* e)
{
    if (!hasFocus()) {
        e->ignore();
        return;
    }
    QDateEdit::wheelEvent(e);  // steps through stepBy
}

void DatePicker::paste()
{
    const QString text = QApplication::clipboard()->text().trimmed();
    if (const auto typed = typeWholeDate(typing_, text))
        show(*typed);
    else
        QApplication::beep();
}

void DatePicker::keyPressEvent(QKeyEvent* e)
{
    if (e->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (e->matches(QKeySequence::Copy)) {
        lineEdit()->copy();
        return;
    }
    if (e->matches(QKeySequence::SelectAll)) {
        // The whole text selected: what is typed next is a whole date.
        typing_ = startDateTyping(typing_, DateSection::Year);
        const QSignalBlocker blocker(lineEdit());
        lineEdit()->selectAll();
        return;
    }
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        e->ignore();  // no other editing: the text changes only by what is typed
        return;
    }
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
        restartAt(static_cast<DateSection>(s));
        return;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete: {
        DateTyping t = typing_;
        if (eraseDateSection(t, e->key() == Qt::Key_Backspace))
            show(t);
        else
            QApplication::beep();
        return;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        stepBy((e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp ? 1 : -1) *
               (e->key() == Qt::Key_PageUp || e->key() == Qt::Key_PageDown ? 10 : 1));
        return;
    default:
        break;
    }
    const QString text = e->text();
    if (text.size() != 1 || !text[0].isPrint()) {
        e->ignore();  // Escape and the like are the window's
        return;
    }
    DateTyping t = typing_;
    if (typeDateChar(t, text[0]))
        show(t);
    else
        QApplication::beep();
}

}  // namespace ruzi
