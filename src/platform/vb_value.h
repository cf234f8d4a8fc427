#pragma once
// Value conversions and number formats with the rules of the old platform.
#include <QDate>
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>

namespace ruzi {

// The number at the start of the text, as the old Val read it: blanks, tabs and line
// feeds are skipped anywhere (" 1 2" is 12), an optional sign, digits with one ".", an
// optional exponent ("1E3", "1D3"); "&H"/"&O" prefixes read hex and octal. Reading stops
// at the first character that cannot continue the number; 0 when nothing was read
// ("12abc" 12, "abc" 0, "" 0, "1,234" 1).
double Val(const QString& text);
// Rounds to the nearest whole number, a half going to the even neighbour (CInt, CLng).
double RoundHalfEven(double v);
// CInt/CLng of a number: rounded half to even (2.5 is 2, 3.5 is 4). Values beyond the
// range of int are clamped to it, NaN gives 0.
int CInt(double v);

// The old Currency type: a fixed-point number with four decimals in a 64-bit integer.
struct Currency {
    std::int64_t units = 0;  // ten-thousandths

    static constexpr std::int64_t kScale = 10000;
    static constexpr Currency fromUnits(std::int64_t u) { return Currency{u}; }
    static constexpr Currency fromWhole(std::int64_t w) { return Currency{w * kScale}; }
    double toDouble() const { return static_cast<double>(units) / kScale; }
    friend constexpr auto operator<=>(Currency, Currency) = default;
};
// CCur: the number rounded to four decimals, a half going to the even neighbour.
// Values beyond the range of Currency are clamped to it, NaN gives 0.
Currency CCur(double v);

// Formats a number with a pattern of "0" (digit), "#" (digit, none when not needed), ","
// (thousands separators) and "." ("0", "00", "#,##0", "#,###", "0.00"); other characters
// before or after the digits are copied ("0回", "\" and "..." quote them), "%" multiplies
// by 100. The number is taken with 15 significant digits and rounded half away from zero,
// as the old Format did (2.5 "0" is "3", 0.125 "0.00" is "0.13"). The empty pattern gives
// the number in plain decimal, like VarText.
QString Format(double value, const QString& pattern);
// Formats a date with a pattern of yyyy, yy, MM, M, dd, d and literal characters
// ("yy/MM/dd", "yyyy/mm/dd": "m" means month, as there are no times here).
QString FormatDate(const QDate& date, const QString& pattern);
// Reads an ISO "yyyy-mm-dd" (stored) or "yyyy/mm/dd" (files) date, leading zeros optional;
// anything after the date (a time) is ignored. Invalid date when it is neither.
QDate ParseDate(const QString& text);
// A number in plain decimal, as CStr wrote it: up to 15 significant digits, no trailing
// zeros, exponent form "1E+15" / "1E-05" only for very large or small values.
QString NumberText(double v);
// A stored value as text: "" for NULL, numbers in plain decimal, "True"/"False" for
// yes/no, dates as yyyy/mm/dd, texts unchanged (Null_To_Str).
QString VarText(const QVariant& v);
// A stored value as a number: 0 for NULL or text that is not a number; yes is -1.
double VarNum(const QVariant& v);

}  // namespace ruzi
