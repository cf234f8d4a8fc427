// A rollback journal left by a write that a kill cut short is played only into the file
// it belongs to. Each row of the table of moments in db_journal.cpp is a case here: the
// database's own journal is played (or, where playing changes nothing, removed), also
// after the folder was copied elsewhere; a journal beside a file put in the database's
// place (mv, cp over it in place, a fresh copy) is kept aside, noted to be told again,
// and the file stays as it was, byte for byte; the kept journal put back beside the file
// it belongs to, as its box says, makes that file whole. A database that is a second name
// of a kept file becomes a file of its own first.
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "platform/ini_file.h"
#include "support/full_disk.h"
#include "support/kill_vfs.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

// 登録 of a draw, as the program writes it.
constexpr const char* kEntry =
    "INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall) "
    "VALUES (301, '2026-09-17', 3, 11, 19, 27, 35, 42, 7, 'B')";
// A write long enough that its pages reach the file before its commit (a small cache).
constexpr const char* kLongWrite = "PRAGMA cache_size = 1; BEGIN; UPDATE past_data SET YMD = '1999-12-31'";

class DbJournal : public DbTest {
protected:
    void TearDown() override
    {
        SetRenameFaultForTest({});
        SetSyncFaultForTest({});
        DbTest::TearDown();
    }
    QString db() const { return DB_Path(); }
    QString journal() const { return DB_Path() + QStringLiteral("-journal"); }
    static QByteArray key() { return INI_Read(Ini_File, QStringLiteral("DB_PassWord"), QString()).toUtf8(); }
    // A database of draws 1 to `draws` (and `extra` besides), under the key of the settings.
    void makeDatabase(int draws, const char* extra = "")
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn,
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < %1) INSERT INTO past_data (Time_No, YMD, TNo1) "
                                               "SELECT i, '2026-01-01', i % 43 + 1 FROM n")
                                    .arg(draws),
                                "x"));
        if (*extra) {
            ASSERT_TRUE(DB_SQL_Exec(cn, QString::fromLatin1(extra), "x"));
        }
        cn.close();
        DB_Close_All();
    }
    static void exec(const QString& path, const char* sql)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, key(), false);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, sql)) << sql;
        sqlite3_close(h);
    }
    // `sql` written into the database by a process that a kill ends: at its `n`-th write
    // into the file, or (n = 0) once the statements have run, before any commit. Its
    // journal stays beside the file, hot.
    void killedWrite(const char* sql, int n)
    {
        DB_Close_All();
        const QByteArray k = key();
        const QString path = db();
        const pid_t pid = ::fork();
        if (pid == 0) {
            KillAtDatabaseWrite(0);
            sqlite3* h = DbOpenKeyed(path, k, false);
            KillAtDatabaseWrite(n);
            if (h)
                sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
            if (n == 0)
                ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        ASSERT_TRUE(pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status));
        QFile j(dbLinkTarget(path) + QStringLiteral("-journal"));
        ASSERT_TRUE(j.open(QIODevice::ReadOnly));
        ASSERT_NE(j.read(1), QByteArray(1, '\0'));
    }
    // The draws a file holds, each with its date, as the key of the settings reads them;
    // "unreadable" when it does not open or fails the engine's check.
    static QString rows(const QString& path)
    {
        DB_Close_All();
        QString out = QStringLiteral("unreadable");
        sqlite3* h = DbOpenKeyed(path, key(), false);
        sqlite3_stmt* st = nullptr;
        const auto whole = [h] {
            sqlite3_stmt* check = nullptr;
            bool ok = sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
                      sqlite3_step(check) == SQLITE_ROW &&
                      QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok" &&
                      sqlite3_step(check) == SQLITE_DONE;
            sqlite3_finalize(check);
            return ok;
        };
        if (h && whole() &&
            sqlite3_prepare_v2(h, "SELECT count(*) || ':' || group_concat(Time_No || YMD || TNo1, ',') FROM "
                                  "(SELECT * FROM past_data ORDER BY Time_No)",
                               -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(h);
        return out;
    }
    // The state of the file alone, checked on a copy so that nothing plays into it.
    DbFileState stateAlone(const QString& path)
    {
        const QString copy = tmpPath() + QStringLiteral("/alone-check.mdb");
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path, copy));
        const DbFileState s = dbCheckFile(copy);
        QFile::remove(copy);
        return s;
    }
    // The folder copied away and back, as a copy of the whole folder makes its files anew:
    // the journal first, or the database first.
    void folderCopied(bool journalFirst)
    {
        const QString away = tmpPath() + QStringLiteral("/away");
        ASSERT_TRUE(QDir().mkpath(away));
        for (const QString& path : {db(), journal()})
            ASSERT_TRUE(QFile::rename(path, away + QLatin1Char('/') + QFileInfo(path).fileName()));
        const QStringList order = journalFirst ? QStringList{journal(), db()} : QStringList{db(), journal()};
        for (const QString& path : order)
            ASSERT_TRUE(QFile::copy(away + QLatin1Char('/') + QFileInfo(path).fileName(), path));
    }
    static std::optional<qint64> born(const QString& path)
    {
        struct statx stx {};
        if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &stx) != 0 ||
            !(stx.stx_mask & STATX_BTIME))
            return std::nullopt;
        return static_cast<qint64>(stx.stx_btime.tv_sec) * 1000000000 + stx.stx_btime.tv_nsec;
    }
    // The advice of the journal's box followed: the database renamed and kept, the file the
    // journal belongs to (`owner`) back under the database's name, the kept journal beside it.
    void followTheAdvice(const QString& kept, const QString& owner)
    {
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
        ASSERT_TRUE(QFile::rename(owner, db()));
        ASSERT_TRUE(QFile::rename(kept, journal()));
    }
};

enum class Ends {
    Played,     // the played copy in the database's place, the journal gone
    Removed,    // the journal gone, the database's bytes as they were
    KeptAside,  // the journal kept aside and noted, the database's bytes as they were
    Left,       // the journal and the database as they were
};

TEST_F(DbJournal, EachMomentEndsAsTheTableSays)
{
    const QString older = db() + QStringLiteral(".older");
    struct Moment {
        const char* what;
        const char* key;  // of the settings while the database is made
        // The moment set up; gives the draws the database holds afterwards and, where the
        // journal is kept aside, the file it belongs to (empty: none left to put back).
        std::function<std::pair<QString, QString>()> setUp;
        Ends ends;
    };
    const auto entryCutOff = [&](int n) {
        return [this, n] {
            const QString before = rows(db());
            killedWrite(kEntry, n);
            return std::pair{before, QString()};
        };
    };
    const auto spilled = [this] {
        const QString before = rows(db());
        killedWrite(kLongWrite, 0);
        EXPECT_NE(stateAlone(db()), DbFileState::Complete) << "the write left the file whole";
        return before;
    };
    // A file put in the database's place after its write was cut off: `put` moves or copies
    // `other` (made before the write) there.
    const auto putInPlace = [&](const char* extra, const std::function<void(const QString&)>& put) {
        return [&, extra, put] {
            const QString other = tmpPath() + QStringLiteral("/other.mdb");
            EXPECT_TRUE(QFile::copy(db(), other));
            exec(other, extra);
            const QString otherRows = rows(other);
            spilled();
            put(other);
            return std::pair{otherRows, QFileInfo::exists(older) ? older : QString()};
        };
    };
    // Files that differ from the database where its write had reached the file (its
    // first pages): a draw corrected and one more, or fewer draws.
    const char* more = "UPDATE past_data SET TNo1 = 42 WHERE Time_No = 1; "
                       "INSERT INTO past_data (Time_No, YMD, TNo1) VALUES (302, '2026-09-17', 7)";
    const char* fewer = "DELETE FROM past_data WHERE Time_No <= 10";
    const std::vector<Moment> moments = {
        {"the database's own journal, 登録 cut off before any page reached the file", "", entryCutOff(1),
         Ends::Removed},
        // Played, the journal's pages are encrypted anew: the rows tell that nothing changes.
        {"the same, encrypted", "Ruzi-2024", entryCutOff(1), Ends::Removed},
        {"the database's own journal, 登録 cut off part-way through its commit", "", entryCutOff(3), Ends::Played},
        {"the database's own journal, a long write cut off after its pages spilled", "",
         [&] { return std::pair{spilled(), QString()}; }, Ends::Played},
        {"the same, encrypted", "Ruzi-2024", [&] { return std::pair{spilled(), QString()}; }, Ends::Played},
        {"the folder copied elsewhere after pages spilled, the journal first", "",
         [&] {
             const QString before = spilled();
             folderCopied(true);
             EXPECT_LT(born(journal()), born(db()));
             return std::pair{before, QString()};
         },
         Ends::Played},
        {"the folder copied elsewhere after pages spilled, the database first", "",
         [&] {
             const QString before = spilled();
             folderCopied(false);
             return std::pair{before, QString()};
         },
         Ends::Played},
        {"the folder copied elsewhere, 登録 cut off before any page, the database first", "",
         [&] {
             const auto r = entryCutOff(1)();
             folderCopied(false);
             return r;
         },
         Ends::Removed},
        // Playing changes nothing, but the journal is older than the file: it may be the
        // only way back of a file renamed away, and is kept.
        {"the folder copied elsewhere, 登録 cut off before any page, the journal first", "",
         [&] {
             const auto r = entryCutOff(1)();
             folderCopied(true);
             return r;
         },
         Ends::KeptAside},
        {"a file with a draw more moved in with mv", "",
         putInPlace(more,
                    [&](const QString& other) {
                        ASSERT_TRUE(QFile::rename(db(), older));
                        ASSERT_TRUE(QFile::rename(other, db()));
                    }),
         Ends::KeptAside},
        {"an older copy with fewer draws moved in with mv", "",
         putInPlace(fewer,
                    [&](const QString& other) {
                        ASSERT_TRUE(QFile::rename(db(), older));
                        ASSERT_TRUE(QFile::rename(other, db()));
                    }),
         Ends::KeptAside},
        {"the same, encrypted", "Ruzi-2024",
         putInPlace(fewer,
                    [&](const QString& other) {
                        ASSERT_TRUE(QFile::rename(db(), older));
                        ASSERT_TRUE(QFile::rename(other, db()));
                    }),
         Ends::KeptAside},
        // What the journal would restore is what this file holds already: playing it
        // changes nothing here, and the journal, made after the file, is removed.
        {"a file with a draw more only where the write had not reached, moved in with mv", "",
         putInPlace("INSERT INTO past_data (Time_No, YMD, TNo1) VALUES (302, '2026-09-17', 7)",
                    [&](const QString& other) {
                        ASSERT_TRUE(QFile::rename(db(), older));
                        ASSERT_TRUE(QFile::rename(other, db()));
                    }),
         Ends::Removed},
        {"a file with a draw more copied over the database in place", "",
         putInPlace(more, [&](const QString& other) { writeFile(db(), readFile(other)); }), Ends::KeptAside},
        {"a fresh copy with a draw more", "",
         putInPlace(more,
                    [&](const QString& other) {
                        ASSERT_TRUE(QFile::rename(db(), older));
                        ASSERT_TRUE(QFile::copy(other, db()));
                    }),
         Ends::KeptAside},
        {"a fresh copy of the database taken before the write", "",
         putInPlace("SELECT 1",
                    [&](const QString& other) {
                        ASSERT_TRUE(QFile::rename(db(), older));
                        ASSERT_TRUE(QFile::copy(other, db()));
                    }),
         Ends::KeptAside},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            if (name.startsWith(QLatin1String("Ruzi_Tessen"))) {
                ASSERT_TRUE(QFileInfo(App_Path + name).isDir() ? QDir(App_Path + name).removeRecursively()
                                                                : QFile::remove(App_Path + name));
            }
        QFile::remove(tmpPath() + QStringLiteral("/other.mdb"));
        QDir(tmpPath() + QStringLiteral("/away")).removeRecursively();
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(m.key));
        makeDatabase(300);
        ASSERT_TRUE(QFile::setPermissions(db(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup));
        const QFileDevice::Permissions mode = QFile::permissions(db());
        const auto [meant, owner] = m.setUp();
        ASSERT_NE(meant, QStringLiteral("unreadable"));
        const QByteArray journalBytes = readFile(journal());
        const QByteArray databaseBytes = readFile(db());
        DbRecoveryReport report;
        EXPECT_FALSE(recoverDatabaseFiles(&report));
        EXPECT_FALSE(QFileInfo::exists(db() + QStringLiteral(".settling"))) << "the scratch folder left";
        EXPECT_EQ(rows(db()), meant);
        EXPECT_EQ(dbCheckFile(db()), DbFileState::Complete);
        EXPECT_EQ(QFile::permissions(db()), mode);
        if (m.ends == Ends::KeptAside) {
            EXPECT_EQ(report.foreignJournal.from, journal());
            ASSERT_TRUE(QFileInfo::exists(report.foreignJournal.to));
            EXPECT_TRUE(readFile(report.foreignJournal.to) == journalBytes) << "kept with other bytes";
            // Noted before it was kept, so that a start killed before its box tells it.
            const auto untold = dbUntold();
            ASSERT_TRUE(untold);
            EXPECT_EQ(untold->restore.foreignJournal.to, report.foreignJournal.to);
        } else {
            EXPECT_TRUE(report.foreignJournal.from.isEmpty()) << report.foreignJournal.to.toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(journal()), m.ends == Ends::Left);
        if (m.ends != Ends::Played) {
            EXPECT_TRUE(readFile(db()) == databaseBytes) << "the database's bytes changed";
        }
        // Settled once: a second look finds nothing to do.
        DbRecoveryReport again;
        EXPECT_FALSE(recoverDatabaseFiles(&again));
        EXPECT_TRUE(again.foreignJournal.from.isEmpty());
        // The box's advice followed: the journal back beside the file it belongs to makes
        // that file whole, as it was before its write.
        if (m.ends == Ends::KeptAside && !owner.isEmpty()) {
            const QString ownerBefore = [&] {
                // What the owner held before its write: the kept journal played into a copy.
                const QString copy = tmpPath() + QStringLiteral("/owner.mdb");
                QFile::remove(copy);
                QFile::remove(copy + QStringLiteral("-journal"));
                EXPECT_TRUE(QFile::copy(owner, copy));
                EXPECT_TRUE(QFile::copy(report.foreignJournal.to, copy + QStringLiteral("-journal")));
                return rows(copy);
            }();
            ASSERT_NE(ownerBefore, QStringLiteral("unreadable"));
            const QString current = rows(db());
            followTheAdvice(report.foreignJournal.to, owner);
            DbRecoveryReport followed;
            EXPECT_FALSE(recoverDatabaseFiles(&followed));
            EXPECT_TRUE(followed.foreignJournal.from.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(journal()));
            EXPECT_EQ(dbCheckFile(db()), DbFileState::Complete);
            EXPECT_EQ(rows(db()), ownerBefore);
            EXPECT_EQ(rows(db() + QStringLiteral(".current")), current);
        }
    }
}

// Through a symbolic link the database is the file it points to: its journal lies beside
// that file and is played into a copy that replaces that file, the link kept.
TEST_F(DbJournal, ALinkedDatabasesOwnJournalIsPlayedIntoTheFileTheLinkLeadsTo)
{
    makeDatabase(300);
    const QString target = tmpPath() + QStringLiteral("/drive/Ruzi_Tessen.mdb");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    ASSERT_TRUE(QFile::rename(db(), target));
    ASSERT_TRUE(QFile::link(target, db()));
    const QString before = rows(db());
    killedWrite(kLongWrite, 0);
    ASSERT_TRUE(QFileInfo::exists(target + QStringLiteral("-journal")));
    DbRecoveryReport report;
    recoverDatabaseFiles(&report);
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_EQ(QFileInfo(db()).symLinkTarget(), target);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".settling")));
    EXPECT_EQ(rows(target), before);
}

// A key that opens neither copy leaves the journal and the file as they are; the start
// with the right key settles them.
TEST_F(DbJournal, AJournalBesideAFileTheKeyDoesNotOpenWaitsForTheRightKey)
{
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QStringLiteral("Ruzi-2024"));
    makeDatabase(300);
    const QString before = rows(db());
    killedWrite(kLongWrite, 0);
    const QByteArray journalBytes = readFile(journal());
    const QByteArray databaseBytes = readFile(db());
    for (const char* other : {"another key", ""}) {
        SCOPED_TRACE(other);
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(other));
        DbRecoveryReport report;
        recoverDatabaseFiles(&report);
        EXPECT_TRUE(report.foreignJournal.from.isEmpty());
        EXPECT_TRUE(readFile(journal()) == journalBytes);
        EXPECT_TRUE(readFile(db()) == databaseBytes);
        EXPECT_FALSE(QFileInfo::exists(db() + QStringLiteral(".settling")));
    }
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QStringLiteral("Ruzi-2024"));
    DbRecoveryReport report;
    recoverDatabaseFiles(&report);
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(rows(db()), before);
}

// A journal that cannot be kept aside stays beside the database and is told as such: the
// start must not open the database. Nothing is kept under the name noted.
TEST_F(DbJournal, AJournalThatCannotBeKeptAsideIsLeftAndSaidSo)
{
    makeDatabase(300);
    const QString other = tmpPath() + QStringLiteral("/other.mdb");
    ASSERT_TRUE(QFile::copy(db(), other));
    killedWrite(kLongWrite, 0);
    ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".older")));
    ASSERT_TRUE(QFile::copy(other, db()));
    const QByteArray journalBytes = readFile(journal());
    const QByteArray databaseBytes = readFile(db());
    SetRenameFaultForTest([&](const QString& from, const QString&) { return from == journal() ? EACCES : 0; });
    DbRecoveryReport report;
    recoverDatabaseFiles(&report);
    EXPECT_EQ(report.foreignJournal.from, journal());
    EXPECT_TRUE(report.foreignJournal.to.isEmpty());
    EXPECT_TRUE(readFile(journal()) == journalBytes);
    EXPECT_TRUE(readFile(db()) == databaseBytes);
    EXPECT_FALSE(dbUntold()) << "a kept journal noted that was never kept";
    // The cause lifted, the next look keeps it aside.
    SetRenameFaultForTest({});
    recoverDatabaseFiles(&report);
    EXPECT_FALSE(report.foreignJournal.to.isEmpty());
    EXPECT_TRUE(readFile(report.foreignJournal.to) == journalBytes);
    EXPECT_TRUE(readFile(db()) == databaseBytes);
}

// The played copy takes the database's place only once it is on disk: a copy that cannot
// be synced leaves the database and its own journal as they were (the engine plays it
// into the database when it opens it); the next start, with the cause lifted, settles it.
TEST_F(DbJournal, APlayedCopyThatCannotBeSyncedLeavesTheDatabaseAndItsJournal)
{
    makeDatabase(300);
    const QString before = rows(db());
    killedWrite(kLongWrite, 0);
    const QByteArray journalBytes = readFile(journal());
    const QByteArray databaseBytes = readFile(db());
    SetSyncFaultForTest([](const QString& path) { return path.contains(QLatin1String(".settling/")) ? EIO : 0; });
    DbRecoveryReport report;
    recoverDatabaseFiles(&report);
    SetSyncFaultForTest({});
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_TRUE(readFile(db()) == databaseBytes);
    EXPECT_TRUE(readFile(journal()) == journalBytes);
    EXPECT_FALSE(QFileInfo::exists(db() + QStringLiteral(".settling")));
    recoverDatabaseFiles(&report);
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(rows(db()), before);
}

// No room beside the database for the copies that judge its journal: the journal and the
// database are left as they are (the start stops and says so); with room made, the next
// look settles it.
TEST_F(DbJournal, AJournalWithNoRoomToJudgeItIsLeftAsItIs)
{
    SmallDisk disk(QFileInfo(DB_Path()).absolutePath(), 2 * 1024 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << "a small drive needs the right to mount one";
    makeDatabase(300);
    const QString before = rows(db());
    killedWrite(kLongWrite, 0);
    const QByteArray journalBytes = readFile(journal());
    const QByteArray databaseBytes = readFile(db());
    ASSERT_TRUE(disk.leaveRoom(0));
    DbRecoveryReport report;
    recoverDatabaseFiles(&report);
    EXPECT_EQ(report.journalUnjudged, journal());
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_TRUE(readFile(journal()) == journalBytes);
    EXPECT_TRUE(readFile(db()) == databaseBytes);
    EXPECT_FALSE(QFileInfo::exists(db() + QStringLiteral(".settling")));
    disk.makeRoom();
    recoverDatabaseFiles(&report);
    EXPECT_TRUE(report.journalUnjudged.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(rows(db()), before);
}

// A scratch folder left by a start killed while it settled a journal is removed, and the
// journal is settled as if it had never been there.
TEST_F(DbJournal, AScratchFolderLeftByAKillIsRemoved)
{
    makeDatabase(300);
    const QString before = rows(db());
    killedWrite(kLongWrite, 0);
    const QString scratch = db() + QStringLiteral(".settling");
    ASSERT_TRUE(QDir().mkpath(scratch));
    writeFile(scratch + QStringLiteral("/played.mdb"), "half a copy");
    DbRecoveryReport report;
    recoverDatabaseFiles(&report);
    EXPECT_FALSE(QFileInfo::exists(scratch));
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(journal()));
    EXPECT_EQ(rows(db()), before);
}

// A kept file that is the database or the backup under a second name (ln): the start
// makes the database and the backup files of their own, each with the bytes and the mode
// it had; what is later written into them leaves the kept file as it was kept.
TEST_F(DbJournal, AKeptFileSharesItsBytesWithNeitherTheDatabaseNorTheBackup)
{
    makeDatabase(3);
    ASSERT_TRUE(QFile::copy(db(), dbBakPath()));
    for (const QString& name : {DB_Path(), dbBakPath()}) {
        SCOPED_TRACE(name.toStdString());
        const QString kept = dbAsideName(name);
        ASSERT_TRUE(QFile::copy(name, kept));
        ASSERT_TRUE(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        ASSERT_TRUE(QFile::remove(name));
        ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(name).constData()), 0);
        const QByteArray keptBytes = readFile(kept);
        DbRecoveryReport report;
        recoverDatabaseFiles(&report);
        ASSERT_TRUE(QFileInfo::exists(name)) << "the name itself is gone";
        EXPECT_FALSE(dbSameFile(kept, name));
        EXPECT_TRUE(readFile(name) == keptBytes);
        EXPECT_EQ(QFile::permissions(name), QFile::permissions(kept));
        exec(name, "INSERT INTO past_data (Time_No) VALUES (4); DELETE FROM past_data WHERE Time_No = 1");
        EXPECT_TRUE(readFile(kept) == keptBytes) << "the kept file changed";
        QFile::remove(kept);
    }
}

}  // namespace
}  // namespace ruzi::test
