/*
 * Implements the old platform's value rules: Val reads a leading number (hex and octal too), CInt
 * and CCur round half to even, numbers and dates are formatted by pattern, and QVariant values
 * become text or numbers. Format splits its pattern with ParsePattern and gets the rounded decimal
 * digits of the magnitude from RoundedDigits. It then pads, groups and trims those digits and adds
 * the sign itself. VarText reuses NumberText and FormatDate.
 */
#include "platform/vb_value.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace ruzi {

namespace {

bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

bool IsValBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

// "&H..." or "&O..." at position i (after blanks); nothing read gives 0.
double ValRadix(const QString& text, int i, int base)
{
    const int n = static_cast<int>(text.size());
    std::uint64_t v = 0;
    for (; i < n; ++i) {
        const QChar c = text[i].toUpper();
        int d = -1;
        if (IsAsciiDigit(c))
            d = c.unicode() - '0';
        else if (base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            d = c.unicode() - 'A' + 10;
        // The first character that is not a digit of the base ends the number, so "&H1G" reads 1
        // and "&O8" reads 0.
        if (d < 0 || d >= base)
            break;
        // Above max>>4, one more hex digit could overflow 64 bits, so reading stops and keeps the
        // value read so far.
        if (v > (std::numeric_limits<std::uint64_t>::max() >> 4))
            break;  // more digits than any value the program reads
        v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
    }
    return static_cast<double>(v);
}

// Decimal digits of a >= 0 with 15 significant digits, rounded half up at `decimals`
// places after the point. Returns the digits and the count of them before the point
// (which may be 0 or negative: leading zeros after the point).
std::string RoundedDigits(double a, int decimals, int& pointPos)
{
    char buf[64];
    // The "%.14e" form gives one digit before the point and 14 after, so the text holds the 15
    // significant digits, rounded by the C library; the digits and the exponent are read back from
    // it.
    std::snprintf(buf, sizeof buf, "%.14e", a);  // d.dddddddddddddde±XX
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            digits += *p;
    }
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    if (a == 0.0) {
        pointPos = 1;
        return std::string(1, '0') + std::string(static_cast<size_t>(decimals), '0');
    }
    // pointPos counts the digits before the point: 1234.5 has exponent 3 and pointPos 4, while
    // 0.012 has exponent -2 and pointPos -1, meaning one zero after the point.
    pointPos = exponent + 1;
    const int keep = pointPos + decimals;
    // With keep below 0, the value lies below half of the last kept decimal and so rounds to zero;
    // for example, 0.0004 with 2 decimals has keep -1.
    if (keep < 0) {
        pointPos = 1;
        return std::string(1, '0') + std::string(static_cast<size_t>(decimals), '0');
    }
    if (keep < static_cast<int>(digits.size())) {
        // Rounding is half up on the first dropped digit: 9.995 with 2 decimals has digits 9995…
        // and keep 3, so 999 carries to 000, a 1 goes in front, and pointPos moves from 1 to 2,
        // giving 10.00.
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[static_cast<size_t>(i)] == '9') {
                    digits[static_cast<size_t>(i)] = '0';
                } else {
                    ++digits[static_cast<size_t>(i)];
                    break;
                }
            }
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++pointPos;
            }
        }
    } else {
        // When there are fewer digits than keep, zeros pad them so that the caller can split at
        // pointPos.
        digits.append(static_cast<size_t>(keep) - digits.size(), '0');
    }
    return digits;
}

// A number pattern taken apart: literal text around the digits and the digit layout.
struct NumberPattern {
    // prefix is the literal text before the first placeholder or point; suffix is every literal
    // after it, including text between digits.
    QString prefix, suffix;
    int minInt = 0;           // "0" placeholders before the point
    bool grouping = false;    // "," among the integer placeholders
    bool hasPoint = false;
    int fracRequired = 0;     // "0" placeholders after the point
    int fracOptional = 0;     // "#" placeholders after the point
    bool percent = false;
};

NumberPattern ParsePattern(const QString& pattern)
{
    NumberPattern np;
    bool inDigits = false, seenDigits = false;
    const int n = static_cast<int>(pattern.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        QString literal;
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            inDigits = seenDigits = true;
            // After the point, a "0" makes every "#" before it required too, so "0.#0" counts 2
            // required decimals and no optional ones.
            if (np.hasPoint) {
                if (c == QLatin1Char('0'))
                    np.fracRequired += 1 + np.fracOptional, np.fracOptional = 0;
                else
                    ++np.fracOptional;
            } else if (c == QLatin1Char('0')) {
                // An integer "#" adds nothing, because the integer part is always written whole;
                // the "0"s only set its minimum width.
                ++np.minInt;
            }
            continue;
        }
        if (c == QLatin1Char('.') && !np.hasPoint) {
            np.hasPoint = true;
            inDigits = seenDigits = true;
            continue;
        }
        // A comma counts as grouping only among integer placeholders; before them or after the
        // point it is copied as text.
        if (c == QLatin1Char(',') && inDigits && !np.hasPoint) {
            np.grouping = true;
            continue;
        }
        // The "%" is also copied as a literal below, so "0%" prints the scaled number followed by
        // "%".
        if (c == QLatin1Char('%'))
            np.percent = true;
        if (c == QLatin1Char('\\') && i + 1 < n) {
            literal = pattern[++i];
        } else if (c == QLatin1Char('"')) {
            // An unclosed quote takes the rest of the pattern as text.
            const int close = static_cast<int>(pattern.indexOf(QLatin1Char('"'), i + 1));
            const int end = close < 0 ? n : close;
            literal = pattern.mid(i + 1, end - i - 1);
            i = end;
        } else {
            literal = c;
        }
        inDigits = false;
        (seenDigits ? np.suffix : np.prefix) += literal;
    }
    return np;
}

}  // namespace

double Val(const QString& text)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && IsValBlank(text[i]))
        ++i;
    if (i + 1 < n && text[i] == QLatin1Char('&')) {
        const QChar kind = text[i + 1].toUpper();
        if (kind == QLatin1Char('H'))
            return ValRadix(text, i + 2, 16);
        if (kind == QLatin1Char('O'))
            return ValRadix(text, i + 2, 8);
        return 0.0;
    }
    std::string number;
    if (i < n && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        number += static_cast<char>(text[i++].unicode());
    bool seenDot = false, seenDigit = false, seenExp = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        // Blanks are skipped anywhere, even between the sign and the digits or inside the
        // exponent.
        if (IsValBlank(c))
            continue;
        if (IsAsciiDigit(c)) {
            number += static_cast<char>(c.unicode());
            if (!seenExp)
                seenDigit = true;
        } else if (c == QLatin1Char('.') && !seenDot && !seenExp) {
            number += '.';
            seenDot = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') ||
                    c == QLatin1Char('D')) && seenDigit && !seenExp) {
            // An exponent counts only when digits follow it.
            int j = i + 1;
            if (j < n && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+')))
                ++j;
            if (j >= n || !IsAsciiDigit(text[j]))
                break;
            number += 'e';
            seenExp = true;
            // When j is i + 2, a sign sits between the letter and the digits, and it is copied and
            // skipped. "D" is written as "e" so that the parser accepts "1D3" as 1000.
            if (j == i + 2)
                number += static_cast<char>(text[++i].unicode());
        } else {
            break;
        }
    }
    if (!seenDigit)
        return 0.0;
    // QByteArray reads with the C locale whatever the process locale is.
    bool ok = false;
    const double v = QByteArray::fromStdString(number).toDouble(&ok);
    // Overflowing text such as "1E999" does not give a finite number, so it gives 0.
    return ok && std::isfinite(v) ? v : 0.0;
}

double RoundHalfEven(double v)
{
    if (!std::isfinite(v))
        return v;
    const double f = std::floor(v);
    const double diff = v - f;
    if (diff < 0.5)
        return f;
    if (diff > 0.5)
        return f + 1.0;
    // Exact halves go to the even neighbour, negatives included: -2.5 has floor -3 and fmod -1, so
    // it gives -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int CInt(double v)
{
    if (std::isnan(v))
        return 0;
    const double r = RoundHalfEven(v);
    // Clamping happens before the cast, because converting a double beyond int's range is
    // undefined.
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

Currency CCur(double v)
{
    if (std::isnan(v))
        return Currency{};
    // Scaling before rounding makes the rounding fall on the fourth decimal; for example, 1.5
    // gives 15000 units.
    const double scaled = RoundHalfEven(v * static_cast<double>(Currency::kScale));
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double kLimit = 9223372036854775808.0;
    if (scaled >= kLimit)
        return Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    if (scaled < -kLimit)
        return Currency::fromUnits(std::numeric_limits<std::int64_t>::min());
    return Currency::fromUnits(static_cast<std::int64_t>(scaled));
}

QString NumberText(double v)
{
    // -0.0 compares equal to 0.0, so negative zero prints "0" and not "-0".
    if (v == 0.0)
        return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('e'), QLatin1Char('E'));
    return s;
}

QString Format(double value, const QString& pattern)
{
    // An empty pattern, an infinity or NaN skips the pattern and prints as NumberText.
    if (pattern.isEmpty() || !std::isfinite(value))
        return NumberText(value);
    const NumberPattern np = ParsePattern(pattern);
    // Scaling comes before rounding: 0.125 with "0%" becomes 12.5, which prints as "13%".
    if (np.percent)
        value *= 100.0;
    const int decimals = np.fracRequired + np.fracOptional;

    int pointPos = 0;
    const std::string digits = RoundedDigits(std::fabs(value), decimals, pointPos);
    QString whole, frac;
    if (pointPos > 0) {
        whole = QString::fromLatin1(digits.data(), pointPos);
        frac = QString::fromLatin1(digits.data() + pointPos,
                                   static_cast<qsizetype>(digits.size()) - pointPos);
    } else {
        // When pointPos is 0 or less there are no integer digits, and -pointPos zeros come between
        // the point and the digits.
        frac = QString(-pointPos, QLatin1Char('0')) + QString::fromStdString(digits);
    }
    frac = frac.left(decimals);
    while (!whole.isEmpty() && whole.front() == QLatin1Char('0'))
        whole.remove(0, 1);
    // isZero keeps a value that rounds away from printing as "-0.00": -0.001 with "0.00" gives
    // empty digits and frac "00".
    const bool isZero = whole.isEmpty() &&
                        std::all_of(frac.cbegin(), frac.cend(), [](QChar c) { return c == QLatin1Char('0'); });

    // With no "0" before the point, a value below 1 has an empty whole part, so 0.5 with "#.0"
    // prints ".5".
    while (whole.size() < np.minInt)
        whole.prepend(QLatin1Char('0'));
    if (np.grouping) {
        // A comma goes in every three digits from the right, so "1234567" becomes "1,234,567".
        for (int pos = static_cast<int>(whole.size()) - 3; pos > 0; pos -= 3)
            whole.insert(pos, QLatin1Char(','));
    }
    // Optional ("#") digits at the end are dropped when zero.
    while (frac.size() > np.fracRequired && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);

    QString out = np.prefix + whole;
    if (np.hasPoint)
        out += QLatin1Char('.') + frac;
    out += np.suffix;
    return value < 0 && !isZero ? QLatin1Char('-') + out : out;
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
        // A run of the same character is taken as one unit, and letters match in either case, so
        // "MM" and "mm" both give a two-digit month.
        while (i + run < n && pattern[i + run] == c)
            ++run;
        const QChar l = c.toLower();
        if (l == QLatin1Char('y')) {
            // Three or more y give the full year, and one or two give its last two digits with
            // zero padding; for m and d, any run of two or more gives two digits.
            out += run >= 3 ? QString::number(date.year())
                            : QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0'));
        } else if (l == QLatin1Char('m')) {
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
    // The separator is captured and \2 requires the same one again, so a date that mixes "-" and
    // "/" is rejected; after the day only the end, a blank or "T" may follow.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})([-/])(\\d{1,2})\\2(\\d{1,2})(?:$|[\\sT])"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return QDate();
    // Out-of-range numbers, such as month 13, give an invalid QDate.
    return QDate(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

QString VarText(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return NumberText(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return FormatDate(v.toDate(), QStringLiteral("yyyy/mm/dd"));
    case QMetaType::QDateTime: return FormatDate(v.toDateTime().date(), QStringLiteral("yyyy/mm/dd"));
    default: return v.toString();
    }
}

double VarNum(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text that does not convert whole, such as "12abc", gives 0, unlike Val.
    return ok ? d : 0.0;
}

}  // namespace ruzi
