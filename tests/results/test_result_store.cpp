// The stored predictions without a window: the next draw number, the saved queries over
// result_data, the hit marks of past records and the parsing of list items.
#include "core/globals.h"
#include "history/history_test.h"
#include "results/past_record_rows.h"
#include "results/result_store.h"

namespace ruzi::test {
namespace {

using ResultStore = HistoryTest;

TEST_F(ResultStore, NextDrawNumberAndTheSavedQueries)
{
    load({});
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    Now_Time = 77;
    ASSERT_TRUE(buildResultQueries(cn));
    EXPECT_EQ(Now_Time, 1);  // an empty history waits for draw 1

    load(SmallHistory());
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                "VALUES (106, 1, 1, 5, 12, 23, 34, 43), (105, 2, 2, 3, 4, 5, 6, 7), "
                                "(105, 1, 6, 7, 8, 9, 10, 11), (107, 1, 1, 2, 3, 4, 5, 6)", "x"));
    ASSERT_TRUE(buildResultQueries(cn));
    EXPECT_EQ(Now_Time, 106);
    EXPECT_EQ(rows("SELECT TNo FROM Q_now_result_data"), std::vector<QVariantList>({{"01-05-12-23-34-43"}}));
    EXPECT_EQ(rows("SELECT Time_No, SEQ, TNo FROM Q_past_result_data ORDER BY Time_No DESC, SEQ"),
              std::vector<QVariantList>({{105, 1, "06-07-08-09-10-11"}, {105, 2, "02-03-04-05-06-07"}}));

    const std::shared_ptr<PastRecordRows> past = PastRecordRows::read(cn);
    ASSERT_TRUE(past);
    ASSERT_EQ(past->rowCount(), 2);  // draw 107 lies beyond the coming draw: shown nowhere
    // Draw 105: 6 7 8 24 35 36, bonus 1.
    PastRecord first;
    ASSERT_TRUE(past->record(0, first));
    EXPECT_EQ(first.seq, 1);
    EXPECT_TRUE(first.drawKnown);
    EXPECT_EQ(first.hit, (std::array<Hit, 6>{Hit::Main, Hit::Main, Hit::Main, Hit::None, Hit::None, Hit::None}));
    QStringList now;
    ASSERT_TRUE(readNowRecords(cn, now));
    EXPECT_EQ(now, QStringList({"01-05-12-23-34-43"}));
}

TEST_F(ResultStore, ListItemsAreReadAsTheOldSplitDid)
{
    struct Case {
        const char* item;
        bool ok;
        std::array<int, 6> no;
    };
    const Case cases[] = {
        {"01-05-12-23-34-43", true, {1, 5, 12, 23, 34, 43}},
        {"1-5-12-23-34-43-9", true, {1, 5, 12, 23, 34, 43}},
        {"ab-05-12-23-34-43", true, {0, 5, 12, 23, 34, 43}},
        {"01-05-12-23-34", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        std::array<int, 6> no{};
        EXPECT_EQ(kumiKeyNumbers(QString::fromLatin1(c.item), no), c.ok) << c.item;
        if (c.ok) {
            EXPECT_EQ(no, c.no) << c.item;
        }
    }
    EXPECT_EQ(resultInsertText(1234, 1, {1, 5, 12, 23, 34, 43}),
              "INSERT INTO result_data ( Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 ) "
              "SELECT 1234, 1,1,5,12,23,34,43");
}

TEST_F(ResultStore, AReplacementIsAllOrNothing)
{
    load(SmallHistory());
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    QString last;
    ASSERT_TRUE(replaceResultData(cn, 1500, {"01-02-03-04-05-06", "07-08-09-10-11-12"}, last));
    EXPECT_EQ(scalar("SELECT count(*) FROM result_data WHERE Time_No = 1500"), 2);
    EXPECT_FALSE(replaceResultData(cn, 1500, {"13-14-15-16-17-18", "19-20"}, last));
    EXPECT_TRUE(last.endsWith("SELECT 1500, 1,13,14,15,16,17,18"));
    EXPECT_EQ(rows("SELECT TNo1 FROM result_data WHERE Time_No = 1500 ORDER BY SEQ"),
              std::vector<QVariantList>({{1}, {7}}));
    ASSERT_TRUE(replaceResultData(cn, 1500, {}, last));
    EXPECT_TRUE(last.isEmpty());
    EXPECT_EQ(scalar("SELECT count(*) FROM result_data"), 0);
}

}  // namespace
}  // namespace ruzi::test
