// Kinds 11 to 13: the position attribute table as KuraiA_Data_Make leaves it, and the
// interval tallies per position and over all numbers, with their ranking and work tables.
#include "data_export/interval_tally.h"
#include "data_export/kuraia_export.h"
#include "data_export_test.h"
#include "export_golden.h"

#include <QBuffer>

namespace ruzi::test {
namespace {

// Fixture for kinds 11 to 13 over four draws: numbers 1 and 2 recur, so positions 1 and 2 get
// intervals, and the bonus numbers 40 and 12 sit beside them so the tests can show that bonuses
// give no interval.
class IntervalTallyTest : public DataExportTest {
protected:
    void SetUp() override
    {
        DataExportTest::SetUp();
        loadPeriod({
            MakeDraw(401, "2021-01-04", {1, 2, 3, 4, 5, 6}, 40),
            MakeDraw(402, "2021-01-07", {1, 7, 8, 9, 10, 11}, 12),
            MakeDraw(403, "2021-01-11", {2, 3, 12, 13, 14, 15}, 40),   // 12 only the bonus before
            MakeDraw(405, "2021-01-18", {1, 2, 16, 17, 18, 19}, 40),   // 404 is not in the table
        });
    }
    // Runs a builder with default params to a file in the temp folder. The checks are EXPECTs, so
    // a failed write still returns whatever lines were read. The raw bytes stay in last for the
    // golden comparison.
    QStringList write(ExportBuilder builder, const char* name)
    {
        const QString path = tmpPath() + QLatin1Char('/') + QString::fromLatin1(name);
        EXPECT_EQ(builder(ExportParams{}, ExportTarget{nullptr, QString(), path}), CsvOutResult::Written);
        EXPECT_TRUE(ui().messages.empty());
        last = readFile(path);
        return CsvLines(last);
    }
    QByteArray last;
};

TEST_F(IntervalTallyTest, Kind12RanksTheIntervalsOfEachPosition)
{
    const QStringList lines = write(Out_Kankaku_Data1, "kind12.csv");
    ExpectGolden(last, QStringLiteral("kind12_small.csv"));
    // Three heading lines, then one rank line per distinct interval of position 1, the longest
    // list.
    ASSERT_EQ(lines.size(), 3 + 3);
    EXPECT_EQ(lines[0], QStringLiteral("\"位別直前間隔集計\""));
    // The heading rows give each of the six positions an interval and a count column.
    EXPECT_EQ(Fields(lines[1]).size(), 12);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"【第１位】\",\"\",\"【第２位】\",\"\"")));
    // The heading pair is repeated six times and the trailing comma is chopped, so the line has no
    // empty last field.
    EXPECT_EQ(lines[2], QString(QStringLiteral("\"【間隔】\",\"【回数】\",")).repeated(6).chopped(1));
    // Position 1: 0 (402), 1 (403) and 2 (405, across the missing 404) once each, by
    // interval; position 2: 1 twice. The bonus 12 before 403 gives no interval.
    const QString empty4 = QStringLiteral(",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"");
    EXPECT_EQ(lines[3], QStringLiteral("\"0\",1,\"1\",2") + empty4 + QStringLiteral(",\"\""));
    EXPECT_EQ(lines[4], QStringLiteral("\"1\",1,\"\",\"\"") + empty4 + QStringLiteral(",\"\""));
    EXPECT_EQ(lines[5], QStringLiteral("\"2\",1,\"\",\"\"") + empty4 + QStringLiteral(",\"\""));
    // The work table holds one row per printed rank line.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Kankaku_Data1")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Kankaku_DataW")), 0);   // position 6
}

TEST_F(IntervalTallyTest, Kind13RanksAllIntervalsTiesBySmallerInterval)
{
    const QStringList lines = write(Out_Kankaku_Data2, "kind13.csv");
    ExpectGolden(last, QStringLiteral("kind13_small.csv"));
    // Intervals over all numbers: 402 gives 1 an interval of 0; 403 gives 2 and 3 an interval of 1
    // each; 405 gives 2 an interval of 1 (405-403-1) and 1 an interval of 2 (405-402-1). So
    // interval 1 occurs 3 times, and 0 and 2 tie at once each, with 0 ranked first.
    EXPECT_EQ(lines, (QStringList{"\"当籤全数字直前間隔別集計表\"", "\"【間隔】\",\"【回数】\"", "1,3", "0,1", "2,1"}));
    // Five intervals in all, matching the five tallied above.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(wCnt) FROM Kankaku_Data2")), 5);
}

TEST_F(IntervalTallyTest, OneDrawGivesTheHeadingsOnlyAndACancelBuildsNothing)
{
    // A single draw has no earlier draw, so no intervals and only the heading lines.
    loadPeriod({MakeDraw(1, "2021-01-04", {1, 2, 3, 4, 5, 6}, 7)});
    EXPECT_EQ(write(Out_Kankaku_Data1, "one.csv").size(), 3);
    EXPECT_EQ(write(Out_Kankaku_Data2, "one.csv").size(), 2);
    // With the databases closed and an empty target, the builder ends as Cancelled. The mouse
    // pointer, if it was changed at all, must be back to the default.
    DB_Close_All();
    EXPECT_EQ(Out_Kankaku_Data2(ExportParams{}, ExportTarget{}), CsvOutResult::Cancelled);
    EXPECT_TRUE(ui().pointerHistory.empty() || ui().pointer == vbDefault);
}

TEST_F(IntervalTallyTest, RankingsOnAGeneratedHistoryStayWithinTheDraws)
{
    loadPeriod(GenerateHistory(300));
    std::vector<ExportDraw> draws;
    ASSERT_TRUE(Period_Draws_Read(draws));
    const auto r = Interval_Rankings(draws);
    long long all = 0;
    // Indexes 0 to 5 are the six positions; index 6 is the tally over all numbers.
    for (size_t i = 0; i < 6; ++i) {
        long long sum = 0;
        for (size_t j = 0; j < r[i].size(); ++j) {
            sum += r[i][j].count;
            if (j > 0) {
                // Rankings run by count descending, and equal counts by interval ascending.
                EXPECT_TRUE(r[i][j - 1].count > r[i][j].count ||
                            (r[i][j - 1].count == r[i][j].count && r[i][j - 1].interval < r[i][j].interval));
            }
        }
        // A position gains at most one interval per draw after the first, so 300 draws give fewer
        // than 300.
        EXPECT_LT(sum, 300);
        all += sum;
    }
    long long total = 0;
    for (const IntervalCount& c : r[6])
        total += c.count;
    // Each position interval is also one all-numbers interval, so the totals must agree.
    EXPECT_EQ(total, all);
}

TEST_F(IntervalTallyTest, Kind11PrintsKuraiADataRankByRank)
{
    const QStringList lines = write(Out_KuraiA_Data, "kind11.csv");
    ExpectGolden(last, QStringLiteral("kind11_small.csv"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("\"位別属性出現回数\""));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"【素数】\",\"\",\"【奇数】\",\"\"")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\"【和４】\",\"\",\"\",\"\"")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("\"位\",\"【回数】\",\"(今回)位\",\"【回数】\",\"位\",\"【回数】\",\"(前回)位\",\"【回数】\"")));
    for (const QString& line : lines.mid(1))
        EXPECT_EQ(Fields(line).size(), 32) << line.toStdString();
    // One work-table row per data line after the three heading lines.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KuraiA_Data")), lines.size() - 3);

    // Counts as "#,###" texts: 1,234, 5, and the empty text for 0.
    KuraiARank rank;
    rank.kurai[0] = QStringLiteral("[1,2]");
    rank.cnt[0] = 1234;
    rank.kurai[12] = QStringLiteral("[3]");
    rank.cnt[12] = 5;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    CsvWriter w(buffer);
    ASSERT_TRUE(KuraiA_Data_Write(w, {rank}));
    const QStringList row = Fields(CsvLines(buffer.data()).back());
    // Slot 1, with count 0, prints an empty rank text and an empty count text, not "0".
    EXPECT_EQ(row.mid(0, 4), (QStringList{"\"[1,2]\"", "\"1,234\"", "\"\"", "\"\""}));
    EXPECT_EQ(row.mid(18, 2), (QStringList{"\"[3]\"", "\"5\""}));   // column 13 stands after 9
}

}  // namespace
}  // namespace ruzi::test
