// The rebuild while another program holds the database: a read transaction across the
// commit, a write lock, a read failure of the period's draws. Each ends in a message that
// says what failed, and nothing built before is lost.
#include "core/db/db_handle.h"
#include "core/globals.h"
#include "history/stats_rebuild.h"
#include "history_test.h"

#include <QFile>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace ruzi::test {
namespace {

// A second program on the database file, e.g. a database browser or a backup.
class OtherProgram {
public:
    OtherProgram()
    {
        EXPECT_EQ(sqlite3_open(QFile::encodeName(DB_Path()).constData(), &db_), SQLITE_OK);
    }
    ~OtherProgram() { sqlite3_close(db_); }
    // Holds a read transaction: the file cannot be committed to until it ends.
    void holdRead()
    {
        ASSERT_EQ(sqlite3_exec(db_, "BEGIN; SELECT count(*) FROM past_data;", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // Holds a write lock: nobody else may start writing.
    void holdWrite()
    {
        ASSERT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void release() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

class RebuildFaultTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        load(SmallHistory());
        ASSERT_TRUE(Period_Queries_Build({}));
        previousView_ = viewSql();
        DB_Close_All();
    }
    void TearDown() override
    {
        SetDbBusyTimeoutForTest(0);
        HistoryTest::TearDown();
    }
    static QString viewSql()
    {
        const auto r = rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Q_past_data'"));
        return r.empty() ? QString() : r[0][0].toString();
    }
    // Nothing stored was lost: the draws and the views of the previous rebuild are there.
    void expectNothingLost()
    {
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM past_data")), 5);
        EXPECT_EQ(viewSql(), previousView_);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Q_past_data")), 5);
        EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));
    }
    static PeriodChoice recent(int n)
    {
        PeriodChoice p;
        p.kind = PeriodKind::Recent;
        p.recent = n;
        return p;
    }
    QString previousView_;
};

TEST_F(RebuildFaultTest, AReadTransactionOfAnotherProgramIsWaitedFor)
{
    OtherProgram other;
    other.holdRead();
    std::thread backup([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        other.release();
    });
    const bool ok = Period_Queries_Build(recent(2));
    backup.join();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Q_past_data")), 2);
}

TEST_F(RebuildFaultTest, ACommitThatStaysBusyIsReportedAndRolledBack)
{
    SetDbBusyTimeoutForTest(100);
    OtherProgram other;
    other.holdRead();
    EXPECT_FALSE(Period_Queries_Build(recent(2)));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("集計の確定に失敗しました！！データベースが他のプログラムで使用中です！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ使用中エラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    other.release();
    expectNothingLost();
    // Once the other program lets go, the same rebuild goes through.
    ui().messages.clear();
    EXPECT_TRUE(Period_Queries_Build(recent(2)));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(RebuildFaultTest, AWriteLockOfAnotherProgramIsReportedAsInUse)
{
    SetDbBusyTimeoutForTest(100);
    OtherProgram other;
    other.holdWrite();
    EXPECT_FALSE(Period_Queries_Build(recent(2)));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("集計に失敗しました！！データベースが他のプログラムで使用中です！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ使用中エラー"));
    other.release();
    expectNothingLost();
}

TEST_F(RebuildFaultTest, AFailingReadOfThePeriodIsTitledWithTheSavedQuery)
{
    // A Q_past_data whose rows cannot be computed.
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn,
                            QStringLiteral("DROP VIEW Q_past_data; CREATE VIEW Q_past_data AS SELECT Time_No, "
                                           "abs(-9223372036854775807 - 1) AS TNo1, TNo2, TNo3, TNo4, TNo5, "
                                           "TNo6 FROM past_data"),
                            QStringLiteral("test")));
    std::vector<RelationDraw> draws;
    EXPECT_FALSE(Read_Period_Draws(cn, draws));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("Q_Past_Dataの読み込みに失敗しました！！エラーＳＱＬファイルを出力します！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("Q_Past_Data読み込みエラー"));
    EXPECT_EQ(readFile(App_Path + QStringLiteral("Err_SQL.txt")),
              QByteArray("Select Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 From Q_Past_Data  Order by  Time_No;\r\n"));
}

}  // namespace
}  // namespace ruzi::test
