#include "platform/date_typing.h"

#include <algorithm>

namespace ruzi {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QChar(0xFF0F);
}

// The date of year `y`, month `m` and day `d`, the day cut to the month's last.
QDate dateOf(int y, int m, int d)
{
    const QDate first(y, m, 1);
    if (!first.isValid())
        return {};
    return QDate(y, m, std::min(d, first.daysInMonth()));
}

DateSection after(DateSection s) { return s == DateSection::Year ? DateSection::Month : DateSection::Day; }

}  // namespace

DateTyping startDateTyping(const QDate& date, DateSection section)
{
    DateTyping s;
    s.date = date;
    s.section = section;
    return s;
}

bool typeDateChar(DateTyping& s, QChar c, const QDate& minimum, const QDate& maximum)
{
    if (isSeparator(c)) {
        if (s.pending.isEmpty() && s.advanced) {
            s.advanced = false;  // the separator after a section that filled itself
            return true;
        }
        // A year takes four digits; a lone 0 is no month or day.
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
    const QString typed = s.pending + QChar(QLatin1Char('0').unicode() + digit);
    const int v = typed.toInt();
    int y = s.date.year();
    int m = s.date.month();
    int d = s.date.day();
    int most = 0;  // the section's largest value; 0 for the year
    switch (s.section) {
    case DateSection::Year:
        if (typed.size() < 4) {
            s.pending = typed;
            s.advanced = false;
            return true;
        }
        y = v;
        break;
    case DateSection::Month:
        most = 12;
        m = v;
        break;
    case DateSection::Day:
        most = QDate(y, m, 1).daysInMonth();
        d = v;
        break;
    }
    if (most > 0) {
        if (v > most || (v == 0 && typed.size() > 1))
            return false;
        if (v == 0) {  // the first digit of 01 to 09
            s.pending = typed;
            s.advanced = false;
            return true;
        }
    }
    const QDate shown = dateOf(y, m, d);
    if (!shown.isValid() || shown < minimum || shown > maximum)
        return false;
    s.date = shown;
    const bool full = most == 0 || typed.size() >= 2 || v * 10 > most;
    if (!full) {
        s.pending = typed;
        s.advanced = false;
        return true;
    }
    s.pending.clear();
    s.advanced = s.section != DateSection::Day;
    s.section = after(s.section);
    return true;
}

}  // namespace ruzi
