// A rollback journal left by a write that a kill cut short belongs to the file it was
// made for: the next start plays it into that file; when another file was put under the
// database's name meanwhile (a box's steps followed: the database renamed away, a kept
// file copied in its place), the start keeps the journal aside instead of playing another
// file's pages into the copy.
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"

#include <QFile>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

class DbJournal : public DbTest {
protected:
    // A database of `draws` draws.
    void makeDatabase(int draws)
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn,
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < %1) INSERT INTO past_data (Time_No, YMD) "
                                               "SELECT i, '2026/01/01' FROM n")
                                    .arg(draws),
                                "x"));
        cn.close();
        DB_Close_All();
    }
    // A write into the database that a kill ends part-way, after some of its pages were
    // written into the file: its journal stays, hot.
    static void writeKilledPartWay(const QString& path)
    {
        DB_Close_All();
        const pid_t pid = ::fork();
        if (pid == 0) {
            sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
            if (db)
                sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE past_data SET YMD = '1999/12/31';", nullptr,
                             nullptr, nullptr);
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status));
        ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
    }
    static qint64 draws(const QString& path, const char* where = "")
    {
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        const qint64 n = db ? dbNumber(db, QByteArray("SELECT count(*) FROM past_data ") + where) : -1;
        sqlite3_close(db);
        return n;
    }
};

TEST_F(DbJournal, TheDatabasesOwnJournalIsPlayedIntoIt)
{
    makeDatabase(300);
    writeKilledPartWay(DB_Path());
    DbRecoveryReport report;
    EXPECT_FALSE(recoverDatabaseFiles(&report));
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_EQ(dbCheckFile(DB_Path()), DbFileState::Complete);
    EXPECT_EQ(draws(DB_Path(), "WHERE YMD = '2026/01/01'"), 300);
    EXPECT_FALSE(QFile::exists(DB_Path() + QStringLiteral("-journal")));
}

TEST_F(DbJournal, AJournalOfTheFileRenamedAwayIsKeptAsideFromTheCopyPutInItsPlace)
{
    makeDatabase(300);
    const QString kept = tmpPath() + QStringLiteral("/kept.mdb");
    ASSERT_TRUE(QFile::copy(DB_Path(), kept));
    writeKilledPartWay(DB_Path());
    const QByteArray journal = readFile(DB_Path() + QStringLiteral("-journal"));
    // The steps of a box: the database renamed, the kept file copied under its name.
    ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + QStringLiteral(".older")));
    ASSERT_TRUE(QFile::copy(kept, DB_Path()));
    const QByteArray copied = readFile(DB_Path());
    DbRecoveryReport report;
    EXPECT_FALSE(recoverDatabaseFiles(&report));
    EXPECT_EQ(report.foreignJournal.from, DB_Path() + QStringLiteral("-journal"));
    ASSERT_FALSE(report.foreignJournal.to.isEmpty());
    EXPECT_EQ(readFile(report.foreignJournal.to), journal);
    EXPECT_FALSE(QFile::exists(DB_Path() + QStringLiteral("-journal")));
    EXPECT_EQ(readFile(DB_Path()), copied);
    EXPECT_EQ(dbCheckFile(DB_Path()), DbFileState::Complete);
    EXPECT_EQ(draws(DB_Path(), "WHERE YMD = '2026/01/01'"), 300);
    // The journal, put back beside the file it belongs to, restores that one as well.
    ASSERT_TRUE(QFile::rename(report.foreignJournal.to, DB_Path() + QStringLiteral(".older-journal")));
    EXPECT_EQ(draws(DB_Path() + QStringLiteral(".older"), "WHERE YMD = '2026/01/01'"), 300);
}

}  // namespace
}  // namespace ruzi::test
