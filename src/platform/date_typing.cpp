#include "platform/date_typing.h"

namespace ruzi {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QChar(0xFF0F);
}

DateSection after(DateSection s) { return s == DateSection::Year ? DateSection::Month : DateSection::Day; }
DateSection before(DateSection s) { return s == DateSection::Day ? DateSection::Month : DateSection::Year; }

QString& textOf(DateTyping& s, DateSection section)
{
    switch (section) {
    case DateSection::Year: return s.year;
    case DateSection::Month: return s.month;
    case DateSection::Day: return s.day;
    }
    return s.year;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// A section's number, or -1 while it is empty or a year still being typed.
int numberOf(const QString& text, int digits)
{
    return text.size() == digits ? text.toInt() : -1;
}

// The days of the shown month, or 31 while the shown year and month make no month.
int daysOf(const DateTyping& s)
{
    const QDate first(numberOf(s.year, 4), numberOf(s.month, 2), 1);
    return first.isValid() ? first.daysInMonth() : 31;
}

// Shows `text` in the current section; `full` moves on to the next one. False when a
// single section is typed and the sections would make a date outside [minimum, maximum].
bool put(DateTyping& s, const QString& text, bool full, const QString& typed, const QDate& minimum,
         const QDate& maximum)
{
    DateTyping next = s;
    textOf(next, s.section) = text;
    if (!s.whole) {
        const int year = numberOf(next.year, 4);
        const QDate d(year, numberOf(next.month, 2), numberOf(next.day, 2));
        if (year >= 0 && (year < minimum.year() || year > maximum.year() ||
                          (d.isValid() && (d < minimum || d > maximum))))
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
    s.year = QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    s.month = twoDigits(date.month());
    s.day = twoDigits(date.day());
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
            if (!put(s, QStringLiteral("20") + s.pending, true, QString(), minimum, maximum))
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
    if (s.section == DateSection::Year) {
        if (typed.size() < 4) {
            // Shown as it stands: the year is not one until its fourth digit (or a separator).
            s.year = typed;
            s.pending = typed;
            s.advanced = false;
            return true;
        }
        return put(s, typed, true, typed, minimum, maximum);
    }
    // The most a month or day can be. A whole date is taken as typed and checked as a
    // whole, so any day of a month counts there; a single section typed over a shown date
    // keeps to the shown month.
    const int v = typed.toInt();
    const int most = s.section == DateSection::Month ? 12 : s.whole ? 31 : daysOf(s);
    if (!s.whole && (v > most || (v == 0 && typed.size() > 1)))
        return false;
    const bool full = typed.size() >= 2 || v * 10 > most;
    return put(s, twoDigits(v), full, typed, minimum, maximum);
}

bool eraseDateSection(DateTyping& s, bool back)
{
    if (back && textOf(s, s.section).isEmpty() && s.section != DateSection::Year)
        s.section = before(s.section);
    if (textOf(s, s.section).isEmpty())
        return false;
    textOf(s, s.section).clear();
    s.pending.clear();
    s.advanced = false;
    s.complete = false;
    return true;
}

std::optional<DateTyping> typeWholeDate(const DateTyping& shown, const QString& text, const QDate& minimum,
                                        const QDate& maximum)
{
    DateTyping s = startDateTyping(shown, DateSection::Year);
    for (QChar c : text) {
        if (!typeDateChar(s, c, minimum, maximum))
            return std::nullopt;
    }
    if (s.section != DateSection::Day || (s.pending.isEmpty() && !s.complete))
        return std::nullopt;
    return s;
}

QString typedText(const DateTyping& s)
{
    return s.year + QLatin1Char('/') + s.month + QLatin1Char('/') + s.day;
}

QDate dateOfText(const QString& text, const QDate& minimum, const QDate& maximum)
{
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2)
        return {};
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        for (QChar c : parts[i]) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return {};
        }
        values[i] = parts[i].toInt();
    }
    const QDate d(values[0], values[1], values[2]);
    if (!d.isValid() || d < minimum || d > maximum)
        return {};
    return d;
}

QDate typedDate(const DateTyping& s, const QDate& minimum, const QDate& maximum)
{
    return dateOfText(typedText(s), minimum, maximum);
}

TextSpan typedSpan(const DateTyping& s, DateSection section)
{
    switch (section) {
    case DateSection::Year: return {0, static_cast<int>(s.year.size())};
    case DateSection::Month: return {static_cast<int>(s.year.size()) + 1, static_cast<int>(s.month.size())};
    case DateSection::Day:
        return {static_cast<int>(s.year.size() + s.month.size()) + 2, static_cast<int>(s.day.size())};
    }
    return {};
}

DateSection sectionAtPosition(const DateTyping& s, int position)
{
    // A click just after a section, on the left half of the separator, counts for that section.
    if (position <= s.year.size())
        return DateSection::Year;
    if (position <= s.year.size() + 1 + s.month.size())
        return DateSection::Month;
    return DateSection::Day;
}

}  // namespace ruzi
