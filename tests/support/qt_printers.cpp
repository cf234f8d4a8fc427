/*
 * Defines googletest PrintTo overloads for Qt types, so that failed assertions print readable
 * values. They sit in Qt's namespace, where lookup by argument type finds them. Text goes through
 * Quoted, which escapes characters that are invisible or hard to tell apart. Byte arrays print
 * escaped and are then also shown decoded as UTF-8 or CP932. Dates, times, variants and colours
 * print null and invalid values with distinct names.
 */
#include "support/qt_printers.h"

#include "platform/cp932.h"

#include <QByteArray>
#include <QChar>
#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <QTime>
#include <QVariant>

#include <ostream>

namespace {

// The text in double quotes as UTF-8, with quotes, backslashes and control characters
// escaped so that an invisible difference shows.
void Quoted(const QString& text, std::ostream& os)
{
    os << '"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"': os << "\\\""; break;
        case '\\': os << "\\\\"; break;
        case '\r': os << "\\r"; break;
        case '\n': os << "\\n"; break;
        case '\t': os << "\\t"; break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Format)
                os << QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString();
            else
                os << QString(c).toStdString();
        }
    }
    os << '"';
}

// True when `text` came out of a decoding without a replacement character and is not
// plain ASCII (which the escaped bytes already show).
bool WorthShowing(const QString& text, const QByteArray& bytes)
{
    // ASCII decodes to one character per byte, so equal sizes mean the decoded form would only
    // repeat what the escaped bytes already show; "é" as UTF-8 is 2 bytes and 1 character, so it
    // is shown.
    return !text.contains(QChar::ReplacementCharacter) && text.size() != bytes.size();
}

}  // namespace

QT_BEGIN_NAMESPACE

void PrintTo(const QString& text, std::ostream* os)
{
    // Keeps a null string apart from an empty one, which prints as "".
    if (text.isNull())
        *os << "QString()";
    else
        Quoted(text, *os);
}

void PrintTo(QChar c, std::ostream* os)
{
    // 'A' prints as "A" (U+0041); toUpper affects only the hex digits and the "U".
    Quoted(QString(c), *os);
    *os << QStringLiteral(" (U+%1)").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper().toStdString();
}

void PrintTo(const QList<QString>& texts, std::ostream* os)
{
    *os << '{';
    // Prints as { "a", "b" }, and an empty list as {}.
    for (qsizetype i = 0; i < texts.size(); ++i) {
        *os << (i ? ", " : " ");
        Quoted(texts[i], *os);
    }
    *os << (texts.isEmpty() ? "}" : " }");
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << "QByteArray \"";
    static const char hex[] = "0123456789abcdef";
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Only quote, backslash, CR and LF get a short escape; other bytes outside printable ASCII
        // print as \xhh.
        if (b == '"' || b == '\\')
            *os << '\\' << ch;
        else if (b == '\r')
            *os << "\\r";
        else if (b == '\n')
            *os << "\\n";
        else if (b >= 0x20 && b < 0x7F)
            *os << ch;
        else
            *os << "\\x" << hex[b >> 4] << hex[b & 15];
    }
    *os << '"';
    // The program's files are CP932, its other bytes UTF-8: show whichever the bytes read as.
    auto fromUtf8 = QStringDecoder(QStringConverter::Utf8);
    const QString utf8 = fromUtf8(bytes);
    const QString cp932 = ruzi::FromCp932(bytes);
    // UTF-8 is tried first and must decode with no error; CP932 is the fallback, shown only when
    // nothing in it became a replacement character. So 0x82 0xA0, which is not valid UTF-8, is
    // shown as CP932.
    if (!fromUtf8.hasError() && WorthShowing(utf8, bytes)) {
        *os << " (UTF-8 ";
        Quoted(utf8, *os);
        *os << ')';
    } else if (WorthShowing(cp932, bytes)) {
        *os << " (CP932 ";
        Quoted(cp932, *os);
        *os << ')';
    }
}

void PrintTo(QDate date, std::ostream* os)
{
    *os << (date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd (ddd)")).toStdString()
                           : std::string(date.isNull() ? "QDate()" : "QDate(invalid)"));
}

void PrintTo(QTime time, std::ostream* os)
{
    *os << (time.isValid() ? time.toString(QStringLiteral("HH:mm:ss.zzz")).toStdString()
                           : std::string("QTime(invalid)"));
}

void PrintTo(const QDateTime& dateTime, std::ostream* os)
{
    *os << (dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss.zzz t")).toStdString()
                               : std::string("QDateTime(invalid)"));
}

void PrintTo(const QVariant& value, std::ostream* os)
{
    if (!value.isValid()) {
        *os << "QVariant()";
        return;
    }
    *os << "QVariant(" << value.typeName() << ", ";
    // Byte arrays, dates and string lists are checked before the generic string conversion, so
    // they keep their escaped bytes, weekday or list form.
    if (value.isNull())
        *os << "null";
    else if (value.metaType().id() == QMetaType::QByteArray)
        PrintTo(value.toByteArray(), os);
    else if (value.metaType().id() == QMetaType::QDate)
        PrintTo(value.toDate(), os);
    else if (value.metaType().id() == QMetaType::QStringList)
        PrintTo(value.toStringList(), os);
    else if (value.canConvert<QString>())
        Quoted(value.toString(), *os);
    else
        *os << "?";
    *os << ')';
}

void PrintTo(const QColor& color, std::ostream* os)
{
    *os << (color.isValid() ? color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toStdString()
                            : std::string("QColor(invalid)"));
}

void PrintTo(QPoint point, std::ostream* os) { *os << '(' << point.x() << ", " << point.y() << ')'; }

void PrintTo(QSize size, std::ostream* os) { *os << size.width() << 'x' << size.height(); }

void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << rect.width() << 'x' << rect.height() << (rect.x() < 0 ? "" : "+") << rect.x()
        << (rect.y() < 0 ? "" : "+") << rect.y();
}

QT_END_NAMESPACE
