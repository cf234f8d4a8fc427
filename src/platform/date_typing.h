#pragma once
// Typing a date into a date field shown as yyyy/mm/dd, one character at a time, as the
// old date picker took it: digits fill the section that is current (year, month, day)
// and move on by themselves once the section can take no more; a separator ("/", "-",
// ".") closes the section early or, right after a section filled itself, is the
// separator the user typed as the field shows it and is passed over. Two digits of year
// closed by a separator are a year of this century ("26/4/30" is 2026/04/30). So
// "2026/04/30", "20260430" and "2026/4/30" all give 30 April 2026.
//
// The state holds the sections as the field shows them, and the field's text is made of
// them alone: every digit shows as it is typed (the year's first digits as they stand,
// "202/12/15"), and the date is the one the text makes, or none.
//
// What is typed is taken as typed, whether or not it makes a date: "2026/02/29" shows as
// 2026/02/29 and makes no date, never another day, whether it is typed as a whole date or
// "29" is typed into the day of 2026/02/10 (after a click on it or an arrow key). A digit
// typed once a whole date is complete begins the next whole date at the year, so a date
// typed straight after another replaces it.
#include <QChar>
#include <QDate>
#include <QString>

#include <optional>

namespace ruzi {

enum class DateSection { Year, Month, Day };

struct DateTyping {
    // The sections as the field shows them, which may make no date (2026/02/29,
    // 2026/13/01): the year in four digits, or the digits typed so far while it is typed;
    // the month and the day in two digits ("00" is a typed 0 waiting for its second
    // digit); a section erased with BackSpace or Delete is empty.
    QString year;
    QString month;
    QString day;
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

// Applies one typed character (a digit may be full-width). False when it is refused: a
// character that is neither a digit nor a separator, a separator after a year of one or
// three digits or after a lone 0. The state is then unchanged. A digit is never refused:
// the text it makes may make no date.
bool typeDateChar(DateTyping& state, QChar c);

// Erases the current section, as BackSpace and Delete erase the selected text of a text
// box; typing goes on into the emptied section. With `back` (BackSpace) a section that is
// empty already gives way to the one before it, which is erased and becomes current.
// False when there is nothing to erase.
bool eraseDateSection(DateTyping& state, bool back);

// `text` (a pasted date) typed as a whole date from the year over the sections `shown`
// holds: the typing when every character is taken and the day is reached and typed.
std::optional<DateTyping> typeWholeDate(const DateTyping& shown, const QString& text);

// The shown sections as the field writes them: "2026/02/29", "202/12/15", "2026/12/".
QString typedText(const DateTyping& state);
// The date a field's text makes: a real date written yyyy/mm/dd within [minimum,
// maximum], or an invalid date.
QDate dateOfText(const QString& text, const QDate& minimum, const QDate& maximum);
// The date the shown sections make, or an invalid date.
QDate typedDate(const DateTyping& state, const QDate& minimum, const QDate& maximum);

// Where `section` stands in typedText: its first character and its length.
struct TextSpan {
    int start = 0;
    int length = 0;
};
TextSpan typedSpan(const DateTyping& state, DateSection section);
// The section that a click at character position `position` of typedText chooses.
DateSection sectionAtPosition(const DateTyping& state, int position);

}  // namespace ruzi
