/*
 * Tests reading the draw CSV and importing it into past_data. Read_Data_Csv_Line sorts each line
 * into Draw, Skip or Bad. Read_Data_Csv reads a whole file with CRLF or LF endings and names the
 * first bad line by its number. Inport_Data_Csv stores a file on a connection, counting draws
 * added and replaced, and stores nothing at all when any line is bad or the database refuses a
 * row. Lines come from CsvLine as CP932 bytes; Line decodes them for the single-line reader.
 */
#include "shell/draw_import.h"

#include "shell/data_csv_lines.h"
#include "support/history_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// Decodes CsvLine's CP932 bytes, because Read_Data_Csv_Line takes text while the file readers take
// bytes.
QString Line(int timeNo, const char* date, std::array<int, 6> no, int bonus, const char* ball)
{
    return FromCp932(CsvLine(timeNo, date, no, bonus, ball));
}

// These numbers total 137, and the average is 22: 137/6 is 22.83 with the fraction dropped.
const std::array<int, 6> kNos{3, 11, 19, 27, 35, 42};

TEST(DataCsvLine, ReadsTheDrawWithItsBonusMarkAndSetBall)
{
    // Fields past the set ball are ignored, and the lower-case d comes back upper-case.
    const DataCsvLine l = Read_Data_Csv_Line(Line(500, "2010/06/03", kNos, 7, "d") + QStringLiteral(",extra,x"));
    ASSERT_EQ(l.kind, DataCsvLine::Draw) << l.reason.toStdString();
    EXPECT_EQ(l.draw.timeNo, 500);
    EXPECT_EQ(l.draw.ymd, QDate(2010, 6, 3));
    EXPECT_EQ(l.draw.no, kNos);
    EXPECT_EQ(l.draw.bonus, 7);
    EXPECT_EQ(l.draw.setBall, QStringLiteral("D"));
    EXPECT_EQ(l.draw.total(), 137);
    EXPECT_EQ(l.draw.avr(), 22);
}

TEST(DataCsvLine, EmptyLinesAndLinesWithoutADrawNumberAreSkipped)
{
    // A blank line, a line of spaces and a line whose draw-number field is empty are all Skip, not
    // Bad, so they neither stop nor count in a file.
    for (const QString& line : {QString(), QStringLiteral("   "), QStringLiteral(",2010/06/03,,,x")})
        EXPECT_EQ(Read_Data_Csv_Line(line).kind, DataCsvLine::Skip) << line.toStdString();
}

TEST(DataCsvLine, EveryBadPartRefusesTheLine)
{
    const QString good = Line(500, "2010/06/03", kNos, 7, "D");
    // Copies the good line with one comma-separated field replaced. Field 0 is the draw number,
    // field 1 the date and field 45 the set ball.
    auto with = [&](int field, const QString& value) {
        QStringList f = good.split(QLatin1Char(','));
        f[field] = value;
        return f.join(QLatin1Char(','));
    };
    QStringList shortLine = good.split(QLatin1Char(','));
    shortLine.removeLast();
    // A good line has 46 fields, so dropping the last leaves 45 and no set ball.
    const QString bad[] = {
        shortLine.join(QLatin1Char(',')),        // 45 fields: no set ball
        with(0, QStringLiteral("1.5")),          // draw number not whole
        with(0, QStringLiteral("abc")),
        with(0, QStringLiteral("0")),
        with(0, QStringLiteral("100000")),
        with(0, QStringLiteral("-3")),
        with(1, QStringLiteral("2010/02/30")),   // no such day
        with(1, QStringLiteral("2010/13/01")),
        with(1, QStringLiteral("June 3")),
        with(1, QString()),
        with(2, QStringLiteral("1")),            // a seventh number
        with(4, QString()),                      // number 3 missing: five numbers
        with(4, QStringLiteral("4")),            // number 3's cell holds 4
        with(4, QStringLiteral("03x")),          // a second bonus mark
        with(8, QString()),                      // no bonus cell
        with(45, QStringLiteral("K")),
        with(45, QString()),
        with(45, QStringLiteral("AB")),
    };
    // Each must be Bad rather than Skip, because a Bad line is what makes the whole import store
    // nothing.
    for (const QString& line : bad)
        EXPECT_EQ(Read_Data_Csv_Line(line).kind, DataCsvLine::Bad) << line.toStdString();
}

TEST(DataCsv, AcceptsCrLfAndLfAndNamesTheFirstBadLine)
{
    const QByteArray a = CsvLine(1, "2000/10/05", {2, 8, 10, 13, 27, 30}, 39, "A");
    const QByteArray b = CsvLine(2, "2000/10/12", {1, 9, 16, 20, 21, 43}, 5, "G");
    for (const char* eol : {"\r\n", "\n"}) {
        std::vector<DrawValues> draws;
        QString error;
        // The empty line between the two draws is skipped, so exactly two draws are read under
        // either line ending.
        ASSERT_TRUE(Read_Data_Csv(a + eol + eol + b + eol, &draws, &error)) << error.toStdString();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[1].no, (std::array<int, 6>{1, 9, 16, 20, 21, 43}));
        EXPECT_EQ(draws[1].setBall, QStringLiteral("G"));
    }
    std::vector<DrawValues> draws;
    QString error;
    EXPECT_FALSE(Read_Data_Csv(a + "\r\n" + b.left(b.lastIndexOf(',')) + "\r\n", &draws, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("2行目: "))) << error.toStdString();
    EXPECT_TRUE(draws.empty());
}

// Holds draws 1 and 2. Each test's file brings draw 2 again or new draws 3 to 5.
class DrawImportTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        ASSERT_TRUE(LoadDraws({MakeDraw(1, "2000-10-05", {2, 8, 10, 13, 27, 30}, 39, "A"),
                               MakeDraw(2, "2000-10-12", {1, 9, 16, 20, 21, 43}, 5, "G")}));
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    }
    void TearDown() override
    {
        cn.close();
        RuziTest::TearDown();
    }
    // The first column of the first row, or an invalid QVariant when the query fails or finds no
    // row.
    QVariant cell(const QString& sql)
    {
        Recordset rs;
        if (!DB_SQL_Open(cn, rs, sql, false) || rs.eof())
            return {};
        return rs.value(0);
    }
    DbConnection cn;
};

// Draw 2 counts as replaced and draw 3 as added. The old numbers' No columns must be NULL again
// and No07 must hold 0. These columns must come wholly from the new line, not from what draw 2
// held.
TEST_F(DrawImportTest, ALineRewritesEveryColumnOfItsDraw)
{
    // Draw 2 comes again with other numbers: nothing of its old numbers may survive.
    const QByteArray file = CsvLine(2, "2000/10/12", {3, 11, 19, 27, 35, 42}, 7, "d") + "\r\n" +
                            CsvLine(3, "2000/10/19", {1, 5, 15, 31, 36, 38}, 13, "C") + "\r\n";
    ImportCounts counts;
    ImportFailure failure;
    ASSERT_TRUE(Inport_Data_Csv(cn, file, &counts, &failure)) << failure.reason.toStdString();
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.replaced, 1);
    EXPECT_EQ(cell(QStringLiteral("SELECT TNo1 || ',' || TNo6 || ',' || TNoB || ',' || Total || ',' || "
                                  "Avr || ',' || SetBall FROM past_data WHERE Time_No = 2")),
              QVariant(QStringLiteral("3,42,7,137,22,D")));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM past_data WHERE Time_No = 2 AND "
                                  "(No01 IS NOT NULL OR No09 IS NOT NULL OR No05 IS NOT NULL)")),
              QVariant(0));
    EXPECT_EQ(cell(QStringLiteral("SELECT No07 FROM past_data WHERE Time_No = 2")), QVariant(0));
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM past_data")), QVariant(3));
}

// Two lines for the same new draw count as one added and one replaced. The stored row is the
// second line's: TNo1 2 and set ball E.
TEST_F(DrawImportTest, ALaterLineForTheSameDrawWins)
{
    const QByteArray file = CsvLine(3, "2000/10/19", {1, 5, 15, 31, 36, 38}, 13, "C") + "\n" +
                            CsvLine(3, "2000/10/19", {2, 5, 15, 31, 36, 38}, 13, "E") + "\n";
    ImportCounts counts;
    ASSERT_TRUE(Inport_Data_Csv(cn, file, &counts, nullptr));
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.replaced, 1);
    EXPECT_EQ(cell(QStringLiteral("SELECT TNo1 || SetBall FROM past_data WHERE Time_No = 3")),
              QVariant(QStringLiteral("2E")));
}

// Removing ",C" drops the third line's set ball. Neither the new draw 3 nor the rewrite of draw 1
// is stored: two rows remain and draw 1 still starts with 2. The failure comes back through
// ImportFailure, with no message box.
TEST_F(DrawImportTest, ABadLineAnywhereStoresNothing)
{
    const QByteArray good = CsvLine(3, "2000/10/19", {1, 5, 15, 31, 36, 38}, 13, "C");
    const QByteArray rewrite = CsvLine(1, "2000/10/05", {3, 11, 19, 27, 35, 42}, 7, "D");
    const QByteArray bad = CsvLine(4, "2000/10/23", {1, 5, 15, 31, 36, 38}, 13, "C").replace(",C", "");
    ImportFailure failure;
    EXPECT_FALSE(Inport_Data_Csv(cn, good + "\n" + rewrite + "\n" + bad + "\n", nullptr, &failure));
    EXPECT_TRUE(failure.badLine.startsWith(QStringLiteral("3行目: "))) << failure.badLine.toStdString();
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM past_data")), QVariant(2));
    EXPECT_EQ(cell(QStringLiteral("SELECT TNo1 FROM past_data WHERE Time_No = 1")), QVariant(2));
    EXPECT_TRUE(ui().messages.empty());
}

// The trigger refuses only draw 5. Draw 4, on the line before, is rolled back with it, and badLine
// stays empty because no line was at fault.
TEST_F(DrawImportTest, ARowTheDatabaseRefusesRollsTheWholeFileBack)
{
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("CREATE TRIGGER refuse5 BEFORE INSERT ON past_data "
                                               "WHEN NEW.Time_No = 5 BEGIN SELECT RAISE(ABORT, 'no'); END"),
                            QStringLiteral("test")));
    const QByteArray file = CsvLine(4, "2000/10/23", {1, 5, 15, 31, 36, 38}, 13, "C") + "\n" +
                            CsvLine(5, "2000/10/26", {1, 5, 15, 31, 36, 38}, 13, "C") + "\n";
    ImportFailure failure;
    EXPECT_FALSE(Inport_Data_Csv(cn, file, nullptr, &failure));
    EXPECT_TRUE(failure.badLine.isEmpty());  // no fault of a line: the message names none
    EXPECT_EQ(cell(QStringLiteral("SELECT count(*) FROM past_data")), QVariant(2));
}

}  // namespace
}  // namespace ruzi::test
