// The start of the window with a rollback journal beside the database, followed box by
// box: the database's own journal played quietly; another file's kept aside with a box
// that names the file it belongs to, whose steps followed end in a quiet start with that
// file made whole; a mistyped key that stops the start with the key's box and changes
// nothing, the key put right settling it; another program's open write left alone, the
// start saying the database is in use.
#include "shell_test.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_journal.h"
#include "core/db/db_rotation.h"
#include "support/full_disk.h"
#include "support/other_program_write.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

class StartJournal : public ShellTest {
protected:
    void TearDown() override
    {
        SetDbBusyTimeoutForTest(0);
        ShellTest::TearDown();
    }
    static QString journal() { return DB_Path() + QStringLiteral("-journal"); }
    static QByteArray key() { return INI_Read(Ini_File, QStringLiteral("DB_PassWord"), QString()).toUtf8(); }
    static void exec(const QString& path, const QByteArray& sql)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, key(), false);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, sql)) << sql.constData();
        sqlite3_close(h);
    }
    static qint64 number(const QString& path, const QByteArray& sql)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, key(), false);
        const qint64 n = h ? dbNumber(h, sql) : -1;
        sqlite3_close(h);
        return n;
    }
    // A write of the program's kind (the file's mark raised first) killed once its pages
    // spilled into the file (the database, or `path`), before its commit: its journal hot
    // beside the file.
    static void writeKilledAfterItsPagesSpilled(const QString& path = DB_Path())
    {
        const qint64 mark = number(path, "PRAGMA application_id");
        const QByteArray k = key();
        DB_Close_All();
        const pid_t pid = ::fork();
        if (pid == 0) {
            sqlite3* h = DbOpenKeyed(path, k, false);
            if (h)
                DbExecAll(h, "PRAGMA cache_size = 1; BEGIN; PRAGMA application_id = " + QByteArray::number(mark + 1) +
                                 "; UPDATE past_data SET TNoB = 43; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                 "SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO result_data (Time_No, SEQ, TNo1, "
                                 "TNo2, TNo3, TNo4, TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, 6 FROM n");
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status));
        QFile j(dbJournalPath(path));
        ASSERT_TRUE(j.open(QIODevice::ReadOnly));
        ASSERT_NE(j.read(1), QByteArray(1, '\0'));
    }
    // A write of the program killed part-way in a child process, as the program writes it
    // (the layer raising the mark): big, 過去記録削除 of the stored predictions with a cache
    // of a few pages, so that its pages spill into the file before its end; small, 登録 of
    // a draw, its pages written into the file before its commit.
    static void programsWriteKilled(bool big)
    {
        DB_Close_All();
        const pid_t pid = ::fork();
        if (pid == 0) {
            DbConnection cn;
            if (!DB_Connect(cn, DB_Path()))
                ::_exit(2);
            bool ok = false;
            if (big) {
                sqlite3_exec(cn.raw(), "PRAGMA cache_size = 8", nullptr, nullptr, nullptr);
                DbTransaction tx(cn, QStringLiteral("過去記録削除"));
                ok = DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No <= 900"), QString());
                ::raise(SIGKILL);
            }
            DbTransaction tx(cn, QStringLiteral("登録"));
            ok = DB_SQL_Exec(cn,
                             QStringLiteral("INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, "
                                            "TNoB, SetBall) VALUES (2301, '2026-12-17', 3, 11, 19, 27, 35, 42, 7, 'B')"),
                             QString()) &&
                 sqlite3_db_cacheflush(cn.raw()) == SQLITE_OK;
            if (ok)
                ::raise(SIGKILL);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status));
        QFile j(journal());
        ASSERT_TRUE(j.open(QIODevice::ReadOnly));
        ASSERT_NE(j.read(1), QByteArray(1, '\0'));
    }
    // What the user's tables hold, in one line.
    static QString held(const QString& path)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, key(), false);
        QString out = QStringLiteral("unreadable");
        if (h)
            out = QString::number(dbNumber(h, "SELECT count(*) FROM past_data")) + QLatin1Char('/') +
                  QString::number(dbNumber(h, "SELECT total(TNoB) FROM past_data")) + QLatin1Char('/') +
                  QString::number(dbNumber(h, "SELECT count(*) FROM result_data"));
        sqlite3_close(h);
        return out;
    }
    static QStringList kept()
    {
        return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.mdb-journal.unused-*")}, QDir::Files);
    }
};

TEST_F(StartJournal, TheDatabasesOwnJournalIsPlayedQuietly)
{
    for (bool keyed : {false, true}) {
        SCOPED_TRACE(keyed);
        DB_Close_All();
        QFile::remove(DB_Path());
        loadSmallHistory(keyed, {"01-02-03-04-05-06"});
        exec(DB_Path(), "PRAGMA application_id = 4242");
        const QString before = held(DB_Path());
        writeKilledAfterItsPagesSpilled();
        const qint64 settlings = dbSettlingsForTest();
        open();
        EXPECT_TRUE(loadedOk_);
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_FALSE(QFile::exists(journal()));
        EXPECT_TRUE(kept().isEmpty());
        // The journal settled once in the start, in its one place.
        EXPECT_EQ(dbSettlingsForTest() - settlings, 1);
        ASSERT_TRUE(closeWindow());
        window_.reset();
        EXPECT_EQ(held(DB_Path()), before);
        INI_Write(Ini_File, "DB_PassWord", "");
    }
}

TEST_F(StartJournal, AnotherFilesJournalIsKeptAsideNamingItsFileAndTheStepsFollowedMakeItWhole)
{
    loadSmallHistory(false, {"01-02-03-04-05-06"});
    exec(DB_Path(), "PRAGMA application_id = 4242");
    // The user's copy, a new file since (another mark), with a draw less.
    const QString copy = tmpPath() + QStringLiteral("/copy.mdb");
    ASSERT_TRUE(QFile::copy(DB_Path(), copy));
    exec(copy, "PRAGMA application_id = 99; DELETE FROM past_data WHERE Time_No = 101");
    const QString before = held(DB_Path());
    const QString copyHeld = held(copy);
    writeKilledAfterItsPagesSpilled();
    const QString half = App_Path + QStringLiteral("x.half");
    ASSERT_TRUE(QFile::rename(DB_Path(), half));
    ASSERT_TRUE(QFile::rename(copy, DB_Path()));
    const QByteArray journalBytes = readFile(journal());
    open();
    ASSERT_TRUE(loadedOk_);
    ASSERT_EQ(kept().size(), 1);
    const QString aside = App_Path + kept()[0];
    EXPECT_TRUE(readFile(aside) == journalBytes);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    EXPECT_EQ(ui().messages[0].style, 64);
    EXPECT_EQ(ui().messages[0].text.toStdString(),
              (QStringLiteral("データベースの横に、途中で終わった書き込みの記録（Ruzi_Tessen.mdb-journal）がありました。"
                              "今の Ruzi_Tessen.mdb のものと確かめられなかったため、当てずに別名で残しました：\n") +
               aside +
               QStringLiteral("\nこの記録は、書き込みが途中で終わった時に Ruzi_Tessen.mdb という名前だったファイルの"
                              "ものです。x.half を書き込みの前の状態に戻すには、プログラムを終了してから、次の順に"
                              "行って下さい！\n"
                              "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.current）\n"
                              "２．x.half の名前を Ruzi_Tessen.mdb に戻す\n"
                              "３．別名で残した記録の名前を Ruzi_Tessen.mdb-journal に戻す\n"
                              "次の起動で、x.half を書き込みの前の状態に戻します。"))
                  .toStdString());
    ASSERT_TRUE(closeWindow());
    window_.reset();
    ui().messages.clear();
    // The steps, as the box says them.
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
    ASSERT_TRUE(QFile::rename(half, DB_Path()));
    ASSERT_TRUE(QFile::rename(aside, journal()));
    open();
    EXPECT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_TRUE(kept().isEmpty());
    ASSERT_TRUE(closeWindow());
    window_.reset();
    EXPECT_EQ(held(DB_Path()), before);
    EXPECT_EQ(held(DB_Path() + QStringLiteral(".current")), copyHeld);
}

// A database browser's UPDATE of two stored predictions on two pages, killed after its
// cache spilled the first page into the file: its journal holds no record of page 1. The
// box says that the database holds the browser's half write and names a copy of the
// database as the journal's file; the exit makes no backup of it; the steps followed end
// in a quiet start with that copy as before the browser's write.
TEST_F(StartJournal, AnotherProgramsJournalWithoutItsFirstPageIsPlayedWhenTheBoxIsFollowed)
{
    for (bool keyed : {false, true}) {
        SCOPED_TRACE(keyed);
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(App_Path + name));
        loadSmallHistory(keyed, {"01-02-03-04-05-06"});
        exec(DB_Path(), "PRAGMA application_id = 4242; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                        "FROM n WHERE i < 3000) INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, "
                        "TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, 6 FROM n");
        const QByteArray predictions = "SELECT total(TNo6) FROM result_data";
        const QString before = held(DB_Path());
        const qint64 sixes = number(DB_Path(), predictions);
        DB_Close_All();
        ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(DB_Path(), key(), "UPDATE result_data SET TNo6 = 7 WHERE Time_No = 900 AND SEQ = 1",
                                                                  "UPDATE result_data SET TNo6 = 7 WHERE Time_No = 900 AND SEQ = 3000"));
        ASSERT_GT(QFile(journal()).size(), 0);
        open();
        ASSERT_TRUE(loadedOk_);
        ASSERT_EQ(kept().size(), 1);
        const QString aside = App_Path + kept()[0];
        const QStringList copies =
            QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.mdb.unused-*")}, QDir::Files);
        ASSERT_EQ(copies.size(), 1);
        const QString copy = copies[0];
        // The database holds the browser's half write: said first, with the steps.
        const QString steps = QStringLiteral("１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.current）\n２．") +
                              copy + QStringLiteral(" の名前を Ruzi_Tessen.mdb に戻す\n３．") + kept()[0] +
                              QStringLiteral(" の名前を Ruzi_Tessen.mdb-journal に戻す\n次の起動で、書き込みの前の状態に"
                                             "戻します。");
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (QStringLiteral("データベース（Ruzi_Tessen.mdb）に、ほかのプログラムの途中で終わった書き込みが入っています！"
                                  "その書き込みを元に戻す記録（Ruzi_Tessen.mdb-journal）を、今のデータベースのコピーと"
                                  "一緒に別名で残しました。\n書き込みの前の状態に戻すには、何も入力せずにプログラムを終了"
                                  "してから、次の順に行って下さい！\n") +
                   steps +
                   QStringLiteral("\nそれまでは、終了時に最適化とバックアップを行わず、バックアップファイルを今のまま"
                                  "残します！\n別名で残した記録：\n") +
                   aside + QStringLiteral("\n今のデータベースのコピー：\n") + App_Path + copy)
                      .toStdString());
        ASSERT_TRUE(closeWindow());
        window_.reset();
        // The exit made no backup of the database with the browser's half write.
        EXPECT_FALSE(QFile::exists(dbBakPath()));
        ui().messages.clear();
        // The steps, as the box says them.
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
        ASSERT_TRUE(QFile::rename(App_Path + copy, DB_Path()));
        ASSERT_TRUE(QFile::rename(aside, journal()));
        open();
        EXPECT_TRUE(loadedOk_);
        EXPECT_FALSE(QFile::exists(journal()));
        EXPECT_TRUE(kept().isEmpty());
        // The journal's box does not come back, and nothing else is to be told.
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(closeWindow());
        window_.reset();
        ui().messages.clear();
        EXPECT_EQ(held(DB_Path()), before);
        EXPECT_EQ(number(DB_Path(), predictions), sixes);
        // The start after it is quiet too.
        open();
        EXPECT_TRUE(loadedOk_);
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(closeWindow());
        window_.reset();
        INI_Write(Ini_File, "DB_PassWord", "");
    }
}

TEST_F(StartJournal, AMistypedKeyBesideAJournalStopsTheStartAndChangesNothing)
{
    loadSmallHistory(true, {"01-02-03-04-05-06"});
    exec(DB_Path(), "PRAGMA application_id = 4242");
    const QString before = held(DB_Path());
    writeKilledAfterItsPagesSpilled();
    const QByteArray journalBytes = readFile(journal());
    const QByteArray databaseBytes = readFile(DB_Path());
    INI_Write(Ini_File, "DB_PassWord", "鍵を間違えた");
    open();
    EXPECT_FALSE(loadedOk_);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
    EXPECT_EQ(ui().messages[0].text.toStdString(),
              (QStringLiteral("データベースを開けませんでした！！データベースが使えません（設定ファイルの鍵（DB_PassWord）"
                              "では開けません）！\n") +
               DB_Path() +
               QStringLiteral("\n設定ファイルの鍵（DB_PassWord）が違っている可能性があります！設定ファイルを確かめて"
                              "下さい！\n") +
               Ini_File)
                  .toStdString());
    window_.reset();
    DB_Close_All();
    EXPECT_TRUE(readFile(journal()) == journalBytes);
    EXPECT_TRUE(readFile(DB_Path()) == databaseBytes);
    EXPECT_TRUE(kept().isEmpty());
    EXPECT_FALSE(QFile::exists(DB_Path() + QStringLiteral(".settling")));
    // The key put right: the next start plays the database's own journal, quietly.
    INI_Write(Ini_File, "DB_PassWord", "鍵");
    ui().messages.clear();
    open();
    EXPECT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    ASSERT_TRUE(closeWindow());
    window_.reset();
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_EQ(held(DB_Path()), before);
}

TEST_F(StartJournal, AnotherProgramsOpenWriteIsLeftAloneAndTheStartSaysTheDatabaseIsInUse)
{
    loadSmallHistory(false, {"01-02-03-04-05-06"});
    DB_Close_All();
    OtherProgramWrite browser;
    ASSERT_TRUE(browser.begin(DB_Path(), QByteArray(),
                              "PRAGMA cache_size = 1; BEGIN; PRAGMA application_id = 5; WITH RECURSIVE n(i) AS (SELECT 1 "
                              "UNION ALL SELECT i + 1 FROM n WHERE i < 3000) INSERT INTO result_data (Time_No, SEQ, TNo1, "
                              "TNo2, TNo3, TNo4, TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, 6 FROM n"));
    const QByteArray journalBytes = readFile(journal());
    const QByteArray databaseBytes = readFile(DB_Path());
    SetDbBusyTimeoutForTest(50);  // the program's own wait for the other program's lock, shortened
    open();
    EXPECT_FALSE(loadedOk_);
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_TRUE(shownTexts().join('|').contains(QStringLiteral("データベースが他のプログラムで使用中です！")))
        << shownTexts().join('|').toStdString();
    window_.reset();
    DB_Close_All();
    EXPECT_TRUE(readFile(journal()) == journalBytes);
    EXPECT_TRUE(readFile(DB_Path()) == databaseBytes);
    EXPECT_TRUE(kept().isEmpty());
    EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
    EXPECT_EQ(number(DB_Path(), "SELECT count(*) FROM result_data WHERE Time_No = 900"), 3000);
}

// The database's own journal of a write of the program, big and small, plain and
// encrypted, on a drive where a file costs every byte its size says (exFAT, FAT32 on a
// USB stick): the start runs under a limit on the size of every file written of twice the
// database, and is quiet, with every row as before the write.
TEST_F(StartJournal, TheDatabasesOwnJournalIsPlayedQuietlyWhereAFileCostsItsSize)
{
    for (bool keyed : {false, true}) {
        for (bool big : {true, false}) {
            SCOPED_TRACE(keyed ? "encrypted" : "plain");
            SCOPED_TRACE(big ? "過去記録削除 cut off" : "登録 cut off");
            DB_Close_All();
            for (const QString& name : QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*")}, QDir::Files))
                ASSERT_TRUE(QFile::remove(App_Path + name));
            loadSmallHistory(keyed, {"01-02-03-04-05-06"});
            exec(DB_Path(), "PRAGMA application_id = 4242; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                            "FROM n WHERE i < 3000) INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, "
                            "TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, 6 FROM n");
            const QString before = held(DB_Path());
            programsWriteKilled(big);
            {
                FileSizeLimit limit(2 * QFileInfo(DB_Path()).size());
                ASSERT_TRUE(limit.ok());
                open();
            }
            EXPECT_TRUE(loadedOk_);
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
            EXPECT_FALSE(QFile::exists(journal()));
            EXPECT_TRUE(kept().isEmpty());
            ASSERT_TRUE(closeWindow());
            window_.reset();
            ui().messages.clear();
            EXPECT_EQ(held(DB_Path()), before);
            INI_Write(Ini_File, "DB_PassWord", "");
        }
    }
}

// Another program's journal without a record of page 1 whose pair cannot be recorded (a
// folder stands in the record's place): kept aside, its steps would lead back to the same
// box, so it stays beside the database and the start stops with 起動エラー naming the
// record's file. Done as that box says (the record made writable), the next start keeps it
// aside with its copy and gives the steps, and the steps followed undo the write.
TEST_F(StartJournal, AJournalWhosePairCannotBeRecordedStopsTheStartUntilItCanBe)
{
    loadSmallHistory(false, {"01-02-03-04-05-06"});
    exec(DB_Path(), "PRAGMA application_id = 4242; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                    "FROM n WHERE i < 3000) INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, "
                    "TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, 6 FROM n");
    const QString record = App_Path + QStringLiteral("Ruzi_Tessen.journals");
    ASSERT_TRUE(QDir().mkpath(record + QStringLiteral("/in the way")));
    DB_Close_All();
    ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(DB_Path(), QByteArray(),
                                                              "UPDATE result_data SET TNo6 = 7 WHERE Time_No = 900 AND SEQ = 1",
                                                              "UPDATE result_data SET TNo6 = 7 WHERE Time_No = 900 AND SEQ = 3000"));
    const QByteArray halfBytes = readFile(DB_Path());
    const QByteArray journalBytes = readFile(journal());
    open();
    EXPECT_FALSE(loadedOk_);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_EQ(ui().messages[0].text.toStdString(),
              (QStringLiteral("データベースの横に、途中で終わった書き込みの記録（Ruzi_Tessen.mdb-journal）がありました。"
                              "今の Ruzi_Tessen.mdb のものと確かめられなかったため、今の Ruzi_Tessen.mdb のコピーと組で"
                              "別名で残そうとしましたが、組であることを記録できませんでした！！\n") +
               record +
               QStringLiteral("\n今の Ruzi_Tessen.mdb に当てないように、起動を中止しました。ファイルには何も手を加えて"
                              "いません。このファイルに書き込めるようにしてから（ディスクに空きが無ければ空きを作って"
                              "から）、もう一度起動して下さい！"))
                  .toStdString());
    window_.reset();
    ui().messages.clear();
    EXPECT_TRUE(readFile(DB_Path()) == halfBytes);
    EXPECT_TRUE(readFile(journal()) == journalBytes);
    EXPECT_TRUE(kept().isEmpty());
    // Done as the box says: the record's file made writable (the folder in its way gone).
    QDir(record).removeRecursively();
    open();
    ASSERT_TRUE(loadedOk_);
    ASSERT_EQ(kept().size(), 1);
    const QString aside = App_Path + kept()[0];
    const QStringList copies = QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.mdb.unused-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    EXPECT_TRUE(ui().messages[0].text.contains(QStringLiteral("次の順に行って下さい！")));
    ASSERT_TRUE(closeWindow());
    window_.reset();
    ui().messages.clear();
    // Its steps, as that box says them.
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".current")));
    ASSERT_TRUE(QFile::rename(App_Path + copies[0], DB_Path()));
    ASSERT_TRUE(QFile::rename(aside, journal()));
    open();
    EXPECT_TRUE(loadedOk_);
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    ASSERT_TRUE(closeWindow());
    window_.reset();
    EXPECT_EQ(number(DB_Path(), "SELECT count(*) FROM result_data WHERE TNo6 = 7"), 0);
}

// A journal beside the backup that is another file's (the database's, moved in): kept
// aside with a box that names the backup and the file it belongs to; the steps followed
// make that file whole at the next start, quietly.
TEST_F(StartJournal, AJournalBesideTheBackupNotItsOwnIsKeptAsideNamingItsFile)
{
    loadSmallHistory(false, {"01-02-03-04-05-06"});
    exec(DB_Path(), "PRAGMA application_id = 4242");
    ASSERT_TRUE(QFile::copy(DB_Path(), dbBakPath()));
    exec(dbBakPath(), "PRAGMA application_id = 77");
    const QString before = held(DB_Path());
    writeKilledAfterItsPagesSpilled();
    const QString bakJournal = dbBakPath() + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::rename(journal(), bakJournal));
    // The half-written database moved away as the user would, so that the start opens a
    // whole one.
    const QString half = App_Path + QStringLiteral("x.half");
    ASSERT_TRUE(QFile::rename(DB_Path(), half));
    ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
    open();
    ASSERT_TRUE(loadedOk_);
    const QStringList keptNames =
        QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.bak-journal.unused-*")}, QDir::Files);
    ASSERT_EQ(keptNames.size(), 1);
    const QString aside = App_Path + keptNames[0];
    EXPECT_FALSE(QFile::exists(bakJournal));
    ASSERT_GE(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    const QString text = shownTexts().join('|');
    EXPECT_TRUE(text.contains(
        QStringLiteral("バックアップファイルの横に、途中で終わった書き込みの記録（Ruzi_Tessen.bak-journal）がありました。"
                       "今の Ruzi_Tessen.bak のものと確かめられなかったため、当てずに別名で残しました：\n") +
        aside +
        QStringLiteral("\nこの記録は、書き込みが途中で終わった時に Ruzi_Tessen.bak という名前だったファイルのものです。"
                       "x.half を書き込みの前の状態に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                       "１．今の Ruzi_Tessen.bak の名前を変えて残す（例：Ruzi_Tessen.bak.current）\n"
                       "２．x.half の名前を Ruzi_Tessen.bak に戻す\n"
                       "３．別名で残した記録の名前を Ruzi_Tessen.bak-journal に戻す\n"
                       "次の起動で、x.half を書き込みの前の状態に戻します。")))
        << text.toStdString();
    ASSERT_TRUE(closeWindow());
    window_.reset();
    ui().messages.clear();
    // The steps, as the box says them.
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(dbBakPath(), dbBakPath() + QStringLiteral(".current")));
    ASSERT_TRUE(QFile::rename(half, dbBakPath()));
    ASSERT_TRUE(QFile::rename(aside, bakJournal));
    open();
    EXPECT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_FALSE(QFile::exists(bakJournal));
    // The half file made whole: what the database held before the write.
    EXPECT_EQ(held(dbBakPath()), before);
    ASSERT_TRUE(closeWindow());
    window_.reset();
}

// The same journal beside the backup where it cannot be kept aside (the folder refuses
// its rename): the start stops before anything opens the backup, with 起動エラー naming
// the journal and the backup; done as the box says (the folder writable again), the next
// start keeps it aside and tells it.
TEST_F(StartJournal, AJournalBesideTheBackupThatCannotBeKeptAsideStopsTheStartNamingIt)
{
    loadSmallHistory(false, {"01-02-03-04-05-06"});
    exec(DB_Path(), "PRAGMA application_id = 4242");
    ASSERT_TRUE(QFile::copy(DB_Path(), dbBakPath()));
    exec(dbBakPath(), "PRAGMA application_id = 77");
    writeKilledAfterItsPagesSpilled();
    const QString bakJournal = dbBakPath() + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::rename(journal(), bakJournal));
    ASSERT_TRUE(QFile::rename(DB_Path(), App_Path + QStringLiteral("x.half")));
    ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
    const QByteArray journalBytes = readFile(bakJournal);
    const QByteArray backupBytes = readFile(dbBakPath());
    SetRenameFaultForTest([&](const QString& from, const QString&) { return from == bakJournal ? EACCES : 0; });
    open();
    SetRenameFaultForTest({});
    EXPECT_FALSE(loadedOk_);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_EQ(ui().messages[0].text.toStdString(),
              (QStringLiteral("バックアップファイルの横に、途中で終わった書き込みの記録（Ruzi_Tessen.bak-journal）があり"
                              "ました。今の Ruzi_Tessen.bak のものと確かめられなかったため、別名で残そうとしましたが、"
                              "できませんでした！！\n") +
               bakJournal +
               QStringLiteral("\n今の Ruzi_Tessen.bak に当てないように、起動を中止しました。このフォルダに書き込める"
                              "ようにしてから（ディスクに空きが無ければ空きを作ってから）、もう一度起動して下さい！"))
                  .toStdString());
    window_.reset();
    ui().messages.clear();
    DB_Close_All();
    EXPECT_TRUE(readFile(bakJournal) == journalBytes);
    EXPECT_TRUE(readFile(dbBakPath()) == backupBytes);
    // Done as the box says: the next start keeps it aside and tells it.
    open();
    EXPECT_TRUE(loadedOk_);
    EXPECT_FALSE(QFile::exists(bakJournal));
    EXPECT_EQ(QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.bak-journal.unused-*")}, QDir::Files).size(), 1);
    EXPECT_TRUE(shownTexts().join('|').contains(QStringLiteral("当てずに別名で残しました")))
        << shownTexts().join('|').toStdString();
    EXPECT_TRUE(readFile(dbBakPath()) == backupBytes) << "played into the backup";
    ASSERT_TRUE(closeWindow());
    window_.reset();
}

// A journal of a copy of the database (its write killed) put beside the backup: the live
// database shares the copy's mark, yet it is never the file the box names; the copy is,
// where it lies beside the backup, and its steps followed make it whole as the backup with
// the database untouched; where it does not, the box says so and gives no step.
TEST_F(StartJournal, AJournalBesideTheBackupIsNeverTakenForTheLiveDatabases)
{
    for (const bool besideIt : {true, false}) {
        SCOPED_TRACE(besideIt);
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*")}, QDir::Files))
            QFile::remove(App_Path + name);
        loadSmallHistory(false, {"01-02-03-04-05-06"});
        exec(DB_Path(), "PRAGMA application_id = 4242");
        ASSERT_TRUE(QFile::copy(DB_Path(), dbBakPath()));
        exec(dbBakPath(), "PRAGMA application_id = 77");
        // Named so that it comes after the database in the folder's order.
        const QString copy = besideIt ? App_Path + QStringLiteral("Ruzi_Tessen.mdb.copy")
                                      : tmpPath() + QStringLiteral("/Ruzi_Tessen.mdb.copy");
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(DB_Path(), copy));
        const QString before = held(copy);
        writeKilledAfterItsPagesSpilled(copy);
        const QString bakJournal = dbJournalPath(dbBakPath());
        ASSERT_TRUE(QFile::rename(dbJournalPath(copy), bakJournal));
        open();
        ASSERT_TRUE(loadedOk_);
        const QStringList keptNames =
            QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.bak-journal.unused-*")}, QDir::Files);
        ASSERT_EQ(keptNames.size(), 1);
        const QString aside = App_Path + keptNames[0];
        const QString found =
            QStringLiteral("バックアップファイルの横に、途中で終わった書き込みの記録（Ruzi_Tessen.bak-journal）がありました。"
                           "今の Ruzi_Tessen.bak のものと確かめられなかったため、当てずに別名で残しました：\n") +
            aside +
            QStringLiteral("\nこの記録は、書き込みが途中で終わった時に Ruzi_Tessen.bak という名前だったファイルのものです。");
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (found + (besideIt ? QStringLiteral("Ruzi_Tessen.mdb.copy を書き込みの前の状態に戻すには、プログラムを"
                                                      "終了してから、次の順に行って下さい！\n"
                                                      "１．今の Ruzi_Tessen.bak の名前を変えて残す（例：Ruzi_Tessen.bak.current）\n"
                                                      "２．Ruzi_Tessen.mdb.copy の名前を Ruzi_Tessen.bak に戻す\n"
                                                      "３．別名で残した記録の名前を Ruzi_Tessen.bak-journal に戻す\n"
                                                      "次の起動で、Ruzi_Tessen.mdb.copy を書き込みの前の状態に戻します。")
                                     : QStringLiteral("そのファイルは、このフォルダにはありません。今の Ruzi_Tessen.bak は"
                                                      "別のファイルのため、記録を当てずにそのまま残します。")))
                      .toStdString());
        ASSERT_TRUE(closeWindow());
        window_.reset();
        ui().messages.clear();
        const QString live = held(DB_Path());
        const QByteArray backup = readFile(dbBakPath());
        if (besideIt) {
            // The steps, as the box says them.
            DB_Close_All();
            ASSERT_TRUE(QFile::rename(dbBakPath(), dbBakPath() + QStringLiteral(".current")));
            ASSERT_TRUE(QFile::rename(copy, dbBakPath()));
            ASSERT_TRUE(QFile::rename(aside, bakJournal));
            open();
            EXPECT_TRUE(loadedOk_);
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
            EXPECT_FALSE(QFile::exists(bakJournal));
            EXPECT_EQ(held(dbBakPath()), before);
            ASSERT_TRUE(closeWindow());
            window_.reset();
            EXPECT_TRUE(readFile(dbBakPath() + QStringLiteral(".current")) == backup);
        }
        // The database as it was, whatever was done.
        EXPECT_EQ(held(DB_Path()), live);
        EXPECT_EQ(held(DB_Path()), before);
    }
}

}  // namespace
}  // namespace ruzi::test
