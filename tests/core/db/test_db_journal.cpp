// A rollback journal left by a write that a kill cut short is played only into the file
// it belongs to, and its owner is read from what the write carries. Each row of the table
// of moments in db_journal.cpp is a case here: the database's own journal is played as
// the engine plays it, quietly, at every moment of its write; a journal beside a file put
// in the database's place (mv, cp over it in place, a fresh copy, an older copy) is kept
// aside, noted to be told again, the file of the folder it belongs to named, and the
// file left byte for byte; the box's steps followed play it into that file. Another
// connection's live journal is left alone; a key that opens nothing changes nothing. A
// database that is a second name of a kept file becomes a file of its own first.
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_journal.h"
#include "core/db/db_mark.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "core/db/db_untold.h"
#include "platform/atomic_file.h"
#include "platform/ini_file.h"
#include "support/full_disk.h"
#include "support/kill_vfs.h"
#include "support/other_program_write.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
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
constexpr const char* kLongWrite = "UPDATE past_data SET YMD = '1999-12-31'";
// The mark a new file of the program gets (any non-zero number).
constexpr quint32 kMark = 0x5a17c0de;

class DbJournal : public DbTest {
protected:
    void TearDown() override
    {
        SetRenameFaultForTest({});
        SetSyncFaultForTest({});
        SetFileWriteFaultForTest(-1);
        SetDbBusyTimeoutForTest(0);
        DbTest::TearDown();
    }
    QString db() const { return DB_Path(); }
    QString journal() const { return DB_Path() + QStringLiteral("-journal"); }
    static QByteArray key() { return INI_Read(Ini_File, QStringLiteral("DB_PassWord"), QString()).toUtf8(); }
    static void setKey(const char* k) { INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(k)); }
    // A database of draws 1 to `draws` under the key of the settings, with the mark `mark`
    // (0: a file of an earlier version, which has none).
    void makeDatabase(int draws, quint32 mark = kMark)
    {
        DbConnection cn;
        createAndConnect(cn);
        ASSERT_TRUE(DB_SQL_Exec(cn,
                                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                               "WHERE i < %1) INSERT INTO past_data (Time_No, YMD, TNo1) "
                                               "SELECT i, '2026-01-01', i % 43 + 1 FROM n")
                                    .arg(draws),
                                "x"));
        cn.close();
        DB_Close_All();
        exec(db(), QStringLiteral("PRAGMA application_id = %1").arg(qint32(mark)).toUtf8());
    }
    static void exec(const QString& path, const QByteArray& sql)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, key(), false);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, sql)) << sql.constData();
        sqlite3_close(h);
    }
    static quint32 markOf(const QString& path)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, key(), false);
        const qint64 mark = h ? dbNumber(h, "PRAGMA application_id") : -1;
        sqlite3_close(h);
        return static_cast<quint32>(mark);
    }
    // `sql` as the program writes it: the file's mark raised first (a file without a mark
    // keeps none, as an earlier version wrote).
    QByteArray marked(const char* sql) const
    {
        const quint32 mark = markOf(db());
        const QByteArray raise =
            mark ? "PRAGMA application_id = " + QByteArray::number(dbNextMark(qint32(mark))) + "; " : "";
        return "BEGIN; " + raise + sql + "; COMMIT";
    }
    // `sql` written into the database by a process that a kill ends: at its `n`-th write
    // into the file, or (n = 0) once the statements have run with a cache of one page, so
    // that its pages spilled, before any commit. Its journal stays beside the file, hot.
    // With `program`, the statements run as the program runs them (DbExecAll: the mark
    // raised by the layer itself, past 2^32 - 1 to 1); `path` the file written (empty: the
    // database).
    void killedWrite(const QByteArray& sql, int n, bool program = false, QString path = QString())
    {
        DB_Close_All();
        const QByteArray k = key();
        if (path.isEmpty())
            path = db();
        const pid_t pid = ::fork();
        if (pid == 0) {
            KillAtDatabaseWrite(0);
            sqlite3* h = DbOpenKeyed(path, k, false);
            KillAtDatabaseWrite(n);
            const QByteArray run = n == 0 ? "PRAGMA cache_size = 1; " + QByteArray(sql).replace("; COMMIT", "") : sql;
            if (h && program)
                DbExecAll(h, run);
            else if (h)
                sqlite3_exec(h, run.constData(), nullptr, nullptr, nullptr);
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
    // `sql` written whole, its journal put back beside the file as it was while the pages
    // were written: a kill after the last page, before the engine removed its journal.
    void committedWithItsJournal(const QByteArray& sql)
    {
        DB_Close_All();
        QByteArray journalBytes;
        {
            DatabaseWriteWatch watch;
            watch.arm(1, [&] { journalBytes = readFile(journal()); });
            exec(db(), sql);
        }
        ASSERT_FALSE(journalBytes.isEmpty());
        ASSERT_FALSE(QFile::exists(journal()));
        writeFile(journal(), journalBytes);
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
    // The same of the file alone, read from a copy without the journal beside it (an
    // open of the file itself would play its journal).
    QString rowsAlone(const QString& path)
    {
        const QString copy = tmpPath() + QStringLiteral("/alone.mdb");
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path, copy));
        const QString out = rows(copy);
        QFile::remove(copy);
        return out;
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
    // The advice of the journal's box followed: the database renamed and kept, the file the
    // journal belongs to (`owner`) back under the database's name, the kept journal beside it.
    void followTheAdvice(const QString& kept, const QString& owner)
    {
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
        ASSERT_TRUE(QFile::rename(owner, db()));
        ASSERT_TRUE(QFile::rename(kept, journal()));
    }
    static DbRecoveryReport start() { return dbPrepareAtStart({}); }
    // Every file of the folder that the program names after the database, gone.
    void clearFolder()
    {
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            if (name.startsWith(QLatin1String("Ruzi_Tessen")) || name == QLatin1String("x.half")) {
                ASSERT_TRUE(QFileInfo(App_Path + name).isDir() ? QDir(App_Path + name).removeRecursively()
                                                                : QFile::remove(App_Path + name));
            }
        QFile::remove(tmpPath() + QStringLiteral("/other.mdb"));
        QDir(tmpPath() + QStringLiteral("/away")).removeRecursively();
    }
};

TEST_F(DbJournal, TheDatabasesOwnJournalIsPlayedQuietlyAtEveryMomentOfItsWrite)
{
    struct Moment {
        const char* what;
        const char* key;
        quint32 mark;                        // of the file as it is made (0: an earlier version's)
        std::function<void()> write;         // the write cut off
    };
    const auto cutOff = [this](const char* sql, int n, bool raise = true) {
        return [this, sql, n, raise] { killedWrite(raise ? marked(sql) : "BEGIN; " + QByteArray(sql) + "; COMMIT", n); };
    };
    const std::vector<Moment> moments = {
        {"登録 cut off before any page reached the file", "", kMark, cutOff(kEntry, 1)},
        {"the same, encrypted", "Ruzi-2024", kMark, cutOff(kEntry, 1)},
        {"登録 cut off part-way through its commit (page 1 written)", "", kMark, cutOff(kEntry, 2)},
        {"the same, a later page", "", kMark, cutOff(kEntry, 3)},
        {"the same, encrypted", "Ruzi-2024", kMark, cutOff(kEntry, 3)},
        {"a long write cut off after its pages spilled", "", kMark, cutOff(kLongWrite, 0)},
        {"the same, encrypted", "Ruzi-2024", kMark, cutOff(kLongWrite, 0)},
        {"every page written, the journal not yet removed", "", kMark,
         [this] { committedWithItsJournal(marked(kEntry)); }},
        {"the same, encrypted", "Ruzi-2024", kMark, [this] { committedWithItsJournal(marked(kLongWrite)); }},
        {"another program's write in this file, killed at its commit (the mark not raised)", "", kMark,
         cutOff(kEntry, 2, false)},
        {"the same, encrypted", "Ruzi-2024", kMark, cutOff(kEntry, 3, false)},
        {"a file of an earlier version, 登録 cut off before any page", "", 0, cutOff(kEntry, 1, false)},
        {"the same, part-way through its commit", "", 0, cutOff(kEntry, 3, false)},
        {"the same, every page written", "", 0, [this] { committedWithItsJournal("BEGIN; " + QByteArray(kEntry) + "; COMMIT"); }},
        {"an encrypted file of an earlier version, part-way through the commit", "Ruzi-2024", 0,
         cutOff(kEntry, 3, false)},
        {"the folder copied elsewhere after pages spilled, the journal first", "", kMark,
         [&] {
             killedWrite(marked(kLongWrite), 0);
             folderCopied(true);
         }},
        {"the same, the database first", "Ruzi-2024", kMark,
         [&] {
             killedWrite(marked(kLongWrite), 0);
             folderCopied(false);
         }},
        {"the folder copied elsewhere, 登録 cut off before any page, the journal first", "", kMark,
         [&] {
             killedWrite(marked(kEntry), 1);
             folderCopied(true);
         }},
        // The mark's wrap: the file's mark 2^32 - 1, the program's write raising it to 1.
        {"the program's 登録 at the mark's wrap, cut off before any page", "", 0xffffffffu,
         [this] { killedWrite(kEntry, 1, true); }},
        {"the same, page 1 written (the file's mark 1)", "", 0xffffffffu, [this] { killedWrite(kEntry, 2, true); }},
        {"the same, encrypted, a later page", "Ruzi-2024", 0xffffffffu, [this] { killedWrite(kEntry, 3, true); }},
        {"the program's long write at the wrap, its pages spilled", "Ruzi-2024", 0xffffffffu,
         [this] { killedWrite("BEGIN; " + QByteArray(kLongWrite), 0, true); }},
        // Page 1 journaled after a spill synced the journal: its record in a later segment,
        // whose header lies at the next sector boundary.
        {"another program's long write, page 1 journaled after its pages spilled", "", kMark,
         [this] {
             killedWrite("BEGIN; " + QByteArray(kLongWrite) + "; PRAGMA user_version = 7; COMMIT", 0);
             const QByteArray j = readFile(journal());
             const quint32 sector = qFromBigEndian<quint32>(j.constData() + 20);
             const qsizetype second = j.indexOf(QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8), 1);
             ASSERT_GT(second, 0) << "one segment only";
             ASSERT_EQ(second % sector, 0);
             const quint32 pageSize = qFromBigEndian<quint32>(j.constData() + 24);
             ASSERT_NE((qFromBigEndian<quint32>(j.constData() + 8) * (pageSize + 8) + sector) % sector, 0u)
                 << "the first segment ends on a sector boundary: no rounding to tell";
         }},
        {"a journal the engine plays nothing of (cut off before its first sync)", "", kMark,
         [&] {
             killedWrite(marked(kEntry), 1);
             QByteArray j = readFile(journal());
             j.replace(8, 4, QByteArray(4, '\0'));
             writeFile(journal(), j);
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        clearFolder();
        setKey(m.key);
        makeDatabase(300, m.mark);
        ASSERT_TRUE(QFile::setPermissions(db(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ReadGroup));
        const QFileDevice::Permissions mode = QFile::permissions(db());
        const QString before = rows(db());
        m.write();
        ASSERT_TRUE(QFile::exists(journal()));
        const DbRecoveryReport report = start();
        EXPECT_TRUE(report.foreignJournal.from.isEmpty()) << report.foreignJournal.to.toStdString();
        EXPECT_FALSE(report.journalStopsStart());
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_FALSE(QFileInfo::exists(db() + QStringLiteral(".settling"))) << "the scratch file left";
        EXPECT_EQ(rows(db()), before);
        EXPECT_EQ(dbCheckFile(db()), DbFileState::Complete);
        EXPECT_EQ(QFile::permissions(db()), mode);
        EXPECT_FALSE(dbUntold());
        EXPECT_TRUE(QDir(App_Path).entryList({QStringLiteral("*.unused-*")}).isEmpty());
    }
}

TEST_F(DbJournal, AJournalBesideAnotherFileIsKeptAsideNamingItsFileAndTheStepsPlayItThere)
{
    const QString older = db() + QStringLiteral(".older");
    const QString half = App_Path + QStringLiteral("x.half");
    const QString other = tmpPath() + QStringLiteral("/other.mdb");
    struct Moment {
        const char* what;
        const char* key;
        quint32 mark;
        // Puts another file in the database's place beside its journal; gives the file the
        // journal belongs to, where one is left in the folder (empty: none).
        std::function<QString()> setUp;
    };
    // A copy of the database made a new file (another mark), with a draw corrected and
    // one more.
    const auto otherFile = [&] {
        EXPECT_TRUE(QFile::copy(db(), other));
        exec(other, "UPDATE past_data SET TNo1 = 42 WHERE Time_No = 1; "
                    "INSERT INTO past_data (Time_No, YMD, TNo1) VALUES (302, '2026-09-17', 7); "
                    "PRAGMA application_id = 777");
    };
    const auto movedIn = [&](bool copy) {
        return [&, copy] {
            otherFile();
            killedWrite(marked(kLongWrite), 0);
            EXPECT_TRUE(QFile::rename(db(), older));
            EXPECT_TRUE(copy ? QFile::copy(other, db()) : QFile::rename(other, db()));
            return older;
        };
    };
    // The user copied the database while the program was idle, corrected draw 1, then a
    // write was cut off; the half file moved away, the copy moved in.
    const auto olderCopy = [&](bool withMark) {
        return [&, withMark] {
            EXPECT_TRUE(QFile::copy(db(), other));
            exec(db(), withMark ? marked("UPDATE past_data SET TNo1 = 40 WHERE Time_No = 1")
                                : QByteArray("UPDATE past_data SET TNo1 = 40 WHERE Time_No = 1"));
            killedWrite(withMark ? marked(kEntry) : "BEGIN; " + QByteArray(kEntry) + "; COMMIT", 3);
            EXPECT_TRUE(QFile::rename(db(), half));
            EXPECT_TRUE(QFile::rename(other, db()));
            return half;
        };
    };
    // A copy of the database under another key (a salt of its own), moved in.
    const auto otherKeysFile = [&] {
        exec(db(), "ATTACH '" + other.toUtf8() +
                       "' AS o KEY 'another key'; CREATE TABLE o.past_data AS SELECT * FROM main.past_data; "
                       "PRAGMA o.application_id = 777");
    };
    const std::vector<Moment> moments = {
        {"a file of another mark moved in with mv", "", kMark, movedIn(false)},
        {"the same at the mark's wrap, page 1 written (the half file's mark 1)", "", 0xffffffffu,
         [&] {
             otherFile();
             killedWrite(marked(kEntry), 2);
             EXPECT_EQ(qFromBigEndian<quint32>(readFile(db()).constData() + 68), 1u);
             EXPECT_TRUE(QFile::rename(db(), older));
             EXPECT_TRUE(QFile::rename(other, db()));
             return older;
         }},
        {"a file of another key moved in, the settings' key its (the key opens the file's page 1 only)",
         "Ruzi-2024", kMark,
         [&] {
             otherKeysFile();
             killedWrite(marked(kLongWrite), 0);
             EXPECT_TRUE(QFile::rename(db(), older));
             EXPECT_TRUE(QFile::rename(other, db()));
             setKey("another key");
             return QString();
         }},
        {"a plain file of an earlier version of the journal's counter, page 1 another", "", 0,
         [&] {
             killedWrite("BEGIN; " + QByteArray(kEntry) + "; COMMIT", 1);
             // Another file that reached the same count of commits: its user_version another.
             QByteArray bytes = readFile(db());
             bytes[63] = static_cast<char>(kDbSchemaVersion + 1);
             writeFile(db(), bytes);
             return QString();
         }},
        {"the same, encrypted", "Ruzi-2024", kMark, movedIn(false)},
        {"a fresh copy of it put in place", "", kMark, movedIn(true)},
        {"it copied over the database in place (cp keeps the inode)", "", kMark,
         [&] {
             otherFile();
             killedWrite(marked(kLongWrite), 0);
             writeFile(db(), readFile(other));
             return QString();
         }},
        {"an older copy moved in after a correction and a cut-off write", "", kMark, olderCopy(true)},
        {"the same, encrypted", "Ruzi-2024", kMark, olderCopy(true)},
        {"the same, files of an earlier version", "", 0, olderCopy(false)},
        {"a new encrypted file of an earlier version moved in", "Ruzi-2024", 0,
         [&] {
             exec(db(), "ATTACH '" + other.toUtf8() + "' AS o KEY '" + key() +
                            "'; CREATE TABLE o.past_data AS SELECT * FROM main.past_data WHERE Time_No > 10");
             // The layer raised the database's mark for that write: taken back to none.
             exec(db(), "PRAGMA application_id = 0");
             EXPECT_EQ(markOf(db()), 0u);
             killedWrite("BEGIN; " + QByteArray(kEntry) + "; COMMIT", 3);
             EXPECT_TRUE(QFile::rename(db(), older));
             EXPECT_TRUE(QFile::rename(other, db()));
             return older;
         }},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        clearFolder();
        setKey(m.key);
        makeDatabase(300, m.mark);
        const QString owner = m.setUp();
        const QString meant = rowsAlone(db());
        ASSERT_NE(meant, QStringLiteral("unreadable"));
        const QByteArray journalBytes = readFile(journal());
        const QByteArray databaseBytes = readFile(db());
        const DbRecoveryReport report = start();
        EXPECT_FALSE(report.journalStopsStart());
        EXPECT_EQ(report.foreignJournal.from, journal());
        EXPECT_EQ(report.foreignJournal.owner, owner);
        ASSERT_TRUE(QFileInfo::exists(report.foreignJournal.to));
        EXPECT_TRUE(readFile(report.foreignJournal.to) == journalBytes) << "kept with other bytes";
        EXPECT_TRUE(readFile(db()) == databaseBytes) << "the database's bytes changed";
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_FALSE(QFileInfo::exists(db() + QStringLiteral(".settling")));
        // Noted before it was kept, so that a start killed before its box tells it.
        const auto untold = dbUntold();
        ASSERT_TRUE(untold);
        ASSERT_EQ(untold->restore.keptJournals.size(), 1u);
        EXPECT_EQ(untold->restore.keptJournals[0].to, report.foreignJournal.to);
        EXPECT_EQ(untold->restore.keptJournals[0].owner, owner);
        // Settled once: a second start finds nothing to do.
        EXPECT_TRUE(start().foreignJournal.from.isEmpty());
        if (owner.isEmpty())
            continue;
        // The box's steps followed: the journal beside the file it belongs to makes that
        // file whole, as it was before its write, at the next start, quietly.
        const QString ownerBefore = [&] {
            const QString copy = tmpPath() + QStringLiteral("/owner.mdb");
            QFile::remove(copy);
            QFile::remove(copy + QStringLiteral("-journal"));
            EXPECT_TRUE(QFile::copy(owner, copy));
            EXPECT_TRUE(QFile::copy(report.foreignJournal.to, copy + QStringLiteral("-journal")));
            return rows(copy);
        }();
        ASSERT_NE(ownerBefore, QStringLiteral("unreadable"));
        followTheAdvice(report.foreignJournal.to, owner);
        const DbRecoveryReport followed = start();
        EXPECT_TRUE(followed.foreignJournal.from.isEmpty()) << "the box came back";
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_EQ(rows(db()), ownerBefore);
        EXPECT_EQ(rows(db() + QStringLiteral(".current")), meant);
    }
}

// What finding the older copy beside a correction means for the user: the copy's box,
// followed, gives back the half file made whole with the correction in it.
TEST_F(DbJournal, AnOlderCopysBoxFollowedGivesBackTheCorrection)
{
    makeDatabase(300);
    const QString copy = tmpPath() + QStringLiteral("/idle-copy.mdb");
    ASSERT_TRUE(QFile::copy(db(), copy));
    exec(db(), marked("UPDATE past_data SET YMD = '2026-12-24' WHERE Time_No = 100"));
    const QString corrected = rows(db());
    killedWrite(marked("DELETE FROM past_data WHERE Time_No > 133"), 3);
    const QString half = App_Path + QStringLiteral("x.half");
    ASSERT_TRUE(QFile::rename(db(), half));
    ASSERT_TRUE(QFile::rename(copy, db()));
    const DbRecoveryReport report = start();
    ASSERT_EQ(report.foreignJournal.owner, half);
    followTheAdvice(report.foreignJournal.to, half);
    EXPECT_TRUE(start().foreignJournal.from.isEmpty());
    EXPECT_EQ(rows(db()), corrected);
}

// A journal without a record of page 1 (an earlier version's write cut off after its
// pages spilled, before its commit had journaled page 1) cannot be proven any file's: it
// is kept aside, the database left as it was.
TEST_F(DbJournal, AJournalWithoutItsFirstPageIsKeptAside)
{
    makeDatabase(300, 0);
    killedWrite("BEGIN; " + QByteArray(kEntry) + "; COMMIT", 1);
    // The journal made again with one record, of page 2 as the file holds it, its
    // checksum as the engine counts it.
    const QByteArray real = readFile(journal());
    const quint32 sector = qFromBigEndian<quint32>(real.constData() + 20);
    const quint32 pageSize = qFromBigEndian<quint32>(real.constData() + 24);
    QByteArray made = real.left(sector);
    qToBigEndian<quint32>(1, made.data() + 8);
    const QByteArray page = readFile(db()).mid(pageSize, pageSize);
    quint32 sum = qFromBigEndian<quint32>(real.constData() + 12);
    for (qint64 i = pageSize - 200; i > 0; i -= 200)
        sum += static_cast<quint8>(page[i]);
    QByteArray number(4, '\0');
    qToBigEndian<quint32>(2, number.data());
    QByteArray check(4, '\0');
    qToBigEndian<quint32>(sum, check.data());
    made += number + page + check;
    writeFile(journal(), made);
    const QByteArray databaseBytes = readFile(db());
    const DbRecoveryReport report = start();
    EXPECT_EQ(report.foreignJournal.from, journal());
    ASSERT_TRUE(QFileInfo::exists(report.foreignJournal.to));
    EXPECT_TRUE(readFile(report.foreignJournal.to) == made);
    EXPECT_TRUE(readFile(db()) == databaseBytes);
}

// Another program's write (a database browser's UPDATE of rows on two pages) killed after
// its cache spilled the first page into the file: its journal holds no record of page 1,
// which the program journals only at its commit. It is kept aside with a copy of the
// database as it is, the copy named as its file. Put back beside a file that changed since
// (a write of the program), it is kept aside again alone, named as the copy, and that file
// left as it is; put back
// beside the copy as the box says, it is played: the rows as before the other program's
// write, and the box does not come back. Put back beside the database while nothing
// wrote to it, it is played there too.
TEST_F(DbJournal, AJournalWithoutItsFirstPageIsKeptWithACopyAndTheStepsPlayIt)
{
    for (const auto& [k, besideTheDatabase] :
         {std::pair{"", false}, std::pair{"Ruzi-2024", false}, std::pair{"", true}, std::pair{"Ruzi-2024", true}}) {
        SCOPED_TRACE(*k ? "encrypted" : "plain");
        SCOPED_TRACE(besideTheDatabase ? "beside the database unchanged" : "beside the copy, as the box says");
        clearFolder();
        setKey(k);
        makeDatabase(300);
        const QString meant = rows(db());
        DB_Close_All();
        ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(db(), key(), "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 1",
                                                                  "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 300"));
        const QString half = rowsAlone(db());
        ASSERT_NE(half, meant) << "the first page did not reach the file";
        const QByteArray journalBytes = readFile(journal());
        const QByteArray halfBytes = readFile(db());
        const DbRecoveryReport report = start();
        EXPECT_FALSE(report.journalStopsStart());
        ASSERT_TRUE(QFileInfo::exists(report.foreignJournal.to));
        EXPECT_TRUE(readFile(report.foreignJournal.to) == journalBytes);
        const QString copy = report.foreignJournal.owner;
        ASSERT_FALSE(copy.isEmpty());
        EXPECT_TRUE(QFileInfo(copy).fileName().startsWith(QLatin1String("Ruzi_Tessen.mdb.unused-")));
        EXPECT_TRUE(readFile(copy) == halfBytes) << "the copy is not the file the journal was found beside";
        EXPECT_TRUE(readFile(db()) == halfBytes);
        const QString record = App_Path + QStringLiteral("Ruzi_Tessen.journals");
        EXPECT_TRUE(QFileInfo::exists(record)) << "the pair not recorded";
        if (besideTheDatabase) {
            ASSERT_TRUE(QFile::rename(report.foreignJournal.to, journal()));
            EXPECT_TRUE(start().foreignJournal.from.isEmpty());
            EXPECT_FALSE(QFileInfo::exists(journal()));
            EXPECT_EQ(rows(db()), meant);
            EXPECT_FALSE(QFileInfo::exists(record)) << "the played pair not forgotten";
            continue;
        }
        // Beside the database after a write of the program: another file now.
        exec(db(), marked("UPDATE past_data SET YMD = '2026-12-24' WHERE Time_No = 2"));
        const QByteArray changed = readFile(db());
        DB_Close_All();
        ASSERT_TRUE(QFile::rename(report.foreignJournal.to, journal()));
        const DbRecoveryReport again = start();
        EXPECT_EQ(again.foreignJournal.from, journal());
        ASSERT_TRUE(QFileInfo::exists(again.foreignJournal.to));
        EXPECT_TRUE(readFile(db()) == changed) << "played into a file that changed since";
        // Kept aside alone and named as the copy, whose page 1 its pair records: no copy of
        // the changed file is paired with it.
        EXPECT_EQ(again.foreignJournal.owner, copy);
        EXPECT_EQ(QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.mdb.unused-*")}, QDir::Files).size(), 1);
        // The box's steps followed with the copy it named.
        const QString current = rows(db());
        followTheAdvice(again.foreignJournal.to, copy);
        const DbRecoveryReport followed = start();
        EXPECT_TRUE(followed.foreignJournal.from.isEmpty()) << "the box came back";
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_EQ(rows(db()), meant);
        EXPECT_EQ(rows(db() + QStringLiteral(".current")), current);
        // The one pair recorded is forgotten once played.
        EXPECT_FALSE(QFileInfo::exists(record)) << "the played pair not forgotten";
        EXPECT_TRUE(start().foreignJournal.from.isEmpty());
    }
}

// Another program's open write whose cache spilled into the file: its journal is live.
// Nothing is touched, and its COMMIT succeeds afterwards with its rows stored. The
// program's own wait for the other program's lock is shortened, so that a start that
// took the live journal for a hot one and opened the database fails at once.
TEST_F(DbJournal, AnotherProgramsOpenWriteIsLeftAlone)
{
    SetDbBusyTimeoutForTest(50);
    for (const char* k : {"", "Ruzi-2024"}) {
        SCOPED_TRACE(k);
        clearFolder();
        setKey(k);
        makeDatabase(300);
        // A database browser's write, which sets the header's mark as it likes.
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(db(), key(),
                                  "PRAGMA cache_size = 1; BEGIN; PRAGMA application_id = 5; "
                                  "UPDATE past_data SET YMD = '1999-12-31'"));
        const QByteArray journalBytes = readFile(journal());
        const QByteArray databaseBytes = readFile(db());
        const qint64 opens = DbFileOpensForTest();
        const DbRecoveryReport report = start();
        EXPECT_EQ(DbFileOpensForTest(), opens) << "the database opened beside another program's live journal";
        EXPECT_TRUE(report.foreignJournal.from.isEmpty());
        EXPECT_FALSE(report.journalStopsStart());
        EXPECT_TRUE(readFile(journal()) == journalBytes);
        EXPECT_TRUE(readFile(db()) == databaseBytes);
        EXPECT_FALSE(QFileInfo::exists(db() + QStringLiteral(".settling")));
        EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
        EXPECT_TRUE(rows(db()).contains(QStringLiteral("1999-12-31")));
        EXPECT_FALSE(rows(db()).contains(QStringLiteral("2026-01-01")));
    }
}

// A key that opens neither page 1 leaves the journal and the file as they are and stops
// the start; the start with the right key plays the database's own journal.
TEST_F(DbJournal, AKeyThatOpensNothingChangesNothingAndTheRightKeySettles)
{
    setKey("Ruzi-2024");
    makeDatabase(300);
    const QString before = rows(db());
    killedWrite(marked(kLongWrite), 0);
    const QByteArray journalBytes = readFile(journal());
    const QByteArray databaseBytes = readFile(db());
    for (const auto& [other, state] : {std::pair{"Ruzi-2025", DbFileState::WrongKey},
                                       std::pair{"", DbFileState::NotDatabaseOrKeyMissing}}) {
        SCOPED_TRACE(other);
        setKey(other);
        const DbRecoveryReport report = start();
        EXPECT_TRUE(report.journalStopsStart());
        EXPECT_EQ(report.journalLeftForKey, state);
        EXPECT_TRUE(report.foreignJournal.from.isEmpty());
        EXPECT_TRUE(readFile(journal()) == journalBytes);
        EXPECT_TRUE(readFile(db()) == databaseBytes);
        EXPECT_FALSE(QFileInfo::exists(db() + QStringLiteral(".settling")));
        EXPECT_FALSE(dbUntold());
    }
    setKey("Ruzi-2024");
    const DbRecoveryReport report = start();
    EXPECT_FALSE(report.journalStopsStart());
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
    exec(other, "PRAGMA application_id = 777");
    killedWrite(marked(kLongWrite), 0);
    ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".older")));
    ASSERT_TRUE(QFile::copy(other, db()));
    const QByteArray journalBytes = readFile(journal());
    const QByteArray databaseBytes = readFile(db());
    SetRenameFaultForTest([&](const QString& from, const QString&) { return from == journal() ? EACCES : 0; });
    DbRecoveryReport report = start();
    EXPECT_TRUE(report.journalStopsStart());
    EXPECT_EQ(report.foreignJournal.from, journal());
    EXPECT_TRUE(report.foreignJournal.to.isEmpty());
    EXPECT_TRUE(readFile(journal()) == journalBytes);
    EXPECT_TRUE(readFile(db()) == databaseBytes);
    EXPECT_FALSE(dbUntold()) << "a kept journal noted that was never kept";
    // The cause lifted, the next start keeps it aside.
    SetRenameFaultForTest({});
    report = start();
    EXPECT_FALSE(report.foreignJournal.to.isEmpty());
    EXPECT_TRUE(readFile(report.foreignJournal.to) == journalBytes);
    EXPECT_TRUE(readFile(db()) == databaseBytes);
}

// A scratch file (or an earlier version's scratch folder) left by a start killed while
// it settled a journal is removed, and the journal settled as if it had never been there.
TEST_F(DbJournal, AScratchLeftByAKillIsRemoved)
{
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder);
        clearFolder();
        makeDatabase(300);
        const QString before = rows(db());
        killedWrite(marked(kLongWrite), 0);
        const QString scratch = db() + QStringLiteral(".settling");
        if (folder) {
            ASSERT_TRUE(QDir().mkpath(scratch));
            writeFile(scratch + QStringLiteral("/played.mdb"), "half a copy");
        } else {
            writeFile(scratch, "half a page");
        }
        const DbRecoveryReport report = start();
        EXPECT_FALSE(QFileInfo::exists(scratch));
        EXPECT_TRUE(report.foreignJournal.from.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_EQ(rows(db()), before);
    }
}

// Through a symbolic link the database is the file it points to: its journal lies beside
// that file and is played into it, the link kept; the folder synced is that file's.
TEST_F(DbJournal, ALinkedDatabasesOwnJournalIsPlayedIntoTheFileTheLinkLeadsTo)
{
    makeDatabase(300);
    const QString target = tmpPath() + QStringLiteral("/drive/Ruzi_Tessen.mdb");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
    ASSERT_TRUE(QFile::rename(db(), target));
    ASSERT_TRUE(QFile::link(target, db()));
    const QString before = rows(db());
    killedWrite(marked(kLongWrite), 0);
    ASSERT_TRUE(QFileInfo::exists(target + QStringLiteral("-journal")));
    QStringList synced;
    SetSyncFaultForTest([&](const QString& path) {
        synced << path;
        return 0;
    });
    const DbRecoveryReport report = start();
    SetSyncFaultForTest({});
    EXPECT_TRUE(report.foreignJournal.from.isEmpty());
    EXPECT_EQ(QFileInfo(db()).symLinkTarget(), target);
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral("-journal")));
    EXPECT_TRUE(synced.contains(QFileInfo(target).absolutePath())) << synced.join(' ').toStdString();
    EXPECT_EQ(rows(target), before);
}

// Journals kept aside by starts whose boxes were never shown are all noted, and told
// at the next start that gets that far; then the note holds only that start's own.
TEST_F(DbJournal, TheNoteKeepsEveryKeptJournalUntilItIsTold)
{
    makeDatabase(300);
    const QString other = tmpPath() + QStringLiteral("/other.mdb");
    QStringList kept;
    for (int i = 0; i < 3; ++i) {
        QFile::remove(other);
        ASSERT_TRUE(QFile::copy(db(), other));
        exec(other, QStringLiteral("PRAGMA application_id = %1").arg(900 + 10 * i).toUtf8());
        killedWrite(marked(kEntry), 1);
        ASSERT_TRUE(QFile::remove(db()));
        ASSERT_TRUE(QFile::rename(other, db()));
        DbRecoveryReport settled;
        if (i < 2) {
            dbSettleBeforeOpen(settled);  // a start killed before its box
            kept << settled.foreignJournal.to;
            continue;
        }
        QStringList told;
        const DbRecoveryReport report = dbPrepareAtStart([&](const DbUntold& untold) {
            for (const auto& j : untold.restore.keptJournals)
                told << j.to;
        });
        EXPECT_EQ(told, kept);
        ASSERT_FALSE(report.foreignJournal.to.isEmpty());
        const auto untold = dbUntold();
        ASSERT_TRUE(untold);
        ASSERT_EQ(untold->restore.keptJournals.size(), 1u);
        EXPECT_EQ(untold->restore.keptJournals[0].to, report.foreignJournal.to);
    }
}

// A note that cannot be written is reported for its box: for a restore, which goes on;
// for a journal's keep-aside, which then does not happen (the start stops, the journal
// left beside the database).
TEST_F(DbJournal, ANoteThatCannotBeWrittenIsReported)
{
    makeDatabase(3);
    ASSERT_TRUE(QFile::copy(db(), dbBakPath()));
    ASSERT_TRUE(QFile::remove(db()));
    SetFileWriteFaultForTest(0);
    DbRecoveryReport report = start();
    SetFileWriteFaultForTest(-1);
    EXPECT_EQ(report.restoredFrom, dbBakPath());
    EXPECT_EQ(report.noteFailed, dbUntoldPath());
    EXPECT_EQ(dbCheckFile(db()), DbFileState::Complete);

    const QString other = tmpPath() + QStringLiteral("/other.mdb");
    ASSERT_TRUE(QFile::copy(db(), other));
    exec(other, "PRAGMA application_id = 777");
    exec(db(), "PRAGMA application_id = 100");
    killedWrite(marked(kEntry), 1);
    ASSERT_TRUE(QFile::remove(db()));
    ASSERT_TRUE(QFile::rename(other, db()));
    const QByteArray journalBytes = readFile(journal());
    SetFileWriteFaultForTest(0);
    report = start();
    SetFileWriteFaultForTest(-1);
    EXPECT_TRUE(report.journalStopsStart());
    EXPECT_TRUE(readFile(journal()) == journalBytes);
}

// A journal's names: the database's journal and the names it is kept aside under; no
// database's name is one.
TEST_F(DbJournal, AJournalIsKnownByItsNameKeptOrNot)
{
    EXPECT_EQ(dbJournalPath(QStringLiteral("/d/Ruzi_Tessen.mdb")), QStringLiteral("/d/Ruzi_Tessen.mdb-journal"));
    for (const char* name : {"Ruzi_Tessen.mdb-journal", "Ruzi_Tessen.mdb-journal.unused-20261216-114500",
                             "Ruzi_Tessen.mdb-journal.unused-20261216-114500-2",
                             "Ruzi_Tessen.mdb.unused-20261216-114500-journal", "Ruzi_Tessen_New.mdb-journal"})
        EXPECT_TRUE(dbIsJournalName(App_Path + QString::fromLatin1(name))) << name;
    for (const char* name : {"Ruzi_Tessen.mdb", "Ruzi_Tessen.mdb.unused-20261216-114500", "Ruzi_Tessen.bak",
                             "Ruzi_Tessen.bak.unused-20261216-114500-2"})
        EXPECT_FALSE(dbIsJournalName(App_Path + QString::fromLatin1(name))) << name;
    // A kept journal is never opened as a database by the look for kept files.
    makeDatabase(3);
    writeFile(App_Path + QStringLiteral("Ruzi_Tessen.mdb-journal.unused-20261216-114500"), readFile(db()));
    const qint64 opens = DbFileOpensForTest();
    EXPECT_TRUE(dbKeptFilesHoldingMore(QString()).empty());
    EXPECT_EQ(DbFileOpensForTest(), opens);
}

// A kept file that is the database or the backup under a second name (ln): the start
// makes the database and the backup files of their own, each with the bytes and the mode
// it had; what is later written into them leaves the kept file as it was kept. A
// separation that fails is reported.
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
        const DbRecoveryReport report = start();
        EXPECT_TRUE(report.notSeparatedFromKept.isEmpty());
        ASSERT_TRUE(QFileInfo::exists(name)) << "the name itself is gone";
        EXPECT_FALSE(dbSameFile(kept, name));
        EXPECT_TRUE(readFile(name) == keptBytes);
        EXPECT_EQ(QFile::permissions(name), QFile::permissions(kept));
        exec(name, "INSERT INTO past_data (Time_No) VALUES (4); DELETE FROM past_data WHERE Time_No = 1");
        EXPECT_TRUE(readFile(kept) == keptBytes) << "the kept file changed";
        QFile::remove(kept);
    }
    const QString kept = dbAsideName(db());
    ASSERT_TRUE(QFile::copy(db(), kept));
    ASSERT_TRUE(QFile::remove(db()));
    ASSERT_EQ(::link(QFile::encodeName(kept).constData(), QFile::encodeName(db()).constData()), 0);
    SetRenameFaultForTest([&](const QString&, const QString& to) { return to == db() ? ENOSPC : 0; });
    EXPECT_EQ(start().notSeparatedFromKept, kept);
}

// The database's own journal, big (a long write whose pages spilled) and small (登録 cut
// off), plain and encrypted, settled where a file costs every byte its size says (exFAT,
// FAT32): under a limit on the size of every file written of twice the database, and on a
// small drive filled to its last page. Its owner is read from memory: quietly, as on any
// drive.
TEST_F(DbJournal, TheOwnJournalIsSettledWithoutWritingAFileOfTheDatabasesSize)
{
    struct Moment {
        const char* what;
        const char* key;
        const char* sql;
        int n;
        int draws;
    };
    const std::vector<Moment> moments = {
        {"a long write whose pages spilled", "", kLongWrite, 0, 5000},
        {"the same, encrypted", "Ruzi-2024", kLongWrite, 0, 5000},
        {"登録 cut off before any page reached the file", "", kEntry, 1, 300},
        {"登録 cut off part-way through its commit, encrypted", "Ruzi-2024", kEntry, 3, 300},
    };
    const auto settle = [&](const Moment& m, const std::function<bool()>& narrow) {
        SCOPED_TRACE(m.what);
        clearFolder();
        setKey(m.key);
        makeDatabase(m.draws);
        const QString before = rows(db());
        killedWrite(marked(m.sql), m.n);
        const QByteArray journalBytes = readFile(journal());
        ASSERT_TRUE(narrow());
        const DbRecoveryReport report = start();
        EXPECT_TRUE(report.foreignJournal.from.isEmpty());
        EXPECT_FALSE(report.journalStopsStart());
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_EQ(rows(db()), before);
        EXPECT_TRUE(QDir(App_Path).entryList({QStringLiteral("*.unused-*")}).isEmpty());
    };
    for (const Moment& m : moments) {
        std::unique_ptr<FileSizeLimit> limit;
        settle(m, [&] {
            limit = std::make_unique<FileSizeLimit>(2 * QFileInfo(db()).size());
            return limit->ok();
        });
    }
    SmallDisk disk(QFileInfo(DB_Path()).absolutePath(), 4 * 1024 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << "a small drive needs the right to mount one";
    for (const Moment& m : moments) {
        settle(m, [&] { return disk.leaveRoom(0); });
        disk.makeRoom();
    }
}

// A key that opens the journal's page 1 and not the file's: the file is another one (of
// another key), and the journal is kept aside, naming the file of the folder it belongs
// to; the file is left byte for byte.
TEST_F(DbJournal, AKeyThatOpensTheJournalsPageOneOnlyKeepsItAside)
{
    setKey("Ruzi-2024");
    makeDatabase(300);
    const QString other = tmpPath() + QStringLiteral("/other.mdb");
    exec(db(), "ATTACH '" + other.toUtf8() +
                   "' AS o KEY 'another key'; CREATE TABLE o.past_data AS SELECT * FROM main.past_data");
    killedWrite(marked(kLongWrite), 0);
    const QString older = db() + QStringLiteral(".older");
    ASSERT_TRUE(QFile::rename(db(), older));
    ASSERT_TRUE(QFile::rename(other, db()));
    const QByteArray databaseBytes = readFile(db());
    const QByteArray journalBytes = readFile(journal());
    EXPECT_FALSE(dbJournalIsOwnedBy(db()));
    const DbRecoveryReport report = start();
    EXPECT_FALSE(report.journalStopsStart());
    EXPECT_EQ(report.foreignJournal.from, journal());
    EXPECT_EQ(report.foreignJournal.owner, older);
    EXPECT_TRUE(readFile(report.foreignJournal.to) == journalBytes);
    EXPECT_TRUE(readFile(db()) == databaseBytes) << "played into a file of another key";
}

// A journal whose one record is torn (a write cut off while the engine wrote it, before
// its sync) restores nothing: the engine plays no torn record. Beside any file of the same
// size it is removed quietly, the file's bytes as they were.
TEST_F(DbJournal, ATornLastRecordIsNoRecord)
{
    for (bool ownFile : {true, false}) {
        SCOPED_TRACE(ownFile ? "beside its own file" : "beside a file of another mark");
        clearFolder();
        makeDatabase(300);
        killedWrite(marked(kEntry), 1);
        QByteArray j = readFile(journal());
        const quint32 sector = qFromBigEndian<quint32>(j.constData() + 20);
        const quint32 pageSize = qFromBigEndian<quint32>(j.constData() + 24);
        // One record counted, its page cut off halfway.
        qToBigEndian<quint32>(1, j.data() + 8);
        j.truncate(sector + 4 + pageSize / 2);
        writeFile(journal(), j);
        if (!ownFile) {
            QByteArray bytes = readFile(db());
            qToBigEndian<quint32>(777, bytes.data() + 68);
            writeFile(db(), bytes);
        }
        const QByteArray databaseBytes = readFile(db());
        const DbRecoveryReport report = start();
        EXPECT_TRUE(report.foreignJournal.from.isEmpty()) << "a torn record read as page 1";
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_TRUE(readFile(db()) == databaseBytes);
    }
}

// A journal that restores nothing still says the file's size before the write, and the
// engine cuts the file back to it before it plays any record. Beside a file of another
// size (here the file grown by pages a later write added, as a larger file moved in is)
// it is kept aside, and the file keeps every byte.
TEST_F(DbJournal, AJournalThatRestoresNothingBesideAFileOfAnotherSizeIsKeptAside)
{
    for (bool torn : {true, false}) {
        SCOPED_TRACE(torn ? "its one record torn" : "cut off before its first sync, no record counted");
        clearFolder();
        makeDatabase(300);
        killedWrite(marked(kEntry), 1);
        QByteArray j = readFile(journal());
        const quint32 sector = qFromBigEndian<quint32>(j.constData() + 20);
        const quint32 pageSize = qFromBigEndian<quint32>(j.constData() + 24);
        qToBigEndian<quint32>(torn ? 1 : 0, j.data() + 8);
        j.truncate(torn ? sector + 4 + pageSize / 2 : sector);
        writeFile(journal(), j);
        writeFile(db(), readFile(db()) + QByteArray(3 * pageSize, '\x5a'));
        const QByteArray databaseBytes = readFile(db());
        EXPECT_FALSE(dbJournalIsOwnedBy(db()));
        const DbRecoveryReport report = start();
        EXPECT_EQ(report.foreignJournal.from, journal());
        EXPECT_TRUE(readFile(report.foreignJournal.to) == j);
        EXPECT_TRUE(readFile(db()) == databaseBytes) << "cut back to the size the journal says";
    }
}

// A write of the program whose mark cannot be raised (here the raise refused by an
// authorizer, as a lock taken by another program between the two would refuse it) is
// refused whole: no row of it is kept without the raise, which the rule of a journal's
// owner rests on.
TEST_F(DbJournal, AWriteWhoseMarkCannotBeRaisedIsNotKept)
{
    makeDatabase(300);
    const QString before = rows(db());
    DB_Close_All();
    sqlite3* h = DbOpenKeyed(db(), key(), false);
    ASSERT_NE(h, nullptr);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, kEntry, -1, &st, nullptr), SQLITE_OK);
    sqlite3_set_authorizer(
        h,
        [](void*, int action, const char* name, const char* value, const char*, const char*) {
            return action == SQLITE_PRAGMA && name && value && qstricmp(name, "application_id") == 0 ? SQLITE_DENY
                                                                                                     : SQLITE_OK;
        },
        nullptr);
    EXPECT_NE(dbStepMarked(h, st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(h);
    EXPECT_EQ(rows(db()), before) << "a write kept without its mark";
    EXPECT_EQ(markOf(db()), kMark);
}

// A journal without a record of page 1 whose pair cannot be recorded (a folder in the
// record's place): put back as a box would say, it would be kept aside again, so it stays
// beside the database and the start stops, the report naming the record's file; the copy
// made for it is removed, and the database keeps every byte. With the record writable
// again, the next start keeps it aside with its copy, the pair recorded.
TEST_F(DbJournal, APairThatCannotBeRecordedIsReported)
{
    for (const char* k : {"", "Ruzi-2024"}) {
        SCOPED_TRACE(*k ? "encrypted" : "plain");
        clearFolder();
        setKey(k);
        makeDatabase(300);
        const QString record = App_Path + QStringLiteral("Ruzi_Tessen.journals");
        QDir(record).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(record + QStringLiteral("/in the way")));
        DB_Close_All();
        ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(db(), key(), "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 1",
                                                                  "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 300"));
        const QByteArray halfBytes = readFile(db());
        const QByteArray journalBytes = readFile(journal());
        const DbRecoveryReport report = start();
        EXPECT_TRUE(report.journalStopsStart());
        EXPECT_TRUE(report.foreignJournal.to.isEmpty());
        EXPECT_EQ(report.foreignJournal.notRecorded, record);
        EXPECT_TRUE(readFile(db()) == halfBytes);
        EXPECT_TRUE(readFile(journal()) == journalBytes);
        EXPECT_TRUE(QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.mdb*.unused-*")}, QDir::Files).isEmpty());
        QDir(record).removeRecursively();
        const DbRecoveryReport again = start();
        EXPECT_FALSE(again.journalStopsStart());
        ASSERT_TRUE(QFileInfo::exists(again.foreignJournal.to));
        EXPECT_TRUE(again.foreignJournal.notRecorded.isEmpty());
        EXPECT_TRUE(QFileInfo(record).isFile());
    }
}

// A journal beside the backup, judged by the rule of the database's: the backup's own (a
// real write cut off, plain and encrypted) played quietly into it; another file's moved
// in beside it kept aside, naming the file it belongs to, the backup left byte for byte.
// dbJournalIsOwnedBy says which before the start.
TEST_F(DbJournal, AJournalBesideTheBackupIsJudgedByTheSameRule)
{
    for (const char* k : {"", "Ruzi-2024"}) {
        SCOPED_TRACE(*k ? "encrypted" : "plain");
        clearFolder();
        setKey(k);
        makeDatabase(300);
        ASSERT_TRUE(QFile::copy(db(), dbBakPath()));
        exec(dbBakPath(), "PRAGMA application_id = 4242");
        const QString backupBefore = rows(dbBakPath());
        const QString bakJournal = dbBakPath() + QStringLiteral("-journal");
        // The backup's own journal: a write into it cut off, part-way and after a spill.
        for (int n : {3, 0}) {
            SCOPED_TRACE(n);
            killedWrite(n ? QByteArray(kEntry) : "BEGIN; " + QByteArray(kLongWrite), n, true, dbBakPath());
            ASSERT_TRUE(QFileInfo::exists(bakJournal));
            EXPECT_TRUE(dbJournalIsOwnedBy(dbBakPath()));
            EXPECT_FALSE(dbJournalIsOwnedBy(db()));
            const DbRecoveryReport report = start();
            EXPECT_TRUE(report.backupJournal.from.isEmpty());
            EXPECT_FALSE(report.journalStopsStart());
            EXPECT_FALSE(QFileInfo::exists(bakJournal));
            EXPECT_EQ(rows(dbBakPath()), backupBefore);
            EXPECT_FALSE(dbUntold());
        }
        // The database's journal moved in beside the backup (another mark).
        const QString databaseBefore = rows(db());
        killedWrite(marked(kLongWrite), 0);
        EXPECT_TRUE(dbJournalIsOwnedBy(db()));
        ASSERT_TRUE(QFile::rename(journal(), bakJournal));
        EXPECT_FALSE(dbJournalIsOwnedBy(dbBakPath()));
        const QByteArray journalBytes = readFile(bakJournal);
        const QByteArray backupBytes = readFile(dbBakPath());
        // Where it cannot be kept aside, the start stops before anything opens the backup.
        SetRenameFaultForTest([&](const QString& from, const QString&) { return from == bakJournal ? EACCES : 0; });
        const DbRecoveryReport stopped = start();
        SetRenameFaultForTest({});
        EXPECT_TRUE(stopped.journalStopsStart());
        EXPECT_EQ(stopped.backupJournal.from, bakJournal);
        EXPECT_TRUE(stopped.backupJournal.to.isEmpty());
        EXPECT_TRUE(readFile(bakJournal) == journalBytes);
        EXPECT_TRUE(readFile(dbBakPath()) == backupBytes);
        const DbRecoveryReport report = start();
        EXPECT_FALSE(report.journalStopsStart());
        EXPECT_EQ(report.backupJournal.from, bakJournal);
        // The database's own journal, moved beside the backup: the live database is never
        // named as its file (its steps would leave the folder without a database).
        EXPECT_TRUE(report.backupJournal.owner.isEmpty()) << report.backupJournal.owner.toStdString();
        ASSERT_TRUE(QFileInfo::exists(report.backupJournal.to));
        EXPECT_TRUE(readFile(report.backupJournal.to) == journalBytes);
        EXPECT_TRUE(readFile(dbBakPath()) == backupBytes) << "played into the backup";
        EXPECT_FALSE(QFileInfo::exists(bakJournal));
        const auto untold = dbUntold();
        ASSERT_TRUE(untold);
        ASSERT_EQ(untold->restore.keptJournals.size(), 1u);
        EXPECT_EQ(untold->restore.keptJournals[0].to, report.backupJournal.to);
        // Put back beside the file it belongs to, it makes the database whole.
        ASSERT_TRUE(QFile::rename(report.backupJournal.to, journal()));
        EXPECT_TRUE(start().foreignJournal.from.isEmpty());
        EXPECT_EQ(rows(db()), databaseBefore);
    }
}

}  // namespace
}  // namespace ruzi::test
