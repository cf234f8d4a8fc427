// The whole rebuild: work tables in the database, the order of the fills, failures, the
// sort state, an empty period, and the counts over the public history.
#include "core/globals.h"
#include "core/db/db_access.h"
#include "history/relation_tables.h"
#include "history/stats_rebuild.h"
#include "history_test.h"

#include <QFile>
#include <map>

namespace ruzi::test {
namespace {

// The base HistoryTest supplies load, rows, scalar, ui and publicHistory. loadPublicHistory checks
// with EXPECT rather than ASSERT, so callers test HasFailure() before trusting the tables it
// leaves behind.
class StatsRebuildTest : public HistoryTest {
protected:
    // The public history, loaded and rebuilt over every draw.
    void loadPublicHistory(std::vector<DrawRecord>& draws)
    {
        draws = publicHistory();
        // A short or missing history would let the later comparisons pass over almost no data.
        EXPECT_GT(draws.size(), 2000u);
        load(draws);
        // The empty period {} is the default one; the public-history tests rely on it covering
        // every loaded draw (period.size() == draws.size()).
        EXPECT_TRUE(Period_Queries_Build({}));
    }
};

TEST_F(StatsRebuildTest, WorkTablesHoldTheWorkedRowsWithTheirTypes)
{
    load({
        MakeDraw(1, "2021-03-01", {1, 5, 11, 15, 21, 33}, 40),
        MakeDraw(2, "2021-03-04", {2, 3, 4, 12, 39, 40}, 41),
        MakeDraw(3, "2021-03-08", {1, 5, 7, 11, 36, 37}, 42),
    });
    // Builds the work tables without any fill callbacks, so only the database side is checked
    // here.
    ASSERT_TRUE(Period_Queries_Build({}));

    // Draw 1: 1, 11, 21 end in 1 and 5, 15 in 5; 33 alone does not count.
    const auto shimo = rows(QStringLiteral(
        "SELECT Cnt0, Cnt1, Cnt2, Cnt3, Cnt4, Cnt5, Cnt6, Cnt7, Cnt8, Cnt9, Time_No "
        "FROM Shimo_Cnt_TBL WHERE Time_No = 1"));
    // One row per draw. The ten digit counts come first and Time_No is last, so a digit counts 1
    // when two or more numbers share it: 1, 11, 21 give digit 1 and 5, 15 give digit 5.
    ASSERT_EQ(shimo.size(), 1u);
    const QVariantList expected{0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(shimo[0][i].toInt(), expected[i].toInt()) << i;
    // Ten digit rows; 1 and 5 count in draws 1 and 3.
    const auto data = rows(QStringLiteral("SELECT Shimo_No, G_Cnt FROM Shimo_Cnt_Data ORDER BY Shimo_No"));
    // Shimo_Cnt_Data always has ten rows and is ordered by Shimo_No, so data[d] is digit d. G_Cnt
    // adds up the per-draw counts: digit 1 comes from 1, 11, 21 in draw 1 and 1, 11 in draw 3;
    // digit 5 only from draw 1; 40 alone gives digit 0 nothing.
    ASSERT_EQ(data.size(), 10u);
    EXPECT_EQ(data[1][1].toInt(), 2);
    EXPECT_EQ(data[5][1].toInt(), 1);
    EXPECT_EQ(data[0][1].toInt(), 0);
    // The period summary gives the same total for digit 1 as G_Cnt.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CNT1 FROM Q_past_data_Shimo")), 2);

    // 和1: 12 of draw 2 is 1+11 and 5+7 of draw 3, in that order; Wa compares as a number.
    const auto wa1 = rows(QStringLiteral("SELECT Wa, Cnt, Kumi, Time_No FROM Wa_Cnt_Data WHERE Wa = 12 ORDER BY rowid"));
    // ORDER BY rowid is insertion order, so the two rows must come out in pair order.
    ASSERT_EQ(wa1.size(), 2u);
    EXPECT_EQ(wa1[0][2].toString(), QStringLiteral("1+11"));
    EXPECT_EQ(wa1[1][2].toString(), QStringLiteral("5+7"));
    // Each worked row carries Cnt 1 and the Time_No of the later draw of the pair of draws.
    EXPECT_EQ(wa1[0][1].toInt(), 1);
    EXPECT_EQ(wa1[0][3].toInt(), 3);
    // The sum query adds Cnt over the rows of one Wa: two rows give 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT G_Cnt FROM Q_Wa_Cnt_Data_Sum WHERE Wa = 12")), 2);

    // 和2: 2+3 of draw 2 is 5 of draw 3; the sum query groups by both texts.
    const auto wa2 = rows(QStringLiteral(
        "SELECT Kumi, KumiS, G_Cnt FROM Q_Wa2_Cnt_Data_Sum WHERE KumiS = '02+03 (5)'"));
    ASSERT_EQ(wa2.size(), 1u);
    // Kumi holds the padded short form and KumiS the zero-padded long form of the same pair.
    EXPECT_EQ(wa2[0][0].toString(), QStringLiteral("2+3   (5)"));
    EXPECT_EQ(wa2[0][2].toInt(), 1);
    // 和4: 39-2 = 37 of draw 3, the larger number first.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Wa4_Cnt_Data WHERE Kumi = '39-2  (37)' "
                                    "AND KumiS = '39-02 (37)' AND Wa = 37 AND Time_No = 3")), 1);
    // 和3 inside each draw: only 1+36 = 37 of draw 3.
    const auto wa3 = rows(QStringLiteral("SELECT Wa, Kumi, KumiS, Time_No FROM Wa3_Cnt_Data"));
    ASSERT_EQ(wa3.size(), 1u);
    EXPECT_EQ(wa3[0][0].toInt(), 37);
    EXPECT_EQ(wa3[0][1].toString(), QStringLiteral("1+36  (37)"));
    EXPECT_EQ(wa3[0][2].toString(), QStringLiteral("01+36 (37)"));
    EXPECT_EQ(wa3[0][3].toInt(), 3);
}

TEST_F(StatsRebuildTest, FillsRunInTheirOrderAfterTheTablesAndTheSortStateIsReset)
{
    load(SmallHistory());
    // The sort state is set away from the values a rebuild gives, so the reset shows in the checks
    // below and inside Draw_List.
    Bunseki_Target = QStringLiteral("Wa3");
    AVR_Row = 7, No_Col = 1, Wa4_Row = -1, Aisyo_Sort = 3;
    std::vector<QString> ran;
    // Each FillStep takes one callback; the rebuild calls the set ones in its own fixed order.
    RebuildFills fills;
    // Added out of order: the list keeps the rebuild's order.
    fills.set(FillStep::Analyse_Graph, [&] { ran.push_back(QStringLiteral("graph")); return true; });
    fills.set(FillStep::Draw_List, [&] {
        // The tables are built and the sort state reset before any fill runs.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Q_Data_Disp")), 5);
        EXPECT_EQ(Bunseki_Target, QStringLiteral("AVR"));
        ran.push_back(QStringLiteral("list"));
        return true;
    });
    fills.set(FillStep::AVR_Disp, [&] { ran.push_back(QStringLiteral("avr")); return true; });
    fills.set(FillStep::No_Graph_Draw, [&] { ran.push_back(QStringLiteral("bars")); return true; });
    fills.set(FillStep::Wa4_Disp, [&] { ran.push_back(QStringLiteral("wa4")); return true; });
    ASSERT_TRUE(Past_Data_Syukei({}, fills));
    // The order comes from the rebuild, not from the order of the set calls above.
    EXPECT_EQ(ran, (std::vector<QString>{"avr", "wa4", "list", "bars", "graph"}));
    EXPECT_EQ(AVR_Row, 1);
    EXPECT_EQ(No_Col, 3);
    EXPECT_EQ(Wa4_Row, 1);
    EXPECT_EQ(Aisyo_Sort, 4);
    // Pattern_Row and Shimo_Row were not touched by this test but must still end at these values.
    EXPECT_EQ(Pattern_Row, -1);
    EXPECT_EQ(Shimo_Row, 1);
}

TEST_F(StatsRebuildTest, AFailingFillStopsTheRebuild)
{
    load(SmallHistory());
    std::vector<int> ran;
    RebuildFills fills;
    fills.set(FillStep::AVR_Disp, [&] { ran.push_back(1); return true; });
    fills.set(FillStep::Aisyo_Disp, [&] { ran.push_back(2); return false; });
    fills.set(FillStep::Draw_List, [&] { ran.push_back(3); return true; });
    EXPECT_FALSE(Past_Data_Syukei({}, fills));
    // Aisyo_Disp returns false, so Draw_List, which comes after it, never runs.
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST_F(StatsRebuildTest, APeriodWithoutDrawsBuildsEmptyStatistics)
{
    load(SmallHistory());
    // This period selects none of the draws, so every worked table must come out empty rather than
    // fail.
    ASSERT_TRUE(Past_Data_Syukei({PeriodKind::MonthWeek, 9999, 1, 3, 0}, {}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Q_past_data")), 0);
    // The digit summary still lists all ten digits, each with count 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Shimo_Cnt_Data WHERE G_Cnt = 0")), 10);
    for (const char* t : {"Shimo_Cnt_TBL", "Wa_Cnt_Data", "Wa2_Cnt_Data", "Wa3_Cnt_Data", "Wa4_Cnt_Data",
                          "Q_Wa_Cnt_Data_Sum", "Q_Wa4_Cnt_Data_Sum", "Q_past_data_SetBall"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), 0) << t;
    // The average table keeps its full list of 38 averages, each counted 0, whatever was drawn.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Q_past_data_AVR WHERE Cnt = 0")), 38);
    // An empty period is not an error and shows no message box.
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(StatsRebuildTest, ADatabaseFailureIsShownAndEndsTheRebuild)
{
    load(SmallHistory());
    {
        // A past_data without the number columns: Q_past_data cannot be built.
        DbConnection cn;
        // past_data is swapped for a table with Time_No only, so building Q_past_data fails before
        // any fill.
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP TABLE past_data"), QStringLiteral("t")));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("CREATE TABLE past_data (Time_No INTEGER)"), QStringLiteral("t")));
    }
    bool filled = false;
    RebuildFills fills;
    fills.set(FillStep::Draw_List, [&] { return filled = true; });
    EXPECT_FALSE(Past_Data_Syukei({}, fills));
    // The failure ends the rebuild before the Draw_List callback.
    EXPECT_FALSE(filled);
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ビュー作成エラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
}

TEST_F(StatsRebuildTest, AWorkTableThatCannotBeMadeAgainIsReportedWithItsStep)
{
    load(SmallHistory());
    {
        // A view of the work table's name survives the table drop.
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // A view named like the work table stays when the table is dropped, so creating the table
        // again fails.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("CREATE VIEW Wa2_Cnt_Data AS SELECT 1 AS Wa"),
                                QStringLiteral("t")));
    }
    EXPECT_FALSE(Past_Data_Syukei({}, {}));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("和２表示用テーブル初期作成の実行に失敗しました！！エラーＳＱＬファイルを出力します！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＳＱＬ実行エラー"));
    // The failing statement is written to Err_SQL.txt under App_Path.
    EXPECT_TRUE(readFile(App_Path + QStringLiteral("Err_SQL.txt")).startsWith("CREATE TABLE Wa2_Cnt_Data"));
}

// Counts straight from history.csv.
struct FileCounts {
    // The average is the integer division of the six numbers' total by 6: 1+5+11+15+21+33 = 86
    // gives 14.
    std::map<int, int> avr;
    // One mark per number in draw order, ■ for odd and □ for even, so six numbers give at most 64
    // patterns.
    std::map<QString, int> pattern;
    std::map<QString, int> setBall;  // draws without a known set ball are not counted
};

// Counts each draw from the records alone, independently of the database, so it can be compared
// with the query results.
FileCounts CountFile(const std::vector<DrawRecord>& draws)
{
    FileCounts c;
    for (const DrawRecord& d : draws) {
        int total = 0;
        QString p;
        for (int n : d.no) {
            total += n;
            p += n % 2 ? QStringLiteral("■") : QStringLiteral("□");
        }
        ++c.avr[total / 6];
        ++c.pattern[p];
        // Draws with an empty set ball are skipped here, and the database must skip them too.
        if (!d.setBall.isEmpty())
            ++c.setBall[d.setBall];
    }
    return c;
}

TEST_F(StatsRebuildTest, WorkTablesOfThePublicHistoryHoldEveryWorkedRowInItsOrder)
{
    // Thousands of rows per table: the rows go to the engine in groups, and every group,
    // the last shorter one too, must arrive whole and in order.
    std::vector<DrawRecord> draws;
    loadPublicHistory(draws);
    ASSERT_FALSE(HasFailure());
    std::vector<RelationDraw> period;
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    // The expected tables are rebuilt in memory from the draws read back from the database, and
    // the stored rows must equal them one for one.
    ASSERT_TRUE(Read_Period_Draws(cn, period));
    ASSERT_EQ(period.size(), draws.size());
    const RelationTables want = Build_Relation_Tables(period);

    const auto shimo = rows(QStringLiteral("SELECT Cnt0, Cnt1, Cnt2, Cnt3, Cnt4, Cnt5, Cnt6, Cnt7, Cnt8, Cnt9, "
                                           "Time_No FROM Shimo_Cnt_TBL ORDER BY rowid"));
    ASSERT_EQ(shimo.size(), want.shimo.size());
    for (size_t i = 0; i < shimo.size(); ++i) {
        for (int d = 0; d < 10; ++d)
            ASSERT_EQ(shimo[i][d].toInt(), want.shimo[i].cnt[static_cast<size_t>(d)]) << i;
        ASSERT_EQ(shimo[i][10].toLongLong(), want.shimo[i].timeNo) << i;
    }
    const std::pair<const char*, const std::vector<WaRow>*> tables[] = {
        {"Wa_Cnt_Data", &want.wa1}, {"Wa2_Cnt_Data", &want.wa2}, {"Wa3_Cnt_Data", &want.wa3}, {"Wa4_Cnt_Data", &want.wa4}};
    for (const auto& [table, wa] : tables) {
        SCOPED_TRACE(table);
        // Wa_Cnt_Data (和1) has no KumiS column, so it alone is read without it.
        const bool withKumiS = wa != &want.wa1;
        const auto got = rows(QStringLiteral("SELECT Wa, Cnt, Kumi, Time_No%1 FROM %2 ORDER BY rowid")
                                  .arg(withKumiS ? QStringLiteral(", KumiS") : QString(), QLatin1String(table)));
        ASSERT_EQ(got.size(), wa->size());
        ASSERT_GT(got.size(), 100u);
        for (size_t i = 0; i < got.size(); ++i) {
            const WaRow& r = (*wa)[i];
            // Wa must be stored as an integer so that comparisons such as Wa = 12 work on numbers.
            ASSERT_EQ(got[i][0].typeId(), QMetaType::LongLong);
            ASSERT_EQ(got[i][0].toInt(), r.wa) << i;
            ASSERT_EQ(got[i][1].toInt(), 1) << i;
            ASSERT_EQ(got[i][2].toString(), r.kumi) << i;
            ASSERT_EQ(got[i][3].toLongLong(), r.timeNo) << i;
            if (withKumiS) {
                ASSERT_EQ(got[i][4].toString(), r.kumiS) << i;
            }
        }
    }
}

TEST_F(StatsRebuildTest, CountsOverThePublicHistoryMatchTheFile)
{
    std::vector<DrawRecord> draws;
    loadPublicHistory(draws);
    ASSERT_FALSE(HasFailure());
    const FileCounts want = CountFile(draws);

    const auto avr = rows(QStringLiteral("SELECT AVR, Cnt FROM Q_past_data_AVR"));
    // All 38 averages appear; one the file never reaches must show Cnt 0.
    ASSERT_EQ(avr.size(), 38u);
    for (const auto& r : avr) {
        const auto it = want.avr.find(r[0].toInt());
        EXPECT_EQ(r[1].toInt(), it == want.avr.end() ? 0 : it->second) << r[0].toInt();
    }
    const auto pat = rows(QStringLiteral("SELECT Pattern, Cnt FROM Q_past_data_Pattern"));
    ASSERT_EQ(pat.size(), 64u);
    for (const auto& r : pat) {
        const auto it = want.pattern.find(r[0].toString());
        EXPECT_EQ(r[1].toInt(), it == want.pattern.end() ? 0 : it->second) << r[0].toString().toStdString();
    }
    const auto balls = rows(QStringLiteral("SELECT SetBall, Cnt FROM Q_past_data_SetBall"));
    std::map<QString, int> got;
    for (const auto& r : balls)
        got[r[0].toString()] = r[1].toInt();
    // The maps must be equal, so the database holds no set-ball row that the file lacks, and none
    // that is missing.
    EXPECT_EQ(got, want.setBall);
}

}  // namespace
}  // namespace ruzi::test
