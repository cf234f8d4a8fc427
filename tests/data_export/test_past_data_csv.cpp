// Kind 1, the draw-attribute table: the golden file of a small period, the previous draw
// and the intervals taken from the period, an empty period, a cancelled save, a failed
// write, and the real history.
#include "data_export/past_data_csv.h"
#include "data_export_test.h"
#include "export_golden.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ruzi::test {
namespace {

class PastDataCsvTest : public DataExportTest {
protected:
    static std::vector<DrawRecord> Draws()
    {
        return {
            MakeDraw(201, "2021-01-04", {5, 6, 7, 21, 22, 40}, 1, "A"),
            MakeDraw(202, "2021-01-07", {5, 7, 9, 30, 33, 36}, 11, "B"),
            // Draw 203 is not in the table; 204 has no set ball.
            MakeDraw(204, "2021-01-14", {12, 13, 21, 24, 31, 42}, 3, ""),
            MakeDraw(205, "2021-01-18", {1, 11, 21, 31, 32, 43}, 2, "C"),
        };
    }
    CsvOutResult run(const QString& path)
    {
        return Out_Past_Data(ExportParams{}, ExportTarget{nullptr, QStringLiteral("当籤データ出力指定"), path});
    }
};

TEST_F(PastDataCsvTest, SmallPeriodMatchesTheGoldenFile)
{
    loadPeriod(Draws());
    const QString path = tmpPath() + QStringLiteral("/kind1.csv");
    ASSERT_EQ(run(path), CsvOutResult::Written);
    ExpectGolden(readFile(path), QStringLiteral("kind1_small.csv"));
    EXPECT_TRUE(ui().messages.empty());

    const QStringList lines = CsvLines(readFile(path));
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"当籤データ\",\"\",\"数差(1-2) = ")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("\"【回数】\",\"【当籤数字】\",\"\",\"\",\"\",\"\",\"\",\"【Ｂ】\",\"【セット】\",\"【平均値】\"")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\"【和４】\",\"位\",\"(前回)数\",\"(前回)位\",\"【直前間隔】\"")));
    EXPECT_EQ(lines[1].count(QLatin1Char(',')), 49);
    for (int r = 2; r < 6; ++r)
        EXPECT_EQ(Fields(lines[r]).size(), 56) << r;

    // 205 against 204, the next older draw of the period: 21 and 31 repeat, 11, 32 and
    // 43 lie next to 12, 31 and 42; 21 and 31 were drawn in 204 (interval 0), the others
    // never before (the bonus 11 of 202 does not count).
    const QStringList newest = Fields(lines[2]);
    EXPECT_EQ(newest.mid(0, 9), (QStringList{"205", "\"01\"", "\"11\"", "\"21\"", "\"31\"", "\"32\"", "\"43\"",
                                             "\"02\"", "\"C\""}));
    EXPECT_EQ(newest.mid(29, 4), (QStringList{"\"[21,31]\"", "\"[3,4]\"", "\"[11,32,43]\"", "\"[2,5,6]\""}));
    EXPECT_EQ(newest.mid(49, 7), (QStringList{"\"\"", "\"\"", "0", "0", "\"\"", "\"\"", "\"\""}));

    // 204: the set ball is not stored; 21 last drawn in 201, two draw numbers between.
    const QStringList second = Fields(lines[3]);
    EXPECT_EQ(second[8], QStringLiteral("#NULL#"));
    EXPECT_EQ(second[28], QStringLiteral("\"[12,21][13,31][24,42]\""));
    EXPECT_EQ(second[27], QStringLiteral("\"[12,24][21,42]\""));
    EXPECT_EQ(second.mid(49, 6), (QStringList{"\"\"", "\"\"", "2", "\"\"", "\"\"", "\"\""}));

    // 202: runs of step 2 and 3, the run that reaches position 6 closed.
    const QStringList third = Fields(lines[4]);
    EXPECT_EQ(third.mid(23, 4), (QStringList{"\"[05-07-09]\"", "\"[1,2,3]\"", "\"[30-33-36]\"", "\"[4,5,6]\""}));
    EXPECT_EQ(third.mid(49, 2), (QStringList{"0", "0"}));

    // 201, the oldest: no previous draw, so 直前回 to 和2 and 和4 are empty; 和3 is filled
    // when it holds (here it does not); no interval.
    const QStringList oldest = Fields(lines[5]);
    EXPECT_EQ(oldest.mid(21, 2), (QStringList{"\"[05-06-07][21-22]\"", "\"[1,2,3][4,5]\""}));
    EXPECT_EQ(oldest.mid(23, 4), (QStringList{"\"\"", "\"\"", "\"\"", "\"\""}));
    for (int c = 29; c <= 40; ++c)
        EXPECT_EQ(oldest[c], QStringLiteral("\"\"")) << c;
    for (int c = 45; c <= 55; ++c)
        EXPECT_EQ(oldest[c], QStringLiteral("\"\"")) << c;
}

TEST_F(PastDataCsvTest, OneDrawPeriodStillWorksOutSumsWithinTheDraw)
{
    loadPeriod({MakeDraw(7, "2021-01-04", {2, 3, 5, 8, 13, 21}, 1, "A")});
    const QString path = tmpPath() + QStringLiteral("/one.csv");
    ASSERT_EQ(run(path), CsvOutResult::Written);
    const QStringList lines = CsvLines(readFile(path));
    ASSERT_EQ(lines.size(), 3);
    const QStringList row = Fields(lines[2]);
    ASSERT_EQ(row.size(), 56);
    for (int c = 29; c <= 40; ++c)
        EXPECT_EQ(row[c], QStringLiteral("\"\"")) << c;
    // 和3: 5 = 2+3, 8 = 3+5, 13 = 5+8, 21 = 8+13.
    EXPECT_EQ(row[41], QStringLiteral("\"[05][08][13][21]\""));
    EXPECT_EQ(row[44], QStringLiteral("\"[1,2][2,3][3,4][4,5]\""));
}

TEST_F(PastDataCsvTest, EmptyPeriodGivesTheTitleAndHeaderOnly)
{
    loadPeriod({});
    const QString path = tmpPath() + QStringLiteral("/empty.csv");
    ASSERT_EQ(run(path), CsvOutResult::Written);
    EXPECT_EQ(CsvLines(readFile(path)).size(), 2);
}

TEST_F(PastDataCsvTest, ThroughTheDialogCancelReadsNothingAndAFailureRestoresTheDialog)
{
    loadPeriod(Draws());
    frmData_Sel* f = open(206);
    f->cmdOK_Click();   // no file chosen
    EXPECT_EQ(f->lastDispatch().result, CsvOutResult::Cancelled);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(ui().pointerHistory.empty());
    EXPECT_FALSE(f->isVisible());

    // A file inside what is not a folder: the failure message, then the dialog enabled
    // again, the normal pointer, and the dialog closed.
    writeFile(tmpPath() + QStringLiteral("/plain"), "x");
    f = open(206);
    ui().savePaths.push_back(tmpPath() + QStringLiteral("/plain/kind1.csv"));
    f->cmdOK_Click();
    EXPECT_EQ(f->lastDispatch().result, CsvOutResult::Failed);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("csvファイル出力エラー"));
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(readFile(tmpPath() + QStringLiteral("/plain")), QByteArray("x"));

    // Written through the dialog: the same bytes as the golden file.
    f = open(206);
    const QString path = tmpPath() + QStringLiteral("/dialog.csv");
    ui().savePaths.push_back(path);
    f->cmdOK_Click();
    EXPECT_EQ(f->lastDispatch().result, CsvOutResult::Written);
    ExpectGolden(readFile(path), QStringLiteral("kind1_small.csv"));
    EXPECT_EQ(ui().pointer, vbDefault);
}

TEST_F(PastDataCsvTest, RealHistoryHasOneFullRowPerDraw)
{
    const auto draws = publicHistory();
    ASSERT_FALSE(draws.empty());
    loadPeriod(draws);
    const QString path = tmpPath() + QStringLiteral("/real.csv");
    ASSERT_EQ(run(path), CsvOutResult::Written);
    const QStringList lines = CsvLines(readFile(path));
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(draws.size()) + 2);
    for (qsizetype r = 2; r < lines.size(); ++r)
        ASSERT_EQ(Fields(lines[r]).size(), 56) << r;
    // The newest draw comes first, the oldest last and without intervals.
    EXPECT_EQ(Fields(lines[2])[0].toLongLong(), draws.back().timeNo);
    EXPECT_EQ(Fields(lines.back()).mid(49, 6), QStringList(6, QStringLiteral("\"\"")));
}

}  // namespace
}  // namespace ruzi::test
