// Kinds 15 and 16: the interval classes and patterns with their two summary tables, and
// the three-number sets by key and by count.
#include "data_export/interval_pattern.h"
#include "data_export/three_sets.h"
#include "data_export_test.h"
#include "export_golden.h"
#include "platform/vb_value.h"

#include <QBuffer>

namespace ruzi::test {
namespace {

class IntervalPatternTest : public DataExportTest {
protected:
    // Builds one kind into a file under the temp directory and expects Written with no message. It
    // keeps the raw bytes in last for golden comparisons and returns the file split into CSV
    // lines.
    QStringList write(ExportBuilder builder, const ExportParams& p, const char* name)
    {
        const QString path = tmpPath() + QLatin1Char('/') + QString::fromLatin1(name);
        EXPECT_EQ(builder(p, ExportTarget{nullptr, QString(), path}), CsvOutResult::Written);
        EXPECT_TRUE(ui().messages.empty());
        last = readFile(path);
        return CsvLines(last);
    }
    // Derives each class start as the previous end plus one. For example, Classes("5", "10",
    // "1,234") gives starts "6" and "11" and the count "1,234" as typed.
    static ExportParams Classes(const char* e2, const char* e3, const char* count)
    {
        ExportParams p;
        p.timeE2 = QString::fromLatin1(e2);
        p.timeE3 = QString::fromLatin1(e3);
        p.timeS3 = QString::number(Val(p.timeE2) + 1);
        p.timeS4 = QString::number(Val(p.timeE3) + 1);
        p.timeE4 = QString::fromLatin1(count);
        return p;
    }
    // Raw bytes of the most recent write.
    QByteArray last;
};

TEST_F(IntervalPatternTest, ClassesOfIntervals)
{
    // With ends 5 and 10: 0 is a, 1 to 5 is b, 6 to 10 is c, and above 10 or never drawn is d.
    const std::vector<std::pair<std::optional<int>, char>> cases{
        {0, 'a'}, {1, 'b'}, {5, 'b'}, {6, 'c'}, {10, 'c'}, {11, 'd'}, {std::nullopt, 'd'}};
    for (const auto& [interval, letter] : cases)
        EXPECT_EQ(Interval_Class(interval, 5, 10), QLatin1Char(letter)) << interval.value_or(-1);
}

TEST_F(IntervalPatternTest, OneDrawIsSixNeverDrawnNumbers)
{
    loadPeriod({MakeDraw(1, "2021-01-04", {1, 2, 3, 4, 5, 6}, 7)});
    const QStringList lines = write(Out_Kankaku_Data3, Classes("1", "2", "1"), "kind15_one.csv");
    ExpectGolden(last, QStringLiteral("kind15_one.csv"));
    // The count table's row 0 has one draw each for a, b and c, since the lone draw holds none of
    // them. Row 6 has one draw for d, so the grand total is 4, one per class.
    const QStringList expected{
        "\"間隔パターン\",\"\",\"\",\"a＝0  b＝1～1　c＝2～2　d＝3～1 or 未出現\"",
        "\"【間隔パターン】\",\"【回数】\",\"【a=0】\",\"【b=0】\",\"【c=0】\",\"【d=6】\"",
        "\"dddddd\",1,0,0,0,6",
        "\"\"",
        "\"間隔別合計個数回数表\",\"\",\"\",\"\",\"\",\"\"",
        "\"【個数】\",\"【a】\",\"【b】\",\"【c】\",\"【d】\",\"【合計】\"",
        "\"0\",\"1\",\"1\",\"1\",\"0\",\"3\",\"\"",
        "\"1\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"",
        "\"2\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"",
        "\"3\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"",
        "\"4\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"",
        "\"5\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"",
        "\"6\",\"0\",\"0\",\"0\",\"1\",\"1\",\"\"",
        "\"【合計】\",\"1\",\"1\",\"1\",\"1\",\"4\",\"\"",
        "\"\"",
        "\"位別間隔集計表\",\"\",\"\",\"\",\"\",\"\"",
        "\"\",\"【第１位】\",\"【第２位】\",\"【第３位】\",\"【第４位】\",\"【第５位】\",\"【第６位】\",\"【合計】\"",
        "\"【a】\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"",
        "\"【b】\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"",
        "\"【c】\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"",
        "\"【d】\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"6\",\"\"",
        "\"【合計】\",\"1\",\"1\",\"1\",\"1\",\"1\",\"1\",\"6\",\"\"",
    };
    EXPECT_EQ(lines, expected);
    // wcnt4 holds the draw's count of d numbers, here all six.
    EXPECT_EQ(scalar(QStringLiteral("SELECT wcnt4 FROM Kankaku_Data3 WHERE wNo = 1")), 6);
}

TEST_F(IntervalPatternTest, PatternsOfASmallPeriodRankedWithTiesInTextOrder)
{
    loadPeriod({
        MakeDraw(1, "2021-01-04", {1, 2, 3, 4, 5, 6}, 7),
        MakeDraw(2, "2021-01-07", {1, 2, 3, 10, 11, 12}, 7),   // a a a d d d
        MakeDraw(3, "2021-01-11", {1, 4, 10, 20, 21, 22}, 2),  // a b a d d d (2 only the bonus)
        MakeDraw(5, "2021-01-18", {2, 3, 4, 5, 6, 10}, 7),     // 2: c, 3: c, 4: b, 5: d, 6: d, 10: b
    });
    const QStringList lines = write(Out_Kankaku_Data3, Classes("1", "2", "4"), "kind15.csv");
    ExpectGolden(last, QStringLiteral("kind15_small.csv"));
    // Every pattern occurs once, so the tie falls to text order: aaaddd, abaddd, ccbddb, dddddd.
    EXPECT_EQ(lines.mid(2, 4), (QStringList{"\"aaaddd\",1,3,0,0,3", "\"abaddd\",1,2,1,0,3", "\"ccbddb\",1,0,2,2,2",
                                            "\"dddddd\",1,0,0,0,6"}));
    // The header totals add the pattern columns. a is 3+2+0+0 = 5, and d is 3+3+2+6 = 14, so 24
    // numbers in all, six per draw.
    EXPECT_EQ(lines[1], QStringLiteral("\"【間隔パターン】\",\"【回数】\",\"【a=5】\",\"【b=3】\",\"【c=2】\",\"【d=14】\""));
}

TEST_F(IntervalPatternTest, SummariesAddUpOnAGeneratedHistory)
{
    loadPeriod(GenerateHistory(1234));
    const QStringList lines = write(Out_Kankaku_Data3, Classes("5", "10", "1,234"), "big.csv");
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("d＝11～1,234 or 未出現\"")));
    // The first empty line ends the pattern rows; their counts in column 1 must add up to the
    // draws.
    const qsizetype sep = lines.indexOf(QStringLiteral("\"\""));
    ASSERT_GT(sep, 2);
    long long draws = 0;
    for (qsizetype r = 2; r < sep; ++r)
        draws += Fields(lines[r])[1].toLongLong();
    EXPECT_EQ(draws, 1234);
    // Strips the surrounding quotes and the thousands separators before parsing.
    auto cell = [](const QString& f) { return f.mid(1, f.size() - 2).remove(QLatin1Char(',')).toLongLong(); };
    // The count table's total line, and the position table's total line.
    const QStringList countTotal = Fields(lines[sep + 10]);
    for (int k = 1; k <= 4; ++k)
        EXPECT_EQ(cell(countTotal[k]), 1234) << k;
    EXPECT_EQ(countTotal[5], QStringLiteral("\"4,936\""));
    const QStringList positionTotal = Fields(lines.back());
    for (int p = 1; p <= 6; ++p)
        EXPECT_EQ(cell(positionTotal[p]), 1234) << p;
    // Each position falls in one class per draw, so 合計 is 6 × 1234 = 7,404.
    EXPECT_EQ(positionTotal[7], QStringLiteral("\"7,404\""));
}

TEST_F(IntervalPatternTest, EmptyPeriodGivesZeroSummaries)
{
    loadPeriod({});
    const QStringList lines = write(Out_Kankaku_Data3, Classes("1", "2", "0"), "empty.csv");
    EXPECT_EQ(lines[1], QStringLiteral("\"【間隔パターン】\",\"【回数】\",\"【a=0】\",\"【b=0】\",\"【c=0】\",\"【d=0】\""));
    // With no draws, there are no pattern rows and the separator comes straight after the header.
    EXPECT_EQ(lines[2], QStringLiteral("\"\""));
    EXPECT_EQ(lines.back(), QStringLiteral("\"【合計】\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\""));
}

TEST_F(IntervalPatternTest, OneDrawGivesTwentySetsAllMarked)
{
    loadPeriod({MakeDraw(1, "2021-01-04", {1, 2, 10, 20, 30, 40}, 7)});
    const QStringList lines = write(Out_3set_Data, {}, "one.csv");
    // Six numbers give C(6,3) = 20 sets, after three lines of title and headings.
    ASSERT_EQ(lines.size(), 3 + 20);
    EXPECT_EQ(lines[0], QStringLiteral("\"３個数字セット別集計\""));
    // Keys are the three numbers in rising order, zero-padded to two digits.
    EXPECT_EQ(lines[3], QStringLiteral("\"●\",\"01,02,10\",\"1\",\"●\",\"01,02,10\",\"1\",\"\""));
    EXPECT_EQ(lines[4], QStringLiteral("\"●\",\"01,02,20\",\"1\",\"●\",\"01,02,20\",\"1\",\"\""));
    for (int r = 3; r < lines.size(); ++r) {
        const QStringList f = Fields(lines[r]);
        ASSERT_EQ(f.size(), 7);
        EXPECT_EQ(f[0], QStringLiteral("\"●\""));
        // With one draw, the by-key and by-count halves hold the same set on every row.
        EXPECT_EQ(f[1], f[4]);
    }
}

TEST_F(IntervalPatternTest, SetsCountEveryDrawOfThePeriodAndMarkTheNewest)
{
    loadPeriod({
        MakeDraw(1, "2021-01-04", {1, 2, 3, 4, 5, 6}, 7),
        MakeDraw(2, "2021-01-07", {1, 2, 3, 10, 11, 12}, 4),   // the bonus 4 completes no set
        MakeDraw(3, "2021-01-11", {1, 2, 3, 20, 21, 22}, 7),
    });
    const QStringList lines = write(Out_3set_Data, {}, "kind16.csv");
    ExpectGolden(last, QStringLiteral("kind16_small.csv"));
    // Three draws give 60 subsets. 01,02,03 comes from all three, leaving 58 distinct rows.
    ASSERT_EQ(lines.size(), 3 + 58);   // 60 subsets, 01,02,03 three times
    EXPECT_EQ(lines[3], QStringLiteral("\"●\",\"01,02,03\",\"3\",\"●\",\"01,02,03\",\"3\",\"\""));
    // 01,02,04 occurs only in draw 1, so it carries no mark; only draw 3's twenty sets are marked.
    EXPECT_EQ(Fields(lines[4]).mid(0, 3), (QStringList{"\"\"", "\"01,02,04\"", "\"1\""}));
    EXPECT_EQ(Fields(lines[4]).mid(3, 3), (QStringList{"\"\"", "\"01,02,04\"", "\"1\""}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT wCnt FROM \"3set_DataW\" WHERE ATTR = '01,02,03'")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"3set_Data\" WHERE New1 = '●'")), 20);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM \"3set_Data\" WHERE ATTR3 = ''")), 58);

    // Counts of 1,000 or more carry a separator.
    ThreeSets many;
    // Fills both halves by hand with one set counted 1234 to check the number format.
    many.byKey.push_back({QString(), QStringLiteral("01,02,03"), 1234});
    many.byCount = many.byKey;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvWriter w(buffer);
    ASSERT_TRUE(Three_Sets_Write(w, many));
    EXPECT_TRUE(CsvLines(buffer.data()).back().startsWith(QStringLiteral("\"\",\"01,02,03\",\"1,234\"")));
}

}  // namespace
}  // namespace ruzi::test
