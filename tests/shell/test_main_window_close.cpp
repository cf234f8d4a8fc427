// The shut-down's failure paths: a failed save keeps the window open with its list, a
// failed compaction or rename never costs the database, and a failed start-up leaves the
// stored predictions alone.
#include "shell_test.h"

#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_rotation.h"
#include "core/globals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sqlite3.h>
#include <sys/resource.h>

namespace ruzi::test {
namespace {

class MainWindowClose : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());
        insertStoredPredictions(106, {"01-02-03-04-05-06"});
    }
    const QString kSaveFailed = QStringLiteral("予想数字の保存に失敗しました！");
    const QString kCompactFailed = QStringLiteral("最適化に失敗しました！");
    const QByteArray kFullDiskReason = "SELECT sqlcipher_export('ruzi_compact') -- disk I/O error\r\n";
};

TEST_F(MainWindowClose, AnItemWithTooFewPartsRollsBackAndKeepsTheWindowOpen)
{
    frmMain& w = open();
    addItem(w, "07-08-09");
    EXPECT_FALSE(closeWindow());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text, kSaveFailed);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("予想数字保存エラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    // The insert built last: the item before the faulty one.
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("INSERT INTO result_data ( Time_No, SEQ, TNo1, TNo2, TNo3, "
                                                    "TNo4, TNo5, TNo6 ) SELECT 106, 1,1,2,3,4,5,6"));
    EXPECT_EQ(ui().messages[1].style, 0);
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
    EXPECT_FALSE(QFile::exists(dbBakPath()));  // nothing compacted
    EXPECT_EQ(w.results->items().size(), 2);  // the list is still there
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui().pointer, 0);
    EXPECT_EQ(INI_Read(Ini_File, "Now_Time", ""), "106");  // settings come first

    // Mended, the next close stores the list.
    delete w.results->lstResult->takeItem(1);
    ui().messages.clear();
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
    EXPECT_TRUE(QFile::exists(dbBakPath()));
}

TEST_F(MainWindowClose, AFailedStatementShowsThreeBoxesAndStoresNothing)
{
    frmMain& w = open();
    addItem(w, "10-11-12-13-14-15");
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, "CREATE TRIGGER refuse BEFORE INSERT ON result_data WHEN NEW.TNo1 = 10 "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END", "x"));
    cn.close();
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(ui().messages.size(), 3u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("の実行に失敗しました！！エラーＳＱＬファイルを出力します！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＳＱＬ実行エラー"));
    EXPECT_EQ(ui().messages[1].text, kSaveFailed);
    EXPECT_TRUE(ui().messages[2].text.endsWith("SELECT 106, 2,10,11,12,13,14,15"));
    // The delete and the first insert were rolled back with it.
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
}

TEST_F(MainWindowClose, AFullDiskNamesTheSaveOfThePredictions)
{
    frmMain& w = open();
    for (int i = 0; i < 400; ++i)  // more rows than the file's free room holds
        addItem(w, QStringLiteral("%1-%2-40-41-42-43")
                       .arg(1 + i / 20, 2, 10, QLatin1Char('0'))
                       .arg(21 + i % 19, 2, 10, QLatin1Char('0')));
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("VACUUM"), QStringLiteral("x")));  // no free page left inside
    const int pages = rows(QStringLiteral("PRAGMA page_count")).at(0).at(0).toInt();
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("PRAGMA max_page_count = %1").arg(pages), "x"));
    cn.close();
    EXPECT_FALSE(closeWindow());
    // The full disk is the cause, not a statement: no box with a statement follows.
    ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
    const QString folder = QFileInfo(DB_Path()).absolutePath();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("予想数字の保存に失敗しました！！ディスクの空き容量が足りません！\n") + folder);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ書き込みエラー"));
    EXPECT_EQ(ui().messages[1].text, kSaveFailed + QStringLiteral("\nディスクの空き容量が足りません！\n") + folder +
                                         QStringLiteral("\n予想数字は画面に残っています！\n空きを作ってからもう一度終了"
                                                        "すると、予想数字を保存します。"));
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("予想数字保存エラー"));
    EXPECT_EQ(ui().messages[1].style, 48);
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.results->items().size(), 401);
}

TEST_F(MainWindowClose, AnUnreachableDatabaseKeepsTheWindowOpenWhileTheListHoldsPredictions)
{
    frmMain& w = open();
    addItem(w, "10-11-12-13-14-15");
    DB_Close_All();
    const QString away = DB_Path() + ".away";
    ASSERT_TRUE(QFile::rename(DB_Path(), away));
    ui().answers = {vbOK, vbOK, vbNo};  // the list is not given up
    EXPECT_FALSE(closeWindow());
    ASSERT_EQ(ui().messages.size(), 3u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("指定データベースに接続できません！データベースファイルがありません！\n") + DB_Path());
    EXPECT_EQ(ui().messages[1].text, QStringLiteral("mdbファイルに接続できません。"));
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("mdbファイル接続エラー"));
    EXPECT_EQ(ui().messages[2].text, QStringLiteral("予想数字を保存できません！データベースを元に戻してからもう一度終了"
                                                    "すると保存します！\n保存せずに終了しますか？"));
    EXPECT_EQ(ui().messages[2].style, vbYesNo | vbQuestion | vbDefaultButton2);
    EXPECT_TRUE(w.isVisible());

    // The file is back: the predictions are stored after all.
    ASSERT_TRUE(QFile::rename(away, DB_Path()));
    EXPECT_TRUE(closeWindow());
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));
}

TEST_F(MainWindowClose, AnUnreachableDatabaseWithAnEmptyListLetsTheProgramEnd)
{
    frmMain& w = open();
    w.results->lstResult->clear();
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    EXPECT_TRUE(closeWindow());
    // The connection's two boxes, then what the exit did not do.
    ASSERT_EQ(ui().messages.size(), 3u);
    EXPECT_EQ(ui().messages[2].title, QStringLiteral("バックアップ警告"));
    EXPECT_EQ(ui().messages[2].style, vbExclamation);
    EXPECT_EQ(ui().messages[2].text,
              QStringLiteral("予想数字を保存できなかったため、最適化とバックアップを行いませんでした！") +
                  (QFile::exists(dbBakPath())
                       ? QStringLiteral("\nバックアップファイルは前回のまま残しています：\n") + dbBakPath()
                       : QString()) +
                  QStringLiteral("\n次の終了時に、最適化とバックアップを行います。"));
    EXPECT_FALSE(QFile::exists(DB_Path()));  // nothing compacted into place
    EXPECT_FALSE(QFile::exists(dbNewPath()));
}

TEST_F(MainWindowClose, ADiskFillingDuringTheCompactionKeepsTheDatabaseWithTheStoredList)
{
    // The file-size limit stands in for a full disk: writes past it fail, from the moment
    // the compaction has attached its copy.
    const auto old = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    SetCompactHookForTest([saved](sqlite3*, const char* step) {
        if (QByteArrayView(step) != "attached")
            return;
        rlimit small = saved;
        small.rlim_cur = 16 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
    });
    struct Restore {
        rlimit limit;
        void (*handler)(int);
        ~Restore()
        {
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, handler);
            SetCompactHookForTest({});
        }
    } restore{saved, old};
    frmMain& w = open();
    addItem(w, "10-11-12-13-14-15");
    EXPECT_TRUE(closeWindow());
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    // The engine's reason, and that no backup could be made (there was none yet).
    EXPECT_EQ(ui().messages[0].text, kCompactFailed + QStringLiteral("\n原因：\ndisk I/O error\n"
                                                                     "バックアップファイルは作れませんでした！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("最適化エラー"));
    // Why, as for any failed statement: the statement and the engine's reason.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(readFile(App_Path + "Err_SQL.txt"), kFullDiskReason);
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    EXPECT_FALSE(QFile::exists(dbBakPath()));
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
}

TEST_F(MainWindowClose, AFullDiskAtTheExitSaysSoAndThatTheBackupWasLeft)
{
    // The copy's file cannot grow past two pages: the engine's "database or disk is full".
    SetCompactHookForTest([](sqlite3* db, const char* step) {
        if (QByteArrayView(step) == "attached")
            sqlite3_exec(db, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);
    });
    struct Restore {
        ~Restore() { SetCompactHookForTest({}); }
    } restore;
    ASSERT_TRUE(QFile::copy(DB_Path(), dbBakPath()));  // the backup of the last exit
    const QByteArray backup = readFile(dbBakPath());
    frmMain& w = open();
    addItem(w, "10-11-12-13-14-15");
    EXPECT_TRUE(closeWindow());
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("最適化エラー"));
    EXPECT_EQ(ui().messages[0].text.toStdString(),
              (kCompactFailed + QStringLiteral("\nディスクの空き容量が足りません！\n") +
               QFileInfo(DB_Path()).absolutePath() +
               QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") + dbBakPath() +
               QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と"
                              "予想数字は入っていません！\n空きを作ると、次の終了時にバックアップを作り直します。"))
                  .toStdString());
    EXPECT_EQ(readFile(dbBakPath()), backup);
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));
}

// Every other failure of the exit's compaction names its cause, as the engine or the
// system gave it, and says what became of the backup: left as the earlier exit made it,
// made again from the database at this exit, or not made at all. With the cause lifted,
// the next exit compacts and renews the backup, and nothing is lost.
TEST_F(MainWindowClose, EveryFailedCompactionNamesItsCauseAndWhatBecameOfTheBackup)
{
    DB_Close_All();
    const QByteArray fixture = readFile(DB_Path());
    const QString db = DB_Path();
    const QString bak = dbBakPath();
    const QString folder = QFileInfo(db).absolutePath();
    const auto system = [](int err) { return QString::fromLocal8Bit(std::strerror(err)); };
    const QString left = QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") + bak +
                         QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した"
                                        "当選数字と予想数字は入っていません！");
    const QString remade = QStringLiteral("\nバックアップファイルは今のデータベースから作り直しました！データベースの"
                                          "最適化は次の終了時に行います。\n") +
                           bak;
    const QString none = QStringLiteral("\nバックアップファイルは作れませんでした！");
    bool placed = false;  // the new backup's link is made
    struct Case {
        const char* what;
        bool backup;                  // an earlier exit made one
        std::function<void()> fault;  // while the program runs, before 終了
        QString cause;
        QString backupSays;
    };
    const std::vector<Case> cases = {
        {"a statement of the compaction refused", true,
         [] {
             SetCompactHookForTest([](sqlite3* h, const char* step) {
                 if (QByteArrayView(step) == "attached")
                     sqlite3_exec(h, "CREATE TABLE ruzi_compact.past_data (x)", nullptr, nullptr, nullptr);
             });
         },
         QStringLiteral("table past_data already exists"), left},
        // A trigger of the program's own connection, gone with it.
        {"the exit history refused to the database", true,
         [] {
             DbConnection cn;
             ASSERT_TRUE(DB_Connect(cn, DB_Path()));
             ASSERT_TRUE(DB_SQL_Exec(cn,
                                     "CREATE TEMP TRIGGER refuse BEFORE INSERT ON main.exit_history "
                                     "BEGIN SELECT RAISE(ABORT, 'no more exits'); END",
                                     "x"));
         },
         QStringLiteral("no more exits"), left},
        {"the compacted copy not synced", true,
         [] { SetSyncFaultForTest([](const QString& path) { return path == dbNewPath() ? EIO : 0; }); },
         QStringLiteral("fsync ") + dbNewPath() + QStringLiteral(": ") + system(EIO), left},
        {"the backup's rename refused", true,
         [] { SetRenameFaultForTest([](const QString&, const QString& to) { return to == dbBakPath() ? EPERM : 0; }); },
         QStringLiteral("rename ") + bak + QStringLiteral(".tmp -> ") + bak + QStringLiteral(": ") + system(EPERM), left},
        {"the folder not synced after the backup was placed", true,
         [&] {
             SetRotationStepHookForTest([&](const char* step) { placed = placed || QByteArrayView(step) == "backup linked"; });
             SetSyncFaultForTest([&](const QString& path) { return placed && path == folder ? EIO : 0; });
         },
         QStringLiteral("fsync ") + folder + QStringLiteral(": ") + system(EIO), remade},
        {"the compacted copy's rename refused after the backup was placed", true,
         [] { SetRenameFaultForTest([](const QString&, const QString& to) { return to == DB_Path() ? EPERM : 0; }); },
         QStringLiteral("rename ") + dbNewPath() + QStringLiteral(" -> ") + db + QStringLiteral(": ") + system(EPERM),
         remade},
        {"no backup yet, the compacted copy not synced", false,
         [] { SetSyncFaultForTest([](const QString& path) { return path == dbNewPath() ? EIO : 0; }); },
         QStringLiteral("fsync ") + dbNewPath() + QStringLiteral(": ") + system(EIO), none},
    };
    const auto liftFaults = [&] {
        SetCompactHookForTest({});
        SetSyncFaultForTest({});
        SetRenameFaultForTest({});
        SetRotationStepHookForTest({});
        placed = false;
    };
    struct Lift {
        std::function<void()> lift;
        ~Lift() { lift(); }
    } lift{liftFaults};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        liftFaults();
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList({"Ruzi_Tessen*", "Err_SQL.txt"}, QDir::Files))
            QFile::remove(App_Path + name);
        writeFile(db, fixture);
        if (c.backup) {
            open();
            ASSERT_TRUE(closeWindow());
            ASSERT_TRUE(QFile::exists(bak));
        }
        ui().messages.clear();
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        addItem(w, "10-11-12-13-14-15");
        c.fault();
        EXPECT_TRUE(closeWindow());
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("最適化エラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (kCompactFailed + QStringLiteral("\n原因：\n") + c.cause + c.backupSays).toStdString());
        EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));

        // The cause lifted: the next start and exit are quiet, compact and renew the backup.
        liftFaults();
        const auto backupAfterFailure = dbFileStamp(bak);
        ui().messages.clear();
        open();
        ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_NE(dbFileStamp(bak), backupAfterFailure);
        EXPECT_FALSE(QFile::exists(dbNewPath()));
        EXPECT_FALSE(dbSameFile(db, bak));
        EXPECT_EQ(dbHoldings(bak).predictions, 2);
        EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));
        EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    }
}

TEST_F(MainWindowClose, ALeftoverCompactionTargetIsReplaced)
{
    writeFile(dbNewPath(), "half a file");
    open();
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
}

TEST_F(MainWindowClose, AFailedBackupLeavesTheDatabaseInPlace)
{
    ASSERT_TRUE(QFile::copy(DB_Path(), dbBakPath()));  // an older backup
    const QByteArray olderBackup = readFile(dbBakPath());
    ASSERT_TRUE(QDir().mkpath(dbBakPath() + ".tmp/blocked"));
    frmMain& w = open();
    addItem(w, "10-11-12-13-14-15");
    EXPECT_TRUE(closeWindow());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text.toStdString(),
              (kCompactFailed + QStringLiteral("\n原因：\ndelete ") + dbBakPath() + QStringLiteral(".tmp: ") +
               QString::fromLocal8Bit(std::strerror(ENOTEMPTY)) +
               QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") + dbBakPath() +
               QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と"
                              "予想数字は入っていません！"))
                  .toStdString());
    EXPECT_EQ(readFile(dbBakPath()), olderBackup);
    EXPECT_TRUE(QFile::exists(dbNewPath()));  // the compacted copy, replaced at the next exit
    EXPECT_EQ(stored(106).size(), 2);
}

TEST_F(MainWindowClose, AFailedLoadOfThePredictionsLeavesThemAsStored)
{
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, "CREATE TABLE Q_Max_Time (x INTEGER)", "x"));
    cn.close();
    open();
    EXPECT_FALSE(loadedOk_);
    EXPECT_FALSE(ui().messages.empty());
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
    EXPECT_FALSE(QFile::exists(dbBakPath()));  // a failed start compacts nothing
    EXPECT_TRUE(window_->isEnabled());
}

TEST_F(MainWindowClose, AFailedRebuildAtStartUpStoresTheLoadedListBack)
{
    window_ = std::make_unique<frmMain>();
    window_->rebuildFills().set(FillStep::AVR_Disp, [] { return false; });
    EXPECT_FALSE(window_->Form_Load());
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
    EXPECT_FALSE(QFile::exists(dbBakPath()));  // a failed start compacts nothing
    EXPECT_EQ(INI_Read(Ini_File, "Now_Time", ""), "106");
}

}  // namespace
}  // namespace ruzi::test

namespace ruzi::test {
namespace {

TEST_F(MainWindowClose, AStartAfterAnExitCutOffBetweenTheRenamesFindsEverything)
{
    frmMain& w = open();
    addItem(w, "10-11-12-13-14-15");
    // The exit stops right after the compaction: the old sequence would now have given
    // the database the backup's name and died before the last rename.
    SetCompactForTest([](const QString& s, const QString& t) {
        const bool ok = DB_Compact_Database(s, t).ok;
        DB_Close_All();
        QFile::rename(s, dbBakPath());
        return ok;
    });
    closeWindow();
    SetCompactForTest({});
    ASSERT_FALSE(QFile::exists(DB_Path()));
    ASSERT_TRUE(QFile::exists(dbNewPath()));
    ui().messages.clear();

    open();
    ASSERT_TRUE(loadedOk_);
    ASSERT_EQ(ui().messages.size(), 1u);  // the start says what it did
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データベース復元"));
    EXPECT_EQ(window_->results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
    EXPECT_FALSE(QFile::exists(dbNewPath()));  // the compacted copy was taken
}

}  // namespace
}  // namespace ruzi::test
