// The start and the exit with damaged or misplaced database files, as a user's machine
// leaves them: a database the start cannot read beside a good backup, a compaction copy
// cut off part-way with the database gone, a complete database without its schema
// version, a backup that is the database under a second name, a read-only database.
// Each ends with every stored draw and prediction still there.
#include "shell_test.h"

#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_schema.h"

#include <functional>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

// What the files of the fixture's first life hold, as a restore's box says it.
const QString kFirstLifeHeld = QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字2件）");
const QString kBackupLacks = QStringLiteral(
    "\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と予想数字は入っていません！");

class StartRecovery : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());
        insertStoredPredictions(106, {"01-02-03-04-05-06", "10-11-12-13-14-15"});
    }
    void TearDown() override
    {
        SetRenameFaultForTest({});
        SetDbSharedOpenHookForTest({});
        ShellTest::TearDown();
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
    // A copy of the database taken two exits before, put in its place: the backup holds
    // draw 106, which the database lacks.
    void olderCopyInPlace()
    {
        liveOnce();
        const QByteArray older = readFile(DB_Path());
        exec("INSERT INTO past_data (Time_No) VALUES (106)");
        liveOnce();
        liveOnce();
        DB_Close_All();
        writeFile(DB_Path(), older);
    }
    // `work` run in a child process that a kill ends at the file step `step`; true when
    // it died so.
    static bool killedAt(const char* step, const std::function<void()>& work)
    {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const QByteArray at(step);
            SetRotationStepHookForTest([at](const char* reached) {
                if (at == reached)
                    ::raise(SIGKILL);
            });
            work();
            ::_exit(0);
        }
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status);
    }
    // The names in the program folder that start with `prefix`.
    static QStringList filesStartingWith(const QString& prefix)
    {
        return QDir(App_Path).entryList({prefix + "*"}, QDir::Files, QDir::Name);
    }
    const QStringList kBoth{"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"};
    const QString kPutBackHint = QStringLiteral(
        "\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
        "１．使えない Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.damaged）\n"
        "２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピーする\n"
        "バックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と予想数字は入っていません！");
    // As the box says, in its order: the unusable database renamed, the backup copied.
    static void putBackAsTheBoxSays()
    {
        DB_Close_All();
        QFile::remove(DB_Path() + ".damaged");
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + ".damaged"));
        ASSERT_TRUE(QFile::copy(dbBakPath(), DB_Path()));
    }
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
    // The database opened, but lacks a table: the box names the step that failed, why
    // the database cannot be used, and how to put the backup back.
    const ShownMessage& last = ui().messages.back();
    EXPECT_EQ(last.text, QStringLiteral("保存した予想数字を読み込めませんでした！！データベースが使えません（必要な表やクエリが"
                                        "欠けています）！\n") +
                             DB_Path() + QStringLiteral("\nバックアップファイルは使えます：\n") + dbBakPath() +
                             kPutBackHint);
    EXPECT_EQ(last.title, QStringLiteral("起動エラー"));
    EXPECT_EQ(last.style, 48);
    EXPECT_EQ(readFile(dbBakPath()), goodBackup);
    EXPECT_FALSE(QFile::exists(dbNewPath()));

    // Every later failed start leaves it too; put back by hand, it starts with everything.
    open();
    EXPECT_FALSE(loadedOk_);
    EXPECT_EQ(readFile(dbBakPath()), goodBackup);
    putBackAsTheBoxSays();
    ui().messages.clear();
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
}

TEST_F(StartRecovery, AFailedStartNamesTheFailedStepAndWhatWouldHelp)
{
    liveOnce();
    const QByteArray good = readFile(DB_Path());
    const QByteArray goodBackup = readFile(dbBakPath());
    const QString kept = QStringLiteral("バックアップファイルは前回のまま残しています！\n") + dbBakPath();
    const QString usable = QStringLiteral("\nバックアップファイルは使えます：\n") + dbBakPath() + kPutBackHint;
    const QString notADatabase = QStringLiteral("データベースが使えません（データベースファイルではありません）！\n") + DB_Path();
    struct Case {
        const char* what;
        std::function<void()> damage;
        QString text;       // the last box
        bool putBackHelps;  // the box says how to put the backup back, and doing so gives a start
    };
    const std::vector<Case> cases = {
        {"a damaged file", [this] { writeFile(DB_Path(), QByteArray(8192, 'x')); },
         QStringLiteral("データベースを開けませんでした！！") + notADatabase + usable, true},
        {"a schema step refused",
         [] {
             // A file of the step before, with a table where the step's index goes.
             exec("PRAGMA user_version = 2");
             exec("DROP INDEX past_data_newest");
             exec("CREATE TABLE past_data_newest (x)");
         },
         // The file is sound: the backup would cost the user what came after it.
         QStringLiteral("データベースの更新に失敗しました！！") + kept, false},
        {"stored predictions unreadable", [] { exec("DROP TABLE result_data"); },
         QStringLiteral("保存した予想数字を読み込めませんでした！！データベースが使えません（必要な表やクエリが欠けて"
                        "います）！\n") + DB_Path() + usable, true},
        {"statistics", [this] { window_->rebuildFills().set(FillStep::AVR_Disp, [] { return false; }); },
         QStringLiteral("集計に失敗しました！！") + kept, false},
        {"a read-only database",
         [] { SetDbSharedOpenHookForTest([](sqlite3* db) { sqlite3_exec(db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr); }); },
         QStringLiteral("集計に失敗しました！！データベースが読み取り専用です！読み取り専用を解除してから起動して下さい！\n") +
             DB_Path(),
         false},
        {"a damaged backup too",
         [this] {
             writeFile(DB_Path(), QByteArray(8192, 'x'));
             writeFile(dbBakPath(), QByteArray(8192, 'y'));
         },
         QStringLiteral("データベースを開けませんでした！！") + notADatabase +
             QStringLiteral("\nバックアップファイルも使えません（データベースファイルではありません）！\n") + dbBakPath(),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DB_Close_All();
        writeFile(DB_Path(), good);
        writeFile(dbBakPath(), goodBackup);
        ui().messages.clear();
        window_ = std::make_unique<frmMain>();
        c.damage();
        loadedOk_ = window_->Form_Load();
        SetDbSharedOpenHookForTest({});
        EXPECT_FALSE(loadedOk_);
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.back().text, c.text) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー"));
        EXPECT_EQ(ui().messages.back().style, 48);
        if (!c.putBackHelps)
            continue;
        // As the box says: with the program closed, the database renamed, the backup copied.
        window_.reset();
        putBackAsTheBoxSays();
        frmMain& w = open();
        EXPECT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
        EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
        window_.reset();
    }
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
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    EXPECT_TRUE(QFile::exists(dbBakPath()));  // restored as a copy: still a backup
    EXPECT_FALSE(dbSameFile(DB_Path(), dbBakPath()));
    // The copy that was not used is kept aside, with its journal, never deleted.
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    const QStringList aside = filesStartingWith("Ruzi_Tessen_New.mdb.unused-");
    ASSERT_EQ(aside.size(), 2) << aside.join(' ').toStdString();
    EXPECT_TRUE(aside[1].endsWith("-journal"));
    // The start says which file it used and which it kept aside, once.
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n復元元：\n") +
                  dbBakPath() + kFirstLifeHeld + QStringLiteral("\n復元先：\n") + DB_Path() + kBackupLacks +
                  QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") + App_Path + aside[0] +
                  QStringLiteral("\n（途中で切れています）"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    EXPECT_EQ(ui().messages[0].style, 64);
}

TEST_F(StartRecovery, ACompleteCompactedCopyIsPutBackAndTheStartSaysSo)
{
    liveOnce();
    ASSERT_TRUE(DB_Compact_Database(DB_Path(), dbNewPath()));
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));

    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("データベースが無かったため、前回の終了時に最適化したファイルから復元しました！\n復元元：\n") +
                  dbNewPath() + kFirstLifeHeld + QStringLiteral("\n復元先：\n") + DB_Path());
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    EXPECT_EQ(ui().messages[0].style, 64);
    // Nothing more to say at the exit, nor at the next start.
    ui().messages.clear();
    ASSERT_TRUE(closeWindow());
    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
}

TEST_F(StartRecovery, WithNoCompleteFileLeftTheStartBeginsAfreshAndKeepsThemAside)
{
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    const QByteArray history = readFile(dbBakPath());
    writeFile(dbBakPath(), history.left(history.size() / 3));  // the backup cut off
    writeFile(dbNewPath(), QByteArray(4096, 'x'));
    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 0);
    // The old files are kept under their own names, and the start says why each could
    // not be used; it offers no way back through a file that did not open.
    const QStringList oldCopy = filesStartingWith("Ruzi_Tessen_New.mdb.unused-");
    ASSERT_EQ(oldCopy.size(), 1);
    const QStringList oldBackup = filesStartingWith("Ruzi_Tessen.bak.unused-");
    ASSERT_EQ(oldBackup.size(), 1);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("使えるデータベースが無かったため、空のデータベースで起動しました！\n"
                             "次のファイルは使えなかったため、別名で残しています：\n") +
                  App_Path + oldCopy[0] + QStringLiteral("\n（データベースファイルではありません）\n") + App_Path +
                  oldBackup[0] + QStringLiteral("\n（途中で切れています）"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    EXPECT_EQ(ui().messages[0].style, 48);
    ASSERT_TRUE(closeWindow());
    // The exit's backup is the new database; the kept-aside files stay as they were.
    EXPECT_TRUE(QFile::exists(dbBakPath()));
    EXPECT_EQ(readFile(App_Path + oldBackup[0]), history.left(history.size() / 3));
    EXPECT_EQ(readFile(App_Path + oldCopy[0]), QByteArray(4096, 'x'));
}

TEST_F(StartRecovery, WithNoFileTheKeyOpensTheStartStopsAndTheKeyPutRightRestores)
{
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    const QByteArray history = readFile(dbBakPath());
    INI_Write(Ini_File, "DB_PassWord", "not the key");  // the backup does not open
    writeFile(dbNewPath(), QByteArray(4096, 'x'));
    open();
    EXPECT_FALSE(loadedOk_);
    // No database is made under that key and no file is renamed.
    EXPECT_FALSE(QFile::exists(DB_Path()));
    EXPECT_EQ(readFile(dbBakPath()), history);
    EXPECT_EQ(readFile(dbNewPath()), QByteArray(4096, 'x'));
    EXPECT_TRUE(filesStartingWith("Ruzi_Tessen").filter(".unused-").isEmpty());
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("データベースを復元できませんでした！！データベースが無く、代わりになるファイルも開けません！"
                             "新しいデータベースは作らず、次のファイルを元の名前のまま残しています：\n") +
                  dbNewPath() + QStringLiteral("\n（データベースファイルではありません）\n") + dbBakPath() +
                  QStringLiteral("\n（設定ファイルの鍵（DB_PassWord）では開けません）\n設定ファイルの鍵（DB_PassWord）が"
                                 "違っている可能性があります！設定ファイルを確かめて下さい！\n") +
                  Ini_File +
                  QStringLiteral("\n上のファイルを使わないときは、名前を変えて残してから起動して下さい！"
                                 "空のデータベースで起動します。"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
    // With the key put right in the settings, the next start restores from the backup.
    INI_Write(Ini_File, "DB_PassWord", "");
    ui().messages.clear();
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    EXPECT_EQ(filesStartingWith("Ruzi_Tessen_New.mdb.unused-").size(), 1);
}

TEST_F(StartRecovery, AFileThatCannotBeKeptAsideIsLeftAloneByTheExit)
{
    liveOnce();
    const QByteArray goodBackup = readFile(dbBakPath());
    // A compaction copy cut off, the database gone, and the copy's keep-aside refused.
    const QByteArray cut(4096, 'x');
    writeFile(dbNewPath(), cut);
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    SetRenameFaultForTest([](const QString& from, const QString&) { return from == dbNewPath() ? EPERM : 0; });

    open();
    SetRenameFaultForTest({});
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n復元元：\n") +
                  dbBakPath() + kFirstLifeHeld + QStringLiteral("\n復元先：\n") + DB_Path() + kBackupLacks +
                  QStringLiteral("\n次のファイルは使えず、別名にもできなかったため、元の名前のまま残っています：\n") +
                  dbNewPath() + QStringLiteral("\n（データベースファイルではありません）"));
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("使えないファイルを別名にできませんでした！！\n") + dbNewPath() +
                                         QStringLiteral("\nこのファイルを守るため、今回の終了時は最適化とバックアップを"
                                                        "行いません！"));
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("バックアップ保護"));
    EXPECT_EQ(ui().messages[1].style, 48);

    // The exit would delete the leftover copy and replace the backup: it does neither,
    // and says nothing more.
    ui().messages.clear();
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(readFile(dbNewPath()), cut);
    EXPECT_EQ(readFile(dbBakPath()), goodBackup);
}

TEST_F(StartRecovery, ABackupThatCannotBeSeparatedAtTheStartIsSeparatedByTheExit)
{
    liveOnce();
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(dbBakPath()));
    ASSERT_EQ(::link(QFile::encodeName(DB_Path()).constData(), QFile::encodeName(dbBakPath()).constData()), 0);
    const QByteArray before = readFile(DB_Path());
    SetRenameFaultForTest([](const QString&, const QString& to) { return to == dbBakPath() ? EPERM : 0; });

    frmMain& w = open();
    SetRenameFaultForTest({});
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    // The box promises no protection: it says what the session's writes do, and that the
    // exit separates the two.
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("バックアップファイルをデータベースから切り離せませんでした！！\n") + dbBakPath() +
                  QStringLiteral("\n今回の変更は、このファイルにも書き込まれます！終了時のバックアップで切り離します。"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ警告"));

    // The exit rotates: the backup is the database as it was at the exit, a file of its own.
    addItem(w, "20-21-22-23-24-25");
    ui().messages.clear();
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_FALSE(dbSameFile(DB_Path(), dbBakPath()));
    EXPECT_NE(readFile(dbBakPath()), before);
    EXPECT_TRUE(dbIsComplete(dbBakPath()));
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15", "3:20-21-22-23-24-25"}));
    // The next start has nothing to say.
    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
}

TEST_F(StartRecovery, ARestoreWhoseBoxWasNeverAnsweredIsToldAtTheNextStart)
{
    liveOnce();
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    const QString restored = QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n復元元：\n") +
                             dbBakPath() + kFirstLifeHeld + QStringLiteral("\n復元先：\n") + DB_Path() + kBackupLacks;
    // A start killed once the database is back, before its box was answered.
    ASSERT_TRUE(killedAt("restored", [] { recoverDatabaseFiles(); }));
    ASSERT_TRUE(QFile::exists(DB_Path()));
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("前回は、次のお知らせを表示する前後にプログラムが終了しました！念のため、もう一度表示します。\n") + restored);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    // Told once.
    ASSERT_TRUE(closeWindow());
    ui().messages.clear();
    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    ASSERT_TRUE(closeWindow());
    // A start killed before the database was back restores again, and tells it once, as
    // its own.
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    DbRecoveryReport noted;
    noted.restoredFrom = dbBakPath();
    ASSERT_TRUE(dbNoteUntold({noted, RotationResult(), {}}));
    ui().messages.clear();
    open();
    ASSERT_TRUE(loadedOk_);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text, restored);
}

// An older copy of the database in place, and the exit that keeps the newer backup aside
// killed once its new backup is in place: the whole folder then moved (a new machine, a
// copy restored elsewhere) still names the kept file, where it now lies.
TEST_F(StartRecovery, AnExitsBoxCutOffByAKillIsToldAfterTheFolderIsMoved)
{
    olderCopyInPlace();
    ASSERT_TRUE(killedAt("backup placed", [] { compactAndRotate(); }));
    const QString before = App_Path;
    const QString elsewhere = tmpPath() + QStringLiteral("/moved");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QDir().rename(QFileInfo(DB_Path()).absolutePath(), elsewhere + QStringLiteral("/Ruzi_Tessen")));
    const QString moved = elsewhere + QStringLiteral("/Ruzi_Tessen/");
    App_Path = moved;
    const QStringList kept = filesStartingWith("Ruzi_Tessen.bak.unused-");
    ASSERT_EQ(kept.size(), 1);
    open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(ui().messages[0].text.contains(QStringLiteral("別名で残しました：\n") + moved + kept[0] + "\n"))
        << ui().messages[0].text.toStdString();
    ASSERT_TRUE(closeWindow());
    DB_Close_All();
    App_Path = before;
}

// A database lost after an exit that kept a newer backup aside: the start restores the
// backup and names the kept file, which holds what the restored database lacks, with
// the way back.
TEST_F(StartRecovery, ARestoreNamesAKeptFileThatHoldsMore)
{
    olderCopyInPlace();
    liveOnce();  // the box, not followed
    liveOnce();
    const QStringList kept = filesStartingWith("Ruzi_Tessen.bak.unused-");
    ASSERT_EQ(kept.size(), 1);
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    ui().messages.clear();
    open();
    ASSERT_TRUE(loadedOk_);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(ui().messages[0].text.endsWith(
        QStringLiteral("\n前に別名で残した次のファイルには、今のデータベースに無い当選数字か予想数字があります：\n") +
        App_Path + kept[0] +
        QStringLiteral("\n（当選数字6回分（第106回まで）、予想数字2件）\n"
                       "元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                       "１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.restored）\n"
                       "２．このファイルを Ruzi_Tessen.mdb という名前でコピーする")))
        << ui().messages[0].text.toStdString();
    // As the box says: the history is back, and the exits after it are quiet.
    ASSERT_TRUE(closeWindow());
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + ".restored"));
    ASSERT_TRUE(QFile::copy(App_Path + kept[0], DB_Path()));
    for (int life = 0; life < 2; ++life) {
        ui().messages.clear();
        open();
        ASSERT_TRUE(loadedOk_);
        EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 6);
        ASSERT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
}

TEST_F(StartRecovery, ACompleteBackupThatCannotBeCopiedForLackOfRoomKeepsItsNameAndTheStartStops)
{
    liveOnce();
    const QByteArray backup = readFile(dbBakPath());
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    // The disk fills as the backup's copy is put in place.
    SetRenameFaultForTest([](const QString&, const QString& to) { return to == DB_Path() ? ENOSPC : 0; });
    open();
    EXPECT_FALSE(loadedOk_);
    SetRenameFaultForTest({});
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("データベースを復元できませんでした！！ディスクの空き容量が足りません！空きを作ってから起動"
                             "して下さい！\n") +
                  QFileInfo(DB_Path()).absolutePath());
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
    // Nothing made, nothing kept aside: the backup keeps its name.
    EXPECT_FALSE(QFile::exists(DB_Path()));
    EXPECT_EQ(readFile(dbBakPath()), backup);
    EXPECT_TRUE(filesStartingWith("Ruzi_Tessen").filter(".unused-").isEmpty());
    // As the box says: with room, the next start restores.
    window_.reset();
    ui().messages.clear();
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
}

TEST_F(StartRecovery, AFolderWithOnlyKeptFilesNamesTheOneThatHoldsTheMostAndFollowingItGivesTheHistory)
{
    liveOnce();
    exec("INSERT INTO past_data (Time_No) VALUES (106)");
    DB_Close_All();
    // Two complete files kept aside earlier, and neither the database nor the backup:
    // the one that holds the most is named with the steps, though written before the
    // other, which is named with what it holds.
    const QString fewer = DB_Path() + ".unused-20260301-080000";
    const QString most = dbBakPath() + ".unused-20260101-080000";
    ASSERT_TRUE(QFile::rename(dbBakPath(), fewer));  // draws 101 to 105
    ASSERT_TRUE(QFile::rename(DB_Path(), most));     // and draw 106
    {
        QFile f(most);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }
    frmMain& empty = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(empty.results->items().isEmpty());
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("使えるデータベースが無かったため、空のデータベースで起動しました！\n"
                             "前に別名で残した次のファイルは、今の設定で開けて使えます：\n") +
                  most +
                  QStringLiteral("\n当選数字6回分（第106回まで）、予想数字2件。別名で残した後に入力した当選数字と予想数字は"
                                 "入っていません！\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
                                 "１．空の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.empty）\n"
                                 "２．前に別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする\n"
                                 "ほかに別名で残したファイル：\n") +
                  fewer + QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字2件）"));
    EXPECT_EQ(ui().messages[0].style, 48);
    // As the box says, with the program closed.
    ASSERT_TRUE(closeWindow());
    window_.reset();
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + ".empty"));
    ASSERT_TRUE(QFile::copy(most, DB_Path()));
    ui().messages.clear();
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(w.results->items().isEmpty());  // draw 107 is the coming one
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 6);
    EXPECT_EQ(scalar("SELECT count(*) FROM result_data WHERE Time_No = 106"), 2);
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
}

TEST_F(StartRecovery, AnIndexDroppedInADatabaseBrowserIsMadeAgainAtTheNextStart)
{
    liveOnce();
    exec("DROP INDEX past_data_newest");
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'past_data_newest'"), 1);
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
}

// The program's own bookkeeping tables, dropped in a database tool with the version
// left: the next start makes them again, quietly; every exit compacts and renews the
// backup again, and the exit history works again: a look takes no identity, a change
// one.
TEST_F(StartRecovery, ABookkeepingTableDroppedInADatabaseToolIsMadeAgainAndTheExitsWorkAgain)
{
    DB_Close_All();
    const QByteArray fixture = readFile(DB_Path());
    const auto tableIn = [](const QString& path, const QString& table) {
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        const qint64 n = db ? dbNumber(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                                       {table})
                            : -1;
        sqlite3_close(db);
        return n == 1;
    };
    const auto exits = [] { return dbHoldings(DB_Path()).exits; };
    // A start and an exit, both quiet; `change` is done while the program runs.
    const auto life = [&](const std::function<void()>& change) {
        ui().messages.clear();
        open();
        ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        if (change)
            change();
        ASSERT_TRUE(closeWindow());
        window_.reset();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    };
    for (const auto& [table, made] : dbRequiredTables()) {
        SCOPED_TRACE(table.toStdString());
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList({"Ruzi_Tessen*"}, QDir::Files))
            QFile::remove(App_Path + name);
        writeFile(DB_Path(), fixture);
        life({});
        exec(QStringLiteral("DROP TABLE ") + table);
        ASSERT_FALSE(tableIn(DB_Path(), table));
        const auto backupBefore = dbFileStamp(dbBakPath());

        // The start makes it again; the exit compacts and renews the backup.
        life({});
        EXPECT_TRUE(tableIn(DB_Path(), table));
        EXPECT_TRUE(tableIn(dbBakPath(), table));
        EXPECT_NE(dbFileStamp(dbBakPath()), backupBefore);
        EXPECT_FALSE(QFile::exists(dbNewPath()));
        EXPECT_FALSE(dbSameFile(DB_Path(), dbBakPath()));
        const DbHoldings backup = dbHoldings(dbBakPath());
        ASSERT_TRUE(backup.lastExit);
        EXPECT_TRUE(dbDescendsFrom(DB_Path(), backup.lastExit));

        // A look takes no identity; a change takes one, and the next start is quiet.
        const qint64 had = exits();
        life({});
        EXPECT_EQ(exits(), had);
        life([&] { delete window_->results->lstResult->takeItem(1); });  // a prediction taken off the list
        EXPECT_EQ(exits(), had + 1);
        life({});
        EXPECT_EQ(exits(), had + 1);
        EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
        EXPECT_EQ(scalar("SELECT count(*) FROM result_data"), 1);
    }
}

// The same tables dropped while the program runs: the exit makes the missing one again,
// as the start does, compacts and renews the backup without a box; the next lives are
// quiet, a look takes no identity and a change one.
TEST_F(StartRecovery, ABookkeepingTableDroppedWhileTheProgramRunsIsMadeAgainByTheExit)
{
    DB_Close_All();
    const QByteArray fixture = readFile(DB_Path());
    const auto tableIn = [](const QString& path, const QString& table) {
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        const qint64 n = db ? dbNumber(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?",
                                       {table})
                            : -1;
        sqlite3_close(db);
        return n == 1;
    };
    const auto life = [&](const std::function<void()>& change) {
        ui().messages.clear();
        open();
        ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        if (change)
            change();
        ASSERT_TRUE(closeWindow());
        window_.reset();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    };
    for (const char* table : {"exit_history", "exit_digest", "exit_draws", "judged_backup"}) {
        SCOPED_TRACE(table);
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList({"Ruzi_Tessen*"}, QDir::Files))
            QFile::remove(App_Path + name);
        writeFile(DB_Path(), fixture);
        life({});
        const auto backupBefore = dbFileStamp(dbBakPath());

        // Dropped, and a prediction taken off the list: the exit makes the table again.
        life([&] {
            exec(QStringLiteral("DROP TABLE ") + QLatin1String(table));
            ASSERT_FALSE(tableIn(DB_Path(), QLatin1String(table)));
            delete window_->results->lstResult->takeItem(1);
        });
        EXPECT_TRUE(tableIn(DB_Path(), QLatin1String(table)));
        EXPECT_TRUE(tableIn(dbBakPath(), QLatin1String(table)));
        EXPECT_NE(dbFileStamp(dbBakPath()), backupBefore);
        EXPECT_FALSE(QFile::exists(dbNewPath()));
        EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));
        const DbHoldings backup = dbHoldings(dbBakPath());
        ASSERT_TRUE(backup.lastExit);
        EXPECT_TRUE(dbDescendsFrom(DB_Path(), backup.lastExit));

        // The next lives: a look takes no identity, a change one.
        const qint64 had = dbHoldings(DB_Path()).exits;
        life({});
        EXPECT_EQ(dbHoldings(DB_Path()).exits, had);
        life([&] { delete window_->results->lstResult->takeItem(0); });
        EXPECT_EQ(dbHoldings(DB_Path()).exits, had + 1);
        life({});
        EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
        EXPECT_EQ(scalar("SELECT count(*) FROM result_data"), 0);
    }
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
