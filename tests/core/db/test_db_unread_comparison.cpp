// A comparison that could not read one of its files is no finding: another program that
// holds the database past the wait (or a read error) leaves what one file lacks of the
// other unknown, never "nothing" and never "more". The exit then neither replaces the
// backup nor keeps it aside as holding more, and asks as for a database in use; the
// start leaves a compaction copy it could not compare under its name and compacts nothing
// at this run's exit.
#include "core/db/db_busy_wait.h"
#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_judgement.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "core/db/db_untold.h"
#include "shell/start_notices.h"
#include "support/kill_vfs.h"
#include "support/other_program_write.h"
#include "support/statement_hook.h"

#include <QDir>
#include <QFile>

namespace ruzi::test {
namespace {

class DbUnreadComparison : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        SetDbBusyTimeoutForTest(50);
    }
    void TearDown() override
    {
        SetRotationStepHookForTest({});
        SetDbBusyTimeoutForTest(0);
        DbTest::TearDown();
    }
    // A database of three draws, an exit that made its backup, and a fourth draw written
    // into the backup by another program since: the backup holds a draw the database lacks.
    void folderWithABackupHoldingMore()
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Ensure_Created());
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, TNoB) VALUES (?, 1)", {i}, "x"));
        cn.close();
        DB_Close_All();
        ASSERT_TRUE(compactAndRotate());
        addDraw(dbBakPath(), 4);
    }
    static void addDraw(const QString& path, int draw)
    {
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        ASSERT_TRUE(DbExecAll(db, "INSERT INTO past_data (Time_No, TNoB) VALUES (" + QByteArray::number(draw) + ", 1)"));
        sqlite3_close(db);
    }
    static QStringList keptFiles()
    {
        return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files);
    }
};

// What the database lacks of the backup, with the database held (a write lock, an exclusive
// lock) or unreadable: not read, never "nothing lacking"; and read once it is let go.
TEST_F(DbUnreadComparison, ALockedOrUnreadableDatabaseIsNeverReadAsLackingNothing)
{
    folderWithABackupHoldingMore();
    {
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(DB_Path(), QByteArray(), "BEGIN EXCLUSIVE"));
        for (const auto& [file, database] : {std::pair{dbBakPath(), DB_Path()}, std::pair{DB_Path(), dbBakPath()}}) {
            const DbLacks lacks = dbLacks(file, database);
            EXPECT_FALSE(lacks.read);
            EXPECT_TRUE(lacks.held);
            EXPECT_FALSE(lacks.any());
        }
        EXPECT_TRUE(browser.commit());
    }
    {
        DatabaseWriteWatch watch;
        watch.only(DB_Path());
        watch.failReads(SQLITE_IOERR);
        const DbLacks lacks = dbLacks(dbBakPath(), DB_Path());
        watch.failReads(0);
        EXPECT_FALSE(lacks.read);
        EXPECT_FALSE(lacks.held);
    }
    const DbLacks lacks = dbLacks(dbBakPath(), DB_Path());
    EXPECT_TRUE(lacks.read);
    EXPECT_EQ(lacks.draws, std::vector<qint64>{4});
}

// A read that fails part-way through the comparison, after its first statement, in the
// comparison of the two histories (where they parted, the draws of that exit, the draws
// the database held since): another program holds the file just then (an exclusive
// lock), or its read fails (an I/O error), and lets it be again at the next statement.
// The comparison is not read (held where the hold was the cause), never a finding; once
// nothing fails, it reads what the database lacks.
TEST_F(DbUnreadComparison, AReadThatFailsInTheComparisonOfTheHistoriesIsNotRead)
{
    // The backup, holding a fourth draw, kept as another machine's copy; the database
    // enters a fifth and exits once more, so that its history goes on after the exit
    // both hold.
    folderWithABackupHoldingMore();
    DB_Close_All();
    const QString copy = tmpPath() + QStringLiteral("/other.mdb");
    ASSERT_TRUE(QFile::copy(dbBakPath(), copy));
    ASSERT_TRUE(QFile::remove(dbBakPath()));
    addDraw(DB_Path(), 5);
    ASSERT_TRUE(compactAndRotate());
    DB_Close_All();
    {
        const DbLacks lacks = dbLacks(copy, DB_Path());
        ASSERT_TRUE(lacks.read);
        ASSERT_EQ(lacks.draws, std::vector<qint64>{4});
    }
    struct Step {
        const char* what;
        const char* marker;  // the statement that meets the fault
        bool ofTheDatabase;  // it reads the database (attached), else the backup alone
    };
    const Step steps[] = {
        {"where the histories parted (dbParting)", "FROM main.exit_history WHERE Exit_Id IN", true},
        {"the draws of the exit where they parted (dbPartingDraws)", "SELECT Draws_Digest FROM main.exit_draws", false},
        {"the draws the database held since (dbDrawsHeldInSets)", "FROM ruzi_other.exit_draw_sets WHERE", true},
    };
    for (const Step& step : steps) {
        for (const bool hold : {true, false}) {
            SCOPED_TRACE(std::string(step.what) + (hold ? " / held" : " / read error"));
            const QString file = step.ofTheDatabase ? DB_Path() : copy;
            DbLacks lacks;
            {
                DatabaseWriteWatch watch;
                watch.only(file);
                OtherProgramWrite other;
                bool held = false;
                StatementHook fault(
                    step.marker,
                    [&] {
                        if (hold)
                            held = other.begin(file, QByteArray(), "BEGIN EXCLUSIVE");
                        else
                            DatabaseWriteWatch::failReads(SQLITE_IOERR);
                    },
                    [&] {
                        if (hold)
                            EXPECT_TRUE(other.commit());
                        else
                            DatabaseWriteWatch::failReads(0);
                    });
                dbBusyNextAction();
                lacks = dbLacks(copy, DB_Path());
                EXPECT_TRUE(fault.met());
                EXPECT_EQ(held, hold);
            }
            EXPECT_FALSE(lacks.read) << "a comparison whose read failed was judged";
            EXPECT_EQ(lacks.held, hold);
            EXPECT_FALSE(lacks.any());
            dbBusyNextAction();
            const DbLacks again = dbLacks(copy, DB_Path());
            EXPECT_TRUE(again.read);
            EXPECT_EQ(again.draws, std::vector<qint64>{4});
        }
    }
}

// Another program takes the database just after the exit's integrity check: an exclusive
// lock keeps the comparison of the backup from reading it, a write lock keeps the exit's
// identity from being written. Either is a database in use: nothing compacted, the backup
// (which does hold a draw the database lacks) neither replaced nor kept aside, nothing
// noted; once the program is let go, the next exit keeps the backup aside, as it holds more.
TEST_F(DbUnreadComparison, AHoldAfterTheCheckKeepsEverythingAsItWasAndIsToldAsADatabaseInUse)
{
    for (const char* sql : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        SCOPED_TRACE(sql);
        DB_Close_All();
        QDir(App_Path).removeRecursively();
        QDir().mkpath(App_Path);
        folderWithABackupHoldingMore();
        const QByteArray backup = readFile(dbBakPath());
        const QByteArray database = readFile(DB_Path());
        OtherProgramWrite browser;
        SetRotationStepHookForTest([&](const char* step) {
            if (std::string(step) == "checked") {
                EXPECT_TRUE(browser.begin(DB_Path(), QByteArray(), sql));
            }
        });
        const RotationResult r = compactAndRotate();
        SetRotationStepHookForTest({});
        EXPECT_TRUE(browser.commit());
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.databaseInUse);
        EXPECT_TRUE(r.inUseAfterCheck);
        // Read or not, the backup was not judged to hold more where the database could
        // not be read (the exclusive lock); where it could, the finding stands, but
        // nothing was kept aside or replaced, and only the question is asked.
        if (std::string(sql) == "BEGIN EXCLUSIVE") {
            EXPECT_FALSE(r.backupHoldsMore);
        }
        EXPECT_TRUE(rotationNotices(r).empty()) << rotationNotices(r).front().text.toStdString();
        EXPECT_TRUE(r.backupKeptAside.isEmpty());
        EXPECT_TRUE(r.backupUnchanged);
        EXPECT_TRUE(readFile(dbBakPath()) == backup);
        EXPECT_TRUE(readFile(DB_Path()) == database);
        EXPECT_FALSE(QFile::exists(dbNewPath()));
        EXPECT_FALSE(QFile::exists(dbUntoldPath()));
        EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
        // Let go, the exit judges the backup and keeps it aside, told.
        const RotationResult next = compactAndRotate();
        EXPECT_TRUE(next) << next.reason.toStdString();
        EXPECT_TRUE(next.backupHoldsMore);
        EXPECT_EQ(keptFiles().size(), 1);
        dbClearUntold();
    }
}

// The start's judgement of a compaction copy left by a cut-off exit (one that holds a
// draw the database lacks and no history), with the database held past the wait, with a
// backup (read first) and without one: the copy is not compared, keeps its name, is not
// kept aside, and this run compacts nothing; with the database let go, the next start
// keeps it aside as holding more.
TEST_F(DbUnreadComparison, AStartThatCannotReadTheDatabaseLeavesTheCompactionCopyUnjudged)
{
    for (const bool backupThere : {true, false}) {
        SCOPED_TRACE(backupThere ? "a backup" : "no backup");
        DB_Close_All();
        QDir(App_Path).removeRecursively();
        QDir().mkpath(App_Path);
        folderWithABackupHoldingMore();
        DB_Close_All();
        ASSERT_TRUE(QFile::copy(dbBakPath(), dbNewPath()));
        if (!backupThere) {
            ASSERT_TRUE(QFile::remove(dbBakPath()));
        }
        {
            sqlite3* db = DbOpenKeyed(dbNewPath(), QByteArray(), false);
            ASSERT_NE(db, nullptr);
            ASSERT_TRUE(DbExecAll(db, "DELETE FROM exit_history"));
            sqlite3_close(db);
        }
        const QByteArray copy = readFile(dbNewPath());
        DbStartJudgement judged;
        {
            OtherProgramWrite browser;
            ASSERT_TRUE(browser.begin(DB_Path(), QByteArray(), "BEGIN EXCLUSIVE"));
            judged = dbJudgeAtStart();
            DB_Close_All();
            EXPECT_TRUE(browser.commit());
        }
        EXPECT_TRUE(judged.copyAtRisk);
        EXPECT_EQ(judged.copyNotCompared, dbNewPath());
        EXPECT_TRUE(judged.copyNotComparedHeld);
        EXPECT_TRUE(judged.kept.empty());
        EXPECT_TRUE(readFile(dbNewPath()) == copy);
        EXPECT_FALSE(QFile::exists(dbUntoldPath()));
        EXPECT_TRUE(keptFiles().isEmpty()) << keptFiles().join('|').toStdString();
        const DbStartJudgement again = dbJudgeAtStart();
        EXPECT_TRUE(again.copyNotCompared.isEmpty());
        EXPECT_FALSE(again.copyAtRisk);
        ASSERT_FALSE(again.kept.empty());
        EXPECT_EQ(again.kept[0].from, dbNewPath());
        EXPECT_FALSE(again.kept[0].keptAs.isEmpty());
        EXPECT_EQ(again.kept[0].databaseLacks.draws, std::vector<qint64>{4});
        dbClearUntold();
    }
}

// Another program commits a draw into the database while the exit compacts it: the copy
// lacks that draw, so it never takes the database's place; the exit asks as for a
// database in use, and the next exit's copy holds the draw.
TEST_F(DbUnreadComparison, ACommitOfAnotherProgramDuringTheCompactionKeepsTheDatabase)
{
    folderWithABackupHoldingMore();
    DB_Close_All();
    const QByteArray backup = readFile(dbBakPath());
    SetRotationStepHookForTest([&](const char* step) {
        if (std::string(step) != "compacted")
            return;
        OtherProgramWrite browser;
        EXPECT_TRUE(browser.begin(DB_Path(), QByteArray(), "BEGIN IMMEDIATE; INSERT INTO past_data (Time_No, TNoB) "
                                                           "VALUES (9, 1)"));
        EXPECT_TRUE(browser.commit());
    });
    const RotationResult r = compactAndRotate();
    SetRotationStepHookForTest({});
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.databaseInUse);
    EXPECT_TRUE(r.inUseAfterCheck);
    EXPECT_TRUE(readFile(dbBakPath()) == backup);
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    DB_Close_All();
    const auto draws = [] {
        sqlite3* db = DbOpenKeyed(DB_Path(), QByteArray(), false);
        const qint64 n = dbNumber(db, "SELECT count(*) FROM past_data WHERE Time_No = 9");
        sqlite3_close(db);
        return n;
    };
    EXPECT_EQ(draws(), 1);
    const RotationResult next = compactAndRotate();
    EXPECT_TRUE(next) << next.reason.toStdString();
    DB_Close_All();
    EXPECT_EQ(draws(), 1);
    dbClearUntold();
}

}  // namespace
}  // namespace ruzi::test
