// The start and the exit with damaged or misplaced database files, as a user's machine
// leaves them: a database the start cannot read beside a good backup, a compaction copy
// cut off part-way with the database gone, a complete database without its schema
// version, a backup that is the database under a second name, a read-only database.
// Each ends with every stored draw and prediction still there.
#include "shell_test.h"

#include "core/db/db_files.h"
#include "core/db/db_handle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

class StartRecovery : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());
        storePredictions(106, {"01-02-03-04-05-06", "10-11-12-13-14-15"});
    }
    // One whole life of the program: start, exit with the backup rotated.
    void liveOnce()
    {
        open();
        ASSERT_TRUE(loadedOk_);
        ASSERT_TRUE(closeWindow());
        ASSERT_TRUE(QFile::exists(dbBakPath()));
        ui().messages.clear();
    }
    static void exec(const QString& sql)
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, sql, "x"));
        cn.close();
        DB_Close_All();
    }
    // The names in the program folder that start with `prefix`.
    static QStringList filesStartingWith(const QString& prefix)
    {
        return QDir(App_Path).entryList({prefix + "*"}, QDir::Files, QDir::Name);
    }
    const QStringList kBoth{"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"};
};

TEST_F(StartRecovery, AFailedStartKeepsTheGoodBackupAndSaysSo)
{
    liveOnce();
    const QByteArray goodBackup = readFile(dbBakPath());
    exec("DROP TABLE result_data");  // the start's stored predictions cannot be read

    open();
    EXPECT_FALSE(loadedOk_);
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("SQLの読み込みに失敗しました！！エラーＳＱＬファイルを出力します！"));
    const ShownMessage& last = ui().messages.back();
    EXPECT_EQ(last.text, QStringLiteral("データベースを開けませんでした！！バックアップファイルは前回のまま残しています！\n") +
                             dbBakPath());
    EXPECT_EQ(last.title, QStringLiteral("起動エラー"));
    EXPECT_EQ(last.style, 48);
    EXPECT_EQ(readFile(dbBakPath()), goodBackup);
    EXPECT_FALSE(QFile::exists(dbNewPath()));

    // Every later failed start leaves it too; put back by hand, it starts with everything.
    open();
    EXPECT_FALSE(loadedOk_);
    EXPECT_EQ(readFile(dbBakPath()), goodBackup);
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
    ui().messages.clear();
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
}

TEST_F(StartRecovery, AFailedRebuildAtStartUpCompactsNothing)
{
    liveOnce();
    const QByteArray goodBackup = readFile(dbBakPath());
    window_ = std::make_unique<frmMain>();
    window_->rebuildFills().set(FillStep::AVR_Disp, [] { return false; });
    EXPECT_FALSE(window_->Form_Load());
    EXPECT_EQ(readFile(dbBakPath()), goodBackup);
    EXPECT_EQ(stored(106), kBoth);  // the loaded list was stored back unchanged
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー"));
}

TEST_F(StartRecovery, ACutOffCopyWithTheDatabaseGoneGivesWayToTheBackup)
{
    liveOnce();
    // What a kill during the compaction leaves: the copy's tables without rows, views or
    // version, with its journal; then the database itself went missing.
    {
        sqlite3* db = DbOpenKeyed(dbNewPath(), QByteArray(), true);
        ASSERT_NE(db, nullptr);
        for (const QString& sql : dbSchemaSteps().front().statements) {
            if (!sql.startsWith("CREATE TABLE"))
                continue;
            ASSERT_TRUE(DbExecAll(db, sql.toUtf8()));
        }
        sqlite3_close(db);
    }
    writeFile(dbNewPath() + "-journal", QByteArray());
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));

    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    EXPECT_TRUE(QFile::exists(dbBakPath()));  // restored as a copy: still a backup
    EXPECT_FALSE(dbSameFile(DB_Path(), dbBakPath()));
    // The copy that was not used is kept aside, with its journal, never deleted.
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    const QStringList aside = filesStartingWith("Ruzi_Tessen_New.mdb.unused-");
    ASSERT_EQ(aside.size(), 2) << aside.join(' ').toStdString();
    EXPECT_TRUE(aside[1].endsWith("-journal"));
}

TEST_F(StartRecovery, WithNoCompleteFileLeftTheStartBeginsAfreshAndKeepsThemAside)
{
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    INI_Write(Ini_File, "DB_PassWord", "not the key");  // the backup does not open
    writeFile(dbNewPath(), QByteArray(4096, 'x'));
    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 0);
    ASSERT_TRUE(closeWindow());
    // The exit's backup is the new database; the old files are kept under their own names.
    EXPECT_EQ(filesStartingWith("Ruzi_Tessen_New.mdb.unused-").size(), 1);
    const QStringList oldBackup = filesStartingWith("Ruzi_Tessen.bak.unused-");
    ASSERT_EQ(oldBackup.size(), 1);
    INI_Write(Ini_File, "DB_PassWord", "");
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    ASSERT_TRUE(QFile::remove(dbBakPath()));
    ASSERT_TRUE(QFile::rename(App_Path + oldBackup[0], dbBakPath()));
    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    EXPECT_EQ(stored(106), kBoth);
}

TEST_F(StartRecovery, ACompleteDatabaseWithoutItsVersionIsTakenAsItIs)
{
    // Encrypted by hand as SQLCipher documents it: the export copies tables, views and
    // rows, not user_version.
    DB_Close_All();
    const QString plain = DB_Path() + ".plain";
    ASSERT_TRUE(QFile::rename(DB_Path(), plain));
    {
        sqlite3* db = DbOpenKeyed(plain, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(DbExecBound(db, "ATTACH DATABASE ? AS encrypted KEY 'hand key'", {DB_Path()}));
        ASSERT_TRUE(DbExecAll(db, "SELECT sqlcipher_export('encrypted'); DETACH DATABASE encrypted;"));
        sqlite3_close(db);
    }
    INI_Write(Ini_File, "DB_PassWord", "hand key");
    ASSERT_EQ(scalar("PRAGMA user_version"), 0);

    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    EXPECT_EQ(scalar("PRAGMA user_version"), kDbSchemaVersion);
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    EXPECT_EQ(scalar("SELECT count(*) FROM avr"), 38);  // lookup rows not doubled
    EXPECT_EQ(scalar("SELECT count(*) FROM pattern"), 64);
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(StartRecovery, ABackupThatIsTheDatabaseUnderASecondNameIsSeparated)
{
    liveOnce();
    // An exit killed after the backup's link, before the compacted copy's rename.
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(dbBakPath()));
    ASSERT_EQ(::link(QFile::encodeName(DB_Path()).constData(), QFile::encodeName(dbBakPath()).constData()), 0);
    ASSERT_TRUE(dbSameFile(DB_Path(), dbBakPath()));
    const QByteArray before = readFile(DB_Path());

    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_FALSE(dbSameFile(DB_Path(), dbBakPath()));
    EXPECT_EQ(readFile(dbBakPath()), before);
    // A write of the session reaches the database only.
    exec("DELETE FROM result_data");
    EXPECT_TRUE(stored(106).isEmpty());
    EXPECT_EQ(readFile(dbBakPath()), before);
}

TEST_F(StartRecovery, TheCompactedDatabaseKeepsTheModeOfTheFileItReplaces)
{
    // A read-only database stays read-only after the exit's compaction; the backup, the
    // file itself, keeps its mode anyway.
    ASSERT_TRUE(QFile::setPermissions(DB_Path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                     QFileDevice::ReadOther));
    DB_Close_All();
    ASSERT_TRUE(compactAndRotate());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(DB_Path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ASSERT_EQ(::stat(QFile::encodeName(dbBakPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(stored(106), kBoth);
}

}  // namespace
}  // namespace ruzi::test
