// The position number tables, kinds 9 and 10: the golden file, the column sums, the filter
// of kind 10 with its title, a combination no draw can have, and the rebuilt table after a
// cancelled save.
#include "data_export/kurai_data.h"
#include "data_export_test.h"
#include "export_golden.h"

#include <QRadioButton>

namespace ruzi::test {
namespace {

// Fixture of five draws 301 to 305. Bonus numbers are not counted at any position.
class KuraiDataTest : public DataExportTest {
protected:
    void SetUp() override
    {
        DataExportTest::SetUp();
        loadPeriod({
            MakeDraw(301, "2021-01-04", {1, 2, 3, 4, 5, 6}, 7),
            MakeDraw(302, "2021-01-07", {1, 2, 3, 10, 20, 30}, 7),
            MakeDraw(303, "2021-01-11", {5, 6, 7, 8, 40, 41}, 1),
            MakeDraw(304, "2021-01-14", {10, 11, 12, 20, 30, 43}, 1),
            MakeDraw(305, "2021-01-18", {2, 3, 4, 11, 25, 26}, 1),
        });
    }
    // Every call writes the same path, so a later call overwrites the earlier file; last keeps its
    // bytes for the golden check.
    QStringList write(ExportBuilder builder, const ExportParams& p)
    {
        const QString path = tmpPath() + QStringLiteral("/kurai.csv");
        EXPECT_EQ(builder(p, ExportTarget{nullptr, QString(), path}), CsvOutResult::Written);
        EXPECT_TRUE(ui().messages.empty());
        last = readFile(path);
        return CsvLines(last);
    }
    // Parameters for kind 10: the chosen position and number, both passed as text.
    static ExportParams Chosen(const char* kurai, const char* no)
    {
        ExportParams p;
        p.kurai = QString::fromLatin1(kurai);
        p.no = QString::fromLatin1(no);
        return p;
    }
    QByteArray last;
};

TEST_F(KuraiDataTest, Kind9CountsEveryNumberAtEveryPosition)
{
    const QStringList lines = write(Out_Kurai_Data, {});
    ExpectGolden(last, QStringLiteral("kind9_small.csv"));
    // Two heading lines, then one row for each of the numbers 1 to 43.
    ASSERT_EQ(lines.size(), 2 + 43);
    EXPECT_EQ(lines[0], QStringLiteral("\"数位別出現回数1\""));
    EXPECT_EQ(lines[1], QStringLiteral("\"数字\",\"第１位\",\"第２位\",\"第３位\",\"第４位\",\"第５位\",\"第６位\",\"計\""));
    EXPECT_EQ(lines[2], QStringLiteral("1,2,0,0,0,0,0,2"));
    // 10 is first in 304 and fourth in 302.
    EXPECT_EQ(lines[2 + 9], QStringLiteral("10,1,0,0,1,0,0,2"));
    // A number never drawn prints its zeros quoted, unlike the bare zeros in a row that has
    // counts.
    EXPECT_EQ(lines[2 + 8], QStringLiteral("9,\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\""));
    // Each draw puts one number at each position, so every position column sums to the five draws.
    for (int c = 1; c <= 6; ++c) {
        long long sum = 0;
        for (int r = 2; r < lines.size(); ++r)
            sum += Fields(lines[r])[c].remove(QLatin1Char('"')).toLongLong();
        EXPECT_EQ(sum, 5) << c;
    }
    // 5 draws of 6 numbers give 30 counts in the work table.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(wCnt) FROM Q_Kurai_Data")), 30);
}

TEST_F(KuraiDataTest, Kind10CountsTheDrawsWithTheChosenNumberAtTheChosenPosition)
{
    // Number 2 at position 2: draws 301 and 302.
    const QStringList lines = write(Out_Kurai_Data2, Chosen("2", "2"));
    ExpectGolden(last, QStringLiteral("kind10_small.csv"));
    EXPECT_EQ(lines[0], QStringLiteral("\"第2位　[02]　の時の各数位別数字出現回数\""));
    EXPECT_EQ(lines[2 + 1], QStringLiteral("2,0,2,0,0,0,0,2"));
    EXPECT_EQ(lines[2], QStringLiteral("1,2,0,0,0,0,0,2"));
    // 30 is sixth only in 302; 301 does not count because it has 1 at position 2.
    EXPECT_EQ(lines[2 + 29], QStringLiteral("30,0,0,0,0,0,1,1"));
    for (int r = 2; r < lines.size(); ++r) {
        const QStringList f = Fields(lines[r]);
        if (f[0] != QStringLiteral("2")) {
            // Only number 2 can count at position 2 under this filter; a zero may print bare or
            // quoted.
            EXPECT_TRUE(f[2] == QStringLiteral("0") || f[2] == QStringLiteral("\"0\"")) << r;
        }
    }

    // A combination no draw can have: 43 zero rows.
    const QStringList none = write(Out_Kurai_Data2, Chosen("1", "43"));
    EXPECT_EQ(none[0], QStringLiteral("\"第1位　[43]　の時の各数位別数字出現回数\""));
    ASSERT_EQ(none.size(), 45);
    for (int r = 2; r < none.size(); ++r)
        EXPECT_TRUE(none[r].endsWith(QStringLiteral(",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\",\"0\""))) << r;
}

TEST_F(KuraiDataTest, EmptyPeriodAndACancelledSave)
{
    // No save path is queued, so the save is cancelled, yet the work table is still built for
    // position 3, number 3.
    frmData_Sel* f = open(306);
    f->optSyu[10]->setChecked(true);
    choose(f->cmbKurai, QStringLiteral("3"));
    choose(f->cmbNo, QStringLiteral("3"));
    f->cmdOK_Click();
    EXPECT_EQ(f->lastDispatch().result, CsvOutResult::Cancelled);
    // 301 and 302 have 3 at position 3.
    EXPECT_EQ(scalar(QStringLiteral("SELECT wCnt3 FROM Q_Kurai_Data WHERE Su = 3")), 2);
    // Two matching draws of 6 numbers give 12 counts.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(wCnt) FROM Q_Kurai_Data")), 12);

    // An empty period still prints a zero row for all 43 numbers and leaves Kurai_Data empty.
    loadPeriod({});
    const QStringList lines = write(Out_Kurai_Data, {});
    ASSERT_EQ(lines.size(), 45);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Kurai_Data")), 0);
}

}  // namespace
}  // namespace ruzi::test
