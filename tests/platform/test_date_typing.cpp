#include "platform/date_typing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace ruzi {

// A section by its name in a failure's message.
static void PrintTo(DateSection s, std::ostream* os)
{
    *os << (s == DateSection::Year ? "Year" : s == DateSection::Month ? "Month" : "Day");
}

}  // namespace ruzi

namespace ruzi::test {

namespace {

const QDate kMinimum(1752, 9, 14);
const QDate kMaximum(9999, 12, 31);

}  // namespace

// A section typed alone over a shown date (after a click on it or an arrow key) takes every
// digit as typed, full-width ones as their half-width forms, whether or not the sections then
// make a date; what they make is read from the text alone.
TEST(DateTyping, ASectionTypedAloneKeepsEveryDigit)
{
    const struct {
        QDate shown;
        DateSection section;
        const char16_t* typed;
        const char* text;
        QDate date;  // invalid: the text makes no date
    } cases[] = {
        {QDate(2026, 9, 10), DateSection::Day, u"31", "2026/09/31", QDate()},
        {QDate(2026, 9, 10), DateSection::Day, u"３１", "2026/09/31", QDate()},
        {QDate(2026, 2, 10), DateSection::Day, u"29", "2026/02/29", QDate()},
        {QDate(2026, 2, 10), DateSection::Day, u"3", "2026/02/03", QDate(2026, 2, 3)},
        {QDate(2026, 2, 10), DateSection::Day, u"30", "2026/02/30", QDate()},
        {QDate(2026, 9, 10), DateSection::Day, u"4", "2026/09/04", QDate(2026, 9, 4)},
        {QDate(2026, 9, 10), DateSection::Day, u"3107", "2026/09/07", QDate(2026, 9, 7)},
        {QDate(2026, 9, 10), DateSection::Month, u"13", "2026/13/10", QDate()},
        {QDate(2026, 9, 10), DateSection::Month, u"00", "2026/00/10", QDate()},
        {QDate(2026, 9, 10), DateSection::Month, u"2", "2026/02/10", QDate(2026, 2, 10)},
        {QDate(2026, 10, 31), DateSection::Month, u"9", "2026/09/31", QDate()},
        {QDate(2026, 9, 10), DateSection::Year, u"1700", "1700/09/10", QDate()},
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf16(c.typed);
        SCOPED_TRACE(c.shown.toString(Qt::ISODate).toStdString() + " " + typed.toStdString());
        DateTyping t = startDateTyping(c.shown, c.section);
        for (QChar ch : typed)
            EXPECT_TRUE(typeDateChar(t, ch)) << QString(ch).toStdString();
        EXPECT_EQ(typedText(t), QString::fromLatin1(c.text));
        EXPECT_EQ(typedDate(t, kMinimum, kMaximum), c.date);
    }
}

// A pasted date is typed as a whole date: full-width digits and slashes (as a Japanese text
// writes a date) are the half-width ones, a slash closing a short year, month or day.
TEST(DateTyping, AWholeDateTakesFullWidthDigitsAndSlashes)
{
    const struct {
        const char16_t* pasted;
        const char* text;
    } cases[] = {
        {u"２０２６／０９／１７", "2026/09/17"},
        {u"２６／９／１７", "2026/09/17"},
        {u"２０２６／１／２２", "2026/01/22"},
        {u"2026／9／7", "2026/09/07"},
        {u"２０２６/０９/１７", "2026/09/17"},
    };
    const DateTyping shown = startDateTyping(QDate(2025, 12, 10), DateSection::Day);
    for (const auto& c : cases) {
        const QString pasted = QString::fromUtf16(c.pasted);
        SCOPED_TRACE(pasted.toStdString());
        const std::optional<DateTyping> typed = typeWholeDate(shown, pasted);
        ASSERT_TRUE(typed.has_value());
        EXPECT_EQ(typedText(*typed), QString::fromLatin1(c.text));
        EXPECT_EQ(typedDate(*typed, kMinimum, kMaximum),
                  QDate::fromString(QString::fromLatin1(c.text), QStringLiteral("yyyy/MM/dd")));
    }
}

// A click chooses the section whose digits stand on either side of the caret position it
// falls on: right after a section's last digit (on the near half of the slash) is that
// section, right before its first digit the next one; also where a section is shorter
// than it will be (a year being typed).
TEST(DateTyping, AClickPositionChoosesTheSectionItTouches)
{
    const DateSection Y = DateSection::Year, M = DateSection::Month, D = DateSection::Day;
    const struct {
        const char* keys;  // typed over 2026/12/15 from the year
        const char* text;
        std::vector<DateSection> sections;  // by caret position, 0 to the text's end
    } cases[] = {
        {"", "2026/12/15", {Y, Y, Y, Y, Y, M, M, M, D, D, D}},
        {"202", "202/12/15", {Y, Y, Y, Y, M, M, M, D, D, D}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        DateTyping t = startDateTyping(QDate(2026, 12, 15), DateSection::Year);
        for (const char* k = c.keys; *k; ++k)
            ASSERT_TRUE(typeDateChar(t, QLatin1Char(*k)));
        ASSERT_EQ(typedText(t), QString::fromLatin1(c.text));
        ASSERT_EQ(c.sections.size(), static_cast<size_t>(typedText(t).size() + 1));
        for (size_t position = 0; position < c.sections.size(); ++position)
            EXPECT_EQ(sectionAtPosition(t, static_cast<int>(position)), c.sections[position])
                << "at position " << position;
    }
}

}  // namespace ruzi::test
