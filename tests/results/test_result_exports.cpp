// The export buttons of the results corner: the prediction list with its attributes, the
// number usage and the past records, each through the save dialog into a CP932 file.
#include "core/globals.h"
#include "history/history_test.h"
#include "history/stats_rebuild.h"
#include "platform/atomic_file.h"
#include "results/result_exports.h"
#include "results/result_panel.h"
#include "results/results_golden.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ruzi::test {
namespace {

// Draw 104 stands first in the draw list (as after an extraction), draw 105 is the newest.
const std::array<int, 6> kDrawList{3, 4, 12, 22, 31, 41};

// The fixture adds result_data rows for draws 106, 105 and 103, shows them on a panel under a
// titled top widget and wires the export buttons. The draw-list provider always returns kDrawList.
class ResultExports : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        load(SmallHistory());
        ASSERT_TRUE(Period_Queries_Build({}));
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn,
                                "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES "
                                "(105, 1, 6, 7, 12, 24, 30, 41), (105, 2, 1, 2, 3, 4, 5, 9), "
                                "(103, 1, 9, 10, 11, 12, 13, 14), (106, 1, 1, 2, 3, 4, 5, 6), "
                                "(106, 2, 5, 10, 20, 21, 40, 43), (106, 3, 12, 21, 24, 35, 36, 42)",
                                "fixture"));
        top_ = std::make_unique<QWidget>();
        top_->setWindowTitle("ルジ６鉄線");
        panel_ = new ResultPanel(top_.get());
        ASSERT_TRUE(panel_->Result_Disp());
        connectResultExports(*panel_, [] { return std::optional<std::array<int, 6>>(kDrawList); });
    }
    QString out() const { return tmpPath() + "/out.csv"; }
    QByteArray click(QPushButton* button)
    {
        // Queues out() as the save dialog's answer, clicks the button and returns what was written
        // there.
        ui().savePaths.push_back(out());
        button->click();
        return readFile(out());
    }

    std::unique_ptr<QWidget> top_;
    ResultPanel* panel_ = nullptr;
};

TEST_F(ResultExports, PredictionListWithAttributes)
{
    ASSERT_EQ(Now_Time, 106);
    const QByteArray bytes = click(panel_->cmdResult_OUT);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ui().saveTitles, QStringList({"ルジ６鉄線ファイル指定"}));
    ExpectResultsGolden(bytes, "prediction_list.csv");

    const QStringList lines = CsvLines(bytes);
    // A title line, a header line and one line for each of the three rows of draw 106.
    ASSERT_EQ(lines.size(), 2 + 3);
    EXPECT_TRUE(lines[0].startsWith("\"第106回予想組み合わせ\",,,\"数差(1-2) = "));
    // The header has 44 fields, while each prediction row has 50.
    EXPECT_EQ(Fields(lines[1]).size(), 44);
    const QStringList a = Fields(lines[2]);  // 01-02-03-04-05-06
    ASSERT_EQ(a.size(), 50);
    EXPECT_EQ(a.mid(0, 4), QStringList({"106", "1", "\"01-02-03-04-05-06\"", "\"3\""}));
    EXPECT_EQ(a.mid(15, 6), QStringList({"\"[01-02-03-04-05-06]\"", "\"[1,2,3,4,5,6]\"", "\"\"", "\"\"", "\"\"", "\"\""}));
    EXPECT_EQ(a.mid(23, 4), QStringList({"\"[06]\"", "\"[6]\"", "\"[05,06]\"", "\"[5,6]\""}));  // newest draw
    // 和１ against the draw list's draw (03, 04, ...), not the newest draw.
    EXPECT_EQ(a.mid(27, 4), QStringList({"\"[01,02][01,03]\"", "\"[1,2][1,3]\"", "\"[03][04]\"", "\"[1][2]\""}));
    EXPECT_EQ(a.mid(43, 7), QStringList({"4", "3", "1", "1", "4", "0", "\"\""}));
    const QStringList b = Fields(lines[3]);  // 05-10-20-21-40-43
    EXPECT_EQ(b[21], "\"[05,10][10,20][20,40]\"");
    EXPECT_EQ(b[22], "\"\"");
    EXPECT_EQ(Fields(lines[4])[22], "\"[12,21][24,42]\"");
}

TEST_F(ResultExports, EmptyPredictionListGivesTitleAndHeader)
{
    panel_->lstResult->clear();
    const QStringList lines = CsvLines(click(panel_->cmdResult_OUT));
    // An empty list still gives the title and header lines.
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(ResultExports, PredictionListWithoutADrawFails)
{
    // With the history emptied, the export fails with a message. No file is left and the top
    // widget is enabled again.
    load({});
    click(panel_->cmdResult_OUT);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "csvファイルの出力に失敗しました！");
    EXPECT_FALSE(QFileInfo::exists(out()));
    EXPECT_TRUE(top_->isEnabled());
}

TEST_F(ResultExports, NumberUsage)
{
    const QByteArray bytes = click(panel_->cmdNo);
    EXPECT_TRUE(ui().messages.empty());
    ExpectResultsGolden(bytes, "number_usage.csv");
    const QStringList lines = CsvLines(bytes);
    ASSERT_EQ(lines.size(), 45);
    EXPECT_EQ(lines[0], "\"第106回予想組み合わせ使用数字\"");
    EXPECT_EQ(lines[1], "\"\",\"数字\",\"使用回数\"");
    EXPECT_EQ(lines[2], "\"\",1,1");      // the newest draw's bonus is not marked
    EXPECT_EQ(lines[6], "\"\",5,2");
    EXPECT_EQ(lines[7], "\"●\",6,1");
    EXPECT_EQ(lines[8], "\"●\",7,\"0\"");  // unused: the text "0"
    // The export fills Result_Data_W with the three listed rows. 21 appears in 05-10-20-21-40-43
    // and 12-21-24-35-36-42, so its sum is 2.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Result_Data_W"), 3);
    EXPECT_EQ(scalar("SELECT wCnt FROM Q_now_result_data_sum WHERE wNo = 21"), 2);
}

TEST_F(ResultExports, NumberUsageOfAnEmptyListMarksTheNewestDraw)
{
    panel_->lstResult->clear();
    const QStringList lines = CsvLines(click(panel_->cmdNo));
    ASSERT_EQ(lines.size(), 45);
    int marked = 0;
    // With no predictions, every count is the text "0" and the six numbers of the newest draw are
    // marked ●.
    for (int r = 2; r < 45; ++r) {
        EXPECT_TRUE(lines[r].endsWith(",\"0\""));
        marked += lines[r].startsWith("\"●\"");
    }
    EXPECT_EQ(marked, 6);
}

TEST_F(ResultExports, NumberUsageWithoutADrawStopsBeforeTheDialog)
{
    load({});
    ui().savePaths.push_back(out());
    panel_->cmdNo->click();
    // No save dialog opens when there is no draw.
    EXPECT_TRUE(ui().saveTitles.isEmpty());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "csvファイルの出力に失敗しました！");
}

TEST_F(ResultExports, PastRecords)
{
    const QByteArray bytes = click(panel_->cmdResult_Out2);
    EXPECT_TRUE(ui().messages.empty());
    ExpectResultsGolden(bytes, "past_records.csv");
    // Draw 105 comes before 103, and the rows of draw 106 do not appear. The last field counts
    // matches against the draw: 06-07-12-24-30-41 shares 06, 07 and 24 with 06-07-08-24-35-36,
    // giving 3, and 09-10-11-12-13-14 shares 09 and 10, giving 2.
    EXPECT_EQ(CsvLines(bytes), QStringList({
                                   "\"第105回　当籤数字 06-07-08-24-35-36 B01 \"",
                                   "\"1\",\"06-07-12-24-30-41\",\"3\"",
                                   "\"2\",\"01-02-03-04-05-09\",\"0\"",  // only the bonus
                                   "\"第103回　当籤数字 09-10-19-20-40-43 B02 \"",
                                   "\"1\",\"09-10-11-12-13-14\",\"2\"",
                               }));
}

TEST_F(ResultExports, PastRecordsOfAMissingDrawFail)
{
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    // Without the past_data row of draw 103, the read error is followed by the general failure
    // message, and no file is left.
    ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM past_data WHERE Time_No = 103", "x"));
    click(panel_->cmdResult_Out2);
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, "Past_Dataの読み込みレコードが存在しません！！");
    EXPECT_EQ(ui().messages[1].text, "csvファイルの出力に失敗しました！");
    EXPECT_FALSE(QFileInfo::exists(out()));
}

TEST_F(ResultExports, WriteFailuresLeaveNoFile)
{
    // A folder at the target path makes each of the three exports fail in the same way.
    ASSERT_TRUE(QDir().mkpath(out()));
    for (QPushButton* b : {panel_->cmdResult_OUT, panel_->cmdNo, panel_->cmdResult_Out2}) {
        ui().messages.clear();
        ui().savePaths.push_back(out());
        b->click();
        ASSERT_EQ(ui().messages.size(), 1u) << b->objectName().toStdString();
        EXPECT_EQ(ui().messages[0].text,
                  "出力ファイルに書き込みできません！指定したファイルが開いている可能性があります！");
        EXPECT_TRUE(QFileInfo(out()).isDir());
        EXPECT_TRUE(top_->isEnabled());
        EXPECT_EQ(ui().pointer, 0);
    }
    // A disk that fills up half-way.
    ASSERT_TRUE(QDir().rmdir(out()));
    // A write fault of 100 makes a write fail part-way, and -1 turns the fault off again. The
    // export must then leave no partial file behind.
    SetFileWriteFaultForTest(100);
    ui().messages.clear();
    ui().savePaths.push_back(out());
    panel_->cmdResult_OUT->click();
    SetFileWriteFaultForTest(-1);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "csvファイルの出力に失敗しました！");
    EXPECT_FALSE(QFileInfo::exists(out()));
}

}  // namespace
}  // namespace ruzi::test
