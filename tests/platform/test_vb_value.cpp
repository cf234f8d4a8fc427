/*
 * Tests the number, currency, date and variant helpers, each against a table of inputs and
 * expected results. Val reads the leading numeric part of text, CInt and RoundHalfEven round half
 * to even, and CCur keeps four decimals in an int64 units field, with CInt and CCur clamping at
 * their type's limits. Format and NumberText turn doubles into text, by a pattern or plainly.
 * FormatDate and ParseDate go between QDate and text, and VarText and VarNum convert a QVariant.
 */
#include "support/test_env.h"
#include "platform/vb_value.h"

#include <limits>

namespace ruzi::test {

// An empty subclass, so that these tests run under the RuziTest fixture.
class VbValueTest : public RuziTest {};

TEST_F(VbValueTest, ValReadsTheLeadingNumber)
{
    // Blanks are skipped before a number and inside it, so "1 2" gives 12 and "- 5" gives -5. A
    // comma or a second point ends the number, so "1,234" gives 1 and "1.2.3" gives 1.2. A second
    // sign also ends it, so "--5" gives 0.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc", 12},     {"abc", 0},       {" -5", -5},       {"1.5", 1.5},
        {"", 0},           {"1 2", 12},      {"12 3abc", 123},  {"\t\n 4", 4},
        {"1,234", 1},      {"1.2.3", 1.2},   {".5", 0.5},       {"-.5", -0.5},
        {"+7", 7},         {"- 5", -5},      {"-", 0},          {"--5", 0},
        {"1e3", 1000},     {"1E+2x", 100},   {"2D-1", 0.2},     {"1e", 1},
        {"1ex", 1},        {"&H1F", 31},     {"&hff", 255},     {"&O17", 15},
        {"&Hxyz", 0},      {"&", 0},         {"0012", 12},      {"3回", 3},
    };
    // E or D starts an exponent: "2D-1" is 2 × 10^-1 = 0.2. An exponent marker with no digits
    // after it is dropped, so "1e" stays 1. &H reads hex and &O reads octal: "&H1F" = 16 + 15 = 31
    // and "&O17" = 8 + 7 = 15.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST_F(VbValueTest, ValStopsAtCharactersThatAreNotAsciiDigits)
{
    // Full-width digits do not continue a number, nor do they make an exponent.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("１２")), 0);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("5１")), 5);
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("1e１")), 1);
    // The full-width Ｆ ends the hex digits, leaving only 1.
    EXPECT_DOUBLE_EQ(Val(QStringLiteral("&H1Ｆ")), 1);
}

TEST_F(VbValueTest, CIntRoundsHalfToEven)
{
    // A tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Other values go to the
    // nearest integer, so -7.6 gives -8.
    const struct {
        double v;
        int expected;
    } cases[] = {
        {2.5, 2},   {3.5, 4},    {-2.5, -2}, {-3.5, -4}, {0.5, 0},    {1.5, 2},
        {1.4999, 1}, {1.5001, 2}, {-0.4, 0},  {0, 0},     {43, 43},    {-7.6, -8},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.v), c.expected) << c.v;
        // RoundHalfEven must give the same results as CInt, but as a double.
        EXPECT_DOUBLE_EQ(RoundHalfEven(c.v), c.expected) << c.v;
    }
    // Values past the int range clamp to its limits, and NaN gives 0.
    EXPECT_EQ(CInt(1e12), std::numeric_limits<int>::max());
    EXPECT_EQ(CInt(-1e12), std::numeric_limits<int>::min());
    EXPECT_EQ(CInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST_F(VbValueTest, CCurKeepsFourDecimals)
{
    // units hold the value times 10000. 1.23456 becomes 12345.6 and rounds to 12346, while 0.4999
    // is exact at 4999.
    EXPECT_EQ(CCur(2.5).units, 25000);
    EXPECT_EQ(CCur(-1.5).units, -15000);
    EXPECT_EQ(CCur(1.23456).units, 12346);
    EXPECT_EQ(CCur(-1.23456).units, -12346);
    EXPECT_EQ(CCur(0.4999).units, 4999);
    EXPECT_DOUBLE_EQ(CCur(12.3456).toDouble(), 12.3456);
    // Doubles far beyond the int64 range saturate rather than wrap.
    EXPECT_EQ(CCur(1e300).units, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(CCur(-1e300).units, std::numeric_limits<std::int64_t>::min());
}

TEST_F(VbValueTest, FormatNumberPatterns)
{
    // Unlike CInt, the "0" pattern rounds a tie away from zero, so 2.5 gives 3 and -2.5 gives -3.
    // 1.005 is stored just below 1.005, but its 15-digit form ends in 5, so it still rounds to
    // 1.01. A zero with "#,###" prints nothing, "0%" multiplies by 100, and "(0)" keeps the minus
    // sign ahead of the literal parenthesis.
    const struct {
        double v;
        const char* pattern;
        const char* expected;
    } cases[] = {
        // whole numbers
        {1234, "0", "1234"},          {7, "0", "7"},               {0, "0", "0"},
        {5, "00", "05"},              {0, "00", "00"},             {123, "00", "123"},
        {2.5, "0", "3"},              {3.5, "0", "4"},             {-2.5, "0", "-3"},
        {0.4, "0", "0"},              {-0.4, "0", "0"},            {1e15, "0", "1000000000000000"},
        // thousands separators
        {1234, "#,##0", "1,234"},     {0, "#,##0", "0"},           {999, "#,##0", "999"},
        {1000, "#,##0", "1,000"},     {1234567, "#,##0", "1,234,567"},
        {-1234, "#,##0", "-1,234"},   {999.5, "#,##0", "1,000"},
        {0, "#,###", ""},             {7, "#,###", "7"},           {1000, "#,###", "1,000"},
        // decimals, rounded half away from zero on the 15-digit decimal form
        {1.5, "0.00", "1.50"},        {0.125, "0.00", "0.13"},     {2.675, "0.00", "2.68"},
        {1.005, "0.00", "1.01"},      {0.005, "0.00", "0.01"},     {0.0049, "0.00", "0.00"},
        {99.995, "0.00", "100.00"},   {-0.125, "0.00", "-0.13"},   {-0.001, "0.00", "0.00"},
        {12.34, "0.0", "12.3"},       {0.5, "0.0#", "0.5"},        {0.25, "0.0#", "0.25"},
        {1234.5, "#,##0.00", "1,234.50"},
        // literal text and percent
        {12, "0回", "12回"},          {1234, "#,##0\"組\"", "1,234組"},
        {-3, "(0)", "-(3)"},          {0.5, "0%", "50%"},
        // no pattern: plain decimal
        {12, "", "12"},               {1.5, "", "1.5"},            {-0.25, "", "-0.25"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Format(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected))
            << c.v << " " << c.pattern;
    }
}

// 0.1 + 0.2 is not exactly 0.3 as a double, yet the text is 0.3, and -0.0 loses its sign. Fifteen
// integer digits stay plain. 1e15 and 1e-5 switch to E form with a sign and two exponent digits,
// while 0.0001 stays plain.
TEST_F(VbValueTest, NumberTextIsPlainDecimal)
{
    EXPECT_EQ(NumberText(0), QStringLiteral("0"));
    EXPECT_EQ(NumberText(-0.0), QStringLiteral("0"));
    EXPECT_EQ(NumberText(0.1 + 0.2), QStringLiteral("0.3"));
    EXPECT_EQ(NumberText(123456789012345.0), QStringLiteral("123456789012345"));
    EXPECT_EQ(NumberText(0.0001), QStringLiteral("0.0001"));
    EXPECT_EQ(NumberText(1e15), QStringLiteral("1E+15"));
    EXPECT_EQ(NumberText(1e-5), QStringLiteral("1E-05"));
}

TEST_F(VbValueTest, FormatDatePatterns)
{
    const QDate d(2024, 1, 5);
    EXPECT_EQ(FormatDate(d, QStringLiteral("yy/MM/dd")), QStringLiteral("24/01/05"));
    // Lower-case mm stands for the month here too, giving 01.
    EXPECT_EQ(FormatDate(d, QStringLiteral("yyyy/mm/dd")), QStringLiteral("2024/01/05"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("yyyy/M/d")), QStringLiteral("2024/1/5"));
    EXPECT_EQ(FormatDate(d, QStringLiteral("yyyy年M月d日")), QStringLiteral("2024年1月5日"));
    EXPECT_EQ(FormatDate(QDate(2000, 12, 31), QStringLiteral("yy/MM/dd")), QStringLiteral("00/12/31"));
    // An invalid QDate formats to an empty string whatever the pattern.
    EXPECT_EQ(FormatDate(QDate(), QStringLiteral("yy/MM/dd")), QString());
}

TEST_F(VbValueTest, ParseDateReadsStoredAndFileForms)
{
    const QDate d(2024, 1, 5);
    // Either - or / separates the parts, months and days may have one or two digits, and a leading
    // blank or a trailing time is ignored.
    EXPECT_EQ(ParseDate(QStringLiteral("2024-01-05")), d);
    EXPECT_EQ(ParseDate(QStringLiteral("2024/01/05")), d);
    EXPECT_EQ(ParseDate(QStringLiteral("2024/1/5")), d);
    EXPECT_EQ(ParseDate(QStringLiteral("2024-1-5")), d);
    EXPECT_EQ(ParseDate(QStringLiteral(" 2024-01-05 00:00:00")), d);
    EXPECT_EQ(ParseDate(QStringLiteral("2024-01-05T10:00")), d);
    EXPECT_FALSE(ParseDate(QStringLiteral("2024/13/01")).isValid());
    EXPECT_FALSE(ParseDate(QStringLiteral("2024-02-30")).isValid());
    // Mixed separators, a month or day out of range, a two-digit year and empty text all give an
    // invalid QDate.
    EXPECT_FALSE(ParseDate(QStringLiteral("2024-01/05")).isValid());
    EXPECT_FALSE(ParseDate(QStringLiteral("2024/1/56")).isValid());
    EXPECT_FALSE(ParseDate(QStringLiteral("24/01/05")).isValid());
    EXPECT_FALSE(ParseDate(QString()).isValid());
}

TEST_F(VbValueTest, VarTextAndVarNum)
{
    EXPECT_EQ(VarText(QVariant()), QString());
    // A QVariant typed Int but holding no value is null and gives empty text, not "0".
    EXPECT_EQ(VarText(QVariant(QMetaType(QMetaType::Int))), QString());
    EXPECT_EQ(VarText(QVariant(12)), QStringLiteral("12"));
    EXPECT_EQ(VarText(QVariant(qlonglong(1234567890123))), QStringLiteral("1234567890123"));
    EXPECT_EQ(VarText(QVariant(12.0)), QStringLiteral("12"));
    EXPECT_EQ(VarText(QVariant(1.5)), QStringLiteral("1.5"));
    EXPECT_EQ(VarText(QVariant(QStringLiteral("◎"))), QStringLiteral("◎"));
    // Booleans print as True, and dates use yyyy/MM/dd with slashes.
    EXPECT_EQ(VarText(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(VarText(QVariant(QDate(2024, 1, 5))), QStringLiteral("2024/01/05"));

    EXPECT_DOUBLE_EQ(VarNum(QVariant()), 0);
    EXPECT_DOUBLE_EQ(VarNum(QVariant(QStringLiteral("12"))), 12);
    EXPECT_DOUBLE_EQ(VarNum(QVariant(QStringLiteral("abc"))), 0);
    EXPECT_DOUBLE_EQ(VarNum(QVariant(2.5)), 2.5);
    // true counts as -1, not 1.
    EXPECT_DOUBLE_EQ(VarNum(QVariant(true)), -1);
}

}  // namespace ruzi::test
