#pragma once
// Typing a date into a date field shown as yyyy/mm/dd, one character at a time, as the
// old date picker took it: digits fill the section that is current (year, month, day)
// and move on by themselves once the section can take no more; a separator ("/", "-",
// ".") closes the section early or, right after a section filled itself, is the
// separator the user typed as the field shows it and is passed over. Two digits of year
// closed by a separator are a year of this century ("26/4/30" is 2026/04/30). So
// "2026/04/30", "20260430" and "2026/4/30" all give 30 April 2026.
//
// A whole date typed from the year is taken as typed, whether or not it is a date:
// "2026/02/29" shows as 2026/02/29 and makes no date, never another day. A digit typed
// once a whole date is complete begins the next whole date at the year, so a date typed
// straight after another replaces it. A single
// section typed over a shown date (after a click on it or an arrow key) refuses a
// digit that makes no month or no day of the shown month.
#include <QChar>
#include <QDate>
#include <QString>

namespace ruzi {

enum class DateSection { Year, Month, Day };

struct DateTyping {
    // The sections as the field shows them; after a whole date was typed they may make
    // no date (2026/02/29, 2026/13/01). A month or day of 0 is a typed "0" waiting for
    // its second digit.
    int year = 0;
    int month = 0;
    int day = 0;
    DateSection section = DateSection::Year;  // where the next digit goes
    QString pending;                          // digits typed into the section so far
    bool advanced = false;                    // the section was reached by filling the one before
    bool whole = false;                       // the typing began at the year: a whole date is typed
    bool complete = false;                    // the whole date's day filled itself: a digit starts anew
};

// Starts typing into `section` of the field showing `date` (a click on a section, an
// arrow key, the focus).
DateTyping startDateTyping(const QDate& date, DateSection section);
// The same over the sections `shown` holds, which may make no date.
DateTyping startDateTyping(const DateTyping& shown, DateSection section);

// Applies one typed character. False when it is refused: a character that is neither a
// digit nor a separator, a separator after a year of one or three digits or after a lone
// 0; while a single section is typed, also a digit that makes no month, no day of the
// shown month or a date outside [minimum, maximum]. The state is then unchanged.
bool typeDateChar(DateTyping& state, QChar c, const QDate& minimum, const QDate& maximum);

// The date the shown sections make, or an invalid date when they make none or one
// outside [minimum, maximum].
QDate typedDate(const DateTyping& state, const QDate& minimum, const QDate& maximum);

// The shown sections as the field writes them: "2026/02/29".
QString typedText(const DateTyping& state);

}  // namespace ruzi
