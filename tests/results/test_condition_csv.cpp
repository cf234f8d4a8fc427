// The condition summary CSV of the result window: the run's conditions, the groups, and
// every survivor with its attributes and check mark.
#include "condition_model/summary_fixture.h"
#include "core/globals.h"
#include "history/history_test.h"
#include "history/stats_rebuild.h"
#include "results/condition_csv.h"
#include "results/results_golden.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>

namespace ruzi::test {
namespace {

// Builds the NumberMask of the listed numbers through maskOf.
NumberMask Combo(std::initializer_list<int> numbers) { return maskOf(std::vector<int>(numbers)); }

// Four group strings handed to every export in this file.
const QStringList kGroups{"01,03,04,05,10,12,13,14,20,21,23,24,30,34,36,40,42,43", "05", "12,13", "07"};

class ConditionCsv : public HistoryTest {
protected:
    // Each test starts from SmallHistory with the period queries built and Now_Time set to 106.
    void SetUp() override
    {
        HistoryTest::SetUp();
        load(SmallHistory());
        ASSERT_TRUE(Period_Queries_Build({}));
        Now_Time = 106;
    }
    QString out() const { return tmpPath() + "/summary.csv"; }
    // Exports with the dialog answered by out().
    bool exportRun(const std::vector<NumberMask>& survivors, const std::vector<bool>& checked)
    {
        // The fake save dialog answers with the queued path. With nothing queued it counts as
        // cancelled, as CancelledDialogWritesNothing shows.
        ui().savePaths.push_back(out());
        return exportConditionCsv(SummaryRunConditions(), kGroups, survivors, checked, nullptr);
    }
};

TEST_F(ConditionCsv, RunWithConditionsAndMarks)
{
    const std::vector<NumberMask> survivors{
        Combo({1, 5, 12, 23, 34, 43}), Combo({3, 4, 5, 12, 13, 30}), Combo({5, 10, 20, 21, 40, 43}),
        Combo({12, 14, 21, 24, 36, 42})};
    ASSERT_TRUE(exportRun(survivors, {false, true, false, true}));
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ui().saveTitles, QStringList({"予想数字ファイル指定"}));
    EXPECT_EQ(ui().pointer, 0);
    const QByteArray bytes = readFile(out());
    ExpectResultsGolden(bytes, "condition_summary.csv");

    const QStringList lines = CsvLines(bytes);
    // The header row is found by its leading text. It sits after six fixed lines and the
    // run-condition lines.
    const int header = static_cast<int>(lines.indexOf(QRegularExpression("^\"【選択組み合わせ数】.*")));
    ASSERT_EQ(header, 6 + SummaryRunLines().size());
    // The header has 40 fields, while every survivor row below it has 46.
    EXPECT_EQ(Fields(lines[header]).size(), 40);
    EXPECT_EQ(Fields(lines[header])[0], "\"【選択組み合わせ数】4組\"");
    for (int r = header + 1; r < lines.size(); ++r)
        EXPECT_EQ(Fields(lines[r]).size(), 46) << lines[r].toStdString();
    const QStringList first = Fields(lines[header + 1]);
    EXPECT_EQ(first[0], "\"01-05-12-23-34-43\"");
    EXPECT_EQ(first[1], "19");  // 118 / 6, fraction dropped, a number
    EXPECT_EQ(Fields(lines[header + 2])[0], "\"03-04-05-12-13-30 ◎\"");
    const QStringList third = Fields(lines[header + 3]);
    EXPECT_EQ(third[17], "\"[05-10][10-20][20-40]\"");  // 【倍数】 joined by "-"
    EXPECT_EQ(Fields(lines[header + 4])[18], "\"[12-21][24-42]\"");  // 【前後入替】
}

TEST_F(ConditionCsv, NoCheckMarkWithoutChecksAndAllWithAll)
{
    const std::vector<NumberMask> survivors{Combo({1, 2, 3, 4, 5, 6}), Combo({2, 3, 4, 5, 6, 7})};
    for (const bool all : {false, true}) {
        ASSERT_TRUE(exportRun(survivors, std::vector<bool>(2, all)));
        const QStringList lines = CsvLines(readFile(out()));
        // The last two lines are the survivor rows, and ◎ appears only on those whose check is
        // set.
        for (int r = static_cast<int>(lines.size()) - 2; r < lines.size(); ++r)
            EXPECT_EQ(Fields(lines[r])[0].contains("◎"), all);
        EXPECT_TRUE(lines[lines.size() - 3].startsWith("\"【選択組み合わせ数】2組\""));
    }
}

TEST_F(ConditionCsv, MoreThan32767AreRefusedBeforeTheDialog)
{
    // 32768 is one past the limit. The refusal comes before any save dialog, so no title is
    // recorded and no file exists.
    std::vector<NumberMask> survivors(32768, Combo({1, 2, 3, 4, 5, 6}));
    ui().savePaths.push_back(out());
    EXPECT_FALSE(exportConditionCsv(SummaryRunConditions(), kGroups, survivors, {}, nullptr));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "予想組み合わせ数が32767を超えているので、選択できません！");
    EXPECT_EQ(ui().messages[0].title, "入力エラー");
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_TRUE(ui().saveTitles.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out()));

    survivors.pop_back();  // 32767 are exported
    ui().messages.clear();
    EXPECT_TRUE(exportRun(survivors, {}));
    EXPECT_TRUE(ui().messages.empty());
    const QStringList lines = CsvLines(readFile(out()));
    // Six fixed lines, the run-condition lines, the header and one row per survivor.
    EXPECT_EQ(lines.size(), 6 + SummaryRunLines().size() + 1 + 32767);
}

TEST_F(ConditionCsv, CancelledDialogWritesNothing)
{
    // No path is queued, so the dialog is cancelled: one title is recorded, no message appears and
    // no csv exists.
    EXPECT_FALSE(exportConditionCsv(SummaryRunConditions(), kGroups, {Combo({1, 2, 3, 4, 5, 6})}, {}, nullptr));
    EXPECT_EQ(ui().saveTitles.size(), 1);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(QDir(tmpPath()).entryList({"*.csv"}).isEmpty());
}

TEST_F(ConditionCsv, WriteFailureShowsTheMessageAndLeavesNoFile)
{
    // A folder at the target path makes the write fail. The folder stays, no file is left and
    // ui().pointer is back at 0.
    ASSERT_TRUE(QDir().mkpath(out()));  // a folder where the file should go
    EXPECT_FALSE(exportRun({Combo({1, 2, 3, 4, 5, 6})}, {}));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "出力ファイルに書き込みできません！指定したファイルが開いている可能性があります！");
    EXPECT_EQ(ui().messages[0].title, "csvファイル出力エラー");
    EXPECT_TRUE(QFileInfo(out()).isDir());
    EXPECT_EQ(QDir(tmpPath()).entryList(QDir::Files).size(), 0);
    EXPECT_EQ(ui().pointer, 0);
}

TEST_F(ConditionCsv, WithoutADrawThePreviousDrawFieldsAreEmpty)
{
    // load({}) empties the history, so only fields that need no draw, such as 31, are filled.
    load({});
    ASSERT_TRUE(exportRun({Combo({5, 10, 15, 20, 25, 30})}, {}));
    const QStringList row = Fields(CsvLines(readFile(out())).last());
    ASSERT_EQ(row.size(), 46);
    for (int f = 19; f <= 30; ++f)
        EXPECT_EQ(row[f], "\"\"") << f;
    EXPECT_EQ(row[31], "\"[15][20][25][25][30][30]\"");  // 和３ needs no draw; 25 = 5 + 20 = 10 + 15
    for (int f = 35; f <= 38; ++f)
        EXPECT_EQ(row[f], "\"\"") << f;
    for (int f = 39; f <= 45; ++f)
        EXPECT_EQ(row[f], "\"\"") << f;  // never drawn, and the closing cell
}

}  // namespace
}  // namespace ruzi::test
