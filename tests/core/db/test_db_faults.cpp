// The database layer when the file, the disk or the settings misbehave: each failure
// names its cause, Err_SQL.txt stays whole and private, and a key is never guessed.
#include "core/db/db_handle.h"
#include "db_test_env.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace ruzi::test {
namespace {

class DbFaultTest : public DbTest {
protected:
    void TearDown() override
    {
        SetFileWriteFaultForTest(-1);
        DbTest::TearDown();
    }
    static void rawExec(DbConnection& cn, const char* sql)
    {
        ASSERT_EQ(sqlite3_exec(cn.raw(), sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
};

TEST_F(DbFaultTest, AReadOnlyDatabaseSaysItCannotBeWritten)
{
    DbConnection cn;
    createAndConnect(cn);
    rawExec(cn, "PRAGMA query_only = 1");   // the engine's own read-only refusal
    EXPECT_FALSE(DB_View_Create(cn, QStringLiteral("SELECT 1 AS x"), QStringLiteral("Q_x")));
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM past_data"), QStringLiteral("削除")));
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("Q_xのビュー作成に失敗しました！！データベースに書き込めません（読み取り専用です）！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ書き込みエラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_EQ(ui().messages[1].text,
              QStringLiteral("削除の実行に失敗しました！！データベースに書き込めません（読み取り専用です）！"));
    // The statements are not to blame: no Err_SQL.txt.
    EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));
}

TEST_F(DbFaultTest, AStepGetsTheCauseOfItsOwnFailureOnly)
{
    DbConnection cn;
    createAndConnect(cn);
    rawExec(cn, "PRAGMA query_only = 1");
    // A read-only refusal that an earlier step survived.
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM past_data"), QStringLiteral("削除")));
    rawExec(cn, "PRAGMA query_only = 0");
    {
        // A later step stops on an empty read, which the layer reports without a fault of
        // the file: the refusal before is not its cause.
        DbFaultWatch step;
        Recordset rs;
        EXPECT_FALSE(DB_SQL_Open(cn, rs, QStringLiteral("SELECT * FROM past_data WHERE 0"), true));
        EXPECT_EQ(step.fault(), DbFileFault::None);
    }
    {
        // A later step fails on a statement of its own: no file fault.
        DbFaultWatch step;
        EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("SELECT no_such_column FROM past_data"), QStringLiteral("読込")));
        EXPECT_EQ(step.fault(), DbFileFault::None);
    }
    {
        // A step whose database does not open: the engine's reason is the step's cause,
        // though the layer shows it as a failed connection.
        DbFaultWatch step;
        writeFile(App_Path + QStringLiteral("other.mdb"), QByteArray(8192, 'x'));
        DbConnection other;
        EXPECT_FALSE(DB_Connect(other, App_Path + QStringLiteral("other.mdb")));
        EXPECT_EQ(step.fault(), DbFileFault::Io);
        // Inside it, an inner step collects its own; the outer keeps its first.
        rawExec(cn, "PRAGMA query_only = 1");
        DbFaultWatch inner;
        EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM past_data"), QStringLiteral("削除")));
        EXPECT_EQ(inner.fault(), DbFileFault::ReadOnly);
        EXPECT_EQ(step.fault(), DbFileFault::Io);
    }
}

TEST_F(DbFaultTest, AFullDatabaseSaysTheDiskIsFullAndKeepsEveryRow)
{
    DbConnection cn;
    createAndConnect(cn);
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO past_data (Time_No) VALUES (1)"), QString()));
    rawExec(cn, "PRAGMA max_page_count = 1");   // no page more than the file has: full
    {
        DbTransaction tx(cn, QStringLiteral("取込"));
        DbBatch batch(cn, QStringLiteral("INSERT INTO past_data (Time_No, YMD) VALUES (?, ?)"),
                      QStringLiteral("当選データ追加"));
        bool ok = true;
        for (int i = 2; ok && i < 5000; ++i)
            ok = batch.exec({i, QString(200, QLatin1Char('x'))});
        EXPECT_FALSE(ok);
    }
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("当選データ追加の実行に失敗しました！！ディスクの空き容量が足りません！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ書き込みエラー"));
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM past_data")).toInt(), 1);
}

TEST_F(DbFaultTest, AStatementWithoutAStepNameNamesTheActionOfItsTransaction)
{
    DbConnection cn;
    createAndConnect(cn);
    rawExec(cn, "PRAGMA max_page_count = 1");
    const QString full = QStringLiteral("に失敗しました！！ディスクの空き容量が足りません！");
    const QString create = QStringLiteral("CREATE TABLE w (x INTEGER)");
    {
        DbTransaction tx(cn, QStringLiteral("予想数字の保存"));
        EXPECT_FALSE(DB_SQL_Exec(cn, create, QString()));
        DbTransaction inner(cn);  // a transaction inside takes the name of the outer one
        DbBatch batch(cn, create, QString());
        EXPECT_FALSE(batch.exec({}));
        EXPECT_FALSE(DB_SQL_Exec(cn, create, QString()));
    }
    EXPECT_FALSE(DB_SQL_Exec(cn, create, QString()));  // no transaction: the database's update
    ASSERT_EQ(ui().messages.size(), 4u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("予想数字の保存") + full);
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("予想数字の保存") + full);
    EXPECT_EQ(ui().messages[2].text, QStringLiteral("予想数字の保存") + full);
    EXPECT_EQ(ui().messages[3].text, QStringLiteral("データベースの更新") + full);
    for (const ShownMessage& m : ui().messages)
        EXPECT_EQ(m.title, QStringLiteral("ＤＢ書き込みエラー"));

    // A statement at fault keeps its own message with its empty step name.
    ui().messages.clear();
    {
        DbTransaction tx(cn, QStringLiteral("予想数字の保存"));
        EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("SELEC 1"), QString()));
    }
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("の実行に失敗しました！！エラーＳＱＬファイルを出力します！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＳＱＬ実行エラー"));
}

TEST_F(DbFaultTest, ErrSqlIsPrivateAndStaysWholeWhenItsWriteFails)
{
    DbConnection cn;
    createAndConnect(cn);
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("SELEC 1"), QString()));
    const QString path = App_Path + QStringLiteral("Err_SQL.txt");
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                               QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // A full data folder: the previous file stays as it was, and the user hears of it.
    for (qint64 failAt : {0, 4}) {
        SCOPED_TRACE(failAt);
        ui().messages.clear();
        SetFileWriteFaultForTest(failAt);
        EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("SELECT * FROM nosuch"), QStringLiteral("表示")));
        EXPECT_EQ(errSql(), QByteArray("SELEC 1\r\n"));
        ASSERT_EQ(ui().messages.size(), 2u);
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＳＱＬ実行エラー"));
        EXPECT_EQ(ui().messages[1].text,
                  QStringLiteral("エラーＳＱＬファイル（Err_SQL.txt）を出力できませんでした！！ディスクの空き容量が足りま"
                                 "せん！\n") +
                      QFileInfo(path).absolutePath());
        EXPECT_EQ(ui().messages[1].title, QStringLiteral("エラーＳＱＬファイル出力エラー"));
    }
}

TEST_F(DbFaultTest, AKeyWhoseBytesAreNotCp932IsRefusedNotGuessed)
{
    // Two different keys whose bytes are not CP932 would both read as replacement
    // characters and so open the same database.
    writeFile(Ini_File, "[Setting]\r\nDB_PassWord=\x81\xff\x82\r\n");
    EXPECT_FALSE(DB_Ensure_Created());
    EXPECT_FALSE(QFile::exists(DB_Path()));   // no plain (or wrongly keyed) file is made
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(ui().messages[0].text.startsWith(
        QStringLiteral("設定ファイルの「DB_PassWord」に文字として読めないデータがあります！！")));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル読み込みエラー"));

    // An existing database is not opened with it either.
    writeFile(Ini_File, "[Setting]\r\n");
    ASSERT_TRUE(DB_Ensure_Created());
    DB_Close_All();
    writeFile(Ini_File, "[Setting]\r\nDB_PassWord=\x81\xff" "A\r\n");
    ui().messages.clear();
    DbConnection cn;
    EXPECT_FALSE(DB_Connect(cn, DB_Path()));
    EXPECT_FALSE(cn.isOpen());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル読み込みエラー"));
}

TEST_F(DbFaultTest, AKeyFromAUtf16SettingsFileKeysTheDatabase)
{
    QStringEncoder enc(QStringConverter::Utf16LE);
    writeFile(Ini_File, QByteArray("\xFF\xFE") + QByteArray(enc.encode(QStringLiteral("[Setting]\r\nDB_PassWord=鉄扇\r\n"))));
    ASSERT_TRUE(DB_Ensure_Created());
    EXPECT_FALSE(readFile(DB_Path()).startsWith("SQLite format 3"));   // encrypted
    DB_Close_All();
    // The same key stored as CP932 opens it: the key is the text, whatever the file's encoding.
    writeFile(Ini_File, QByteArray("[Setting]\r\nDB_PassWord=") + *ToCp932(QStringLiteral("鉄扇")) + "\r\n");
    DbConnection cn;
    EXPECT_TRUE(DB_Connect(cn, DB_Path()));
    EXPECT_TRUE(ui().messages.empty());
}

}  // namespace
}  // namespace ruzi::test
