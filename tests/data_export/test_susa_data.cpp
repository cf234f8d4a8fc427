// The difference tables, kinds 3 to 8: golden files of a small period, marks of recurring
// differences, the gap-free rows with their zero rows, the ranges, the average 3, and the
// work tables and saved queries left after a cancelled save.
#include "core/db/db_handle.h"
#include "data_export/susa_data.h"
#include "data_export/susa_data_sql.h"
#include "data_export_test.h"
#include "export_golden.h"

#include <QPushButton>
#include <QRadioButton>

namespace ruzi::test {
namespace {

// Each test starts from the same seven draws, 301 to 307, so the counts and orders expected below
// are worked out from them.
class SusaDataTest : public DataExportTest {
protected:
    void SetUp() override
    {
        DataExportTest::SetUp();
        // Spreads (last number minus first) come out 5, 29, 36, 33, 24, 8 and 42 for 301 to 307,
        // and truncated averages 3, 11, 17, 21, 11, 39 and 34; the range tests below pick draws by
        // these values.
        loadPeriod({
            MakeDraw(301, "2021-01-04", {1, 2, 3, 4, 5, 6}, 7),        // average 3, spread 5
            MakeDraw(302, "2021-01-07", {1, 2, 3, 10, 20, 30}, 7),     // 1,1,7 as 305
            MakeDraw(303, "2021-01-11", {5, 6, 7, 8, 40, 41}, 1),      // 1,1,1 as 301
            MakeDraw(304, "2021-01-14", {10, 11, 12, 20, 30, 43}, 1),
            MakeDraw(305, "2021-01-18", {2, 3, 4, 11, 25, 26}, 1),
            MakeDraw(306, "2021-01-21", {35, 37, 38, 40, 42, 43}, 1),  // average 39
            MakeDraw(307, "2021-01-25", {1, 39, 40, 41, 42, 43}, 2),   // difference 38, spread 42
        });
    }
    // Runs one export builder into a file under the test's temporary folder and returns that path.
    // The checks are EXPECT rather than ASSERT, so the path still comes back when the write fails
    // and the caller's own checks still report.
    QString write(ExportBuilder builder, const ExportParams& p, const char* name)
    {
        const QString path = tmpPath() + QLatin1Char('/') + QString::fromLatin1(name);
        // The target has no parent, the dialog's title and the path; any result other than Written
        // fails the test.
        EXPECT_EQ(builder(p, ExportTarget{nullptr, QStringLiteral("当籤データ出力指定"), path}), CsvOutResult::Written);
        // A successful write must leave no message in the test UI.
        EXPECT_TRUE(ui().messages.empty());
        return path;
    }
    // s and e fill the spread range the titles show, avrS and avrE the average range of kind 6;
    // the default 3 to 40 takes in every average of this period, 3 to 39.
    static ExportParams Range(const char* s, const char* e, const char* avrS = "3", const char* avrE = "40")
    {
        ExportParams p;
        p.susaS = QString::fromLatin1(s);
        p.susaE = QString::fromLatin1(e);
        p.avrS = QString::fromLatin1(avrS);
        p.avrE = QString::fromLatin1(avrE);
        return p;
    }
    // The sum of column c over the rows after the title and header lines.
    static long long ColumnSum(const QStringList& lines, int c)
    {
        long long sum = 0;
        // Starts at row 2 to skip the title and header; quotes are stripped because an all-zero
        // row writes its cells as "0", which would not parse as a number otherwise.
        for (qsizetype r = 2; r < lines.size(); ++r)
            sum += Fields(lines[r])[c].remove(QLatin1Char('"')).toLongLong();
        return sum;
    }
};

TEST_F(SusaDataTest, TheWorkTablesHoldThePeriodNewestFirstWhateverOrderTheEngineReadsIn)
{
    // Asked to, the engine gives every read without an ORDER BY in reverse: a fill that
    // leans on an order it does not name shows.
    SetDbSharedOpenHookForTest(
        [](sqlite3* db) { sqlite3_exec(db, "PRAGMA reverse_unordered_selects = ON", nullptr, nullptr, nullptr); });
    // Closing every connection lets the hook reach the connections the builds open next.
    DB_Close_All();
    // The range 0 to 42 covers every spread of the period, 5 to 42, so all seven draws land in
    // each table.
    const bool built = Susa1_Data_Build() && Susa2_Data_Build() && Susa3_Data_Build(0, 42) && Susa6_Data_Build(0, 42);
    // Reads the first column of each row in the order the query returns them.
    auto order = [](const QString& sql) {
        QList<int> out;
        for (const QVariantList& r : rows(sql))
            out << r[0].toInt();
        return out;
    };
    const QList<int> newestFirst{307, 306, 305, 304, 303, 302, 301};
    EXPECT_TRUE(built);
    EXPECT_EQ(order(QStringLiteral("SELECT Time_No FROM Susa1_Data ORDER BY rowid")), newestFirst);
    EXPECT_EQ(order(QStringLiteral("SELECT Time_No FROM Susa2_Data ORDER BY rowid")), newestFirst);
    EXPECT_EQ(order(QStringLiteral("SELECT Time_No FROM Susa6_Data ORDER BY rowid")), newestFirst);
    // No draw number in this one: the first numbers of each draw, newest first.
    EXPECT_EQ(order(QStringLiteral("SELECT TNo1 FROM Susa3_Data ORDER BY rowid")), QList<int>({1, 35, 2, 10, 5, 1, 1}));
    // Clearing the hook and closing again keeps the reversed reads out of later tests.
    SetDbSharedOpenHookForTest({});
    DB_Close_All();
}

TEST_F(SusaDataTest, Kind3SortsByTheDifferencesAndMarksRecurringFirstThree)
{
    const QString path = write(Out_Susa1_Data, {}, "kind3.csv");
    ExpectGolden(readFile(path), QStringLiteral("kind3_small.csv"));
    const QStringList lines = CsvLines(readFile(path));
    // A title, a header and one row per draw: 2 + 7 lines.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[0], QStringLiteral("\"数差1\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"\",\"(1-2)\",\"(2-3)\",\"(3-4)\",\"(4-5)\",\"(5-6)\",\"<1-6>\",\"回数\""));
    // Rows sort by the five differences in turn, so 301 (1,1,1,1,1) leads 303 (1,1,1,32,1). A '*'
    // marks rows whose first three differences recur in another draw: 301 and 303 share 1,1,1, 302
    // and 305 share 1,1,7, while 304's 1,1,8 is unique, so four marks.
    EXPECT_EQ(lines[2], QStringLiteral("\"*\",1,1,1,1,1,5,301"));
    EXPECT_EQ(lines[3], QStringLiteral("\"*\",1,1,1,32,1,36,303"));
    EXPECT_EQ(lines[4], QStringLiteral("\"*\",1,1,7,10,10,29,302"));
    EXPECT_EQ(lines[5], QStringLiteral("\"*\",1,1,7,14,1,24,305"));
    EXPECT_EQ(lines[6], QStringLiteral("\"\",1,1,8,10,13,33,304"));
    EXPECT_EQ(lines[8], QStringLiteral("\"\",38,1,1,1,1,42,307"));
    // The marks are kept in the work table too, not only in the file.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Susa1_Data WHERE wSyu = '*'")), 4);
}

TEST_F(SusaDataTest, Kind4CountsEveryDifferenceValueFrom1To42)
{
    const QString path = write(Out_Susa2_Data, {}, "kind4.csv");
    ExpectGolden(readFile(path), QStringLiteral("kind4_small.csv"));
    const QStringList lines = CsvLines(readFile(path));
    // One row per difference value 1 to 42, each with the five gaps and the spread <1-6> as its
    // six counts.
    ASSERT_EQ(lines.size(), 2 + 42);
    EXPECT_EQ(lines[0], QStringLiteral("\"数差2\""));
    // Every draw adds one to each column, and all its values fall within 1 to 42, so each column
    // sums to the seven draws.
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(ColumnSum(lines, c), 7) << c;
    // 1 is at (1-2) five times and at (2-3) in every draw; 3 is nowhere: a zero row.
    EXPECT_EQ(lines[2], QStringLiteral("1,5,7,3,2,5,0"));
    EXPECT_EQ(lines[3], QStringLiteral("2,1,0,1,1,0,0"));
    // A row with no counts at all writes its zeros quoted, while zeros in a row with counts stay
    // bare, as in value 2's row.
    EXPECT_EQ(lines[4], QStringLiteral("3,\"0\",\"0\",\"0\",\"0\",\"0\",\"0\""));
    // 38 appears only as 307's first difference, and 42 only as its spread.
    EXPECT_EQ(lines[2 + 37], QStringLiteral("38,1,0,0,0,0,0"));
    EXPECT_EQ(lines.back(), QStringLiteral("42,0,0,0,0,0,1"));
}

TEST_F(SusaDataTest, Kind5CountsNumbersPerPositionForSpreadsInRange)
{
    const QString path = write(Out_Susa3_Data, Range("24", "36"), "kind5.csv");
    ExpectGolden(readFile(path), QStringLiteral("kind5_small.csv"));
    const QStringList lines = CsvLines(readFile(path));
    // One row per number 1 to 43.
    ASSERT_EQ(lines.size(), 2 + 43);
    EXPECT_EQ(lines[0], QStringLiteral("\"数差3  【数差(1-6)の範囲 24～36】\""));
    // 302 (29), 303 (36), 304 (33) and 305 (24): four draws, 24 numbers.
    EXPECT_EQ(ColumnSum(lines, 9), 24);
    EXPECT_EQ(ColumnSum(lines, 4), 12);
    EXPECT_EQ(lines[2], QStringLiteral("1,1,0,0,1,0,0,0,0,1"));
    EXPECT_EQ(lines[2 + 9], QStringLiteral("10,1,0,0,1,1,0,0,1,2"));

    // Nothing in range: 43 zero rows.
    const QStringList none = CsvLines(readFile(write(Out_Susa3_Data, Range("6", "7"), "none.csv")));
    ASSERT_EQ(none.size(), 45);
    EXPECT_EQ(none[2], QStringLiteral("1,\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\""));
}

TEST_F(SusaDataTest, Kinds6To8WriteTheirRangeAndDrawCount)
{
    // Average range 11 to 21 selects 302 (11), 303 (17), 304 (21) and 305 (11), the four in the
    // title; the rows run over spreads 5 to 42, 38 of them.
    const QStringList k6 = CsvLines(readFile(write(Out_Susa4_Data, Range("5", "42", "11", "21"), "kind6.csv")));
    ExpectGolden(readFile(tmpPath() + QStringLiteral("/kind6.csv")), QStringLiteral("kind6_small.csv"));
    ASSERT_EQ(k6.size(), 2 + 38);
    EXPECT_EQ(k6[0], QStringLiteral("\"数差4  【平均値の範囲 11～21】 4回\""));
    EXPECT_EQ(k6[1], QStringLiteral("\"数差(1-6)\",\"回数\""));
    // Spread 5 is 301's, whose average 3 is out of range, so its row is zeros.
    EXPECT_EQ(k6[2], QStringLiteral("5,\"0\""));
    EXPECT_EQ(ColumnSum(k6, 1), 4);

    // Kind 7 starts at the average 3 and runs on to 39, the largest average present.
    const QStringList k7 = CsvLines(readFile(write(Out_Susa5_Data, Range("5", "42"), "kind7.csv")));
    ExpectGolden(readFile(tmpPath() + QStringLiteral("/kind7.csv")), QStringLiteral("kind7_small.csv"));
    EXPECT_EQ(k7[0], QStringLiteral("\"数差5  【数差(1-6)の範囲 5～42】 7回\""));
    // 37 rows for the averages 3 to 39; 11 counts twice (302 and 305), and the counts sum to the
    // seven draws.
    ASSERT_EQ(k7.size(), 2 + 37);
    EXPECT_EQ(k7[2], QStringLiteral("3,1"));
    EXPECT_EQ(k7.back(), QStringLiteral("39,1"));
    EXPECT_EQ(ColumnSum(k7, 1), 7);

    const QStringList k8 = CsvLines(readFile(write(Out_Susa6_Data, Range("5", "42"), "kind8.csv")));
    ExpectGolden(readFile(tmpPath() + QStringLiteral("/kind8.csv")), QStringLiteral("kind8_small.csv"));
    EXPECT_EQ(k8[0], QStringLiteral("\"数差6  【数差(1-6)の範囲 5～42】 7回\""));
    // A row per difference value 1 to 42; each of the first five columns counts one difference per
    // draw and so sums to 7.
    ASSERT_EQ(k8.size(), 2 + 42);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(ColumnSum(k8, c), 7) << c;
}

TEST_F(SusaDataTest, NothingInRangeGivesZeroDrawsAndZeroRows)
{
    struct Case {
        ExportBuilder builder;
        ExportParams params;
        const char* title;
        int rows;
    };
    // Average 25 and a spread of exactly 30 match no draw, so the titles say 0回 and every row's
    // count is a quoted zero; the row counts stay 38 for kind 6, 30 for kind 7 and 42 for kind 8.
    for (const Case& c : {Case{Out_Susa4_Data, Range("5", "42", "25", "25"), "数差4  【平均値の範囲 25～25】 0回", 38},
                          Case{Out_Susa5_Data, Range("30", "30"), "数差5  【数差(1-6)の範囲 30～30】 0回", 30},
                          Case{Out_Susa6_Data, Range("30", "30"), "数差6  【数差(1-6)の範囲 30～30】 0回", 42}}) {
        SCOPED_TRACE(c.title);
        const QStringList lines = CsvLines(readFile(write(c.builder, c.params, "none.csv")));
        ASSERT_EQ(lines.size(), 2 + c.rows);
        EXPECT_EQ(lines[0], QLatin1Char('"') + QString::fromUtf8(c.title) + QLatin1Char('"'));
        for (qsizetype r = 2; r < lines.size(); ++r)
            EXPECT_TRUE(lines[r].endsWith(QStringLiteral(",\"0\""))) << lines[r].toStdString();
    }
    // Equal bounds pick exactly that spread.
    const QStringList one = CsvLines(readFile(write(Out_Susa5_Data, Range("29", "29"), "one.csv")));
    // 302 is the only draw with spread 29.
    EXPECT_EQ(one[0], QStringLiteral("\"数差5  【数差(1-6)の範囲 29～29】 1回\""));
}

// The save ends Cancelled, yet the work table holds the four draws with spreads 24 to 36 (302 to
// 305) and each saved query still has rows: a cancel does not undo the build.
TEST_F(SusaDataTest, CancelledSaveLeavesTheTablesAndQueriesRebuilt)
{
    frmData_Sel* f = open(308);
    f->optSyu[8]->setChecked(true);
    choose(f->cmbSusa[1], QStringLiteral("24"));
    choose(f->cmbSusa[2], QStringLiteral("36"));
    f->cmdOK_Click();
    EXPECT_EQ(f->lastDispatch().result, CsvOutResult::Cancelled);
    // The dialog closes on the cancel, and the pointer and the enabled state are back to normal.
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Susa6_Data")), 4);
    for (const char* view : {"Q_Susa6_Data1", "Q_Susa6_Data5", "Q_Susa6_Dataw", "Q_Susa6_Data"})
        EXPECT_GE(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(view))), 1) << view;
    // Cnt_1 over the whole query sums to the four draws in range.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Cnt_1) FROM Q_Susa6_Data")), 4);
    EXPECT_EQ(ui().pointer, vbDefault);
    EXPECT_TRUE(f->isEnabled());

    // Kinds 3 and 4 through the dialog leave theirs too.
    for (int kind : {3, 4}) {
        f = open(308);
        f->optSyu[static_cast<size_t>(kind)]->setChecked(true);
        f->cmdOK_Click();
    }
    // The same four marks and seven-draw column as the file tests of kinds 3 and 4 above.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Susa1_Data WHERE wSyu = '*'")), 4);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Cnt_6) FROM Q_Susa2_Data")), 7);
}

}  // namespace
}  // namespace ruzi::test
