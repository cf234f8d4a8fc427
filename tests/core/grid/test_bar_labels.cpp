// The counts over a row of bars: one font for the row, each count centred over its
// column and as wide as its text, neighbours apart.
#include "core/grid/bar_labels.h"
#include "support/bar_label_check.h"

#include <QFont>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// The counts of numbers 1 to 12 over the whole history, and other rows.
const QStringList kWholeHistory{QStringLiteral("298"), QStringLiteral("317"), QStringLiteral("291"),
                                QStringLiteral("291"), QStringLiteral("304"), QStringLiteral("330"),
                                QStringLiteral("287"), QStringLiteral("301"), QStringLiteral("312"),
                                QStringLiteral("296"), QStringLiteral("278"), QStringLiteral("305")};

TEST(BarLabels, NeighbouringCountsReadApartWholeInEveryColumnWidth)
{
    const struct {
        const char* name;
        QFont base;
        int columnWidth;  // pixels
        QStringList counts;
    } cases[] = {
        {"whole history, draw list columns", QFont(QStringLiteral("IPAPGothic"), 9), 18, kWholeHistory},
        {"a short history", QFont(QStringLiteral("IPAPGothic"), 9), 18,
         {QStringLiteral("1"), QStringLiteral("22"), QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("7")}},
        {"four digits", QFont(QStringLiteral("IPAPGothic"), 9), 18,
         {QStringLiteral("1048"), QStringLiteral("1111"), QStringLiteral("999"), QStringLiteral("1000")}},
        {"a wider fallback font", QFont(QStringLiteral("DejaVu Sans"), 9), 18, kWholeHistory},
        {"a larger program font", QFont(QStringLiteral("IPAPGothic"), 14), 18, kWholeHistory},
        {"narrower columns", QFont(QStringLiteral("IPAPGothic"), 9), 16, kWholeHistory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = barLabelFont(c.base, c.columnWidth, c.counts);
        EXPECT_EQ(font.family(), c.base.family());
        EXPECT_LE(QFontInfo(font).pixelSize(), QFontInfo(QFont(c.base.family(), 7)).pixelSize());
        std::vector<ShownCount> row;
        for (int i = 0; i < c.counts.size(); ++i) {
            const int left = 120 + i * c.columnWidth;
            const QRect r = barLabelRect(font, left, c.columnWidth, c.counts[i], 40, 13);
            EXPECT_GE(r.left(), left) << c.counts[i].toStdString();
            EXPECT_LE(r.right(), left + c.columnWidth - 1) << c.counts[i].toStdString();
            EXPECT_EQ(r.top(), 40);
            EXPECT_EQ(r.height(), 13);
            row.push_back({r, c.counts[i], font});
        }
        EXPECT_EQ(CountsRunTogether(row), QString());
    }
}

// Where three digits fit at 7 points with room to spare, the counts keep the old labels'
// 7 points; a row is sized for three digits even while its counts are shorter, so its
// font does not change as the counts grow.
TEST(BarLabels, TheOldSevenPointsWhereTheyFitAndOneSizeForUpToThreeDigits)
{
    const QFont base(QStringLiteral("IPAPGothic"), 9);
    EXPECT_EQ(barLabelFont(base, 40, kWholeHistory).pointSize(), 7);
    EXPECT_EQ(barLabelFont(base, 18, {QStringLiteral("3")}), barLabelFont(base, 18, kWholeHistory));
    EXPECT_EQ(barLabelFont(base, 18, {}), barLabelFont(base, 18, kWholeHistory));
}

}  // namespace
}  // namespace ruzi::test
