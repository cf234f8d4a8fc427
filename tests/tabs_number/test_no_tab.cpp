// The number tab: the nine kinds counted in the rebuild and on a change of kind, the grid's
// columns per kind, the total, and the position statements that count them.
#include "number_tabs_test.h"
#include "support/grid_click.h"
#include "core/db/db_handle.h"
#include "tabs_number/number_sql.h"

#include <QLabel>
#include <QRadioButton>

namespace ruzi::test {
namespace {

// Draws that show the kinds apart: runs in and out of neighbouring positions, repeated
// prime sets, a draw without a prime, bonus numbers that are never drawn.
std::vector<DrawRecord> KindHistory()
{
    return {
        MakeDraw(1, "2020-01-06", {5, 6, 7, 20, 30, 40}, 11, "A"),    // 連 5-6, 6-7; no 1飛
        MakeDraw(2, "2020-01-09", {5, 7, 8, 20, 29, 40}, 3, "B"),     // 1飛 5-7, 連 7-8, 1飛-連 5-7-8
        MakeDraw(3, "2020-01-13", {2, 9, 13, 20, 29, 40}, 42, "C"),   // primes 2,13,29
        MakeDraw(4, "2020-01-16", {1, 4, 6, 8, 9, 10}, 42, "D"),      // no prime
        MakeDraw(5, "2020-01-20", {2, 13, 20, 29, 33, 36}, 7, "E"),   // primes 2,13,29 again
        MakeDraw(6, "2020-01-23", {10, 11, 13, 14, 17, 18}, 1, "F"),  // 連-2飛 10-11-14, 2飛-連 10-13-14 ..
        MakeDraw(7, "2020-01-27", {21, 24, 25, 27, 28, 31}, 5, "G"),  // 2飛-連 21-24-25, 1飛-連 25-27-28
    };
}

TEST_F(NumberTabsTest, EveryKindCountsWhatTheDrawsHold)
{
    const auto draws = KindHistory();
    load(draws);
    ASSERT_TRUE(rebuild());
    for (int kind = 0; kind < kNoKindCount; ++kind) {
        SCOPED_TRACE(kind);
        no->optNo[static_cast<size_t>(kind)]->setChecked(true);
        const FlexGrid& g = *no->msgNo;
        EXPECT_EQ(counts(g), ExpectedNoCounts(draws, kind));
        // Most frequent first; the hidden count key agrees with the shown count.
        for (int r = 1; r < g.rows(); ++r) {
            EXPECT_EQ(g.textMatrix(r, 3) + QStringLiteral("回"), g.textMatrix(r, 1));
            if (r > 1) {
                EXPECT_GE(g.textMatrix(r - 1, 3).toInt(), g.textMatrix(r, 3).toInt());
            }
            EXPECT_EQ(g.cellForeColorAt(r, 3), 0xFFFFFFu);
            EXPECT_EQ(g.cellForeColorAt(r, 4), 0xFFFFFFu);
            EXPECT_EQ(g.rowHeight(r), 300);
        }
        int sum = 0;
        for (const QString& c : column(g, 3))
            sum += c.toInt();
        EXPECT_EQ(no->lblG_Cnt->text(), QString::number(sum) + QStringLiteral("回"));
    }
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(NumberTabsTest, NeighbourRunsAndPrimeSetsWithTheirColumnWidths)
{
    load(KindHistory());
    ASSERT_TRUE(rebuild());
    auto show = [this](int kind) {
        no->optNo[static_cast<size_t>(kind)]->setChecked(true);
        return counts(*no->msgNo);
    };
    EXPECT_EQ(show(1).value(QStringLiteral("5-6")), QStringLiteral("1回"));
    EXPECT_EQ(show(1).value(QStringLiteral("7-8")), QStringLiteral("1回"));
    EXPECT_EQ(show(2).value(QStringLiteral("5-7")), QStringLiteral("1回"));  // from 5, 7, 8 only
    EXPECT_EQ(show(5).value(QStringLiteral("5-7-8")), QStringLiteral("1回"));
    EXPECT_FALSE(show(4).contains(QStringLiteral("5-6-8")));
    const auto primes = show(8);
    EXPECT_EQ(primes.value(QStringLiteral("2,13,29")), QStringLiteral("2回"));
    // Two draws with 2,13,29, one each with 5,7,29 / 5,7 / 11,13,17 / 31, one without.
    EXPECT_EQ(no->lblG_Cnt->text(), QStringLiteral("6回"));
    const FlexGrid& g = *no->msgNo;
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("2,13,29"));
    EXPECT_EQ(g.textMatrix(1, 4), QStringLiteral("02,13,29"));
    EXPECT_EQ(g.colWidth(0), 1580);
    EXPECT_EQ(g.colWidth(2), 0);
    EXPECT_EQ(g.width(), 2670 / 15);
    show(3);
    EXPECT_EQ(g.textMatrix(1, 4).left(1), QStringLiteral("["));
    EXPECT_EQ(g.colWidth(0), 820);
    EXPECT_EQ(g.width(), 1920 / 15);
    EXPECT_EQ(g.textMatrix(0, 2), QString());
}

TEST_F(NumberTabsTest, ThePrimeTableHoldsThePeriodNewestFirstWhateverOrderTheEngineReadsIn)
{
    load(KindHistory());
    // Asked to, the engine gives every read without an ORDER BY in reverse: a read that
    // leans on an order it does not name shows.
    SetDbSharedOpenHookForTest(
        [](sqlite3* db) { sqlite3_exec(db, "PRAGMA reverse_unordered_selects = ON", nullptr, nullptr, nullptr); });
    DB_Close_All();
    ASSERT_TRUE(rebuild());
    no->optNo[8]->setChecked(true);
    const auto read = rows(QStringLiteral("SELECT Time_No FROM Sosu_Kumi_TBL ORDER BY rowid"));
    SetDbSharedOpenHookForTest({});
    DB_Close_All();
    QList<int> timeNos;
    for (const QVariantList& r : read)
        timeNos << r[0].toInt();
    EXPECT_EQ(timeNos, QList<int>({7, 6, 5, 3, 2, 1}));  // draw 4 holds no prime
    EXPECT_EQ(counts(*no->msgNo).value(QStringLiteral("2,13,29")), QStringLiteral("2回"));
}

TEST_F(NumberTabsTest, SingleNumbersShowTheirBonusCount)
{
    load(KindHistory());
    ASSERT_TRUE(rebuild());
    const FlexGrid& g = *no->msgNo;
    EXPECT_FALSE(g.isHidden());
    EXPECT_EQ(g.textMatrix(0, 2), QStringLiteral("ﾎﾞｰﾅｽ"));
    EXPECT_EQ(g.colWidth(2), 750);
    EXPECT_EQ(g.width(), 2670 / 15);
    QMap<QString, int> row;
    for (int r = 1; r < g.rows(); ++r)
        row.insert(g.textMatrix(r, 0), r);
    // 5: drawn twice, bonus once; 20: drawn four times, never the bonus; 42 only the bonus.
    ASSERT_TRUE(row.contains(QStringLiteral("5")));
    EXPECT_EQ(g.textMatrix(row[QStringLiteral("5")], 2), QStringLiteral("1回"));
    EXPECT_EQ(g.textMatrix(row[QStringLiteral("5")], 4), QStringLiteral("1"));
    EXPECT_EQ(g.textMatrix(row[QStringLiteral("20")], 1), QStringLiteral("4回"));
    EXPECT_EQ(g.textMatrix(row[QStringLiteral("20")], 2), QStringLiteral("0回"));
    EXPECT_EQ(g.textMatrix(row[QStringLiteral("20")], 4), QStringLiteral("0"));
    EXPECT_EQ(g.cellForeColorAt(row[QStringLiteral("20")], 2), 0u);
    EXPECT_FALSE(row.contains(QStringLiteral("42")));
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("20"));
    EXPECT_EQ(no->lblG_Cnt->text(), QStringLiteral("42回"));  // six per draw
    EXPECT_EQ(No_Row, -1);
    EXPECT_EQ(No_Col, 3);
    EXPECT_EQ(No_Sort, 4);
    EXPECT_TRUE(calls.isEmpty());  // the rebuild neither redraws the list nor the graph
}

TEST_F(NumberTabsTest, ChangingTheKindPicksTheTopRowAndDrawsItsGraph)
{
    load(KindHistory());
    ASSERT_TRUE(rebuild());
    host->show();
    host->setCurrentWidget(no);
    ClickCell(*no->msgNo, 3, 0);
    EXPECT_EQ(No_Row, 3);
    calls.clear();
    no->optNo[1]->setChecked(true);  // 連
    EXPECT_EQ(No_Row, 1);
    EXPECT_EQ(No_Col, 3);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("No"));
    EXPECT_EQ(calls, (QStringList{"redisp", "graph:No:" + no->msgNo->textMatrix(1, 0)}));
    EXPECT_EQ(ui().pointer, 0);
    EXPECT_TRUE(host->isEnabled());

    // Header clicks: 数字 sorts the two-digit runs as text; 回数 the hidden count.
    ClickCell(*no->msgNo, 0, 0);
    EXPECT_EQ(No_Col, 4);
    EXPECT_EQ(No_Sort, 7);
    EXPECT_EQ(No_Row, -1);
    const QStringList keys = column(*no->msgNo, 4);
    QStringList sorted = keys;
    sorted.sort();
    EXPECT_EQ(keys, sorted);
    EXPECT_EQ(status, QStringLiteral("数字別出現回数を数字の昇順にソートしました！"));
    no->optNo[0]->setChecked(true);
    ClickCell(*no->msgNo, 0, 0, Qt::RightButton);
    EXPECT_EQ(No_Col, 0);
    EXPECT_EQ(No_Sort, 4);
    EXPECT_EQ(no->msgNo->textMatrix(1, 0), QStringLiteral("40"));
}

TEST_F(NumberTabsTest, AnEmptyPeriodLeavesTheGridHiddenAndTheTotalEmpty)
{
    load(KindHistory());
    PeriodChoice june;
    june.kind = PeriodKind::MonthWeek;
    june.month = 6;
    ASSERT_TRUE(rebuild(june));
    EXPECT_TRUE(no->msgNo->isHidden());
    EXPECT_EQ(no->lblG_Cnt->text(), QString());
    for (int kind : {1, 4, 8}) {
        no->optNo[static_cast<size_t>(kind)]->setChecked(true);
        EXPECT_TRUE(no->msgNo->isHidden());
        EXPECT_EQ(no->lblG_Cnt->text(), QString());
        EXPECT_EQ(No_Row_Cnt, 0);
    }
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(NumberTabsTest, AFailedCountEndsTheRebuildWithTheGridHidden)
{
    load(KindHistory());
    ASSERT_TRUE(rebuild());
    DB_Close_All();
    App_Path = tmpPath() + QStringLiteral("/missing/");
    EXPECT_FALSE(no->No_Cnt_Disp());
    EXPECT_TRUE(no->msgNo->isHidden());
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("mdbファイル接続エラー"));
}

// The real history: the single-number counts equal the counts read from the file.
TEST_F(NumberTabsTest, RealHistoryCountsEqualTheFile)
{
    const auto draws = publicHistory();
    ASSERT_GT(draws.size(), 1000u);
    load(draws);
    ASSERT_TRUE(rebuild());
    std::array<int, 44> drawn{}, bonus{};
    for (const DrawRecord& d : draws) {
        for (int n : d.no)
            ++drawn[static_cast<size_t>(n)];
        ++bonus[static_cast<size_t>(d.bonus)];
    }
    const FlexGrid& g = *no->msgNo;
    ASSERT_EQ(g.rows(), 44);
    for (int r = 1; r < g.rows(); ++r) {
        const auto n = static_cast<size_t>(g.textMatrix(r, 0).toInt());
        EXPECT_EQ(g.textMatrix(r, 3).toInt(), drawn[n]) << n;
        EXPECT_EQ(g.textMatrix(r, 4).toInt(), bonus[n]) << n;
    }
    EXPECT_EQ(no->lblG_Cnt->text(), QString::number(draws.size() * 6) + QStringLiteral("回"));
    for (int kind : {1, 6, 8}) {
        SCOPED_TRACE(kind);
        no->optNo[static_cast<size_t>(kind)]->setChecked(true);
        EXPECT_EQ(counts(g), ExpectedNoCounts(draws, kind));
    }
}

// The position statements: one rule for the runs of both tabs.
TEST(NumberStatements, RunsOfNeighbouringPositions)
{
    struct Case {
        std::vector<int> steps;
        int first;
        RunForm form;
        QString base;
        QString sql;
    };
    const Case cases[] = {
        // The old program's "SELECT Q_past_data.TNo3 AS Sel_No, 1 AS Cnt FROM Q_past_data;"
        {{}, 3, RunForm::NoTab, {}, "SELECT TNo3 AS Sel_No, 1 AS Cnt FROM Q_past_data"},
        // "SELECT IIf([TNo1]+1=[TNo2],[TNo1] & '-' & [TNo2],'') AS Sel_No, 1 AS Cnt, '[' &
        //  IIf(..,format([TNo1],'00') & '-' & format([TNo2],'00'),'') & ']' AS Sel_NoW
        //  From Q_past_data WHERE (((IIf([TNo1]+1=[TNo2],9,0))=9));"
        {{1}, 1, RunForm::NoTab, {},
         "SELECT TNo1 || '-' || TNo2 AS Sel_No, 1 AS Cnt, '[' || printf('%02d', TNo1) || '-' || "
         "printf('%02d', TNo2) || ']' AS Sel_NoW FROM Q_past_data WHERE TNo1 + 1 = TNo2"},
        // 2飛-連 from position 4: TNo4 +3 = TNo5, TNo5 +1 = TNo6.
        {{3, 1}, 4, RunForm::NoTab, {},
         "SELECT TNo4 || '-' || TNo5 || '-' || TNo6 AS Sel_No, 1 AS Cnt, '[' || printf('%02d', TNo4) || '-' || "
         "printf('%02d', TNo5) || '-' || printf('%02d', TNo6) || ']' AS Sel_NoW FROM Q_past_data "
         "WHERE TNo4 + 3 = TNo5 AND TNo5 + 1 = TNo6"},
        // The compatibility tab's single partner of base 22:
        // "SELECT Q_past_data.TNo2 AS Sel_No, 1 AS Cnt, format(Q_past_data.TNo2,'00') AS Sel_NoW
        //  FROM Q_past_data Where (no22 = 1);"
        {{}, 2, RunForm::Aisyo, "(no22 = 1)",
         "SELECT TNo2 AS Sel_No, 1 AS Cnt, printf('%02d', TNo2) AS Sel_NoW FROM Q_past_data WHERE (no22 = 1)"},
        // Its 1飛 partner pairs at positions 3 and 4 for the base 10-12.
        {{2}, 3, RunForm::Aisyo, "(no10 = 1) AND (no11 IS NULL) AND (no12 = 1)",
         "SELECT TNo3 || '-' || TNo4 AS Sel_No, 1 AS Cnt, printf('%02d', TNo3) || '-' || printf('%02d', TNo4) "
         "AS Sel_NoW FROM Q_past_data WHERE TNo3 + 2 = TNo4 AND (no10 = 1) AND (no11 IS NULL) AND (no12 = 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        EXPECT_EQ(runPositionSql(c.steps, c.first, c.form, c.base), c.sql);
    }
    EXPECT_EQ(aisyoBaseTest({1, 22}), QStringLiteral("(no22 = 1)"));
    EXPECT_EQ(aisyoBaseTest({2, 5}), QStringLiteral("(no05 = 1) AND (no06 = 1)"));
    EXPECT_EQ(aisyoBaseTest({4, 40}), QStringLiteral("(no40 = 1) AND (no41 IS NULL) AND (no42 IS NULL) AND (no43 = 1)"));

    // How many queries each kind replaces: six positions for single numbers, five for
    // pairs, four for triples, then the union and the sums.
    EXPECT_EQ(noQueries(0).size(), 10u);
    EXPECT_EQ(noQueries(2).size(), 7u);
    EXPECT_EQ(noQueries(5).size(), 6u);
    EXPECT_EQ(noQueries(8).size(), 1u);
    EXPECT_EQ(noQueries(5)[4].sql,
              QStringLiteral("SELECT * FROM Q_past_data_No1 UNION ALL SELECT * FROM Q_past_data_No2 UNION ALL "
                             "SELECT * FROM Q_past_data_No3 UNION ALL SELECT * FROM Q_past_data_No4"));
    EXPECT_EQ(primesOf({2, 9, 13, 20, 29, 40}), (std::vector<int>{2, 13, 29}));
    EXPECT_TRUE(primesOf({1, 4, 6, 8, 9, 10}).empty());
}

}  // namespace
}  // namespace ruzi::test
