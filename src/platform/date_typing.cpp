#include "platform/date_typing.h"

namespace ruzi {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QChar(0xFF0F);
}

DateSection after(DateSection s) { return s == DateSection::Year ? DateSection::Month : DateSection::Day; }

// The days of the shown month, or 31 while the shown year and month make no month.
int daysOf(int year, int month)
{
    const QDate first(year, month, 1);
    return first.isValid() ? first.daysInMonth() : 31;
}

int& valueOf(DateTyping& s, DateSection section)
{
    switch (section) {
    case DateSection::Year: return s.year;
    case DateSection::Month: return s.month;
    case DateSection::Day: return s.day;
    }
    return s.year;
}

// Puts `value` into the current section; `full` moves on to the next one. False when a
// single section is typed and the value would make a date outside [minimum, maximum].
bool put(DateTyping& s, int value, bool full, const QString& typed, const QDate& minimum, const QDate& maximum)
{
    DateTyping next = s;
    valueOf(next, s.section) = value;
    if (!s.whole) {
        const QDate d(next.year, next.month, next.day);
        if (next.year < minimum.year() || next.year > maximum.year() ||
            (d.isValid() && (d < minimum || d > maximum)))
            return false;
    }
    if (full) {
        next.pending.clear();
        next.advanced = s.section != DateSection::Day;
        next.complete = s.whole && s.section == DateSection::Day;
        next.section = after(s.section);
    } else {
        next.pending = typed;
        next.advanced = false;
    }
    s = next;
    return true;
}

}  // namespace

DateTyping startDateTyping(const QDate& date, DateSection section)
{
    DateTyping s;
    s.year = date.year();
    s.month = date.month();
    s.day = date.day();
    return startDateTyping(s, section);
}

DateTyping startDateTyping(const DateTyping& shown, DateSection section)
{
    DateTyping s;
    s.year = shown.year;
    s.month = shown.month;
    s.day = shown.day;
    s.section = section;
    s.whole = section == DateSection::Year;
    return s;
}

bool typeDateChar(DateTyping& s, QChar c, const QDate& minimum, const QDate& maximum)
{
    if (isSeparator(c)) {
        if (s.pending.isEmpty() && s.advanced) {
            s.advanced = false;  // the separator after a section that filled itself
            return true;
        }
        if (s.section == DateSection::Year && s.pending.size() == 2) {
            if (!put(s, 2000 + s.pending.toInt(), true, QString(), minimum, maximum))
                return false;
            s.advanced = false;  // this separator closed the year
            return true;
        }
        // A year takes four digits (or two); a lone 0 is no month or day.
        if (s.section == DateSection::Year ? !s.pending.isEmpty() : s.pending == QLatin1String("0"))
            return false;
        s.pending.clear();
        s.advanced = false;
        s.section = after(s.section);
        return true;
    }
    const int digit = c.digitValue();
    if (digit < 0)
        return false;
    if (s.complete) {
        // The date before is whole: this digit is the first of the next date's year.
        DateTyping next = startDateTyping(s, DateSection::Year);
        if (!typeDateChar(next, c, minimum, maximum))
            return false;
        s = next;
        return true;
    }
    const QString typed = s.pending + QChar(QLatin1Char('0').unicode() + digit);
    const int v = typed.toInt();
    if (s.section == DateSection::Year) {
        if (typed.size() < 4) {
            s.pending = typed;
            s.advanced = false;
            return true;
        }
        return put(s, v, true, typed, minimum, maximum);
    }
    // The most a month or day can be. A whole date is taken as typed and checked as a
    // whole, so any day of a month counts there; a single section typed over a shown date
    // keeps to the shown month.
    const int most = s.section == DateSection::Month ? 12 : s.whole ? 31 : daysOf(s.year, s.month);
    if (!s.whole && (v > most || (v == 0 && typed.size() > 1)))
        return false;
    const bool full = typed.size() >= 2 || v * 10 > most;
    return put(s, v, full, typed, minimum, maximum);
}

QDate typedDate(const DateTyping& s, const QDate& minimum, const QDate& maximum)
{
    const QDate d(s.year, s.month, s.day);
    if (!d.isValid() || d < minimum || d > maximum)
        return {};
    return d;
}

QString typedText(const DateTyping& s)
{
    return QStringLiteral("%1/%2/%3")
        .arg(s.year, 4, 10, QLatin1Char('0'))
        .arg(s.month, 2, 10, QLatin1Char('0'))
        .arg(s.day, 2, 10, QLatin1Char('0'));
}

}  // namespace ruzi
