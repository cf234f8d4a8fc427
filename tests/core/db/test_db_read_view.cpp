// The views a window makes for its own reading (DB_Read_View_Create): temporary views of
// the shared connection. Another program reading the file, or holding its write lock, costs
// them no wait and no box, and the file is not written; they shadow a saved query of their
// name, keep their last good text, and a text of their own fault goes to Err_SQL.txt as
// any view's does. A program that keeps everyone out is told as in use, Err_SQL.txt left
// alone.
#include "db_test_env.h"

#include "core/db/db_busy_wait.h"
#include "core/db/db_read_view.h"
#include "core/db/db_handle.h"
#include "platform/ini_file.h"
#include "support/other_program_hold.h"

#include <QFile>
#include <sqlite3.h>

namespace ruzi::test {
namespace {

class DbReadView : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        createAndConnect(cn_);
        ASSERT_TRUE(DB_SQL_Exec(cn_, "INSERT INTO past_data (Time_No, YMD, TNo1) VALUES (1, '2001-01-01', 1); "
                                     "INSERT INTO past_data (Time_No, YMD, TNo1) VALUES (2, '2001-01-04', 2)",
                                "t"));
    }
    void TearDown() override
    {
        SetDbBusyTimeoutForTest(0);
        cn_.close();
        DbTest::TearDown();
    }
    // The file's own count of its schema changes, read by another connection.
    static int fileSchemaVersion()
    {
        sqlite3* db = nullptr;
        int version = -1;
        if (sqlite3_open_v2(QFile::encodeName(DB_Path()).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK &&
                sqlite3_step(st) == SQLITE_ROW)
                version = sqlite3_column_int(st, 0);
            sqlite3_finalize(st);
        }
        sqlite3_close(db);
        return version;
    }
    int count(const QString& sql) { return scalar(cn_, sql).toInt(); }
    DbConnection cn_;
};

// Another program reads the file (a database browser's open transaction) or holds its
// write lock: the view is made at once, without a wait or a box, and the file is not
// written. Made in the file instead, it would wait for the reader's end and fail.
TEST_F(DbReadView, AnotherProgramsReadOrWriteLockCostsTheViewNoWait)
{
    SetDbBusyTimeoutForTest(60000);  // a wait would show as begun, and be long
    for (const char* hold : {"BEGIN; SELECT count(*) FROM past_data", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(hold);
        dbBusyNextAction();
        ui().messages.clear();
        const int version = fileSchemaVersion();
        OtherProgramHold other(DB_Path(), QByteArray());
        ASSERT_TRUE(other.hold(hold));
        const qint64 before = dbBusyWaitsBegunForTest();
        for (int n : {1, 2, 1}) {
            ASSERT_TRUE(DB_Read_View_Create(cn_, QStringLiteral("SELECT * FROM past_data WHERE Time_No = %1").arg(n),
                                            QStringLiteral("Q_past_data_Sum")));
            EXPECT_EQ(count(QStringLiteral("SELECT Time_No FROM Q_past_data_Sum")), n);
        }
        EXPECT_EQ(dbBusyWaitsBegunForTest(), before) << "a view of the window's own waited";
        EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text.toStdString();
        other.release();
        EXPECT_EQ(fileSchemaVersion(), version) << "the file was written";
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Q_past_data_Sum'")), 0);
    }
}

// A saved query of the same name that a file of an earlier version carries is shadowed,
// never dropped or changed; a saved query made in the file afterwards leaves the view as it
// is. A text the database refuses keeps the last good one and, the statement to blame,
// goes to Err_SQL.txt.
TEST_F(DbReadView, ItShadowsASavedQueryOfItsNameAndKeepsItsLastGoodText)
{
    ASSERT_TRUE(DB_View_Create(cn_, QStringLiteral("SELECT 7 AS Time_No"), QStringLiteral("Q_past_data_Sum")));
    ASSERT_TRUE(DB_Read_View_Create(cn_, QStringLiteral("SELECT * FROM past_data WHERE Time_No = 2"),
                                    QStringLiteral("Q_past_data_Sum")));
    EXPECT_EQ(count(QStringLiteral("SELECT Time_No FROM Q_past_data_Sum")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT Time_No FROM main.Q_past_data_Sum")), 7);
    // The saved query replaced in the file: the window's view stays.
    ASSERT_TRUE(DB_View_Create(cn_, QStringLiteral("SELECT 8 AS Time_No"), QStringLiteral("Q_past_data_Sum")));
    EXPECT_EQ(count(QStringLiteral("SELECT Time_No FROM Q_past_data_Sum")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT Time_No FROM main.Q_past_data_Sum")), 8);

    for (const QString& bad : {QStringLiteral("SELEKT * FROM past_data"), QStringLiteral("SELECT Time_Nr FROM past_data"),
                               QStringLiteral("SELECT * FROM past_data; DROP TABLE result_data")}) {
        SCOPED_TRACE(bad.toStdString());
        ui().messages.clear();
        EXPECT_FALSE(DB_Read_View_Create(cn_, bad, QStringLiteral("Q_past_data_Sum")));
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  QStringLiteral("Q_past_data_Sumのビュー作成に失敗しました！！エラーＳＱＬファイルを出力します！"));
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("ビュー作成エラー"));
        EXPECT_EQ(errSql(), bad.toUtf8() + "\r\n");
        EXPECT_EQ(count(QStringLiteral("SELECT Time_No FROM Q_past_data_Sum")), 2);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM result_data")), 0);
}

// A program that keeps everyone out (BEGIN EXCLUSIVE) keeps the read of the schema
// waiting: one wait, then the database in use, and Err_SQL.txt left alone.
TEST_F(DbReadView, AProgramThatKeepsEveryoneOutIsToldAsInUse)
{
    SetDbBusyTimeoutForTest(150);
    dbBusyNextAction();
    OtherProgramHold other(DB_Path(), QByteArray());
    ASSERT_TRUE(other.hold("BEGIN EXCLUSIVE"));
    ui().messages.clear();
    EXPECT_FALSE(DB_Read_View_Create(cn_, QStringLiteral("SELECT * FROM past_data WHERE Time_No = 9"),
                                     QStringLiteral("Q_past_data_Sum")));
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("Q_past_data_Sumのビュー作成に失敗しました！！データベースが他のプログラムで使用中です！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ使用中エラー"));
    EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));
}

// A database moved away while the program runs: the connection says so and names it, for
// a view of the window's and a saved query alike; Err_SQL.txt is left alone.
TEST_F(DbReadView, ADatabaseMovedAwayIsNamedByTheConnectionsBoxes)
{
    const QString away = DB_Path() + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(DB_Path(), away));
    for (bool temporary : {true, false}) {
        SCOPED_TRACE(temporary ? "a window's view" : "a saved query");
        ui().messages.clear();
        DbConnection none;
        const QString sql = QStringLiteral("SELECT * FROM past_data");
        EXPECT_FALSE(temporary ? DB_Read_View_Create(none, sql, QStringLiteral("Q_past_data_Sum"))
                               : DB_View_Create(none, sql, QStringLiteral("Q_past_data_Sum")));
        ASSERT_EQ(ui().messages.size(), 2u);
        EXPECT_EQ(ui().messages[0].text,
                  QStringLiteral("指定データベースに接続できません！データベースファイルがありません！\n") + DB_Path());
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ接続エラー"));
        EXPECT_EQ(ui().messages[1].title, QStringLiteral("mdbファイル接続エラー"));
        EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));
        EXPECT_FALSE(QFile::exists(DB_Path())) << "a database made in the gone one's place";
    }
    ASSERT_TRUE(QFile::rename(away, DB_Path()));
}

}  // namespace
}  // namespace ruzi::test
