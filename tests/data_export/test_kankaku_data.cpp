// Kind 2, stage appearance counts: the worked row of draw 500, a never-drawn number and a
// bonus-only one in a golden file, the work table, the counting rules one by one, and a
// cancelled save.
#include "core/globals.h"
#include "data_export/export_kinds.h"
#include "platform/ini_file.h"
#include "data_export/kankaku_data.h"
#include "data_export_test.h"
#include "export_golden.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace ruzi::test {
namespace {

// Draws 481 to 500: number 7 in 500, 499, 495 and 483, 43 never, 42 only as the bonus.
std::vector<DrawRecord> StageHistory()
{
    std::vector<int> pool;
    for (int n = 1; n <= 41; ++n)
        if (n != 7)
            pool.push_back(n);
    std::vector<DrawRecord> out;
    for (int t = 481; t <= 500; ++t) {
        std::array<int, 6> no{};
        for (int j = 0; j < 6; ++j)
            no[static_cast<size_t>(j)] = pool[static_cast<size_t>((t * 6 + j) % 40)];
        if (t == 500 || t == 499 || t == 495 || t == 483)
            no[5] = 7;
        out.push_back(MakeDraw(t, "2020-01-06", no, 42));
    }
    return out;
}

class KankakuDataTest : public DataExportTest {
protected:
    static ExportParams Params(const QString& timeNo, const QStringList& stages, int nowTime = 501)
    {
        ExportParams p;
        p.kind = 2;
        p.nowTime = nowTime;
        p.timeNo = timeNo;
        for (int i = 0; i < stages.size(); ++i)
            p.stageTimes[static_cast<size_t>(i)] = stages[i];
        return p;
    }
    // Draws with the given draw numbers holding number 7 (the rest any other numbers).
    static std::vector<ExportDraw> With7(const std::vector<int>& times)
    {
        std::vector<ExportDraw> out;
        for (int t : times) {
            ExportDraw d;
            d.timeNo = t;
            d.drawn = numberBit(7) | numberBit(1);
            out.push_back(d);
        }
        return out;
    }
    static StagePlan Plan(int reference, const std::vector<int>& intervals)
    {
        StagePlan s;
        int start = reference;
        for (int i : intervals) {
            s.start.push_back(start);
            s.end.push_back(start - i + 1);
            s.interval.push_back(i);
            s.total += i;
            start -= i;
        }
        return s;
    }
    static KankakuRow Row7(const StagePlan& s, const std::vector<int>& times)
    {
        return Kankaku_Count(s, With7(times))[6];
    }
};

TEST_F(KankakuDataTest, WorkedExampleMatchesTheGoldenFile)
{
    loadPeriod(StageHistory());
    ExportParams p = Params(QStringLiteral("500"), {QStringLiteral("10"), QStringLiteral("10")});
    ASSERT_FALSE(Check_Kankaku_Params(p));
    const QString path = tmpPath() + QStringLiteral("/kind2.csv");
    ASSERT_EQ(Out_Kankaku_Data(p, ExportTarget{nullptr, QStringLiteral("当籤データ出力指定"), path}),
              CsvOutResult::Written);
    EXPECT_TRUE(ui().messages.empty());
    ExpectGolden(readFile(path), QStringLiteral("kind2_stages.csv"));

    const QStringList lines = CsvLines(readFile(path));
    ASSERT_EQ(lines.size(), 4 + 43);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("\"■第【500回】 当籤数字:")));
    EXPECT_EQ(lines[1], QStringLiteral("\"最新回:500回  直近20回までで集計\""));
    EXPECT_EQ(lines[2], QStringLiteral("\"\",\"\",\"A(10回)\",\"B(10回)\",\"\",\"\",\"\",\"\",\"\""));
    EXPECT_EQ(lines[3], QStringLiteral("\"\",\"番号\",\"～491\",\"～481\",\"合計\",\"最新回\",\"平均\",\"直近\",\"最長\",\"2週\""));
    EXPECT_TRUE(lines.contains(QStringLiteral("\"●\",7,3,1,4,500,5,0,11,1")));
    // Never drawn, and drawn only as the bonus: no counts, no newest draw, the whole span.
    EXPECT_EQ(lines[4], QStringLiteral("\"\",42,0,0,0,\"\",0,20,20,0"));
    EXPECT_EQ(lines[5], QStringLiteral("\"\",43,0,0,0,\"\",0,20,20,0"));
    // Ascending by the count of stage A, then B, then number.
    std::vector<std::tuple<int, int, int>> keys;
    for (int r = 4; r < lines.size(); ++r) {
        const QStringList f = Fields(lines[r]);
        keys.emplace_back(f[2].toInt(), f[3].toInt(), f[1].toInt());
    }
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    // Each stage has ten draws of six numbers.
    int a = 0, b = 0;
    for (const auto& [ca, cb, n] : keys) {
        a += ca;
        b += cb;
    }
    EXPECT_EQ(a, 60);
    EXPECT_EQ(b, 60);

    // The work table holds the placeholder and the 43 number rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Kankaku_Data")), 44);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Kankaku_Data WHERE wNo = 0 AND wSyu = '' AND Cnt01 = 0 "
                                    "AND Cnt02 = 0 AND Double_Cnt = 0")),
              1);
    const auto row7 = rows(QStringLiteral("SELECT Cnt01, Cnt02, New_Time, AVR_Cnt, Cyokin_Cnt, Long_Cnt, Double_Cnt "
                                          "FROM Kankaku_Data WHERE wNo = 7"));
    ASSERT_EQ(row7.size(), 1u);
    EXPECT_EQ(row7[0], (QVariantList{3, 1, 500, 5, 0, 11, 1}));
}

TEST_F(KankakuDataTest, CountingRules)
{
    const StagePlan twoStages = Plan(500, {10, 10});
    // Worked example.
    KankakuRow r = Row7(twoStages, {500, 499, 495, 483});
    EXPECT_EQ(r.cnt, (std::vector<int>{3, 1}));
    EXPECT_EQ(r.newTime, 500);
    EXPECT_EQ(r.avr, 5);
    EXPECT_EQ(r.cyokin, 0);
    EXPECT_EQ(r.longest, 11);
    EXPECT_EQ(r.runs, 1);
    // Three in a row and two in a row later: two runs.
    EXPECT_EQ(Row7(twoStages, {498, 497, 496, 490, 489}).runs, 2);
    // Drawn in the oldest draw of the span: no tail gap; only in the reference draw: the
    // longest gap is the rest of the span.
    EXPECT_EQ(Row7(twoStages, {500, 490, 481}).longest, 9);
    EXPECT_EQ(Row7(twoStages, {500}).longest, 19);
    EXPECT_EQ(Row7(twoStages, {495}).cyokin, 5);
    // Draws outside the span do not count.
    EXPECT_EQ(Row7(twoStages, {501, 480}).total(), 0);
    // The average rounds half away from zero: 70/20 is 4, 50/20 is 3.
    std::vector<int> twenty;
    for (int t = 500; t > 480; --t)
        twenty.push_back(t);
    EXPECT_EQ(Row7(Plan(500, {10, 10, 10, 10, 10, 10, 10}), twenty).avr, 4);
    EXPECT_EQ(Row7(Plan(500, {10, 10, 10, 10, 10}), twenty).avr, 3);
    // A draw number missing inside the span still counts in the gaps.
    EXPECT_EQ(Row7(Plan(10, {10}), {10, 4}).longest, 5);
}

TEST_F(KankakuDataTest, OneStageHasEightAndNineHeaderFields)
{
    loadPeriod(StageHistory());
    ExportParams p = Params(QStringLiteral("499"), {QStringLiteral("3")});
    ASSERT_FALSE(Check_Kankaku_Params(p));
    const QString path = tmpPath() + QStringLiteral("/one.csv");
    ASSERT_EQ(Out_Kankaku_Data(p, ExportTarget{nullptr, QString(), path}), CsvOutResult::Written);
    const QStringList lines = CsvLines(readFile(path));
    ASSERT_EQ(lines.size(), 47);
    EXPECT_EQ(Fields(lines[2]).size(), 8);
    EXPECT_EQ(Fields(lines[3]).size(), 9);
    EXPECT_EQ(Fields(lines[4]).size(), 9);
}

TEST_F(KankakuDataTest, CancelledSaveLeavesTheTableRebuiltAndClosesTheDialog)
{
    loadPeriod(StageHistory());
    frmData_Sel* f = open(501);
    f->optSyu[2]->setChecked(true);
    f->txtTime_No->setText(QStringLiteral("500"));
    for (int i = 1; i <= 10; ++i)
        choose(f->cmbTime[static_cast<size_t>(i)], i <= 2 ? QStringLiteral("10") : QString());
    f->cmdOK_Click();
    EXPECT_EQ(f->lastDispatch().result, CsvOutResult::Cancelled);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->stages.total, 20);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Kankaku_Data WHERE wNo <> 0")), 43);
    // The table was built with the dialog busy, which is free again.
    EXPECT_EQ(ui().pointerHistory.front(), vbHourglass);
    EXPECT_EQ(ui().pointer, vbDefault);
    EXPECT_TRUE(f->isEnabled());
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("Out_Syu"), QString()), QStringLiteral("2"));
}

TEST_F(KankakuDataTest, BuilderAloneRefusesAMissingReferenceDrawBeforeAnyFile)
{
    loadPeriod(StageHistory());
    ExportParams p = Params(QStringLiteral("500"), {});
    p.stages = Plan(505, {10});   // as a caller without the check might pass
    const QString path = tmpPath() + QStringLiteral("/none.csv");
    EXPECT_EQ(Out_Kankaku_Data(p, ExportTarget{nullptr, QString(), path}), CsvOutResult::Failed);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("第505回の当籤データがありません！正しく設定してください！"));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(ui().saveTitles.isEmpty());
    EXPECT_EQ(ui().pointer, vbDefault);
}

}  // namespace
}  // namespace ruzi::test
