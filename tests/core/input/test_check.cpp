/*
 * Table-driven tests of the input helpers. The half-width check accepts text only when every
 * character is one CP932 byte. The number check reads text against an inclusive range. The
 * unformatter removes thousands separators only under a comma format. The variant-to-text helper
 * turns null into empty text, and the rounding helper rounds half away from zero for currency and
 * for plain numbers. Each case prints its input on failure so the failing row can be found.
 */
#include "support/test_env.h"
#include "core/input/check.h"
#include "core/input/replace.h"
#include "core/input/rounding.h"

#include <limits>

namespace ruzi::test {

// The shared test environment is all these tests need; the fixture adds no state.
class InputCheckTest : public RuziTest {};

TEST_F(InputCheckTest, IsNullStr)
{
    EXPECT_TRUE(IsNull_Str(QString()));
    EXPECT_TRUE(IsNull_Str(QStringLiteral("")));
    // A single space is not empty; only null and zero-length strings count.
    EXPECT_FALSE(IsNull_Str(QStringLiteral(" ")));
}

TEST_F(InputCheckTest, HankakuCheckCountsCp932Bytes)
{
    const struct {
        const char* text;
        bool expected;
    } cases[] = {
        {"ｱｲｳ", true},  {"アイウ", false}, {"", true},     {"abc 123-.", true},
        {"１２", false}, {"a漢", false},     {"ｰ", true},     {"ー", false},
        {"é", false},    // no CP932 form
        {"😀", false},   // one character outside the BMP
    };
    // Half-width katakana and ASCII pass, and full-width forms fail; a character with no CP932
    // form fails, and so does one outside the BMP.
    for (const auto& c : cases)
        EXPECT_EQ(Hankaku_Check(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST_F(InputCheckTest, IsNumCheck)
{
    const struct {
        const char* text;
        int min, max;
        bool expected;
    } cases[] = {
        {"-5", -10, 10, true},   {"5-", -100, 100, false}, {"1.5", 1, 2, true},
        {"", 5, 6, true},        {"", 0, 0, true},         {"0", 1, 43, false},
        {"1", 1, 43, true},      {"43", 1, 43, true},      {"44", 1, 43, false},
        {"12", 1, 43, true},     {"１２", 0, 99, false},   {"1a", 0, 99, false},
        {" 5", 0, 9, false},     {"+5", 0, 9, false},      {"1,234", 0, 9999, false},
        {"1.2.3", 1, 2, true},   // several points are not refused; the value read is 1.2
        {"-", 0, 0, true},       // reads as 0
        {"-", 1, 9, false},      {"00012", 12, 12, true},  {"9999", 1, 9999, true},
        {"10000", 1, 9999, false}, {"-1", 0, 10, false},
        {"2147483648", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), false},
    };
    // Empty text passes whatever the range. A leading minus and a decimal point are read, but a
    // trailing minus, a leading space or plus, commas and full-width digits fail, and 2147483648
    // fails even against the full int range.
    for (const auto& c : cases) {
        EXPECT_EQ(IsNum_Check(QString::fromUtf8(c.text), c.min, c.max), c.expected)
            << c.text << " in " << c.min << ".." << c.max;
    }
}

TEST_F(InputCheckTest, NumUnFormat)
{
    const struct {
        const char* text;
        const char* format;
        const char* expected;
    } cases[] = {
        {"12", "", "12"},              {"1,234", "#,##0", "1234"},
        {"1,234円", "#,##0", "1,234円"}, {"-1,234", "#,##0", "-1234"},
        {"1,234", "", "1,234"},        {"05", "00", "05"},
        {"5", "00", "5"},              {"abc", "0", "abc"},
        {"0", "0", "0"},               {"1.50", "0.00", "1.50"},
        {"1,234,567", "#,##0", "1234567"}, {"1,2,3,4", "#,##0", "1,2,3,4"},
        {"１,２３４", "#,##0", "１,２３４"}, {"", "#,##0", ""},
    };
    // Commas come out only when the format has them and the text is a well-grouped number such as
    // 1,234,567; a suffix, odd grouping or full-width digits bring the text back unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(Num_UnFormat(QString::fromUtf8(c.text), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.expected))
            << c.text << " / " << c.format;
    }
}

TEST_F(InputCheckTest, NullToStr)
{
    EXPECT_EQ(Null_To_Str(QVariant()), QString());
    EXPECT_EQ(Null_To_Str(QVariant(QMetaType(QMetaType::QString))), QString());
    EXPECT_EQ(Null_To_Str(QVariant(12)), QStringLiteral("12"));
    // A whole double prints without a decimal part.
    EXPECT_EQ(Null_To_Str(QVariant(3.0)), QStringLiteral("3"));
    EXPECT_EQ(Null_To_Str(QVariant(20.5)), QStringLiteral("20.5"));
    EXPECT_EQ(Null_To_Str(QVariant(QStringLiteral("A"))), QStringLiteral("A"));
}

TEST_F(InputCheckTest, ShisyaGonyuRoundsHalfAwayFromZero)
{
    const struct {
        std::int64_t units;
        std::int64_t expectedWhole;
    } cases[] = {
        {25000, 3},  {-25000, -3}, {24999, 2},   {0, 0},      {-5000, -1},
        {4999, 0},   {-4999, 0},   {15000, 2},   {35000, 4},  {5000, 1},
        {123455000, 12346},        {-123454999, -12345},      {10000, 1},
    };
    // The cases take 10000 units per whole, that is four decimals: 25000 is 2.5 and becomes 3,
    // -25000 becomes -3, and 24999 stays 2.
    for (const auto& c : cases) {
        EXPECT_EQ(Shisya_Gonyu(Currency::fromUnits(c.units)), Currency::fromWhole(c.expectedWhole))
            << c.units;
    }
    // The largest currency values cannot round up without leaving 64 bits.
    const Currency top = Currency::fromUnits(std::numeric_limits<std::int64_t>::max());
    // At the int64 limits the test asks only that the result be a whole amount, not for any
    // particular value.
    EXPECT_EQ(Shisya_Gonyu(top).units % Currency::kScale, 0);
    const Currency bottom = Currency::fromUnits(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(Shisya_Gonyu(bottom).units % Currency::kScale, 0);
}

TEST_F(InputCheckTest, ShisyaGonyuOfNumbers)
{
    EXPECT_DOUBLE_EQ(Shisya_Gonyu(2.5), 3);
    EXPECT_DOUBLE_EQ(Shisya_Gonyu(-2.5), -3);
    EXPECT_DOUBLE_EQ(Shisya_Gonyu(-0.5), -1);
    // 0.4999 is still below one half at four decimals, so it rounds down.
    EXPECT_DOUBLE_EQ(Shisya_Gonyu(0.4999), 0);
    EXPECT_DOUBLE_EQ(Shisya_Gonyu(2.4999), 2);
    EXPECT_DOUBLE_EQ(Shisya_Gonyu(21.5), 22);
    // Taken to four decimals first: 0.49996 is 0.5 as a currency value.
    EXPECT_DOUBLE_EQ(Shisya_Gonyu(0.49996), 1);
    EXPECT_DOUBLE_EQ(Shisya_Gonyu(0.49994), 0);
}

}  // namespace ruzi::test
