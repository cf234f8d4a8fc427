#pragma once
// Value conversions and number formats with the rules of the old platform.
#include <QDate>
#include <QString>
#include <QVariant>

namespace ruzi {

// The number at the start of the text (blanks skipped, "&H"/"&O" prefixes read as hex and
// octal); 0 when the text does not start with a number.
double Val(const QString& text);
// Rounds to the nearest whole number, a half going to the even neighbour (CInt, CLng).
double RoundHalfEven(double v);
// CInt/CLng of a number; values are rounded half to even.
int CInt(double v);
// Formats a number with a pattern of "0", "#", "," and "." ("0", "00", "#,##0", "0.00");
// rounding is half away from zero, as the old Format did.
QString Format(double value, const QString& pattern);
// Formats a date with a pattern of yyyy, yy, MM, M, dd, d and literal characters
// ("yy/MM/dd", "yyyy/mm/dd": "mm" next to a date part means month).
QString FormatDate(const QDate& date, const QString& pattern);
// Reads an ISO "yyyy-mm-dd" (stored) or "yyyy/mm/dd" (files) date.
QDate ParseDate(const QString& text);
// A stored value as text: "" for NULL, numbers in plain decimal (Null_To_Str).
QString VarText(const QVariant& v);
// A stored value as a number: 0 for NULL or text that is not a number.
double VarNum(const QVariant& v);

}  // namespace ruzi
