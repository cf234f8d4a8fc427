#include "platform/date_typing.h"

#include <gtest/gtest.h>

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

}  // namespace ruzi::test
