// The candidate analysis CSV of a condition mode: the file against golden bytes, the
// candidates, the two previous draws, the refusals and the failures.
#include "selection_test.h"

#include "core/attributes/period_history.h"
#include "core/csv/csv_writer.h"
#include "history/stats_rebuild.h"
#include "selection/analysis_csv.h"
#include "selection/frm_analysis.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QWidget>

#include "platform/cp932.h"

namespace ruzi::test {
namespace {

// Draw 103, the newest draw of AnalysisHistory.
const std::array<int, 6> kNewest{2, 3, 13, 20, 33, 43};

class CandidateAnalysisTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        load(AnalysisHistory());
        ASSERT_TRUE(Period_Queries_Build({}));
        // The save dialog's title is this title followed by ファイル指定, as TheExampleFileByteForByte
        // checks.
        window.setWindowTitle(QStringLiteral("ルジ鉄扇"));
        host.mainWindow = &window;
        host.drawListDraw = kNewest;
        // 104 is the draw after the newest one, 103.
        host.nowTime = 104;
        host.focusResultList = [this] { ++focused; };
        Sel_No_Syu = 1;
    }
    static QByteArray golden(const char* name)
    {
        return readFile(QStringLiteral(RUZI_TEST_DATA_DIR "/selection/") + QLatin1String(name));
    }
    // Queues the path that the save dialog of ui() answers with.
    // ACancelledSaveGivesTheFocusBackAndWritesNothing queues none, and that test expects a
    // cancelled save.
    QString exportTo(const QString& name)
    {
        const QString path = tmpPath() + QLatin1Char('/') + name;
        ui().savePaths.push_back(path);
        frmMain_cmdAnalysis_Click(host);
        return path;
    }
    QWidget window;
    AnalysisHost host;
    int focused = 0;
};

TEST_F(CandidateAnalysisTest, TheExampleFileByteForByte)
{
    // Axis and other together give the candidates 1, 2, 3, 13 and 23, sorted, the same set the
    // Analysis_Out test below passes in by hand.
    SetGroup(Sel_No_TBL1, Sel_No_Cnt1, {3, 1, 2});  // axis, in picking order
    SetGroup(Sel_No_TBL3, Sel_No_Cnt3, {23, 13});   // other
    const QString path = exportTo(QStringLiteral("analysis.csv"));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ui().saveTitles, QStringList{QStringLiteral("ルジ鉄扇ファイル指定")});
    EXPECT_EQ(readFile(path), golden("candidate_analysis.csv"));
    // After the export the main window is enabled and the pointer is the default one.
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);
}

TEST_F(CandidateAnalysisTest, NoCandidateGivesTheCompleteEmptyFile)
{
    SetGroup(Sel_No_TBL2, Sel_No_Cnt2, {7, 8});  // linked numbers alone are no candidates
    SetGroup(Sel_No_TBL4, Sel_No_Cnt4, {9});
    const QString path = exportTo(QStringLiteral("empty.csv"));
    EXPECT_TRUE(ui().messages.empty());
    // Even with no candidate the file holds every section of the golden file.
    EXPECT_EQ(readFile(path), golden("candidate_analysis_empty.csv"));
}

TEST_F(CandidateAnalysisTest, CandidatesAreTheAxisAndOtherNumbersOnceWithoutExcludedOnes)
{
    SetGroup(Sel_No_TBL1, Sel_No_Cnt1, {30, 5});
    SetGroup(Sel_No_TBL2, Sel_No_Cnt2, {7, 12, 30});
    SetGroup(Sel_No_TBL3, Sel_No_Cnt3, {12, 5, 40});
    SetGroup(Sel_No_TBL4, Sel_No_Cnt4, {40});
    // Axis {30, 5} and other {12, 5, 40} are joined, sorted and deduplicated, and 40 is dropped as
    // excluded. 7 is only linked and is left out.
    EXPECT_EQ(analysisCandidates(), (std::vector<int>{5, 12, 30}));
    // A count below the table's size limits the entries read.
    Sel_No_Cnt3 = 1;
    // With Sel_No_Cnt3 = 1 only 12 is read from other; 5 still comes from the axis and 40 was
    // excluded anyway, so nothing changes.
    EXPECT_EQ(analysisCandidates(), (std::vector<int>{5, 12, 30}));
    Sel_No_Cnt1 = 1;
    // Now the axis reads only 30, so 5 goes.
    EXPECT_EQ(analysisCandidates(), (std::vector<int>{12, 30}));
}

TEST_F(CandidateAnalysisTest, SumRelationsFollowTheDrawListWhileHitsFollowTheNewestDraw)
{
    // After an extraction the draw list starts with draw 101.
    CandidateAnalysisInput in;
    in.nowTime = 104;
    in.candidates = {1, 2, 3, 13, 23};
    in.newestDraw = kNewest;
    // The draw list holds draw 101's numbers here, while the newest draw is still 103.
    in.drawListDraw = std::array<int, 6>{1, 2, 3, 20, 30, 40};
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CsvWriter w(buf);
    ASSERT_TRUE(Analysis_Out(w, in));
    const QString text = FromCp932(buf.data());
    // 直前回 lists the candidates found in the newest draw, 103: 2, 3 and 13.
    EXPECT_TRUE(text.contains(QStringLiteral("\"【直前回】\",\"[02,03,13]\"\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"【和１】\",\"[01,02]\"\r\n")));   // 1+2 = 3
    EXPECT_TRUE(text.contains(QStringLiteral("\"【和２】\",\"[03,23]\"\r\n")));   // 1+2, 3+20
    EXPECT_TRUE(text.contains(QStringLiteral("\"【和４】\",\"[01,02]\"\r\n")));    // 2−1, 3−1
    // Without the period no interval and every set is drawn for the first time.
    EXPECT_TRUE(text.contains(QStringLiteral("\"【直前間隔】\",\"01(),02(),03(),13(),23()\"\r\n")));
    // The file ends on the last set line, which is unmarked.
    EXPECT_TRUE(text.endsWith(QStringLiteral("\"　\",\"03,13,23\",1\r\n")));
}

TEST_F(CandidateAnalysisTest, ACancelledSaveGivesTheFocusBackAndWritesNothing)
{
    SetGroup(Sel_No_TBL3, Sel_No_Cnt3, {1, 2, 3});
    frmMain_cmdAnalysis_Click(host);
    // A cancelled save gives the focus back once and never changes the pointer.
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(ui().pointerHistory.empty());
}

TEST_F(CandidateAnalysisTest, AnEmptyDrawListIsRefusedBeforeTheSaveDialog)
{
    host.drawListDraw.reset();
    frmMain_cmdAnalysis_Click(host);
    // No save dialog was shown, because the draw list is checked first.
    EXPECT_TRUE(ui().saveTitles.isEmpty());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("表示中の期間に当籤データがないため、分析できません！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("分析不可"));
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
}

TEST_F(CandidateAnalysisTest, ALostDatabaseIsReportedAndLeavesNoFile)
{
    SetGroup(Sel_No_TBL3, Sel_No_Cnt3, {1, 2, 3});
    // All connections are closed first so that the database file can be removed.
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    const QString path = exportTo(QStringLiteral("lost.csv"));
    ASSERT_GE(ui().messages.size(), 2u);
    // The connection failure is reported before the general CSV failure, and no partial file is
    // left.
    EXPECT_EQ(ui().messages[ui().messages.size() - 2].text, QStringLiteral("mdbファイルに接続できません。"));
    EXPECT_EQ(ui().messages.back().text, QStringLiteral("csvファイルの出力に失敗しました！"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(window.isEnabled());
}

}  // namespace
}  // namespace ruzi::test
