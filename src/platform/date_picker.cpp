#include "platform/date_picker.h"

#include <QApplication>
#include <QKeyEvent>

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

}  // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    setCalendarPopup(true);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    typing_ = startDateTyping(date(), DateSection::Year);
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

void DatePicker::focusInEvent(QFocusEvent* e)
{
    QDateEdit::focusInEvent(e);
    typing_ = startDateTyping(date(), shownSection());
}

void DatePicker::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QDateEdit::keyPressEvent(e);
        return;
    }
    // A click, a step or a date set from code since the last key starts the typing anew
    // in the section that is shown current.
    if (typing_.date != date() || typing_.section != shownSection())
        typing_ = startDateTyping(date(), shownSection());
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
        typing_ = startDateTyping(date(), static_cast<DateSection>(s));
        showSection(typing_.section);
        return;
    }
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        typing_ = startDateTyping(date(), typing_.section);
        showSection(typing_.section);
        return;
    default:
        break;
    }
    const QString text = e->text();
    if (text.size() != 1 || !text[0].isPrint()) {
        QDateEdit::keyPressEvent(e);  // Up, Down, Tab, the calendar keys
        typing_ = startDateTyping(date(), shownSection());
        return;
    }
    if (!typeDateChar(typing_, text[0], minimumDate(), maximumDate()))
        QApplication::beep();
    if (typing_.date != date())
        setDate(typing_.date);
    showSection(typing_.section);
}

}  // namespace ruzi
