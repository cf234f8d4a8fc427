// The period's saved queries: Q_past_data with its derived columns for every period kind,
// the draw-list view and the count queries.
#include "history/stats_rebuild.h"
#include "history_test.h"

#include <QDate>
#include <map>

namespace ruzi::test {
namespace {

// Shorthands for each kind; the values a kind does not use are filled with 9999 draws, month 1,
// week 0 and average 0.
PeriodChoice All() { return {}; }
PeriodChoice Recent(int n) { return {PeriodKind::Recent, n, 1, 0, 0}; }
PeriodChoice MonthWeek(int m, int w) { return {PeriodKind::MonthWeek, 9999, m, w, 0}; }
PeriodChoice Average(int a) { return {PeriodKind::Average, 9999, 1, 0, a}; }

// Keeps the order of the rows, so comparing the result checks both which draws come back and their
// order.
std::vector<qint64> TimeNos(const std::vector<QVariantList>& r)
{
    std::vector<qint64> out;
    for (const auto& row : r)
        out.push_back(row[0].toLongLong());
    return out;
}

class PeriodQueriesTest : public HistoryTest {};

// Only Pattern, APattern and Ods_Cnt are compared; Avr and SetBall are read but not checked here.
TEST_F(PeriodQueriesTest, DerivedColumnsOfKnownDraws)
{
    load(SmallHistory());
    ASSERT_TRUE(Period_Queries_Build(All()));
    const auto r = rows(QStringLiteral("SELECT Time_No, Pattern, APattern, Ods_Cnt, Avr, SetBall FROM Q_past_data"));
    ASSERT_EQ(r.size(), 5u);
    // Newest first, as the view itself orders them.
    EXPECT_EQ(TimeNos(r), (std::vector<qint64>{105, 104, 103, 102, 101}));
    // Ods_Cnt equals the number of ■ in Pattern for each draw: 102's □□□■■□ has two, 101's ■■■■■■
    // has six.
    const std::map<qint64, std::tuple<QString, QString, int>> expected{
        {101, {"■■■■■■", "001123", 6}},
        {102, {"□□□■■□", "001123", 2}},
        {103, {"■□■□□■", "011244", 3}},
        {104, {"■□□□■■", "001234", 3}},
        {105, {"□■□□■□", "000233", 2}},
    };
    for (const auto& row : r) {
        // at() throws for a Time_No absent from the map, which the test framework reports as a
        // failure.
        const auto& [pattern, area, odd] = expected.at(row[0].toLongLong());
        EXPECT_EQ(row[1].toString(), pattern) << row[0].toLongLong();
        EXPECT_EQ(row[2].toString(), area) << row[0].toLongLong();
        EXPECT_EQ(row[3].toInt(), odd) << row[0].toLongLong();
    }
}

TEST_F(PeriodQueriesTest, PeriodKindsChooseTheirDraws)
{
    load(SmallHistory());
    struct Case { const char* name; PeriodChoice period; std::vector<qint64> draws; };
    // By the case names, weeks are seven-day blocks of the month: 103 on the 28th lands in week 4
    // as (28 − 1) / 7 + 1 = 4, and 104 on the 29th in week 5, while week 0 takes the whole month.
    // Recent beyond the number of draws gives all of them, and recent 0 gives none.
    const Case cases[] = {
        {"all", All(), {105, 104, 103, 102, 101}},
        {"recent 2", Recent(2), {105, 104}},
        {"recent 1", Recent(1), {105}},
        {"recent more than there are", Recent(7), {105, 104, 103, 102, 101}},
        {"recent 0: no draw", Recent(0), {}},
        {"January", MonthWeek(1, 0), {104, 103, 102, 101}},
        {"week 1 ends on the 7th", MonthWeek(1, 1), {101}},
        {"week 2 starts on the 8th", MonthWeek(1, 2), {102}},
        {"week 4 ends on the 28th", MonthWeek(1, 4), {103}},
        {"week 5 starts on the 29th", MonthWeek(1, 5), {104}},
        {"February week 1", MonthWeek(2, 1), {105}},
        {"March: no draw", MonthWeek(3, 0), {}},
        // Sums 86, 90, 141, 113, 116: averages 14, 15, 23, 18, 19.
        {"average 15", Average(15), {102}},
        {"average 23", Average(23), {103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds over the same data, and Q_Data_Disp must list exactly the draws of
        // Q_past_data in the same newest-first order.
        ASSERT_TRUE(Period_Queries_Build(c.period));
        EXPECT_EQ(TimeNos(rows(QStringLiteral("SELECT Time_No FROM Q_past_data"))), c.draws);
        EXPECT_EQ(TimeNos(rows(QStringLiteral("SELECT Time_No FROM Q_Data_Disp"))), c.draws);
    }
    EXPECT_TRUE(ui().messages.empty());
}

// Of 10005 draws, all draws keeps only the newest 9999, leaving six out so the oldest kept is 7;
// the average counts and Shimo_Cnt_TBL follow the same cap.
TEST_F(PeriodQueriesTest, AllDrawsMeansTheNewest9999)
{
    load(GenerateHistory(10005));
    ASSERT_TRUE(Period_Queries_Build(All()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Q_past_data")), 9999);
    EXPECT_EQ(scalar(QStringLiteral("SELECT MIN(Time_No) FROM Q_past_data")), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Cnt) FROM Q_past_data_AVR")), 9999);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Shimo_Cnt_TBL")), 9999);
}

TEST_F(PeriodQueriesTest, DrawListViewShowsNumbersBonusAndNothingElse)
{
    load(SmallHistory());
    {
        // A number column holding neither 0 nor 1 shows an empty cell; "1" stored as text
        // is the number 1, a text that is no number is neither.
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("UPDATE past_data SET No20 = 2, No30 = 'x', No31 = '1' "
                                                   "WHERE Time_No = 103"),
                                QStringLiteral("test")));
    }
    ASSERT_TRUE(Period_Queries_Build(All()));
    const auto r = rows(QStringLiteral(
        "SELECT wno09, wno02, wno03, wno20, wno43, Avr, TNoB, Pattern, APattern, SetBall, YMD, wno30, wno31 "
        "FROM Q_Data_Disp WHERE Time_No = 103"));
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), QStringLiteral("9"));
    EXPECT_EQ(r[0][1].toString(), QStringLiteral("◎"));
    EXPECT_EQ(r[0][2].toString(), QString());
    EXPECT_EQ(r[0][3].toString(), QString());
    EXPECT_EQ(r[0][4].toString(), QStringLiteral("43"));
    // Avr of 103 is its sum 141 over six, truncated to 23.
    EXPECT_EQ(r[0][5].toInt(), 23);
    EXPECT_EQ(r[0][8].toString(), QStringLiteral("011244"));
    EXPECT_EQ(r[0][9].toString(), QStringLiteral("B"));
    EXPECT_EQ(r[0][10].toString(), QStringLiteral("2020-01-28"));
    EXPECT_EQ(r[0][11].toString(), QString());
    EXPECT_EQ(r[0][12].toString(), QStringLiteral("31"));
}

TEST_F(PeriodQueriesTest, CountQueriesListAbsentValuesWithZeroAndOnlyPresentSetBalls)
{
    load(SmallHistory());
    ASSERT_TRUE(Period_Queries_Build(MonthWeek(1, 0)));

    // Every one of the 38 averages gets a row, with 0 where no January draw has it.
    const auto avr = rows(QStringLiteral("SELECT AVR, Cnt FROM Q_past_data_AVR ORDER BY AVR"));
    ASSERT_EQ(avr.size(), 38u);
    std::map<int, int> avrCnt;
    for (const auto& r : avr)
        avrCnt[r[0].toInt()] = r[1].toInt();
    EXPECT_EQ(avrCnt[14], 1);
    EXPECT_EQ(avrCnt[15], 1);
    EXPECT_EQ(avrCnt[23], 1);
    EXPECT_EQ(avrCnt[18], 1);
    EXPECT_EQ(avrCnt[19], 0);  // February's draw is outside the period
    EXPECT_EQ(avrCnt[3], 0);

    const auto pat = rows(QStringLiteral("SELECT Pattern, Ods_Cnt, Cnt, Time_No FROM Q_past_data_Pattern"));
    // All 64 combinations of six marks are listed; a pattern without draws has Cnt 0 and Time_No
    // 0.
    ASSERT_EQ(pat.size(), 64u);
    for (const auto& r : pat) {
        const QString p = r[0].toString();
        if (p == QStringLiteral("■■■■■■")) {
            EXPECT_EQ(r[1].toInt(), 6);
            EXPECT_EQ(r[2].toInt(), 1);
            EXPECT_EQ(r[3].toInt(), 101);
        } else if (p == QStringLiteral("■□■□□■") || p == QStringLiteral("■□□□■■") ||
                   p == QStringLiteral("□□□■■□")) {
            EXPECT_EQ(r[2].toInt(), 1) << p.toStdString();
        } else {
            EXPECT_EQ(r[2].toInt(), 0) << p.toStdString();
            EXPECT_EQ(r[3].toInt(), 0) << p.toStdString();
        }
    }

    const auto area = rows(QStringLiteral(
        "SELECT APattern, APattern1, Cnt, Time_No FROM Q_past_data_APattern WHERE APattern IN "
        "('001123', '002333', '444444', '000000', '011244')"));
    std::map<QString, QVariantList> byArea;
    for (const auto& r : area)
        byArea[r[0].toString()] = r;
    ASSERT_EQ(byArea.size(), 4u);  // 444444 cannot occur (only 40 to 43) and is not listed
    EXPECT_EQ(byArea[QStringLiteral("001123")][1].toString(), QStringLiteral("00"));
    // 001123 was drawn by both 101 and 102, so Cnt is 2 and Time_No keeps the newer, 102.
    EXPECT_EQ(byArea[QStringLiteral("001123")][2].toInt(), 2);
    EXPECT_EQ(byArea[QStringLiteral("001123")][3].toInt(), 102);
    EXPECT_EQ(byArea[QStringLiteral("000000")][2].toInt(), 0);
    EXPECT_EQ(byArea[QStringLiteral("000000")][3].toInt(), 0);
    EXPECT_EQ(byArea[QStringLiteral("011244")][3].toInt(), 103);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cnt FROM Q_past_data_APattern WHERE APattern = '002333'")), 0);

    // Only set balls that occur in the period get a row: the January draws give B twice, C and D.
    const auto balls = rows(QStringLiteral("SELECT SetBall, Cnt FROM Q_past_data_SetBall ORDER BY SetBall"));
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_EQ(balls[0][0].toString(), QStringLiteral("B"));
    EXPECT_EQ(balls[0][1].toInt(), 2);
    EXPECT_EQ(balls[1][0].toString(), QStringLiteral("C"));
    EXPECT_EQ(balls[2][0].toString(), QStringLiteral("D"));
}

TEST_F(PeriodQueriesTest, DrawsWithoutAKnownSetBallAreNotASetBall)
{
    auto draws = SmallHistory();
    // The added draw carries an empty set ball.
    draws.push_back(MakeDraw(106, "2020-02-10", {1, 2, 3, 4, 5, 6}, 7, ""));
    load(draws);
    ASSERT_TRUE(Period_Queries_Build(All()));
    const auto balls = rows(QStringLiteral("SELECT SetBall, Cnt FROM Q_past_data_SetBall ORDER BY SetBall"));
    // The empty set ball adds no row of its own, so three rows remain.
    ASSERT_EQ(balls.size(), 3u);
    EXPECT_EQ(balls[0][0].toString(), QStringLiteral("B"));
    EXPECT_EQ(balls[0][1].toInt(), 3);
}

}  // namespace
}  // namespace ruzi::test
