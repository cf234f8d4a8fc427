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

// Shows `text` in the current section; `full` moves on to the next one.
void put(DateTyping& s, const QString& text, bool full, const QString& typed)
{
    textOf(s, s.section) = text;
    if (full) {
        s.pending.clear();
        s.advanced = s.section != DateSection::Day;
        s.complete = s.whole && s.section == DateSection::Day;
        s.section = after(s.section);
    } else {
        s.pending = typed;
        s.advanced = false;
    }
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

bool typeDateChar(DateTyping& s, QChar c)
{
    if (isSeparator(c)) {
        if (s.pending.isEmpty() && s.advanced) {
            s.advanced = false;  // the separator after a section that filled itself
            return true;
        }
        if (s.section == DateSection::Year && s.pending.size() == 2) {
            put(s, QStringLiteral("20") + s.pending, true, QString());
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
        if (!typeDateChar(next, c))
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
        put(s, typed, true, typed);
        return true;
    }
    // A month or a day is taken as typed, whether or not it makes a date with the other
    // sections (2026/09/31 shows as typed, in a whole date or in the day alone); a first
    // digit that no second digit could follow within 12 or 31 fills the section.
    const int v = typed.toInt();
    const int most = s.section == DateSection::Month ? 12 : 31;
    put(s, twoDigits(v), typed.size() >= 2 || v * 10 > most, typed);
    return true;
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

std::optional<DateTyping> typeWholeDate(const DateTyping& shown, const QString& text)
{
    DateTyping s = startDateTyping(shown, DateSection::Year);
    for (QChar c : text) {
        if (!typeDateChar(s, c))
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
