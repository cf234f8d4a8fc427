// The exit history, moment by moment, through real files: each row of the table beside
// compactAndRotate is a moment of a user's folder, then a start (the repair and the
// judgement), an ordinary deletion in that run, and its exit. Each row says which file the
// start keeps aside, and checks that no row of a file that the exit replaces or removes is
// lost: it is in the database or in a kept file. The user's own deletion never makes the
// exit keep anything.
#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_journal.h"
#include "core/db/db_judgement.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "core/db/db_untold.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "results/result_store.h"
#include "shell/draw_entry.h"
#include "shell/draw_store.h"
#include "shell/start_notices.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <map>

namespace ruzi::test {
namespace {

class ExitHistory : public DbTest {
protected:
    void TearDown() override
    {
        SetCompactHookForTest({});
        SetRotationStepHookForTest({});
        SetRenameFaultForTest({});
        SetFileWriteFaultForTest(-1);
        DbTest::TearDown();
    }
    static void exec(const QString& path, const QString& sql)
    {
        DB_Close_All();
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(DbExecAll(db, sql.toUtf8())) << sql.toStdString();
        sqlite3_close(db);
    }
    // A history of `exits` random identities, as another machine's exits would leave it.
    static QString otherMachinesHistory(int exits)
    {
        QString sql = QStringLiteral("DELETE FROM exit_history;");
        for (int i = 0; i < exits; ++i)
            sql += QStringLiteral("INSERT INTO exit_history (Exit_Id) VALUES (%1);")
                       .arg(static_cast<qint64>(QRandomGenerator::global()->generate64() >> 1));
        return sql;
    }
    static QStringList keptFiles()
    {
        return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files, QDir::Name);
    }
    // The database and backup files of the folder, as bytes.
    using Folder = DbFiles;
    static Folder folder() { return takeDbFiles({DB_Path(), dbBakPath(), dbNewPath()}); }
    static void putBack(const Folder& f) { putDbFilesBack(f); }
    // An exit killed at `step`, in a child process, as a power cut would stop it.
    static void exitKilledAt(const char* step)
    {
        DB_Close_All();
        const pid_t pid = ::fork();
        if (pid == 0) {
            const QByteArray at(step);
            SetRotationStepHookForTest([at](const char* reached) {
                if (at == reached)
                    ::raise(SIGKILL);
            });
            compactAndRotate();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) &&
                    WTERMSIG(status) == SIGKILL)
            << step;
    }
    // A database of draws 1 to 3, after one exit.
    void threeDrawsAfterAnExit()
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (1), (2), (3)", "x"));
        cn.close();
        exitOk();
    }
    static void exitOk()
    {
        const RotationResult r = compactAndRotate();
        EXPECT_TRUE(r) << r.reason.toStdString();
    }
    static DrawValues draw(qint64 timeNo, QDate ymd, std::array<int, 6> no, int bonus, const char* ball)
    {
        DrawValues d;
        d.timeNo = timeNo;
        d.ymd = ymd;
        d.no = no;
        d.bonus = bonus;
        d.setBall = QString::fromLatin1(ball);
        return d;
    }
    // 登録 (or 更新, `replace`) in 当選データ更新, through the program's own connection.
    static void enter(const DrawValues& d, bool replace)
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(Draw_Entry_Store(cn, d, replace));
        cn.close();
        DB_Close_All();
    }
    // The prediction list stored for a draw, as 終了 or the next draw's entry stores it.
    static void store(int timeNo, const QStringList& items)
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        QString last;
        ASSERT_TRUE(replaceResultData(cn, timeNo, items, last)) << last.toStdString();
        cn.close();
        DB_Close_All();
    }
    // A statement through the program's own connection (with the key of the settings).
    static void run(const char* sql)
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QString::fromUtf8(sql), "x"));
        cn.close();
        DB_Close_All();
    }
    // A start of the program as far as the files go: the repair, then the judgement.
    static DbStartJudgement startFiles()
    {
        recoverDatabaseFiles();
        return dbJudgeAtStart();
    }
};

TEST_F(ExitHistory, EachMomentIsJudgedAtTheStartAndTheExitAfterADeletionIsQuiet)
{
    // The folder before each moment: draws 1 to 4 after two exits.
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, TNo1) VALUES (1, 1), (2, 2), (3, 3)", "x"));
        cn.close();
    }
    exitOk();
    exec(DB_Path(), "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)");
    exitOk();
    const Folder before = folder();
    const QString mdb = DB_Path();
    const QString bak = dbBakPath();
    const QString copy = dbNewPath();
    // Another machine's database: the same draws 1 to 4, its own draw 5 and exits; this
    // machine then enters its draw 5 and exits.
    const auto anotherMachinesCopyPutInPlace = [&](int exits) {
        const QByteArray other = [&] {
            exec(mdb, "INSERT INTO past_data (Time_No, TNo1, SetBall) VALUES (5, 12, 'E')");
            exec(mdb, otherMachinesHistory(exits));
            const QByteArray bytes = readFile(mdb);
            putBack(before);
            return bytes;
        }();
        exec(mdb, "INSERT INTO past_data (Time_No, TNo1, SetBall) VALUES (5, 11, 'B')");
        exec(mdb, "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                  "VALUES (6, 1, 1, 2, 3, 4, 5, 6)");
        exitOk();
        writeFile(mdb, other);
    };

    // The user's copy put back over a later exit with draw 5, its start's box followed:
    // the kept file copied in the database's place.
    const auto keptFilePutInPlace = [&] {
        const QByteArray taken = readFile(mdb);
        exec(mdb, "INSERT INTO past_data (Time_No) VALUES (5)");
        exitOk();
        writeFile(mdb, taken);
        const DbStartJudgement j = startFiles();
        ASSERT_EQ(j.kept.size(), 1u);
        ASSERT_TRUE(j.kept[0].holdsAll);
        ASSERT_TRUE(QFile::rename(mdb, mdb + QStringLiteral(".older")));
        ASSERT_TRUE(QFile::copy(j.kept[0].keptAs, mdb));
    };

    enum class Keeps { Nothing, Backup, Copy };
    struct Row {
        const char* moment;
        std::function<void()> happen;
        Keeps start;
        // What the database lacks of the backup, the user deleted in a run the start had
        // judged already: nothing of it is at risk.
        bool deletedByTheUser = false;
    };
    const std::vector<Row> rows = {
        {"a run of the program: a draw entered, another deleted",
         [&] {
             exec(mdb, "INSERT INTO past_data (Time_No) VALUES (5)");
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 1");
         },
         Keeps::Nothing},
        {"an exit", [&] { exitOk(); }, Keeps::Nothing},
        {"an exit whose compaction fails (a full disk)",
         [&] {
             SetCompactHookForTest([](sqlite3* h, const char* step) {
                 if (QByteArrayView(step) == "attached")
                     sqlite3_exec(h, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);
             });
             EXPECT_FALSE(compactAndRotate());
             SetCompactHookForTest({});
         },
         Keeps::Nothing},
        {"an exit whose backup cannot be placed after the database was marked",
         [&] {
             SetRenameFaultForTest([bak](const QString&, const QString& to) { return to == bak ? EIO : 0; });
             EXPECT_FALSE(compactAndRotate());
             SetRenameFaultForTest({});
         },
         Keeps::Nothing},
        {"an exit killed after its compaction", [&] { exitKilledAt("compacted"); }, Keeps::Nothing},
        {"an exit killed after marking the database", [&] { exitKilledAt("marked"); }, Keeps::Nothing},
        {"an exit killed after the backup was placed", [&] { exitKilledAt("backup placed"); }, Keeps::Nothing},
        {"a start that restores from the backup", [&] { QFile::remove(mdb); }, Keeps::Nothing},
        {"a start that restores from the compacted copy of an exit killed after marking",
         [&] {
             exitKilledAt("marked");
             QFile::remove(mdb);
         },
         Keeps::Nothing},
        {"an exit with a new draw killed after its compaction, then the backup copied over the database",
         [&] {
             exec(mdb, "INSERT INTO past_data (Time_No, TNo1) VALUES (5, 11)");
             exitKilledAt("compacted");
             writeFile(mdb, readFile(bak));
         },
         Keeps::Copy},
        {"the backup copied over the database",
         [&] {
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 4");  // lost in the run, by the user's own copy
             writeFile(mdb, readFile(bak));
         },
         Keeps::Nothing},
        {"the user's copy of the database taken after closing, put back one exit later",
         [&] {
             const QByteArray taken = readFile(mdb);
             exec(mdb, "INSERT INTO past_data (Time_No) VALUES (5)");
             exitOk();
             writeFile(mdb, taken);
         },
         Keeps::Backup},
        {"the user's copy taken while the program ran, put back after the exit",
         [&] {
             exec(mdb, "INSERT INTO past_data (Time_No) VALUES (5)");
             const QByteArray taken = readFile(mdb);
             exec(mdb, "INSERT INTO past_data (Time_No) VALUES (6)");
             exitOk();
             writeFile(mdb, taken);
         },
         Keeps::Backup},
        {"the user's copy that lacks nothing, put back one exit later",
         [&] {
             const QByteArray taken = readFile(mdb);
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 4");
             exitOk();
             writeFile(mdb, taken);
         },
         Keeps::Nothing},
        {"another machine's copy with more exits put in place", [&] { anotherMachinesCopyPutInPlace(5); },
         Keeps::Backup},
        {"another machine's copy with as many exits put in place", [&] { anotherMachinesCopyPutInPlace(3); },
         Keeps::Backup},
        {"another machine's copy with fewer exits put in place", [&] { anotherMachinesCopyPutInPlace(1); },
         Keeps::Backup},
        {"the kept file put in place as advised", keptFilePutInPlace, Keeps::Nothing},
        {"the kept file put in place as advised, a deletion, then its exit killed after its compaction",
         [&] {
             keptFilePutInPlace();
             EXPECT_TRUE(startFiles().kept.empty());
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 5");
             exitKilledAt("compacted");
         },
         Keeps::Nothing, true},
        {"files of an earlier version, a deletion in the first run, its exit killed after its compaction",
         [&] {
             exec(mdb, "DELETE FROM exit_history");
             exec(bak, "DELETE FROM exit_history");
             EXPECT_TRUE(startFiles().kept.empty());
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 4");
             exitKilledAt("compacted");
         },
         Keeps::Nothing, true},
        {"an exit killed after its compaction, then in the next run a deletion and a power cut before its exit",
         [&] {
             exitKilledAt("compacted");
             // The copy holds nothing the database lacks: the database takes its history.
             EXPECT_TRUE(startFiles().kept.empty());
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 3");
         },
         Keeps::Nothing, true},
        {"files of an earlier version",
         [&] {
             exec(mdb, "DELETE FROM exit_history");
             exec(bak, "DELETE FROM exit_history");
         },
         Keeps::Nothing},
        {"files of an earlier version, the database lacking a draw of the backup",
         [&] {
             exec(mdb, "DELETE FROM exit_history");
             exec(bak, "DELETE FROM exit_history");
             exec(mdb, "DELETE FROM past_data WHERE Time_No = 4");
         },
         Keeps::Backup},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.moment);
        putBack(before);
        row.happen();
        const QStringList keptBefore = keptFiles();
        // What the files that the exit replaces or removes hold, as the moment left them,
        // where the database does not descend from them (what it lacks of an earlier
        // state of itself, the user deleted).
        std::vector<QString> atRisk;
        for (const QString& file : {bak, copy}) {
            if (!row.deletedByTheUser && QFile::exists(file) && QFile::exists(mdb) &&
                dbCheckFile(file) == DbFileState::Complete &&
                !dbDescendsFrom(mdb, dbHoldings(file).lastExit)) {
                atRisk.push_back(tmpPath() + QStringLiteral("/at-risk-") + QFileInfo(file).fileName());
                writeFile(atRisk.back(), readFile(file));
            }
        }
        const DbStartJudgement judged = startFiles();
        ASSERT_EQ(judged.kept.size(), row.start == Keeps::Nothing ? 0u : 1u);
        if (row.start != Keeps::Nothing) {
            EXPECT_EQ(judged.kept[0].from, row.start == Keeps::Backup ? bak : copy);
            EXPECT_TRUE(judged.kept[0].databaseLacks.any());
            EXPECT_EQ(keptFiles().size(), keptBefore.size() + 1);
        }
        EXPECT_FALSE(judged.copyAtRisk);
        // Nothing of those files is lost: the database or a kept file holds every row.
        for (const QString& file : atRisk) {
            if (!dbLacks(file, mdb).any())
                continue;
            bool held = false;
            for (const QString& kept : keptFiles())
                held = held || !dbLacks(file, App_Path + kept).any();
            EXPECT_TRUE(held) << file.toStdString();
            QFile::remove(file);
        }
        // An ordinary deletion in the run, then the exit: quiet.
        exec(mdb, "DELETE FROM past_data WHERE Time_No = 2");
        const QStringList keptAtExit = keptFiles();
        const RotationResult exit = compactAndRotate();
        EXPECT_TRUE(exit) << exit.reason.toStdString();
        EXPECT_FALSE(exit.backupHoldsMore);
        EXPECT_EQ(keptFiles(), keptAtExit);
        // Whatever came before, the exit leaves the backup in the database's history.
        EXPECT_TRUE(dbDescendsFrom(mdb, dbHoldings(bak).lastExit));
        EXPECT_FALSE(QFile::exists(copy));
        // And the start after it is quiet too.
        EXPECT_TRUE(startFiles().kept.empty());
        EXPECT_EQ(keptFiles(), keptAtExit);
    }
}

// The exit replaces a backup that the database does not descend from only after
// comparing it: one put in place while the program ran that holds more is kept aside,
// even though the start judged the backup that was there before it.
TEST_F(ExitHistory, ABackupPutInPlaceWhileTheProgramRanIsComparedByTheExit)
{
    // The backup the start recorded, as an earlier state of the database or, for files of
    // an earlier version, judged by content; then another database with a draw more
    // copied over it in place while the program runs: the exit compares it.
    QByteArray database;
    QByteArray other;
    for (const bool earlierVersion : {true, false}) {
        SCOPED_TRACE(earlierVersion ? "files of an earlier version" : "the backup an earlier state");
        putBack({});
        threeDrawsAfterAnExit();
        exitOk();
        if (earlierVersion) {
            exec(DB_Path(), "DELETE FROM exit_history");
            exec(dbBakPath(), "DELETE FROM exit_history");
        }
        EXPECT_TRUE(startFiles().kept.empty());
        database = readFile(DB_Path());
        exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (4)");
        exec(DB_Path(), otherMachinesHistory(2));
        other = readFile(DB_Path());
        writeFile(DB_Path(), database);
        writeFile(dbBakPath(), other);
        const RotationResult exit = compactAndRotate();
        ASSERT_TRUE(exit) << exit.reason.toStdString();
        EXPECT_TRUE(exit.backupHoldsMore);
        EXPECT_EQ(readFile(exit.backupKeptAside), other);
        EXPECT_EQ(exit.databaseLacks.draws, std::vector<qint64>{4});
    }
    // The same on a full disk: the backup keeps its name, and the next start keeps it
    // aside, as the box says.
    for (const QString& name : keptFiles())
        QFile::remove(App_Path + name);
    writeFile(DB_Path(), database);
    writeFile(dbBakPath(), other);
    SetCompactHookForTest([](sqlite3* h, const char* step) {
        if (QByteArrayView(step) == "attached")
            sqlite3_exec(h, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);
    });
    const RotationResult full = compactAndRotate();
    SetCompactHookForTest({});
    EXPECT_FALSE(full);
    EXPECT_TRUE(full.backupHoldsMore);
    EXPECT_TRUE(keptFiles().isEmpty());
    EXPECT_EQ(readFile(dbBakPath()), other);
    const DbStartJudgement next = startFiles();
    ASSERT_EQ(next.kept.size(), 1u);
    EXPECT_EQ(readFile(next.kept[0].keptAs), other);
}

// An exit that keeps aside a backup put in place while the program ran, killed before
// its box: the next start tells the kept file with what the database lacks of it.
TEST_F(ExitHistory, AnExitsKeepAsideCutOffByAKillIsToldWithWhatTheDatabaseLacks)
{
    threeDrawsAfterAnExit();
    // Another database with draw 4, over the backup while the program runs; the database
    // has a draw 5 the other lacks.
    const QByteArray database = readFile(DB_Path());
    exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (4)");
    exec(DB_Path(), otherMachinesHistory(2));
    writeFile(dbBakPath(), readFile(DB_Path()));
    writeFile(DB_Path(), database);
    exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (5)");
    exitKilledAt("kept aside");
    const auto untold = dbUntold();
    ASSERT_TRUE(untold);
    ASSERT_FALSE(untold->exit.backupKeptAside.isEmpty());
    EXPECT_TRUE(untold->exit.backupHoldsMore);
    EXPECT_EQ(untold->exit.databaseLacks.draws, std::vector<qint64>{4});
    EXPECT_FALSE(untold->exit.backupHoldsAll);
    // The start after it tells it once: the backup is that kept file, kept already.
    EXPECT_TRUE(startFiles().kept.empty());
}

// A keep-aside whose note cannot be written (so that a kill would leave its kept file
// unnamed) is not made: the start says the backup could not be kept aside, the exit then
// leaves it as it is and compacts nothing, and a start with the note writable again keeps
// it aside and tells it.
TEST_F(ExitHistory, AKeepAsideWhoseNoteCannotBeWrittenIsNotMade)
{
    threeDrawsAfterAnExit();
    const QByteArray taken = readFile(DB_Path());
    exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (4)");
    exitOk();
    writeFile(DB_Path(), taken);
    const QByteArray backup = readFile(dbBakPath());
    SetFileWriteFaultForTest(0);
    const DbStartJudgement judged = startFiles();
    ASSERT_EQ(judged.kept.size(), 1u);
    EXPECT_TRUE(judged.kept[0].keptAs.isEmpty());
    EXPECT_TRUE(keptFiles().isEmpty());
    EXPECT_FALSE(dbUntold());
    const RotationResult exit = compactAndRotate();
    EXPECT_FALSE(exit);
    EXPECT_EQ(exit.backupNotKeptAside, dbBakPath());
    EXPECT_TRUE(keptFiles().isEmpty());
    // The failure's reason (for the log and Err_SQL.txt) names the note that could not be
    // written, with the system's reason.
    EXPECT_TRUE(exit.reason.startsWith(QStringLiteral("-- note ") + dbUntoldPath() + QStringLiteral(": ")))
        << exit.reason.toStdString();
    EXPECT_EQ(readFile(dbBakPath()), backup);
    SetFileWriteFaultForTest(-1);
    const DbStartJudgement again = startFiles();
    ASSERT_EQ(again.kept.size(), 1u);
    EXPECT_FALSE(again.kept[0].keptAs.isEmpty());
    EXPECT_EQ(readFile(again.kept[0].keptAs), backup);
    ASSERT_TRUE(dbUntold());
    EXPECT_EQ(dbUntold()->judged.size(), 1u);
}

// A start whose keep-aside box was cut off by a kill tells it again at the next start;
// when the user followed the advice in between, the box says the database already holds
// what the kept file holds, and gives no steps.
TEST_F(ExitHistory, ABoxToldAgainAfterItsAdviceWasFollowedGivesNoSteps)
{
    threeDrawsAfterAnExit();
    const QByteArray taken = readFile(DB_Path());
    exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (4)");
    exitOk();
    writeFile(DB_Path(), taken);
    const DbStartJudgement judged = startFiles();
    ASSERT_EQ(judged.kept.size(), 1u);
    const QString kept = judged.kept[0].keptAs;
    // The process ends with the box up: the note stays. What it tells before the advice
    // is followed: what the database lacks.
    auto untold = dbUntold();
    ASSERT_TRUE(untold);
    ASSERT_EQ(untold->judged.size(), 1u);
    EXPECT_EQ(untold->judged[0].keptAs, kept);
    EXPECT_EQ(untold->judged[0].databaseLacks.draws, std::vector<qint64>{4});
    EXPECT_TRUE(untold->judged[0].holdsAll);
    // The advice followed before the next start.
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".older")));
    ASSERT_TRUE(QFile::copy(kept, DB_Path()));
    untold = dbUntold();
    ASSERT_TRUE(untold);
    ASSERT_EQ(untold->judged.size(), 1u);
    EXPECT_FALSE(untold->judged[0].databaseLacks.any());
    EXPECT_TRUE(untold->judged[0].databaseLacks.read);
    dbClearUntold();
    // The next start and exit: quiet, the history whole.
    EXPECT_TRUE(startFiles().kept.empty());
    EXPECT_TRUE(compactAndRotate());
    EXPECT_FALSE(dbLacks(kept, DB_Path()).any());
}

// A restore told again knows the database as the file put back by its exit history as well
// as by its rows: a file put in its place with as many draws and predictions, but another
// history, is another file, and the box says what the database is now.
TEST_F(ExitHistory, ARestoreToldAgainKnowsTheFilePutBackByItsExitHistoryToo)
{
    threeDrawsAfterAnExit();
    DB_Close_All();
    const QByteArray restored = readFile(DB_Path());
    DbUntold noted;
    noted.restore.databaseMissing = true;
    noted.restore.restoredFrom = dbBakPath();
    noted.restore.restoredHolds = dbHoldings(DB_Path());
    ASSERT_TRUE(noted.restore.restoredHolds.read);
    const int exits = static_cast<int>(noted.restore.restoredHolds.exits);
    ASSERT_GE(exits, 1);
    struct Case {
        const char* what;
        QString sql;  // run on the file put back, as another machine's life or a tool would leave it
        bool changed;
    };
    const std::vector<Case> cases = {
        {"the file put back", QString(), false},
        {"the same rows, another machine's exits", otherMachinesHistory(exits), true},
        {"the same rows and last exit, one exit more before it",
         QStringLiteral("INSERT INTO exit_history (Seq, Exit_Id) VALUES (-1, 7777)"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DB_Close_All();
        writeFile(DB_Path(), restored);
        if (!c.sql.isEmpty())
            exec(DB_Path(), c.sql);
        ASSERT_TRUE(dbNoteUntold(noted));
        const auto untold = dbUntold();
        ASSERT_TRUE(untold);
        EXPECT_EQ(untold->restore.changedSinceRestore.has_value(), c.changed);
        const std::vector<StartNotice> box = untoldNotices(*untold);
        ASSERT_EQ(box.size(), 1u);
        EXPECT_EQ(box[0].text.contains(QStringLiteral("今のデータベースは、その後に置き換えたか書き換えたファイルです")),
                  c.changed)
            << box[0].text.toStdString();
    }
}

// A restore noted without what its file held (by the version before, or a file that could
// not be read then) is still told again, without that line.
TEST_F(ExitHistory, ARestoreNotedWithoutWhatItsFileHeldIsStillToldAgain)
{
    threeDrawsAfterAnExit();
    writeFile(dbUntoldPath(), "restored\tRuzi_Tessen.bak\n");
    const auto untold = dbUntold();
    ASSERT_TRUE(untold);
    EXPECT_EQ(untold->restore.restoredFrom, dbBakPath());
    EXPECT_FALSE(untold->restore.restoredHolds.read);
    EXPECT_FALSE(untold->restore.changedSinceRestore);
    const std::vector<StartNotice> box = untoldNotices(*untold);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(box[0].text.contains(QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n"
                                                    "復元元：\n") +
                                     dbBakPath() + QStringLiteral("\n復元先：\n")))
        << box[0].text.toStdString();
}

// A restore told again names the files kept aside as they stand beside the database now,
// and the files it could not use as noted: before its steps are followed, the kept file
// that holds what the database lacks; after, what the database now is and that it holds
// everything that file holds.
TEST_F(ExitHistory, ARestoreToldAgainNamesTheKeptFilesAsTheyStandBesideTheDatabaseNow)
{
    threeDrawsAfterAnExit();
    DB_Close_All();
    const QString kept = App_Path + QStringLiteral("Ruzi_Tessen.bak.unused-20200101-080000");
    writeFile(kept, readFile(DB_Path()));
    exec(kept, QStringLiteral("INSERT INTO past_data (Time_No) VALUES (4)"));
    const QString cut = App_Path + QStringLiteral("Ruzi_Tessen_New.mdb.unused-20200101-080001");
    writeFile(cut, QByteArray(4096, 'x'));
    DbUntold noted;
    noted.restore.databaseMissing = true;
    noted.restore.restoredFrom = dbBakPath();
    noted.restore.restoredHolds = dbHoldings(DB_Path());
    noted.restore.unused = {{dbNewPath(), cut, DbFileState::NotDatabase}};
    ASSERT_TRUE(dbNoteUntold(noted));

    auto untold = dbUntold();
    ASSERT_TRUE(untold);
    ASSERT_EQ(untold->restore.unused.size(), 1u);
    EXPECT_EQ(untold->restore.unused[0].from, dbNewPath());
    EXPECT_EQ(untold->restore.unused[0].to, cut);
    EXPECT_EQ(untold->restore.unused[0].state, DbFileState::NotDatabase);
    EXPECT_FALSE(untold->restore.changedSinceRestore);
    ASSERT_EQ(untold->restore.keptHoldingMore.size(), 1u);
    EXPECT_EQ(untold->restore.keptHoldingMore[0].path, kept);
    EXPECT_EQ(untold->restore.keptHoldingMore[0].databaseLacks.draws, std::vector<qint64>{4});
    std::vector<StartNotice> box = untoldNotices(*untold);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(box[0].text.contains(QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") + cut))
        << box[0].text.toStdString();
    EXPECT_TRUE(box[0].text.endsWith(QStringLiteral("２．このファイルを Ruzi_Tessen.mdb という名前でコピーする")))
        << box[0].text.toStdString();

    // The steps followed before the next start: the kept file in the database's place.
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".restored")));
    ASSERT_TRUE(QFile::copy(kept, DB_Path()));
    untold = dbUntold();
    ASSERT_TRUE(untold);
    ASSERT_TRUE(untold->restore.changedSinceRestore);
    EXPECT_EQ(untold->restore.changedSinceRestore->draws, 4);
    EXPECT_TRUE(untold->restore.keptHoldingMore.empty());
    EXPECT_EQ(untold->restore.keptHeldNow, std::vector<QString>{kept});
    box = untoldNotices(*untold);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_TRUE(box[0].text.endsWith(
        QStringLiteral("\n今のデータベースには、前に別名で残した次のファイルにあるものがすべて入っています！\n") + kept))
        << box[0].text.toStdString();
}

// An exit killed once its keep-aside was noted, before the kept file was made: nothing is
// told of a file that does not exist, and the next start keeps the backup aside itself.
TEST_F(ExitHistory, AnExitsKeepAsideCutOffBeforeItsFileWasMadeIsNotToldAndTheStartKeepsItAside)
{
    threeDrawsAfterAnExit();
    const QByteArray database = readFile(DB_Path());
    exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (4)");
    exec(DB_Path(), otherMachinesHistory(2));
    writeFile(dbBakPath(), readFile(DB_Path()));
    const QByteArray other = readFile(dbBakPath());
    writeFile(DB_Path(), database);
    exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (5)");
    exitKilledAt("noted");
    EXPECT_TRUE(keptFiles().isEmpty());
    EXPECT_FALSE(dbUntold());
    const DbStartJudgement judged = startFiles();
    ASSERT_EQ(judged.kept.size(), 1u);
    ASSERT_FALSE(judged.kept[0].keptAs.isEmpty());
    EXPECT_EQ(readFile(judged.kept[0].keptAs), other);
}

// An exit's keep-aside told again after a kill gives the steps that put the kept file in
// place only where it holds everything the database holds now, else what to enter again.
TEST_F(ExitHistory, AnExitsKeepAsideToldAgainGivesTheStepsOnlyWhereTheKeptFileHoldsAll)
{
    // The kept file descends from the database (its history holds the database's last
    // exit), or comes from another machine with a history of its own: then it is never
    // offered in the database's place, since the database's history may hold a deletion
    // it lacks.
    for (const bool foreign : {false, true})
    for (const bool databaseHoldsMore : {false, true}) {
        SCOPED_TRACE(std::to_string(databaseHoldsMore) + (foreign ? " foreign" : ""));
        putBack({});
        threeDrawsAfterAnExit();
        const QByteArray database = readFile(DB_Path());
        exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (4)");
        exec(DB_Path(), foreign ? otherMachinesHistory(2)
                                : QStringLiteral("INSERT INTO exit_history (Exit_Id) VALUES (77007700)"));
        writeFile(dbBakPath(), readFile(DB_Path()));
        writeFile(DB_Path(), database);
        if (databaseHoldsMore)
            exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (5)");
        exitKilledAt("kept aside");
        const auto untold = dbUntold();
        ASSERT_TRUE(untold);
        EXPECT_EQ(untold->exit.backupHoldsAll, !databaseHoldsMore && !foreign);
        EXPECT_EQ(untold->exit.backupLacksHistory, !databaseHoldsMore && foreign);
        const std::vector<StartNotice> box = untoldNotices(*untold);
        ASSERT_EQ(box.size(), 1u);
        EXPECT_EQ(box[0].text.contains(QStringLiteral("２．別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする")),
                  !databaseHoldsMore && !foreign)
            << box[0].text.toStdString();
        EXPECT_EQ(box[0].text.contains(QStringLiteral("次のものを今のデータベースに入力し直して下さい！\n当選数字：第4回")),
                  databaseHoldsMore || foreign)
            << box[0].text.toStdString();
    }
}

// A journal whose keep-aside was noted but cut off before its rename is still beside the
// database: the note tells nothing of it (the next start keeps it aside again and tells
// that); one kept aside is told with its name.
TEST_F(ExitHistory, AJournalIsToldOnlyOnceItIsKeptAside)
{
    threeDrawsAfterAnExit();
    const QString journal = DB_Path() + QStringLiteral("-journal");
    const QString kept = journal + QStringLiteral(".unused-20200101-080000");
    DbUntold noted;
    noted.restore.foreignJournal = {journal, kept, DbFileState::NotDatabase};
    ASSERT_TRUE(dbNoteUntold(noted));
    EXPECT_FALSE(dbUntold());
    writeFile(kept, "a journal");
    const auto untold = dbUntold();
    ASSERT_TRUE(untold);
    ASSERT_EQ(untold->restore.keptJournals.size(), 1u);
    EXPECT_EQ(untold->restore.keptJournals[0].to, kept);
}

// The exit reads and writes the database through the connection the program has open,
// and opens no other file but the compaction copy it writes (an encrypted file of a
// new salt costs a key derivation): after a look and after a change, plain and encrypted.
TEST_F(ExitHistory, TheExitOpensOnlyTheCopyItWrites)
{
    for (const char* key : {"", "a key"}) {
        SCOPED_TRACE(key);
        putBack({});
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromUtf8(key));
        threeDrawsAfterAnExit();
        for (const char* change : {"", "INSERT INTO past_data (Time_No) VALUES (4)"}) {
            SCOPED_TRACE(change);
            startFiles();
            DbConnection cn;  // the program's own connection, open as the exit begins
            ASSERT_TRUE(DB_Connect(cn, DB_Path()));
            if (*change) {
                ASSERT_TRUE(DB_SQL_Exec(cn, QString::fromUtf8(change), "x"));
            }
            const qint64 before = DbFileOpensForTest();
            const RotationResult exit = compactAndRotate();
            EXPECT_TRUE(exit) << exit.reason.toStdString();
            EXPECT_EQ(DbFileOpensForTest() - before, 1);
        }
        EXPECT_EQ(dbHoldings(DB_Path()).draws, 4);
    }
}

// A file kept aside is a file of its own: whatever is written into the backup's name in
// place afterwards (cp over it, a file manager overwriting it) leaves every kept file as
// its box said, whichever keep-aside made it, and the database a restore put in place as
// it was put there.
TEST_F(ExitHistory, AWriteIntoTheBackupInPlaceLeavesEveryKeptFileAsItWasKept)
{
    threeDrawsAfterAnExit();
    const QByteArray taken = readFile(DB_Path());
    exec(DB_Path(), "INSERT INTO past_data (Time_No, TNo1, SetBall) VALUES (4, 11, 'B')");
    exitOk();
    const Folder withDraw4 = folder();
    const QString mdb = DB_Path();
    const QString bak = dbBakPath();
    struct Case {
        const char* keptBy;
        std::function<QString()> keep;  // gives the kept file
    };
    const std::vector<Case> cases = {
        {"the start's judgement of the user's older copy put back",
         [&] {
             writeFile(mdb, taken);
             const DbStartJudgement j = startFiles();
             return j.kept.size() == 1 ? j.kept[0].keptAs : QString();
         }},
        {"an exit that found another database over the backup, killed before its box",
         [&] {
             exec(mdb, "INSERT INTO past_data (Time_No) VALUES (5)");
             exec(mdb, otherMachinesHistory(2));
             const QByteArray other = readFile(mdb);
             putBack(withDraw4);
             writeFile(bak, other);
             exitKilledAt("kept aside");
             const auto untold = dbUntold();
             return untold ? untold->exit.backupKeptAside : QString();
         }},
        {"an earlier version's start, which kept the backup as a second name of it",
         [&] {
             writeFile(mdb, taken);
             const QString aside = dbAsideName(bak);
             EXPECT_EQ(::link(QFile::encodeName(bak).constData(), QFile::encodeName(aside).constData()), 0);
             EXPECT_TRUE(startFiles().kept.empty());  // kept already, and told then
             return aside;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keptBy);
        putBack(withDraw4);
        const QString kept = c.keep();
        ASSERT_FALSE(kept.isEmpty());
        const QByteArray keptBytes = readFile(kept);
        const DbLacks lacking = dbLacks(kept, mdb);
        ASSERT_TRUE(lacking.any());
        // cp Ruzi_Tessen.mdb Ruzi_Tessen.bak, and another machine's file over it later.
        writeFile(bak, readFile(mdb));
        EXPECT_EQ(readFile(kept), keptBytes);
        startFiles();
        EXPECT_TRUE(compactAndRotate());
        writeFile(bak, QByteArray(4096, 'x'));
        EXPECT_EQ(readFile(kept), keptBytes);
        EXPECT_EQ(dbLacks(kept, mdb).draws, lacking.draws);
    }
    // A restoring start: the database it puts back is a copy of the backup of its own.
    putBack(withDraw4);
    QFile::remove(mdb);
    DbRecoveryReport report;
    ASSERT_TRUE(recoverDatabaseFiles(&report));
    const QByteArray restored = readFile(mdb);
    writeFile(bak, QByteArray(4096, 'x'));
    EXPECT_EQ(readFile(mdb), restored);
    EXPECT_EQ(dbCheckFile(mdb), DbFileState::Complete);
}

// The kept file renamed back to the backup's name, and a file of the backup's size with
// its time set back copied over a backup the start judged: neither is taken for the
// backup the start judged to hold nothing more. Each is judged again, and the one that
// holds more is kept aside and told.
TEST_F(ExitHistory, OnlyTheJudgedBackupItselfIsTakenForIt)
{
    threeDrawsAfterAnExit();
    const QByteArray taken = readFile(DB_Path());
    exec(DB_Path(), "INSERT INTO past_data (Time_No, TNo1, SetBall) VALUES (4, 11, 'B')");
    exitOk();
    writeFile(DB_Path(), taken);
    // The database's record of the backup the start judged to hold nothing more.
    const auto judgedRecords = [] {
        DB_Close_All();
        sqlite3* db = DbOpenKeyed(DB_Path(), QByteArray(), false);
        const qint64 n = dbNumber(db, "SELECT count(*) FROM judged_backup");
        sqlite3_close(db);
        return n;
    };
    const DbStartJudgement judged = startFiles();
    ASSERT_EQ(judged.kept.size(), 1u);
    const QString kept = judged.kept[0].keptAs;
    EXPECT_EQ(judgedRecords(), 0);  // a kept backup is never recorded
    dbClearUntold();
    EXPECT_TRUE(compactAndRotate());
    // mv Ruzi_Tessen.bak.unused-… Ruzi_Tessen.bak
    ASSERT_TRUE(dbRenameOver(kept, dbBakPath()));
    const DbStartJudgement renamedBack = startFiles();
    ASSERT_EQ(renamedBack.kept.size(), 1u);
    EXPECT_EQ(renamedBack.kept[0].databaseLacks.draws, std::vector<qint64>{4});
    EXPECT_EQ(dbLacks(renamedBack.kept[0].keptAs, DB_Path()).draws, std::vector<qint64>{4});
    dbClearUntold();

    // A backup judged to hold nothing more, recorded; then a file of its size holding a
    // draw more written over it in place, its time of change set back (touch -r).
    for (const QString& name : keptFiles())
        QFile::remove(App_Path + name);
    EXPECT_TRUE(compactAndRotate());
    exec(DB_Path(), "DELETE FROM exit_history");
    exec(dbBakPath(), "DELETE FROM exit_history");
    EXPECT_TRUE(startFiles().kept.empty());
    EXPECT_EQ(judgedRecords(), 1);
    const QByteArray judgedBytes = readFile(dbBakPath());
    const QByteArray holdingMore = [&] {
        const QString other = tmpPath() + QStringLiteral("/other.mdb");
        writeFile(other, judgedBytes);
        exec(other, "INSERT INTO past_data (Time_No) VALUES (9)");
        return readFile(other);
    }();
    ASSERT_EQ(holdingMore.size(), judgedBytes.size());
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(dbBakPath()).constData(), &before), 0);
    writeFile(dbBakPath(), holdingMore);
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dbBakPath()).constData(), times, 0), 0);
    const DbStartJudgement overwritten = startFiles();
    ASSERT_EQ(overwritten.kept.size(), 1u);
    EXPECT_EQ(overwritten.kept[0].databaseLacks.draws, std::vector<qint64>{9});
    EXPECT_EQ(readFile(overwritten.kept[0].keptAs), holdingMore);
    EXPECT_EQ(judgedRecords(), 1);
    // The exit that replaces the judged backup ends the record.
    EXPECT_TRUE(compactAndRotate());
    EXPECT_EQ(judgedRecords(), 0);
}

// An exit that changed nothing takes no identity, nor one whose changes cancelled out;
// an exit after a change does.
TEST_F(ExitHistory, OnlyAnExitThatChangedSomethingTakesAnIdentity)
{
    threeDrawsAfterAnExit();
    const auto exits = [] { return dbHoldings(DB_Path()).exits; };
    const qint64 first = exits();
    ASSERT_EQ(first, 1);
    exitOk();
    EXPECT_EQ(exits(), first);
    exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (4)");
    exec(DB_Path(), "DELETE FROM past_data WHERE Time_No = 4");
    exitOk();
    EXPECT_EQ(exits(), first);
    EXPECT_EQ(dbHoldings(dbBakPath()).lastExit, dbHoldings(DB_Path()).lastExit);
    for (const char* change : {"INSERT INTO past_data (Time_No) VALUES (4)", "UPDATE past_data SET SetBall = 'C' WHERE Time_No = 4",
                               "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES (5, 1, 1, 2, 3, 4, 5, 6)",
                               "DELETE FROM result_data"}) {
        SCOPED_TRACE(change);
        const qint64 had = exits();
        exec(DB_Path(), change);
        exitOk();
        EXPECT_EQ(exits(), had + 1);
    }
}

// Two machines, each with a copy of one database and the program's own exits. A look on
// one (a run that changed nothing) and a deletion on the other, whose database is then
// copied back: quiet, the deletion stands. Each machine's change makes an exit of its own,
// so that the other's change copied over it is still told.
TEST_F(ExitHistory, ALookOnOneMachineAndADeletionOnTheOtherIsQuiet)
{
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, TNo1) VALUES (1, 1), (2, 2), (3, 3)", "x"));
        cn.close();
    }
    exitOk();
    const Folder common = folder();
    // Machine B: the copy, a deletion of draw 3 (削除) and of past records, its exit.
    const QByteArray onB = [&] {
        exec(DB_Path(), "DELETE FROM past_data WHERE Time_No = 3");
        exitOk();
        const QByteArray bytes = readFile(DB_Path());
        putBack(common);
        return bytes;
    }();
    // Machine A: a look, then B's database copied over A's.
    EXPECT_TRUE(startFiles().kept.empty());
    exitOk();
    writeFile(DB_Path(), onB);
    EXPECT_TRUE(startFiles().kept.empty());
    EXPECT_TRUE(compactAndRotate());
    EXPECT_TRUE(keptFiles().isEmpty());
    EXPECT_EQ(dbHoldings(DB_Path()).draws, 2);

    // A's own change (draw 4) made at its exit, then B's database copied over A's: A's
    // backup holds draw 4, which B's lacks, and is kept aside; draw 3, which B deleted
    // after the two parted, is never listed to enter again.
    putBack(common);
    exec(DB_Path(), "INSERT INTO past_data (Time_No, TNo1) VALUES (4, 4)");
    exitOk();
    writeFile(DB_Path(), onB);
    const DbStartJudgement judged = startFiles();
    ASSERT_EQ(judged.kept.size(), 1u);
    EXPECT_EQ(judged.kept[0].databaseLacks.draws, (std::vector<qint64>{4}));
}

// A draw corrected on another machine, that machine's database then copied over this
// one's, which has entered the next draw and stored predictions since (each file holds
// something the other lacks): the start keeps this machine's backup aside, and its box
// lists the draw and the coming draw's predictions to enter again, and the corrected draw
// apart, with both versions, so that the user chooses. The draw the database holds
// otherwise is never listed as lacking, and the kept file is never offered in place.
TEST_F(ExitHistory, ACorrectionOnOneMachineCopiedToTheOtherIsListedWithBothVersions)
{
    {
        DbConnection cn;
        createAndConnect(cn);
        cn.close();
    }
    enter(draw(2136, QDate(2026, 9, 7), {1, 8, 15, 22, 29, 36}, 43, "J"), false);
    const DrawValues typed = draw(2137, QDate(2026, 9, 10), {3, 11, 19, 27, 35, 43}, 7, "B");
    enter(typed, false);
    exitOk();
    const Folder shared = folder();
    // The other machine, from a copy of this folder: draw 2137 corrected, then its exit.
    const DrawValues corrected = draw(2137, QDate(2026, 9, 10), {3, 11, 19, 27, 35, 42}, 7, "B");
    enter(corrected, true);
    exitOk();
    const QByteArray other = readFile(DB_Path());
    // This machine: the predictions of 2138, draw 2138, the predictions of 2139, its exit;
    // then the other machine's database copied over its own.
    putBack(shared);
    store(2138, {QStringLiteral("02-09-16-23-30-37"), QStringLiteral("04-12-20-28-36-41")});
    enter(draw(2138, QDate(2026, 9, 14), {5, 12, 20, 28, 36, 41}, 2, "C"), false);
    const QStringList coming = {QStringLiteral("06-13-21-29-37-40"), QStringLiteral("01-02-03-04-05-06"),
                                QStringLiteral("07-14-22-30-38-39")};
    store(2139, coming);
    exitOk();
    writeFile(DB_Path(), other);

    const DbStartJudgement judged = startFiles();
    ASSERT_EQ(judged.kept.size(), 1u);
    const DbJudged& kept = judged.kept[0];
    ASSERT_FALSE(kept.keptAs.isEmpty());
    const auto row = [](const DrawValues& d) {
        return DbDrawRow{d.ymd.toString(Qt::ISODate), d.no, d.bonus, d.setBall};
    };
    // What the database lacks: draw 2138 and the predictions; draw 2137 it holds otherwise.
    const DbLacks& lacks = kept.databaseLacks;
    ASSERT_TRUE(lacks.read);
    EXPECT_EQ(lacks.draws, std::vector<qint64>{2138});
    EXPECT_TRUE(lacks.differing == (std::vector<DbDrawVersions>{{2137, row(typed), row(corrected)}}));
    EXPECT_EQ(lacks.predictions, (std::vector<std::pair<qint64, qint64>>{{2138, 2}, {2139, 3}}));
    // The predictions of draw 2138, drawn in the kept file, are past records; only those
    // of 2139 are the coming draw's, in the order of their list.
    EXPECT_EQ(lacks.lastDrawn, 2138);
    std::vector<std::pair<qint64, QString>> comingLacked;
    for (const QString& c : coming)
        comingLacked.emplace_back(2139, c);
    EXPECT_EQ(lacks.coming, comingLacked);
    // The other way round: the kept file lacks nothing but the correction, which alone
    // makes it no way back that costs nothing.
    const DbLacks back = dbLacks(DB_Path(), kept.keptAs);
    EXPECT_TRUE(back.read);
    EXPECT_TRUE(back.draws.empty());
    EXPECT_TRUE(back.predictions.empty());
    EXPECT_TRUE(back.differing == (std::vector<DbDrawVersions>{{2137, row(corrected), row(typed)}}));
    EXPECT_TRUE(back.any());
    EXPECT_FALSE(kept.holdsAll);
    // The box: the draw to enter again, the coming predictions, and draw 2137 with both versions.
    const std::vector<StartNotice> box = judgementNotices(judged.kept);
    ASSERT_EQ(box.size(), 1u);
    EXPECT_FALSE(box[0].text.contains(QStringLiteral("元に戻すには")));
    const QString advice = QStringLiteral(
        "\n別名で残したファイルには今のデータベースにしか無いものもあるため、ファイルは置き換えずに、次のものを今のデータ"
        "ベースに入力し直して下さい！\n"
        "当選数字：第2138回\n"
        "予想数字（第2139回、６とセットで入力できます）：\n"
        "06-13-21-29-37-40　01-02-03-04-05-06　07-14-22-30-38-39\n"
        "予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！\n"
        "抽選済みの回の予想数字（第2138回の2件）は入力し直せないため、過去記録として別名で残したファイルに残ります\n"
        "別名で残したファイルと今のデータベースで内容が違う当選数字（どちらが正しいか確かめて、今のデータベースの方が"
        "違っていれば当選データ更新で直して下さい！）：\n"
        "第2137回：2026/09/10　03 11 19 27 35 43　ボーナス07　セット球B（別名で残したファイル）\n"
        "第2137回：2026/09/10　03 11 19 27 35 42　ボーナス07　セット球B（今のデータベース）");
    EXPECT_TRUE(box[0].text.endsWith(advice)) << box[0].text.toStdString();
}

// Both machines entered the same draw; the other also stored a prediction, and its
// database was copied over this one's. This start finds the backup holds nothing more
// and takes its history, the database's own last exit staying last with its digest: a
// look here then takes no identity, so a deletion made later on the other machine and
// copied over this one's database again is quiet, and stays. Plain and encrypted.
TEST_F(ExitHistory, AHistoryTakenOverKeepsTheDatabasesOwnLastExit)
{
    const DrawValues d2138 = draw(2138, QDate(2026, 9, 17), {3, 11, 19, 27, 35, 42}, 7, "B");
    for (const char* key : {"", "a key"}) {
        SCOPED_TRACE(key);
        putBack({});
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromUtf8(key));
        {
            DbConnection cn;
            createAndConnect(cn);
            cn.close();
        }
        for (int n = 2129; n <= 2137; ++n)
            enter(draw(n, QDate(2026, 8, 13).addDays((n - 2129) * 3), {1, 2, 3, 4, 5, n % 37 + 6}, 43, "A"), false);
        exitOk();
        const Folder common = folder();
        // The other machine: draw 2138 and a prediction of 2139, its exit.
        enter(d2138, false);
        store(2139, {QStringLiteral("01-02-03-04-05-06")});
        exitOk();
        const Folder other = folder();
        // This machine: the same draw, its exit; then the other's database copied over.
        putBack(common);
        enter(d2138, false);
        exitOk();
        writeFile(DB_Path(), other.at(DB_Path()));
        const std::optional<qint64> othersLast = dbHoldings(DB_Path()).lastExit;
        ASSERT_TRUE(othersLast);
        EXPECT_TRUE(startFiles().kept.empty());
        // The backup's exits are in the database's history, before its own last one, each
        // with its digest.
        const std::optional<qint64> backupsLast = dbHoldings(dbBakPath()).lastExit;
        ASSERT_TRUE(backupsLast);
        EXPECT_TRUE(dbDescendsFrom(DB_Path(), backupsLast));
        EXPECT_EQ(dbHoldings(DB_Path()).lastExit, othersLast);
        {
            sqlite3* h = DbOpenKeyed(DB_Path(), QByteArray(key), false);
            ASSERT_NE(h, nullptr);
            EXPECT_EQ(dbNumber(h, "SELECT count(*) FROM exit_history h JOIN exit_digest d USING (Exit_Id)"),
                      dbNumber(h, "SELECT count(*) FROM exit_history"));
            EXPECT_EQ(dbNumber(h, "SELECT count(*) FROM exit_digest WHERE Exit_Id = ?", {*backupsLast}), 1);
            sqlite3_close(h);
        }
        // A look: no identity.
        exitOk();
        EXPECT_EQ(dbHoldings(DB_Path()).lastExit, othersLast);
        const Folder here = folder();
        // The other machine deletes past records up to 2130 and draw 2137, its exit; its
        // database is copied over this one's again.
        putBack(other);
        EXPECT_TRUE(startFiles().kept.empty());
        run("DELETE FROM past_data WHERE Time_No <= 2130 OR Time_No = 2137");
        exitOk();
        const QByteArray deleted = readFile(DB_Path());
        putBack(here);
        writeFile(DB_Path(), deleted);
        EXPECT_TRUE(startFiles().kept.empty());
        const RotationResult exit = compactAndRotate();
        EXPECT_TRUE(exit) << exit.reason.toStdString();
        EXPECT_FALSE(exit.backupHoldsMore);
        EXPECT_TRUE(keptFiles().isEmpty());
        EXPECT_TRUE(startFiles().kept.empty());
        const DbHoldings now = dbHoldings(DB_Path());
        EXPECT_EQ(now.draws, 7);
        EXPECT_EQ(now.lastDraw, 2138);
        EXPECT_EQ(now.predictions, 1);
    }
}

// Two machines that shared a database: both entered draw 2138, the other also a
// prediction, and its database was copied over this one's (a look here, quiet). Then this
// machine entered 2139 and a prediction of 2140, the other deleted past records, and its
// database was copied over this one's again. The backup holds every row of the database
// but not its last exit, so it is never offered in the database's place: its box lists
// 2139 and the prediction to enter again, and the deleted records stay deleted. Where the
// files were left by the version before the digests were carried over (the backup's head
// moved last without its digest, then a look that took an identity with the digest of the
// same rows), the backup's last exit has a digest the database's history holds: an
// earlier state, quiet.
TEST_F(ExitHistory, AKeptFileTakesTheDatabasesPlaceOnlyWhereItsHistoryHoldsTheDatabasesLastState)
{
    const DrawValues d2138 = draw(2138, QDate(2026, 9, 17), {3, 11, 19, 27, 35, 42}, 7, "B");
    const DrawValues d2139 = draw(2139, QDate(2026, 9, 21), {4, 12, 20, 28, 36, 43}, 8, "C");
    for (const char* key : {"", "a key"}) {
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(key) + (before ? " (files of the version before)" : ""));
            putBack({});
            INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromUtf8(key));
            {
                DbConnection cn;
                createAndConnect(cn);
                cn.close();
            }
            for (int n = 2129; n <= 2137; ++n)
                enter(draw(n, QDate(2026, 8, 13).addDays((n - 2129) * 3), {1, 2, 3, 4, 5, n % 37 + 6}, 43, "A"),
                      false);
            store(2130, {QStringLiteral("01-02-03-04-05-07")});
            exitOk();
            const Folder common = folder();
            enter(d2138, false);
            store(2139, {QStringLiteral("01-02-03-04-05-06")});
            exitOk();
            Folder other = folder();
            putBack(common);
            enter(d2138, false);
            exitOk();
            writeFile(DB_Path(), other.at(DB_Path()));
            EXPECT_TRUE(startFiles().kept.empty());
            exitOk();  // a look
            if (before) {
                // As the version before left both files: the backup's exit moved last without
                // its digest, and a look's identity with the digest of the rows.
                for (const QString& path : {DB_Path(), dbBakPath()}) {
                    sqlite3* h = DbOpenKeyed(path, QByteArray(key), false);
                    ASSERT_NE(h, nullptr);
                    EXPECT_TRUE(DbExecAll(
                        h, "UPDATE exit_history SET Seq = (SELECT max(Seq) + 1 FROM exit_history) WHERE Exit_Id = "
                           "(SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1 OFFSET 1); "
                           "DELETE FROM exit_digest WHERE Exit_Id = "
                           "(SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1); "
                           "INSERT INTO exit_digest (Exit_Id, Digest) SELECT 4242424242, Digest FROM exit_digest "
                           "WHERE Exit_Id = (SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1 OFFSET 1); "
                           "INSERT INTO exit_history (Exit_Id) VALUES (4242424242)"));
                    sqlite3_close(h);
                }
                EXPECT_EQ(dbHoldings(dbBakPath()).lastExit, 4242424242);
            } else {
                enter(d2139, false);
                store(2140, {QStringLiteral("02-03-04-05-06-07")});
                exitOk();
            }
            const Folder here = folder();
            putBack(other);
            EXPECT_TRUE(startFiles().kept.empty());
            run("DELETE FROM result_data WHERE Time_No <= 2130");
            exitOk();
            other = folder();
            putBack(here);
            writeFile(DB_Path(), other.at(DB_Path()));
            EXPECT_EQ(dbDescendsFrom(DB_Path(), dbBakPath()), before);
            const DbStartJudgement judged = startFiles();
            if (before) {
                EXPECT_TRUE(judged.kept.empty());
                EXPECT_TRUE(compactAndRotate());
                EXPECT_TRUE(keptFiles().isEmpty());
                EXPECT_EQ(dbHoldings(DB_Path()).predictions, 1);
                continue;
            }
            ASSERT_EQ(judged.kept.size(), 1u);
            const DbJudged& j = judged.kept[0];
            EXPECT_FALSE(j.holdsAll);
            EXPECT_TRUE(j.lacksHistory);
            EXPECT_EQ(dbHoldsHistoryOf(j.keptAs, DB_Path()), std::optional<bool>(false));
            EXPECT_EQ(j.databaseLacks.draws, (std::vector<qint64>{2139}));
            const std::vector<StartNotice> box = judgementNotices(judged.kept);
            ASSERT_EQ(box.size(), 1u);
            EXPECT_TRUE(box[0].text.endsWith(
                QStringLiteral("\n別名で残したファイルには今のデータベースで行った削除などの変更が入っていないため、ファイルは"
                               "置き換えずに、次のものを今のデータベースに入力し直して下さい！\n当選数字：第2139回\n"
                               "予想数字（第2140回、６とセットで入力できます）：\n02-03-04-05-06-07\n"
                               "予想数字はいちばん新しい当選数字の次の回に保存されるため、当選数字を先に入力して下さい！\n"
                               "抽選済みの回の予想数字（第2130回の1件）は入力し直せないため、過去記録として別名で残したファイル"
                               "に残ります")))
                << box[0].text.toStdString();
            // The list entered again, as the box says: both draws, the prediction, and no
            // deleted record back.
            enter(d2139, false);
            store(2140, {QStringLiteral("02-03-04-05-06-07")});
            EXPECT_TRUE(compactAndRotate());
            EXPECT_TRUE(startFiles().kept.empty());
            const DbHoldings now = dbHoldings(DB_Path());
            EXPECT_EQ(now.lastDraw, 2139);
            EXPECT_EQ(now.predictions, 2);
        }
    }
}

// The database gone between the start's open and its judgement (removed by hand): the
// judgement has nothing to judge against and leaves every file as it is.
TEST_F(ExitHistory, AJudgementWithTheDatabaseGoneLeavesEveryFileAsItIs)
{
    threeDrawsAfterAnExit();
    exec(DB_Path(), "INSERT INTO past_data (Time_No) VALUES (4)");
    exitOk();
    // A backup the database does not descend from, so that the start would judge it.
    exec(dbBakPath(), "DELETE FROM exit_history; INSERT INTO past_data (Time_No) VALUES (9)");
    const QByteArray backup = readFile(dbBakPath());
    DB_Close_All();
    ASSERT_TRUE(QFile::remove(DB_Path()));
    const DbStartJudgement judged = dbJudgeAtStart();
    EXPECT_TRUE(judged.kept.empty());
    EXPECT_FALSE(judged.copyAtRisk);
    EXPECT_FALSE(QFile::exists(DB_Path()));
    EXPECT_EQ(readFile(dbBakPath()), backup);
    EXPECT_TRUE(keptFiles().isEmpty());
}

}  // namespace
}  // namespace ruzi::test
