// The drill-down result window: caption, grid, header sorts with their status texts, the
// empty tally, and its CSV file per kind.
#include "core/grid/grid_col_def.h"
#include "drill_test.h"
#include "platform/flex_grid.h"
#include "support/grid_click.h"
#include "tabs_pattern/drill_rows.h"
#include "tabs_pattern/frm_drill_result.h"

#include <QFile>
#include <QPushButton>
#include <QStatusBar>

namespace ruzi::test {
namespace {

// Each window opens with the average range 3 to 3 unless a test sets AVR_S and AVR_E before
// calling open.
class DrillResultTest : public DrillTest {
protected:
    void SetUp() override
    {
        DrillTest::SetUp();
        AVR_S = 3;
        AVR_E = 3;
    }
    std::unique_ptr<FrmAPatternBunseki> open(DrillKind kind, const QString& value)
    {
        // The views are built first, with the current range, because the window reads its tally
        // from them during Form_Load.
        EXPECT_TRUE(buildDrillViews(kind, value, AVR_S, AVR_E));
        auto w = std::make_unique<FrmAPatternBunseki>(kind, value);
        // Form_Load fails when the tally is empty; the window is then dropped unshown and the
        // caller gets nullptr.
        if (!w->Form_Load())
            return nullptr;
        w->show();
        return w;
    }
    QByteArray exportCsv(FrmAPatternBunseki& w)
    {
        const QString path = tmpPath() + QStringLiteral("/drill.csv");
        // Removing the old file stops a file left by an earlier export from passing for this one.
        QFile::remove(path);
        // The queued path answers the save dialog that cmdOut opens.
        ui().savePaths.push_back(path);
        w.cmdOut->click();
        return readFile(path);
    }
    void expectGolden(const QByteArray& bytes, const char* name)
    {
        const QString out = qEnvironmentVariable("RUZI_GOLDEN_OUT");
        // With RUZI_GOLDEN_OUT set, the bytes are also written there so the checked-in files can
        // be refreshed; the comparison below still runs.
        if (!out.isEmpty())
            writeFile(out + QLatin1Char('/') + QString::fromLatin1(name), bytes);
        EXPECT_EQ(bytes, readFile(QStringLiteral(RUZI_TEST_DATA_DIR "/tabs_pattern/") + QString::fromLatin1(name)))
            << name;
    }
    static QStringList column(const FlexGrid& g, int c)
    {
        QStringList out;
        // Row 0 is the header, so the list starts at row 1.
        for (int r = 1; r < g.rows(); ++r)
            out << g.textMatrix(r, c);
        return out;
    }
};

TEST_F(DrillResultTest, OpensWithTheTallyMostFrequentFirst)
{
    auto w = open(DrillKind::Pattern, kOdd6);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("【次回奇数偶数パターン出現回数】  ") + kOdd6);
    const FlexGrid& g = *w->msgAPattern;
    EXPECT_EQ(g.textMatrix(0, 0), QStringLiteral("パターン"));
    EXPECT_EQ(g.textMatrix(0, 1), QStringLiteral("回数"));
    EXPECT_EQ(column(g, 0), (QStringList{kOdd6, kEven6}));
    // Column 1 shows each count with 回, and column 2 holds the bare count at width 0, so it stays
    // hidden.
    EXPECT_EQ(column(g, 1), (QStringList{"2回", "1回"}));
    EXPECT_EQ(column(g, 2), (QStringList{"2", "1"}));
    EXPECT_EQ(g.colWidth(2), 0);
}

TEST_F(DrillResultTest, EmptyTallyIsReportedAndTheWindowStaysShut)
{
    // 333334 appears only in the newest draw, so its tally is empty.
    EXPECT_FALSE(open(DrillKind::APattern, QStringLiteral("333334")));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("対象の分析データは存在しません!"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("分析データ表示不可"));
}

TEST_F(DrillResultTest, HeaderSortsSelectTheFirstRowAndSayWhatWasSorted)
{
    auto w = open(DrillKind::Pattern_AVR, kOdd6);
    ASSERT_TRUE(w);
    FlexGrid& g = *w->msgAPattern;
    EXPECT_EQ(g.textMatrix(0, 0), QStringLiteral("平均値"));
    ClickCell(g, 0, 0);  // left click on the value head: as text, so 18 before 36 before 6
    EXPECT_EQ(column(g, 0), (QStringList{"18", "36", "6"}));
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("平均値を平均値の昇順にソートしました！"));
    EXPECT_EQ(g.row(), 1);
    // A left click on column 0 stores column 0 with sort 7, which drillResultOrder turns into
    // APattern ASC.
    EXPECT_EQ(w->APattern_Bunseki_Col, 0);
    EXPECT_EQ(w->APattern_Bunseki_Sort, 7);
    ClickCell(g, 0, 1, Qt::RightButton);
    EXPECT_EQ(column(g, 1).first(), QStringLiteral("3回"));
    EXPECT_EQ(w->StatusBar1->currentMessage(), QStringLiteral("平均値を回数の降順にソートしました！"));
    // A right click on the count head records column 2, the hidden bare count, with sort 4, which
    // gives Cnt DESC.
    EXPECT_EQ(w->APattern_Bunseki_Col, 2);
    EXPECT_EQ(w->APattern_Bunseki_Sort, 4);
}

TEST_F(DrillResultTest, NumberTallySortLeavesTheStatusBarAlone)
{
    AVR_S = 6;
    AVR_E = 6;
    auto w = open(DrillKind::AVR_No, {});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("【指定平均値時数字別出現回数】  6～6"));
    EXPECT_EQ(w->msgAPattern->textMatrix(0, 0), QStringLiteral("数字"));
    ClickCell(*w->msgAPattern, 0, 0, Qt::RightButton);
    // The right click puts the numbers in order from highest to lowest, and this kind sets no
    // status text.
    EXPECT_EQ(column(*w->msgAPattern, 0), (QStringList{"13", "11", "07", "05", "03", "01"}));
    EXPECT_TRUE(w->StatusBar1->currentMessage().isEmpty());
}

TEST_F(DrillResultTest, CsvPerKindInTheOrderOfTheLastSort)
{
    {
        auto w = open(DrillKind::APattern_Pattern, QStringLiteral("000011"));
        ASSERT_TRUE(w);
        expectGolden(exportCsv(*w), "drill_apattern_pattern.csv");
        // The save dialog's title is the window caption followed by ファイル指定.
        EXPECT_EQ(ui().saveTitles.last(), w->windowTitle() + QStringLiteral("ファイル指定"));
    }
    {
        auto w = open(DrillKind::APattern, QStringLiteral("000011"));
        ASSERT_TRUE(w);
        expectGolden(exportCsv(*w), "drill_apattern.csv");
    }
    {
        // After the header click the grid shows 18, 36, 6, which is the order of text.
        auto w = open(DrillKind::Pattern_AVR, kOdd6);
        ASSERT_TRUE(w);
        ClickCell(*w->msgAPattern, 0, 0);  // the file orders the averages as numbers
        expectGolden(exportCsv(*w), "drill_pattern_avr_value_asc.csv");
    }
    {
        // The number tally takes its range from AVR_S and AVR_E, here 7 to 7.
        AVR_S = 7;
        AVR_E = 7;
        auto w = open(DrillKind::AVR_No, {});
        ASSERT_TRUE(w);
        expectGolden(exportCsv(*w), "drill_avr_no.csv");
    }
    // None of the four exports may show a message.
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DrillResultTest, CsvWithoutTheTallyWritesNoFileAndOnlyTheDatabaseMessage)
{
    auto w = open(DrillKind::Pattern, kOdd6);
    ASSERT_TRUE(w);
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // The view is dropped after Form_Load, so only the export reads it and fails.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP VIEW Q_past_data_Next_APattern_Sum"), QString()));
    }
    const QString path = tmpPath() + QStringLiteral("/gone.csv");
    ui().savePaths.push_back(path);
    w->cmdOut->click();
    // No file is created, only the database layer's message appears, and the window is left
    // enabled.
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("Q_past_data_Next_APattern_Sum読み込みエラー"));
    EXPECT_TRUE(w->isEnabled());
}

TEST(DrillRowsTest, OddCountAndJoinedArea)
{
    // oddCount counts the filled squares, and joinedArea puts a hyphen between the digits.
    EXPECT_EQ(oddCount(QStringLiteral("■■■■■■")), 6);
    EXPECT_EQ(oddCount(QStringLiteral("□□□□□□")), 0);
    EXPECT_EQ(oddCount(QStringLiteral("■□■□□□")), 2);
    EXPECT_EQ(joinedArea(QStringLiteral("012334")), QStringLiteral("0-1-2-3-3-4"));
}

}  // namespace
}  // namespace ruzi::test
