// KuraiA_Data_Make on the database: the stored table with its types and empty cells, the
// period's own previous draw, the bonus, the hourglass, refusals and failures, and the
// counts over the public history.
#include "core/db/db_access.h"
#include "core/globals.h"
#include "history/kuraia_data.h"
#include "history/stats_rebuild.h"
#include "history_test.h"

#include <QFile>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <map>

namespace ruzi::test {
namespace {

constexpr std::array<std::int16_t, 15> kPrimes{0, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};

class KuraiADataTest : public HistoryTest {
protected:
    // Loads the draws, rebuilds the period and builds the table.
    void build(const std::vector<DrawRecord>& draws, const PeriodChoice& period = {})
    {
        load(draws);
        ASSERT_TRUE(Period_Queries_Build(period));
        ASSERT_TRUE(KuraiA_Data_Make(kPrimes));
    }
    // Column k of KuraiA_Data in wNo order as "text|key|count" cells.
    static QStringList column(int k)
    {
        QStringList out;
        for (const auto& r : rows(QStringLiteral("SELECT Kurai%1, Kurai%1w, wCnt%1 FROM KuraiA_Data ORDER BY wNo").arg(k)))
            out << r[0].toString() + QLatin1Char('|') + r[1].toString() + QLatin1Char('|') + r[2].toString();
        return out;
    }
    // The same without the empty cells below the column's last pattern.
    static QStringList patterns(int k)
    {
        QStringList out = column(k);
        out.removeAll(QStringLiteral("||0"));
        return out;
    }
};

TEST_F(KuraiADataTest, TwoDrawExampleIsStoredWithTypedColumnsAndEmptyCells)
{
    build({
        MakeDraw(10, "2021-03-01", {3, 10, 17, 25, 31, 40}, 1),
        MakeDraw(11, "2021-03-04", {7, 13, 20, 27, 33, 41}, 2),
    });
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(ui().pointerHistory, (std::vector<int>{vbHourglass, vbDefault}));

    // The last-digit column has three patterns, so the table has three rows.
    const auto ranks = rows(QStringLiteral("SELECT wNo FROM KuraiA_Data ORDER BY wNo"));
    ASSERT_EQ(ranks.size(), 3u);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(ranks[static_cast<size_t>(r)][0].toInt(), r + 1);

    const std::map<int, QString> first{
        {9, "[1,2,4,5]|1,2,4,5|1"},  {13, "[6][6]|[6][6]|1"},
        {10, "[2,3,4,6]|2,3,4,6|1"}, {14, "[1,2][1,3][2,3][2,5]|[1,2][1,3][2,3][2,5]|1"},
        {11, "[3,4,5]|3,4,5|1"},     {15, "[1,2][1,3][2,3]|[1,2][1,3][2,3]|1"},
        {12, "[1]|1|1"},             {16, "[1,2][2,3]|[1,2][2,3]|1"},
    };
    for (const auto& [k, cell] : first) {
        SCOPED_TRACE(k);
        EXPECT_EQ(column(k), (QStringList{cell, "||0", "||0"}));
    }
    EXPECT_EQ(column(3), (QStringList{"[1,4]|1,4|1", "[2,5]|2,5|1", "[2,6]|2,6|1"}));
    EXPECT_EQ(column(7), (QStringList{"||0", "||0", "||0"}));

    // Texts as text (the empty cells too, never NULL), ranks and counts as integers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KuraiA_Data WHERE typeof(wNo) = 'integer' AND "
                                    "typeof(Kurai7) = 'text' AND typeof(Kurai7w) = 'text' AND "
                                    "typeof(wCnt7) = 'integer' AND typeof(Kurai16w) = 'text' AND "
                                    "typeof(wCnt16) = 'integer'")),
              3);
    // Counts compare as numbers.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KuraiA_Data WHERE wCnt9 > 0")), 1);

    // The work tables keep the last counts: the odd patterns and the 和３ hit lists.
    const auto w = rows(QStringLiteral("SELECT Kurai, Kuraiw, wCnt FROM KuraiA_DataW ORDER BY Kuraiw"));
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0][0].toString(), QStringLiteral("[1,2,4,5,6]"));
    EXPECT_EQ(w[1][1].toString(), QStringLiteral("1,3,4,5"));
    EXPECT_EQ(w[1][2].toInt(), 1);
    const auto w2 = rows(QStringLiteral("SELECT Kurai, Kuraiw, wCnt FROM KuraiA_DataW2"));
    ASSERT_EQ(w2.size(), 1u);
    EXPECT_EQ(w2[0][0].toString(), QStringLiteral("[1,2][1,3][2,3]"));
}

TEST_F(KuraiADataTest, EmptyPeriodLeavesAnEmptyTable)
{
    // No draw of the history lies in June.
    build({MakeDraw(1, "2021-03-01", {1, 2, 3, 4, 5, 6}, 7)},
          {PeriodKind::MonthWeek, 9999, 6, 0, 0});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KuraiA_Data")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KuraiA_DataW")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KuraiA_DataW2")), 0);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(KuraiADataTest, PreviousDrawIsTheNextOlderDrawOfThePeriodAndItsBonusDoesNotCount)
{
    // A January period holds draws 1 and 3: draw 3 is compared with draw 1, not with
    // draw 2 of February, whose numbers it repeats. Draw 1's bonus 30 is in draw 3 but
    // makes neither a repeated nor a slide number (and 31 next to it no slide either).
    build({
        MakeDraw(1, "2021-01-04", {5, 9, 14, 18, 22, 40}, 30),
        MakeDraw(2, "2021-02-01", {1, 2, 3, 4, 6, 8}, 10),
        MakeDraw(3, "2021-01-07", {1, 2, 9, 30, 31, 41}, 11),
    },
          {PeriodKind::MonthWeek, 9999, 1, 0, 0});
    // 9 again at position 3; 41 next to 40 at position 6.
    EXPECT_EQ(patterns(7), (QStringList{"[3]|3|1"}));
    EXPECT_EQ(patterns(8), (QStringList{"[6]|6|1"}));
}

TEST_F(KuraiADataTest, ASecondCallWhileOneRunsIsRefused)
{
    load({MakeDraw(1, "2021-03-01", {1, 2, 3, 4, 5, 6}, 7)});
    ASSERT_TRUE(Period_Queries_Build({}));
    bool inner = true;
    int pointerInside = -1;
    // Runs from the events the build lets through.
    QTimer::singleShot(0, [&] {
        inner = KuraiA_Data_Make(kPrimes);
        pointerInside = ui().pointer;
    });
    EXPECT_TRUE(KuraiA_Data_Make(kPrimes));
    EXPECT_FALSE(inner);
    EXPECT_EQ(pointerInside, vbHourglass);   // the refusal leaves the running build's pointer
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("位別属性出現回数テーブルを作成中です。作成が終わってからやり直してください。"));
    EXPECT_EQ(ui().messages[0].style, vbExclamation);
    EXPECT_EQ(ui().pointer, vbDefault);
    EXPECT_EQ(scalar(QStringLiteral("SELECT wCnt4 FROM KuraiA_Data WHERE wNo = 1")), 1);
    // The refusal does not stick: the next call runs.
    ui().messages.clear();
    EXPECT_TRUE(KuraiA_Data_Make(kPrimes));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(KuraiADataTest, MissingDatabaseShowsTheConnectionMessages)
{
    ASSERT_FALSE(QFile::exists(DB_Path()));
    EXPECT_FALSE(KuraiA_Data_Make(kPrimes));
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("mdbファイルに接続できません。"));
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("mdbファイル接続エラー"));
    EXPECT_EQ(ui().messages[1].style, vbExclamation);
    EXPECT_EQ(ui().pointer, vbDefault);
}

TEST_F(KuraiADataTest, AFailedWriteKeepsThePreviousTables)
{
    build({
        MakeDraw(10, "2021-03-01", {3, 10, 17, 25, 31, 40}, 1),
        MakeDraw(11, "2021-03-04", {7, 13, 20, 27, 33, 41}, 2),
    });
    const QStringList before = column(9);
    // A view under the name of the second work table: the table cannot be created.
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        DB_Table_Drop(cn, QStringLiteral("KuraiA_DataW2"));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("CREATE VIEW KuraiA_DataW2 AS SELECT 1 AS x"), QString()));
    }
    load({MakeDraw(1, "2021-03-01", {1, 2, 3, 4, 5, 6}, 7)});
    ASSERT_TRUE(Period_Queries_Build({}));
    ui().pointerHistory.clear();
    EXPECT_FALSE(KuraiA_Data_Make(kPrimes));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＳＱＬ実行エラー"));
    EXPECT_TRUE(readFile(App_Path + QStringLiteral("Err_SQL.txt")).contains("KuraiA_DataW2"));
    EXPECT_EQ(ui().pointerHistory, (std::vector<int>{vbHourglass, vbDefault}));
    EXPECT_EQ(column(9), before);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM KuraiA_DataW")), 2);
}

TEST_F(KuraiADataTest, AFullDiskNamesTheBuild)
{
    load({MakeDraw(1, "2021-03-01", {1, 2, 3, 4, 5, 6}, 7)});
    ASSERT_TRUE(Period_Queries_Build({}));
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("VACUUM"), QStringLiteral("x")));  // no free page left inside
        const qint64 pages = scalar(QStringLiteral("PRAGMA page_count"));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("PRAGMA max_page_count = %1").arg(pages), QStringLiteral("x")));
    }
    EXPECT_FALSE(KuraiA_Data_Make(kPrimes));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("位別属性出現回数テーブル作成に失敗しました！！ディスクの空き容量が足りません！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ書き込みエラー"));
    EXPECT_EQ(ui().pointer, vbDefault);
}

TEST_F(KuraiADataTest, MissingDrawQueryIsReportedAndNothingIsWritten)
{
    load({MakeDraw(1, "2021-03-01", {1, 2, 3, 4, 5, 6}, 7)});
    // No rebuild has made Q_past_data.
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        DB_SQL_Exec(cn, QStringLiteral("DROP VIEW IF EXISTS Q_past_data"), QString());
    }
    EXPECT_FALSE(KuraiA_Data_Make(kPrimes));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("SQL読み込みエラー"));
    EXPECT_TRUE(readFile(App_Path + QStringLiteral("Err_SQL.txt")).contains("FROM Q_past_data"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'KuraiA_Data'")), 0);
    EXPECT_EQ(ui().pointer, vbDefault);
}

// Counts over the public history computed here, straight from the file (oldest first).
struct FileColumns {
    std::map<QString, int> ods, prev, wa3, wa1Hits;
};

QString Join(const std::vector<int>& positions)
{
    QStringList s;
    for (int p : positions)
        s << QString::number(p);
    return s.join(QLatin1Char(','));
}

FileColumns CountFile(const std::vector<DrawRecord>& draws)
{
    FileColumns c;
    for (size_t d = 0; d < draws.size(); ++d) {
        const auto& no = draws[d].no;
        std::vector<int> ods, prev, wa3;
        for (int p = 0; p < 6; ++p) {
            if (no[static_cast<size_t>(p)] % 2 == 1)
                ods.push_back(p + 1);
            if (d > 0) {
                const auto& older = draws[d - 1].no;
                if (std::find(older.begin(), older.end(), no[static_cast<size_t>(p)]) != older.end())
                    prev.push_back(p + 1);
            }
            // 和３: some two other numbers of the draw add up to this one.
            bool sum = false;
            for (int i = 0; i < 6; ++i)
                for (int j = i + 1; j < 6; ++j)
                    sum = sum || no[static_cast<size_t>(i)] + no[static_cast<size_t>(j)] == no[static_cast<size_t>(p)];
            if (sum)
                wa3.push_back(p + 1);
        }
        if (!ods.empty())
            ++c.ods[Join(ods)];
        if (!prev.empty())
            ++c.prev[Join(prev)];
        if (!wa3.empty())
            ++c.wa3[Join(wa3)];
        if (d > 0) {
            // 和１ hit list: per pair of this draw, the first position of the older draw
            // holding its sum.
            const auto& older = draws[d - 1].no;
            QString hits;
            for (int i = 0; i < 6; ++i)
                for (int j = i + 1; j < 6; ++j) {
                    const auto it = std::find(older.begin(), older.end(),
                                              no[static_cast<size_t>(i)] + no[static_cast<size_t>(j)]);
                    if (it != older.end())
                        hits += QStringLiteral("[%1]").arg(it - older.begin() + 1);
                }
            if (!hits.isEmpty())
                ++c.wa1Hits[hits];
        }
    }
    return c;
}

TEST_F(KuraiADataTest, ColumnsOverThePublicHistoryMatchTheFile)
{
    const auto draws = publicHistory();
    ASSERT_GT(draws.size(), 2000u);
    build(draws);
    const FileColumns want = CountFile(draws);

    const std::vector<std::pair<int, const std::map<QString, int>*>> checks{
        {2, &want.ods}, {7, &want.prev}, {11, &want.wa3}, {13, &want.wa1Hits}};
    size_t longest = 0;
    for (const auto& [k, counts] : checks) {
        SCOPED_TRACE(k);
        const bool hitList = k > 12;
        std::map<QString, int> got;
        int lastCnt = INT_MAX;
        QString lastKey;
        bool ended = false;
        for (const auto& r : rows(QStringLiteral("SELECT Kurai%1, Kurai%1w, wCnt%1 FROM KuraiA_Data ORDER BY wNo").arg(k))) {
            const QString text = r[0].toString(), key = r[1].toString();
            const int cnt = r[2].toInt();
            if (key.isEmpty()) {
                EXPECT_EQ(cnt, 0);
                ended = true;
                continue;
            }
            EXPECT_FALSE(ended) << "a pattern after the empty cells";
            EXPECT_EQ(text, hitList ? key : QLatin1Char('[') + key + QLatin1Char(']'));
            // Most frequent first, equal counts by key.
            EXPECT_TRUE(cnt < lastCnt || (cnt == lastCnt && lastKey < key)) << key.toStdString();
            lastCnt = cnt;
            lastKey = key;
            got[key] = cnt;
        }
        EXPECT_EQ(got, *counts);
        longest = std::max(longest, counts->size());
    }
    // Ranks 1 to n without gaps; the hit lists, far more than 63, make the table long.
    const qint64 n = scalar(QStringLiteral("SELECT COUNT(*) FROM KuraiA_Data"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT MAX(wNo) FROM KuraiA_Data")), n);
    EXPECT_GE(static_cast<size_t>(n), longest);
    EXPECT_GT(want.wa1Hits.size(), 63u);
}

}  // namespace
}  // namespace ruzi::test
