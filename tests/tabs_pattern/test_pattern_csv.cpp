// The CSV files of the odd/even, set-ball and area tabs: their lines, their order from the
// grid's sort state, the period text of their title, and the failures.
#include "core/csv/csv_writer.h"
#include "history/kikan_title.h"
#include "pattern_tabs_test.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "support/grid_click.h"
#include "tabs_pattern/pattern_csv.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QPushButton>

namespace ruzi::test {
namespace {

// Five draws from the end of April to June 2021.
std::vector<DrawRecord> SpringHistory()
{
    // Set ball A appears three times, C and E once each; three of the five dates are in May and
    // one is in June.
    return {
        MakeDraw(201, "2021-04-29", {3, 14, 25, 31, 38, 42}, 7, "C"),
        MakeDraw(202, "2021-05-03", {1, 10, 19, 22, 33, 41}, 5, "A"),
        MakeDraw(203, "2021-05-06", {2, 4, 11, 12, 28, 40}, 9, "A"),
        MakeDraw(204, "2021-05-10", {5, 15, 21, 26, 34, 43}, 1, "E"),
        MakeDraw(205, "2021-06-03", {7, 8, 9, 17, 30, 36}, 2, "A"),
    };
}

// Every test in this fixture runs on the five spring draws.
class PatternCsvTest : public PatternTabsTest {
protected:
    void SetUp() override
    {
        PatternTabsTest::SetUp();
        load(SpringHistory());
    }
    // Runs the export behind `button` into a file of the temporary folder; its bytes.
    QByteArray exportWith(QPushButton* button)
    {
        const QString path = tmpPath() + QStringLiteral("/out.csv");
        // The old file is removed first, so the bytes read back can only come from this export.
        QFile::remove(path);
        // The next save dialog takes its answer from this queue; when nothing is queued the dialog
        // counts as cancelled, as the last test relies on.
        ui().savePaths.push_back(path);
        button->click();
        return readFile(path);
    }
    // Compares with the golden file; RUZI_GOLDEN_OUT names a folder to write the bytes
    // to when a golden file is to be made or checked by eye.
    void expectGolden(const QByteArray& bytes, const char* name)
    {
        const QString out = qEnvironmentVariable("RUZI_GOLDEN_OUT");
        // When RUZI_GOLDEN_OUT is set the bytes are also written out, and the comparison still
        // runs.
        if (!out.isEmpty())
            writeFile(out + QLatin1Char('/') + QString::fromLatin1(name), bytes);
        EXPECT_EQ(bytes, readFile(QStringLiteral(RUZI_TEST_DATA_DIR "/tabs_pattern/") + QString::fromLatin1(name)))
            << name;
    }
};

TEST_F(PatternCsvTest, WholeHistoryOddEvenFileWithTheOddCountFilter)
{
    // Default period texts give the title for the whole history.
    kikan = Kikan_Title({});
    ASSERT_TRUE(rebuild());
    // Index 3 is the item "3", so only patterns with three odd numbers are kept in the export.
    pattern->cmbOds_Cnt->setCurrentIndex(3);
    expectGolden(exportWith(pattern->cmdPattern_OUT), "pattern_all_ods3.csv");
    EXPECT_EQ(ui().saveTitles.value(0), QStringLiteral("ファイル指定"));
    EXPECT_EQ(ui().saveFilters.value(0), QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ|*.*"));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(PatternCsvTest, RecentDrawsSetBallFile)
{
    // The title text and the period choice are set separately and have to agree: both say the last
    // 3 draws.
    PeriodTexts t;
    t.kind = PeriodKind::Recent;
    t.time = QStringLiteral("3");
    kikan = Kikan_Title(t);
    PeriodChoice p;
    p.kind = PeriodKind::Recent;
    p.recent = 3;
    ASSERT_TRUE(rebuild(p));
    expectGolden(exportWith(setBall->cmdSetBall_Out), "setball_recent3.csv");
}

TEST_F(PatternCsvTest, MonthWeekAreaFileWithALeadingRun)
{
    PeriodTexts t;
    t.kind = PeriodKind::MonthWeek;
    // The month text keeps its leading space, as the title uses it.
    t.month = QStringLiteral(" 5");
    t.week = QStringLiteral("全");
    kikan = Kikan_Title(t);
    PeriodChoice p;
    p.kind = PeriodKind::MonthWeek;
    p.month = 5;
    ASSERT_TRUE(rebuild(p));
    apattern->cmbAPattern->setCurrentIndex(2);  // 01  (先頭に)
    expectGolden(exportWith(apattern->cmdAPattern_Out), "apattern_may_01.csv");
}

TEST_F(PatternCsvTest, FileOrderFollowsTheGridsLastSort)
{
    kikan = Kikan_Title({});
    ASSERT_TRUE(rebuild());
    host->show();
    host->setCurrentWidget(pattern);
    // The first field of each record, in file order.
    auto firstFields = [this] {
        // Lines are split on CRLF; the first two are the title and the header, so records start at
        // index 2, and the first field is read up to the first comma with its quotes removed.
        QStringList lines = FromCp932(exportWith(pattern->cmdPattern_OUT)).split(QStringLiteral("\r\n"));
        QStringList out;
        for (int i = 2; i < lines.size(); ++i)
            if (!lines[i].isEmpty())
                out << lines[i].section(QLatin1Char(','), 0, 0).remove(QLatin1Char('"'));
        return out;
    };
    const QStringList byCount = firstFields();
    // Before any header click the file is in the grid's own order, most frequent first.
    EXPECT_EQ(byCount, column(*pattern->msgPattern, 0));
    // After an ascending sort on パターン the file lists all 64 (2^6) patterns in the grid's new
    // order, starting with the all-■ pattern.
    ClickCell(*pattern->msgPattern, 0, 0);  // パターン, ascending
    const QStringList byPattern = firstFields();
    EXPECT_EQ(byPattern.size(), 64);
    EXPECT_EQ(byPattern, column(*pattern->msgPattern, 0));
    EXPECT_EQ(byPattern.first(), QStringLiteral("■■■■■■"));
    // A descending sort on 回数 puts the file back in the order it had before any click.
    ClickCell(*pattern->msgPattern, 0, 1, Qt::RightButton);  // 回数, descending
    EXPECT_EQ(firstFields(), byCount);

    // Sort codes 7 and 8 on column 0 order by the grid's key column; codes 3 and 4 on column 2
    // order by Cnt ascending or descending, with the key column deciding ties.
    EXPECT_EQ(patternCsvOrder(StatGrid::Pattern, 0, 7), QStringLiteral("Pattern ASC"));
    EXPECT_EQ(patternCsvOrder(StatGrid::Pattern, 0, 8), QStringLiteral("Pattern DESC"));
    EXPECT_EQ(patternCsvOrder(StatGrid::Pattern, 2, 3), QStringLiteral("Cnt ASC, Pattern"));
    EXPECT_EQ(patternCsvOrder(StatGrid::SetBall, 2, 4), QStringLiteral("Cnt DESC, SetBall"));
    EXPECT_EQ(patternCsvOrder(StatGrid::APattern, 0, 8), QStringLiteral("APattern DESC"));
}

TEST_F(PatternCsvTest, LinesCountTheOddNumbersAndSplitTheAreaDigits)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    ASSERT_TRUE(buf.open(QIODevice::WriteOnly));
    CsvWriter w(buf);
    // The pattern export adds an odd-number count, the number of ■ marks: "■■■■■■" gives 6 and
    // "□□□□□□" gives 0.
    auto rs = Recordset::fromRows({QStringLiteral("Pattern"), QStringLiteral("Cnt"), QStringLiteral("Time_No")},
                                  {{QStringLiteral("■■■■■■"), 12, 1601}, {QStringLiteral("□□□□□□"), 0, 0}});
    // Both writes go through one writer, so the second title and table follow the first in the
    // same buffer.
    ASSERT_TRUE(writePatternCsv(w, StatGrid::Pattern, QStringLiteral("全回数分－奇数偶数パターン出現回数"), rs));
    // Area rows carry no odd count, and "011234" is written digit by digit as "0-1-1-2-3-4".
    auto area = Recordset::fromRows({QStringLiteral("APattern"), QStringLiteral("Cnt"), QStringLiteral("Time_No")},
                                    {{QStringLiteral("011234"), 3, 77}});
    ASSERT_TRUE(writePatternCsv(w, StatGrid::APattern, QStringLiteral("t"), area));
    EXPECT_EQ(FromCp932(bytes),
              QStringLiteral("\"全回数分－奇数偶数パターン出現回数\"\r\n"
                             "\"【パターン】\",\"【奇数数】\",\"【回数】\",\"【最新回数】\"\r\n"
                             "\"■■■■■■\",6,12,1601\r\n"
                             "\"□□□□□□\",0,0,0\r\n"
                             "\"t\"\r\n"
                             "\"【パターン】\",\"【回数】\",\"【最新回数】\"\r\n"
                             "\"0-1-1-2-3-4\",3,77\r\n"));
}

TEST_F(PatternCsvTest, CancelledDialogTouchesNothingAndFailuresSayWhy)
{
    // The grids are filled before the view is dropped, because the rebuild reads that view too.
    ASSERT_TRUE(rebuild());
    // Cancelled: no database read, so not even a missing query is noticed.
    {
        // The connection sits in its own scope, so it is closed before the buttons open the
        // database again.
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP VIEW Q_past_data_SetBall"), QStringLiteral("test")));
    }
    // Nothing is queued, so the dialog is cancelled; a single dialog title is recorded and no
    // message appears even though the view is gone, because the query is read only after a path is
    // chosen.
    setBall->cmdSetBall_Out->click();
    EXPECT_EQ(ui().saveTitles.size(), 1);
    EXPECT_TRUE(ui().messages.empty());
    // The query cannot be opened: its message, and no file.
    const QString path = tmpPath() + QStringLiteral("/out.csv");
    ui().savePaths.push_back(path);
    setBall->cmdSetBall_Out->click();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("Q_past_data_SetBall読み込みエラー"));
    EXPECT_FALSE(QFile::exists(path));
    // A write that fails part way: the failure message, and no partial file.
    SetFileWriteFaultForTest(40);
    ui().savePaths.push_back(path);
    pattern->cmdPattern_OUT->click();
    SetFileWriteFaultForTest(-1);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("csvファイルの出力に失敗しました！"));
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("csvファイル出力エラー"));
    // The failed write leaves no file at the chosen path, not even a partial one.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(ui().pointer, 0);
}

}  // namespace
}  // namespace ruzi::test
