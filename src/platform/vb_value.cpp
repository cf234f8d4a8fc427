#include "platform/vb_value.h"

#include <cmath>

namespace ruzi {

double Val(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    auto skipBlanks = [&] {
        while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t') ||
                         text[i] == QLatin1Char('\n') || text[i] == QLatin1Char('\r')))
            ++i;
    };
    skipBlanks();
    if (i + 1 < n && text[i] == QLatin1Char('&')) {
        const QChar kind = text[i + 1].toUpper();
        const int base = kind == QLatin1Char('H') ? 16 : kind == QLatin1Char('O') ? 8 : 0;
        if (base) {
            i += 2;
            long long v = 0;
            bool any = false;
            while (i < n) {
                const int d = text[i].isDigit() ? text[i].digitValue()
                              : (base == 16 && text[i].toUpper() >= QLatin1Char('A') &&
                                 text[i].toUpper() <= QLatin1Char('F'))
                                  ? text[i].toUpper().unicode() - 'A' + 10
                                  : -1;
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
                any = true;
                ++i;
            }
            return any ? static_cast<double>(v) : 0.0;
        }
    }
    // Digits may be separated by blanks, as in the old Val ("1 2" is 12).
    QString digits;
    bool seenDot = false, seenDigit = false, seenExp = false;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        digits += text[i];
        ++i;
    }
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
            continue;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
            seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenDot && !seenExp) {
            digits += c;
            seenDot = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') ||
                    c == QLatin1Char('D')) && seenDigit && !seenExp) {
            // Only an exponent followed by digits counts.
            int j = i + 1;
            if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
                ++j;
            if (j < n && text[j].isDigit()) {
                digits += QLatin1Char('e');
                seenExp = true;
                if (text[i + 1] == QLatin1Char('-') || text[i + 1] == QLatin1Char('+'))
                    digits += text[++i];
            } else {
                break;
            }
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    bool ok = false;
    const double v = digits.toDouble(&ok);
    return ok ? v : 0.0;
}

double RoundHalfEven(double v) { return std::nearbyint(v); }

int CInt(double v) { return static_cast<int>(RoundHalfEven(v)); }

QString Format(double value, const QString& pattern)
{
    const int dot = static_cast<int>(pattern.indexOf(QLatin1Char('.')));
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int decimals = static_cast<int>(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const bool grouping = intPart.contains(QLatin1Char(','));

    const double scale = std::pow(10.0, decimals);
    // Half away from zero, with a guard against binary fractions just below the half.
    double scaled = std::fabs(value) * scale;
    scaled = std::floor(scaled + 0.5 + 1e-9 * std::max(1.0, scaled));
    const bool negative = value < 0 && scaled != 0;
    const long long whole = static_cast<long long>(scaled / scale);
    long long frac = static_cast<long long>(scaled - static_cast<double>(whole) * scale + 0.5);

    QString w = whole == 0 && minInt == 0 ? QString() : QString::number(whole);
    while (w.size() < minInt)
        w.prepend(QLatin1Char('0'));
    if (grouping) {
        for (int pos = static_cast<int>(w.size()) - 3; pos > 0; pos -= 3)
            w.insert(pos, QLatin1Char(','));
    }
    QString out = w;
    if (decimals > 0) {
        QString f = QString::number(frac).rightJustified(decimals, QLatin1Char('0'));
        // Trailing optional digits ("#") are dropped when zero.
        const int required = static_cast<int>(fracPart.count(QLatin1Char('0')));
        while (f.size() > required && f.endsWith(QLatin1Char('0')))
            f.chop(1);
        if (!f.isEmpty() || fracPart.isEmpty() == false)
            out += QLatin1Char('.') + f;
        if (f.isEmpty() && required == 0)
            out.chop(1);
    }
    return negative ? QLatin1Char('-') + out : out;
}

QString FormatDate(const QDate& date, const QString& pattern)
{
    if (!date.isValid())
        return QString();
    QString out;
    const int n = static_cast<int>(pattern.size());
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        int run = 1;
        while (i + run < n && pattern[i + run] == c)
            ++run;
        const QChar l = c.toLower();
        if (l == QLatin1Char('y')) {
            out += run >= 3 ? QString::number(date.year())
                            : QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'));
        } else if (c == QLatin1Char('M') || l == QLatin1Char('m')) {
            out += run >= 2 ? QString::number(date.month()).rightJustified(2, QLatin1Char('0'))
                            : QString::number(date.month());
        } else if (l == QLatin1Char('d')) {
            out += run >= 2 ? QString::number(date.day()).rightJustified(2, QLatin1Char('0'))
                            : QString::number(date.day());
        } else {
            out += QString(run, c);
        }
        i += run;
    }
    return out;
}

QDate ParseDate(const QString& text)
{
    const QString t = text.trimmed().left(10);
    QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy/MM/dd"));
    if (!d.isValid())
        d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy/M/d"));
    return d;
}

QString VarText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<long long>(d));
        return QString::number(d, 'g', 15);
    }
    default: return v.toString();
    }
}

double VarNum(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

}  // namespace ruzi
