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

// The records of draws of very different sizes, read in any order: the last row first,
// then one in the middle, then every row from the first, each the record the table holds
// at that place (newest draw first, then by SEQ), SEQs with gaps counted as records.
TEST_F(ResultStore, PastRecordsMatchTheTableWhicheverRowIsReadFirst)
{
    load(SmallHistory());
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    // 105: SEQ 1, 5, 9; 104: none; 103: 600; 102: 1; 99 (not in the history): 300;
    // 106, the coming draw: 10 (shown nowhere).
    const char* fill =
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 600) "
        "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
        "SELECT ?, ? * i - ?, 6, 7, 1, 10 + i % 7, 20 + i % 11, 30 + i % 13 FROM k WHERE i <= ?";
    const int draws[][4] = {{105, 4, 3, 3}, {103, 1, 0, 600}, {102, 1, 0, 1}, {99, 1, 0, 300}, {106, 1, 0, 10}};
    for (const auto& d : draws)
        ASSERT_TRUE(DB_SQL_Exec(cn, fill, {d[0], d[1], d[2], d[3]}, "x"));
    ASSERT_TRUE(buildResultQueries(cn));
    ASSERT_EQ(Now_Time, 106);
    const std::vector<QVariantList> table =
        rows("SELECT Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 FROM result_data WHERE Time_No < 106 "
             "ORDER BY Time_No DESC, SEQ");
    ASSERT_EQ(table.size(), 904u);

    const std::shared_ptr<PastRecordRows> past = PastRecordRows::read(cn);
    ASSERT_TRUE(past);
    ASSERT_EQ(past->rowCount(), 904);
    auto check = [&](int index) {
        PastRecord r;
        ASSERT_TRUE(past->record(index, r)) << index;
        const QVariantList& t = table[static_cast<size_t>(index)];
        EXPECT_EQ(r.timeNo, t[0].toInt()) << index;
        EXPECT_EQ(r.seq, t[1].toInt()) << index;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(r.no[static_cast<size_t>(i)], t[2 + i].toInt()) << index << " column " << i;
        EXPECT_EQ(r.drawKnown, t[0].toInt() != 99) << index;
    };
    for (int index : {903, 452, 0})
        check(index);
    for (int index = 0; index < 904; ++index)
        check(index);
    EXPECT_EQ(table[2][1].toInt(), 9);

    // Each row on the background of its draw, grey and white in turn from the newest, the
    // drawn numbers of draw 105 (6 7 8 24 35 36, bonus 1) red and its bonus blue.
    struct Shown {
        int index;
        QString draw;
        VbColor back;
    };
    const Shown shown[] = {{0, "105回", 0xE0E0E0}, {3, "103回", 0xFFFFFF}, {602, "103回", 0xFFFFFF},
                           {603, "102回", 0xE0E0E0}, {604, "99回", 0xFFFFFF}, {903, "99回", 0xFFFFFF}};
    for (const Shown& s : shown) {
        std::vector<FlexCellValues> cells(9);
        past->rowCells(s.index, cells);
        EXPECT_EQ(cells[0].text, s.draw) << s.index;
        EXPECT_EQ(cells[8].text, s.draw.chopped(1)) << s.index;
        for (const FlexCellValues& c : cells)
            EXPECT_EQ(c.back, s.back) << s.index;
    }
    std::vector<FlexCellValues> first(9);
    past->rowCells(0, first);
    EXPECT_EQ(first[1].text, "06");
    EXPECT_EQ(first[1].fore, 0x0000FFu);
    EXPECT_EQ(first[3].text, "01");
    EXPECT_EQ(first[3].fore, 0xFF0000u);
    EXPECT_EQ(first[4].fore, static_cast<VbColor>(vbWindowText));

    // Records deleted after the reading: the rows keep their number; a row that no
    // record stands behind any more shows its draw alone.
    const std::shared_ptr<PastRecordRows> before = PastRecordRows::read(cn);
    ASSERT_TRUE(before);
    ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM result_data WHERE Time_No = 103", "x"));
    EXPECT_EQ(before->rowCount(), 904);
    PastRecord last;
    EXPECT_FALSE(before->record(903, last));
    EXPECT_EQ(last.timeNo, 99);
}

// How many records each draw shows: the draws are counted in runs as the rows are reached
// (the newest alone, then twice as many each time) and the oldest draw gets the records
// the others leave of the total. Each case is read from its last row first (every draw
// counted at once) and from its first row on (run by run); every row shows its own
// record, the first of each draw right after the last of the one before.
TEST_F(ResultStore, EachDrawShowsEveryOneOfItsRecords)
{
    load(SmallHistory());
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> draws;  // draw, records (SEQ 1 on), newest first
    };
    const Case cases[] = {
        {"one draw, one record", {{105, 1}}},
        {"one draw over two blocks", {{105, 300}}},
        {"the oldest draw one record past a block", {{105, 2}, {104, 257}}},
        {"the oldest draw counted with another", {{105, 3}, {104, 1}, {103, 256}, {102, 5}, {101, 2}, {99, 513}}},
        {"the oldest draw with one record", {{105, 40}, {104, 7}, {103, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM result_data", "x"));
        std::vector<std::pair<int, int>> expected;  // draw, SEQ of each row
        for (const auto& [draw, records] : c.draws) {
            ASSERT_TRUE(DB_SQL_Exec(cn,
                                    "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < ?) "
                                    "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                    "SELECT ?, i, 1, 2, 3, 4, 5, 6 FROM k",
                                    {records, draw}, "x"));
            for (int seq = 1; seq <= records; ++seq)
                expected.emplace_back(draw, seq);
        }
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                    "VALUES (106, 1, 1, 2, 3, 4, 5, 6)", "x"));  // the coming draw: shown nowhere
        ASSERT_TRUE(buildResultQueries(cn));
        ASSERT_EQ(Now_Time, 106);
        const int total = static_cast<int>(expected.size());
        for (const bool lastFirst : {true, false}) {
            SCOPED_TRACE(lastFirst ? "the last row read first" : "read from the first row");
            const std::shared_ptr<PastRecordRows> past = PastRecordRows::read(cn);
            ASSERT_TRUE(past);
            ASSERT_EQ(past->rowCount(), total);
            std::vector<int> order;
            if (lastFirst)
                order.push_back(total - 1);
            for (int i = 0; i < total; ++i)
                order.push_back(i);
            for (int index : order) {
                PastRecord r;
                ASSERT_TRUE(past->record(index, r)) << "row " << index << " shows its draw alone";
                EXPECT_EQ(r.timeNo, expected[static_cast<size_t>(index)].first) << index;
                EXPECT_EQ(r.seq, expected[static_cast<size_t>(index)].second) << index;
                std::vector<FlexCellValues> cells(9);
                past->rowCells(index, cells);
                EXPECT_EQ(cells[0].text, QString::number(r.timeNo) + QStringLiteral("回")) << index;
                EXPECT_EQ(cells[1].text, QStringLiteral("01")) << index;
            }
        }
    }
}

}  // namespace
}  // namespace ruzi::test
