#pragma once
// Typing a date into a date field shown as yyyy/mm/dd, one character at a time, as the
// old date picker took it: digits fill the section that is current (year, month, day)
// and move on by themselves once the section can take no more; a separator ("/", "-",
// ".") closes the section early or, right after a section filled itself, is the
// separator the user typed as the field shows it and is passed over. Every digit that
// makes a whole value shows at once; a digit that would make an impossible value is
// refused. So "2026/04/30", "20260430" and "2026/4/30" all give 30 April 2026.
#include <QChar>
#include <QDate>
#include <QString>

namespace ruzi {

enum class DateSection { Year, Month, Day };

struct DateTyping {
    QDate date;                               // what the field shows
    DateSection section = DateSection::Year;  // where the next digit goes
    QString pending;                          // digits typed into the section so far
    bool advanced = false;                    // the section was reached by filling the one before
};

// Starts typing into `section` of `date` (a click on a section, an arrow key, the focus).
DateTyping startDateTyping(const QDate& date, DateSection section);

// Applies one typed character. False when it is refused: a character that is neither a
// digit nor a separator, a digit that makes no month or day of the shown year and month,
// a date outside [minimum, maximum], a separator after a year of fewer than four digits;
// the state is then unchanged.
bool typeDateChar(DateTyping& state, QChar c, const QDate& minimum, const QDate& maximum);

}  // namespace ruzi
