// What the extraction reads and writes in the database: the draws behind a sum-relation
// row, and the averages in AVR_Bunseki.
#include "core/db/db_access.h"
#include "core/globals.h"
#include "history/draw_list_rows.h"
#include "history/extraction_sql.h"
#include "history/extraction_walks.h"
#include "history/relation_tables.h"
#include "history/stats_rebuild.h"
#include "history_test.h"

namespace ruzi::test {
namespace {

// The fixture adds nothing. Each test loads the history it needs.
class ExtractionSqlTest : public HistoryTest {};

// Draw 12 is missing: the previous draw of 13 is 11.
std::vector<DrawRecord> GapHistory()
{
    return {
        MakeDraw(10, "2020-01-06", {1, 2, 3, 4, 6, 8}, 9, "A"),
        MakeDraw(11, "2020-01-09", {5, 12, 17, 30, 40, 41}, 1, "B"),
        MakeDraw(13, "2020-01-16", {5, 12, 17, 31, 39, 43}, 2, "C"),
    };
}

// Reads the period's display rows, newest first, on a new connection. Any failure gives an empty
// vector, which the callers' size checks then catch.
std::vector<DrawListRow> PeriodRows()
{
    DbConnection cn;
    std::vector<DrawListRow> rows;
    if (!DB_Connect(cn, DB_Path()) || !Data_Rows_Load(cn, rows))
        return {};
    return rows;
}

TEST_F(ExtractionSqlTest, SumHitsAcrossAGapMarkTheDrawBeforeIt)
{
    load(GapHistory());
    ASSERT_TRUE(Period_Queries_Build({}));
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));

    // 17 of draw 11 is 5 + 12 of draw 13; the hit is recorded under 13.
    std::set<std::int64_t> hits;
    // Draw 11 holds 17, and draw 13 holds 5 and 12 (5 + 12 = 17). The hit is recorded under 13
    // even though there is no draw 12 between them.
    ASSERT_TRUE(waHitDraws(cn, StatGrid::Wa, QStringLiteral("17"), hits));
    EXPECT_EQ(hits, (std::set<std::int64_t>{13}));
    const std::vector<DrawListRow> rows = PeriodRows();
    ASSERT_EQ(rows.size(), 3u);
    const ExtractionDecision wa = Sel_Row_Wa(rows, QStringLiteral("17"), hits);
    // With rows ordered 13, 11, 10, the hit under 13 marks draw 11. Draw 13 follows it, and draw
    // 10 is dropped.
    EXPECT_EQ(wa.marks, (std::vector<ExtractMark>{ExtractMark::Follower, ExtractMark::Marked, ExtractMark::Dropped}));

    // 5 + 12 of draw 11 is 17 of draw 13; 17 - 12 of draw 11 is 5 of draw 13.
    const QString sum = Pair_Padded(5, 12, false);
    const QString diff = Pair_Padded(12, 17, true);
    ASSERT_EQ(sum, QStringLiteral("5+12  (17)"));
    ASSERT_TRUE(waHitDraws(cn, StatGrid::Wa2, sum, hits));
    EXPECT_EQ(hits, (std::set<std::int64_t>{13}));
    EXPECT_EQ(Sel_Row_Wa2(rows, sum, hits).marks[1], ExtractMark::Marked);
    ASSERT_TRUE(waHitDraws(cn, StatGrid::Wa4, diff, hits));
    EXPECT_EQ(hits, (std::set<std::int64_t>{13}));
    const ExtractionDecision wa4 = Sel_Row_Wa4(rows, diff, hits);
    EXPECT_EQ(wa4.marks[1], ExtractMark::Marked);
    // For the difference hit, the painted cells of draw 11 are 17 and then 12.
    EXPECT_EQ(wa4.painted[1], (std::vector<int>{17, 12}));

    // A text that names nothing gives no draw and asks nothing.
    for (const auto& [kind, text] : {std::pair{StatGrid::Wa, ""}, std::pair{StatGrid::Wa, "abc"},
                                     std::pair{StatGrid::Wa2, ""}, std::pair{StatGrid::Wa3, "5+12  (17)"}}) {
        // The set is filled with 99 first, so the empty result shows it is replaced rather than
        // added to. An empty text, a non-numeric text, or a text in another grid's form each
        // succeed with no draw.
        hits = {99};
        EXPECT_TRUE(waHitDraws(cn, kind, QString::fromLatin1(text), hits));
        EXPECT_TRUE(hits.empty());
    }
    // A text with a quote is only a value.
    EXPECT_TRUE(waHitDraws(cn, StatGrid::Wa2, QStringLiteral("5' OR 1=1 --"), hits));
    EXPECT_TRUE(hits.empty());
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(ExtractionSqlTest, AverageTableHoldsExactlyTheLastExtraction)
{
    load(SmallHistory());
    // {20, 15, 20} groups to 15 once and 20 twice, and every stored row has wCnt 1. Refilling with
    // an empty list then empties the table.
    ASSERT_TRUE(refillAvrBunseki({20, 15, 20}));
    EXPECT_EQ(rows(QStringLiteral("SELECT AVR, Cnt FROM Q_AVR_Bunseki_Sum ORDER BY AVR")),
              (std::vector<QVariantList>{{15, 1}, {20, 2}}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM AVR_Bunseki WHERE wCnt <> 1")), 0);
    ASSERT_TRUE(refillAvrBunseki({}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM AVR_Bunseki")), 0);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(ExtractionSqlTest, AFailedRefillSaysWhichStepAndKeepsTheTable)
{
    load(SmallHistory());
    ASSERT_TRUE(refillAvrBunseki({7}));
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // A table the insert cannot write: its column is gone.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP VIEW Q_AVR_Bunseki_Sum; DROP VIEW Q_AVR_Bunseki_Graph; "
                                                   "ALTER TABLE AVR_Bunseki RENAME TO AVR_Old; "
                                                   "CREATE TABLE AVR_Bunseki (AVR INTEGER NOT NULL CHECK (AVR < 30), wCnt INTEGER); "
                                                   "INSERT INTO AVR_Bunseki VALUES (7, 1);"),
                                QString()));
    }
    // 35 breaks the new table's CHECK (AVR < 30), so the refill fails with one message. The table
    // still holds only the row 7: the delete that ran before the failing insert is not kept.
    EXPECT_FALSE(refillAvrBunseki({20, 35}));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM AVR_Bunseki")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AVR FROM AVR_Bunseki")), 7);
    ui().messages.clear();
    // The delete is named in its message.
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // With the table gone, the delete step itself fails, and its message names that step in
        // its text or title.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP TABLE AVR_Bunseki"), QString()));
    }
    EXPECT_FALSE(refillAvrBunseki({20}));
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_TRUE(ui().messages[0].text.contains(QStringLiteral("平均値分析TR削除")) ||
                ui().messages[0].title.contains(QStringLiteral("平均値分析TR削除")))
        << ui().messages[0].text.toStdString() << " / " << ui().messages[0].title.toStdString();
}

}  // namespace
}  // namespace ruzi::test
