// The note of another program's unfinished write in the database, row by row of the table
// of moments in db_half_write.cpp, each through real files: a database browser's write
// killed after its cache spilled, the start that keeps its journal aside with a copy, the
// program's writes after it (each followed by the exit's look at the note), and what the
// user or the system does to the folder then; the next start settles the notes and says
// whether the database holds the write. Plain and encrypted.
#include "core/db/db_files.h"
#include "core/db/db_half_write.h"
#include "core/db/db_handle.h"
#include "core/db/db_journal.h"
#include "core/db/db_recovery.h"
#include "core/db/half_write_test.h"
#include "platform/ini_file.h"
#include "support/other_program_write.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <functional>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

class DbHalfWriteNote : public HalfWriteTest {
protected:
    static QString notes() { return dbHalfWritesPath(); }
    // A write of the program (the mark raised first), as a run makes it, and the exit's look
    // at the note.
    static void run(const char* sql = "UPDATE past_data SET YMD = '2026-12-24' WHERE Time_No = 2")
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(db(), key(), false);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, sql));
        sqlite3_close(h);
        dbHalfWriteIn(db());
    }
    // Rows of the other program's write still in `path` (its first UPDATE spilled).
    static qint64 halfRows(const QString& path)
    {
        DB_Close_All();
        sqlite3* h = DbOpenKeyed(path, key(), false);
        const qint64 n = h ? dbNumber(h, "SELECT count(*) FROM past_data WHERE Time_No = 1 AND TNo1 = 40") : -1;
        sqlite3_close(h);
        return n;
    }
    static QStringList named(const QString& pattern)
    {
        return QDir(App_Path).entryList({pattern}, QDir::Files);
    }
    static bool copyKeepingAll(const QString& from, const QString& to)
    {
        return QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}) == 0;
    }
    void clearFolder()
    {
        HalfWriteTest::clearFolder();
        QFile::remove(tmpPath() + QStringLiteral("/whole.mdb"));
    }
};

// Each row: what is done after the start that kept the journal aside and one run on the
// half file, and whether the next start finds the database holding the write. `whole` is a
// copy of the database taken just before the other program's write (page 1 the same).
TEST_F(DbHalfWriteNote, EachMomentOfTheTableIsHeldThroughRealFiles)
{
    struct Kept {
        QString journal;
        QString copy;
        QString whole;
    };
    using WayBack = DbHalfWrite::WayBack;
    struct Row {
        const char* moment;
        std::function<void(const Kept&)> then;
        bool holds;
        bool noteLeft;  // a note is still in the file
        int written;    // rows of the other program's write in the database then
        // Where it holds: how far the way back has come at the next start, and after the
        // run that follows it.
        WayBack way;
        WayBack wayAfterRun;
    };
    const auto moveFolderAndCopyBack = [this] {
        // The folder copied with cp -a and used from the copy: every file a new inode.
        const QString folder = QDir(App_Path).absolutePath();
        DB_Close_All();
        ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".orig")));
        ASSERT_TRUE(copyKeepingAll(folder + QStringLiteral(".orig"), folder));
        ASSERT_TRUE(QDir(folder + QStringLiteral(".orig")).removeRecursively());
    };
    const std::vector<Row> rows = {
        {"a run after the note", [](const Kept&) {}, true, true, 1, WayBack::Steps, WayBack::Steps},
        {"the folder copied with cp -a, its files new inodes", [&](const Kept&) { moveFolderAndCopyBack(); }, true,
         true, 1, WayBack::Steps, WayBack::Steps},
        {"the database renamed away and back while the program was closed",
         [](const Kept&) {
             ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".away")));
             ASSERT_TRUE(QFile::copy(db() + QStringLiteral(".away"), db()));
             ASSERT_TRUE(QFile::remove(db() + QStringLiteral(".away")));
         },
         true, true, 1, WayBack::Steps, WayBack::Steps},
        {"a run killed part-way: the program's write committed, no exit",
         [](const Kept&) {
             DB_Close_All();
             sqlite3* h = DbOpenKeyed(db(), key(), false);
             ASSERT_NE(h, nullptr);
             ASSERT_TRUE(DbExecAll(h, "UPDATE past_data SET YMD = '2026-12-25' WHERE Time_No = 3"));
             sqlite3_close(h);
         },
         true, true, 1, WayBack::Steps, WayBack::Steps},
        {"the kept copy put in the database's place without its journal",
         [](const Kept& k) {
             ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
             ASSERT_TRUE(QFile::copy(k.copy, db()));
         },
         true, true, 1, WayBack::Steps, WayBack::Steps},
        {"the steps followed: the pair is played",
         [](const Kept& k) {
             ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
             ASSERT_TRUE(QFile::rename(k.copy, db()));
             ASSERT_TRUE(QFile::rename(k.journal, journal()));
         },
         false, false, 0, WayBack::Steps, WayBack::Steps},
        {"the steps １ and ２ followed, ３ not: the copy in the database's place, its journal kept",
         [](const Kept& k) {
             ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
             ASSERT_TRUE(QFile::rename(k.copy, db()));
         },
         true, true, 1, WayBack::JournalLeft, WayBack::Lost},
        {"the steps １ and ２ done by copying the kept copy in (another inode) and deleting it",
         [](const Kept& k) {
             ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
             ASSERT_TRUE(QFile::copy(k.copy, db()));
             ASSERT_TRUE(QFile::remove(k.copy));
         },
         true, true, 1, WayBack::JournalLeft, WayBack::Lost},
        {"the steps １ and ２ done while the program runs: the copy renamed in, written by its exit",
         [](const Kept& k) {
             ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
             ASSERT_TRUE(QFile::rename(k.copy, db()));
             run();
         },
         true, true, 1, WayBack::Lost, WayBack::Lost},
        {"the steps １ and ２ followed, a start, then ３: the pair is played",
         [](const Kept& k) {
             ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
             ASSERT_TRUE(QFile::rename(k.copy, db()));
             const DbRecoveryReport halfDone = dbPrepareAtStart({});
             ASSERT_TRUE(halfDone.halfWriteHalfDone.has_value());
             EXPECT_EQ(*halfDone.halfWriteHalfDone, (DbHalfWrite{k.journal, k.copy, WayBack::JournalLeft}));
             ASSERT_TRUE(QFile::rename(k.journal, journal()));
         },
         false, false, 0, WayBack::Steps, WayBack::Steps},
        {"the steps １ and ２ followed, a run on the copy, then the whole copy of the moment before put in "
         "its place",
         [](const Kept& k) {
             ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
             ASSERT_TRUE(QFile::rename(k.copy, db()));
             EXPECT_FALSE(dbPrepareAtStart({}).journalStopsStart());
             run();
             ASSERT_EQ(dbHalfWriteIn(db()).value_or(DbHalfWrite{}).way, WayBack::Lost);
             ASSERT_TRUE(QFile::remove(db()));
             ASSERT_TRUE(QFile::copy(k.whole, db()));
         },
         false, false, 0, WayBack::Steps, WayBack::Steps},
        {"the kept journal deleted", [](const Kept& k) { ASSERT_TRUE(QFile::remove(k.journal)); }, false, false, 1,
         WayBack::Steps, WayBack::Steps},
        {"the kept copy deleted", [](const Kept& k) { ASSERT_TRUE(QFile::remove(k.copy)); }, false, false, 1,
         WayBack::Steps, WayBack::Steps},
        {"the half file deleted, the whole copy of the moment before the write put under its name",
         [](const Kept& k) {
             ASSERT_TRUE(QFile::remove(db()));
             ASSERT_TRUE(copyKeepingAll(k.whole, db()));
         },
         false, true, 0, WayBack::Steps, WayBack::Steps},
        {"the same, and a start and a run on it: its writes are not the half file's",
         [this](const Kept& k) {
             ASSERT_TRUE(QFile::remove(db()));
             ASSERT_TRUE(copyKeepingAll(k.whole, db()));
             EXPECT_FALSE(dbPrepareAtStart({}).journalStopsStart());
             run();
         },
         false, true, 0, WayBack::Steps, WayBack::Steps},
    };
    for (const char* k : {"", "Ruzi-2024"}) {
        SCOPED_TRACE(*k ? "encrypted" : "plain");
        for (const Row& row : rows) {
            SCOPED_TRACE(row.moment);
            clearFolder();
            INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(k));
            makeDatabase();
            Kept kept;
            kept.whole = tmpPath() + QStringLiteral("/whole.mdb");
            ASSERT_TRUE(QFile::copy(db(), kept.whole));
            ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(
                db(), key(), "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 1",
                "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 300"));
            const DbRecoveryReport report = dbPrepareAtStart({});
            ASSERT_TRUE(QFileInfo::exists(report.foreignJournal.to));
            kept.journal = report.foreignJournal.to;
            kept.copy = report.foreignJournal.owner;
            const auto noted = dbHalfWriteIn(db());
            ASSERT_TRUE(noted.has_value());
            EXPECT_EQ(*noted, (DbHalfWrite{kept.journal, kept.copy}));
            run();
            ASSERT_TRUE(dbHalfWriteIn(db()).has_value());
            ASSERT_EQ(halfRows(db()), 1);
            row.then(kept);
            const DbRecoveryReport next = dbPrepareAtStart({});
            EXPECT_FALSE(next.journalStopsStart());
            EXPECT_EQ(dbHalfWriteIn(db()).has_value(), row.holds);
            EXPECT_EQ(QFileInfo::exists(notes()), row.noteLeft);
            // The start tells a way back half done.
            EXPECT_EQ(next.halfWriteHalfDone.has_value(), row.holds && row.way != WayBack::Steps);
            if (row.holds) {
                EXPECT_EQ(dbHalfWriteIn(db()).value_or(DbHalfWrite{}).way, row.way);
            }
            // Where the note holds, the database holds the write; where it does not, the
            // database is whole, or the user gave up the way back (the kept files gone).
            EXPECT_EQ(halfRows(db()), row.written);
            // The run after it, and its exit's look: the same.
            run("UPDATE past_data SET YMD = '2026-12-26' WHERE Time_No = 4");
            EXPECT_EQ(dbHalfWriteIn(db()).has_value(), row.holds);
            EXPECT_FALSE(dbPrepareAtStart({}).journalStopsStart());
            EXPECT_EQ(dbHalfWriteIn(db()).has_value(), row.holds);
            if (row.holds) {
                EXPECT_EQ(dbHalfWriteIn(db()).value_or(DbHalfWrite{}).way, row.wayAfterRun);
            }
        }
    }
}

// A pair that cannot be recorded (a folder in the record's place): the start stops and
// leaves no note (nor copy) behind. The other program then rolls its own journal back: the
// database is whole, and no exit keeps the backup for it. With the record writable, the
// next write that is cut off is noted as before.
TEST_F(DbHalfWriteNote, APairThatCannotBeRecordedLeavesNoNote)
{
    for (const char* k : {"", "Ruzi-2024"}) {
        SCOPED_TRACE(*k ? "encrypted" : "plain");
        clearFolder();
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(k));
        makeDatabase();
        const QString record = App_Path + QStringLiteral("Ruzi_Tessen.journals");
        ASSERT_TRUE(QDir().mkpath(record + QStringLiteral("/in the way")));
        ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(db(), key(),
                                                                  "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 1",
                                                                  "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 300"));
        const DbRecoveryReport report = dbPrepareAtStart({});
        EXPECT_TRUE(report.journalStopsStart());
        EXPECT_EQ(report.foreignJournal.notRecorded, record);
        EXPECT_FALSE(QFileInfo::exists(notes())) << readFile(notes()).constData();
        EXPECT_TRUE(named(QStringLiteral("Ruzi_Tessen.mdb*.unused-*")).isEmpty());
        // The other program plays its journal (the engine's own open beside it).
        DB_Close_All();
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(db()).constData(), &h, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        if (*k)
            sqlite3_key(h, k, int(qstrlen(k)));
        ASSERT_EQ(sqlite3_exec(h, "SELECT count(*) FROM past_data", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(h);
        ASSERT_FALSE(QFileInfo::exists(journal()));
        EXPECT_EQ(halfRows(db()), 0);
        EXPECT_FALSE(dbPrepareAtStart({}).journalStopsStart());
        EXPECT_FALSE(dbHalfWriteIn(db()).has_value());
        QDir(record).removeRecursively();
    }
}

// Another program's journal put back beside its copy as the box says, then another
// machine's (whole) database moved in over it before the next start: the journal was cut
// off in another file. It is kept aside alone, named as the file that has its page 1 where
// the folder holds one, the moved-in file is never said to hold its write, and no copy of
// it is paired with the journal. The half file put back with the journal then plays it.
TEST_F(DbHalfWriteNote, AJournalIsNeverPairedWithAFileItWasNotCutOffIn)
{
    for (const char* k : {"", "Ruzi-2024"}) {
        SCOPED_TRACE(*k ? "encrypted" : "plain");
        clearFolder();
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(k));
        makeDatabase();
        const QString other = tmpPath() + QStringLiteral("/whole.mdb");
        ASSERT_TRUE(QFile::copy(db(), other));
        {
            sqlite3* h = DbOpenKeyed(other, key(), false);
            ASSERT_NE(h, nullptr);
            ASSERT_TRUE(DbExecAll(h, "UPDATE past_data SET YMD = '2027-01-01' WHERE Time_No = 5"));
            sqlite3_close(h);
        }
        ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(db(), key(),
                                                                  "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 1",
                                                                  "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 300"));
        const DbRecoveryReport report = dbPrepareAtStart({});
        const QString copy = report.foreignJournal.owner;
        ASSERT_TRUE(QFileInfo::exists(copy));
        // The steps: the half file renamed, the copy and the journal put back; then the
        // other machine's database moved over the copy.
        ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
        ASSERT_TRUE(QFile::rename(copy, db()));
        ASSERT_TRUE(QFile::rename(report.foreignJournal.to, journal()));
        ASSERT_TRUE(QFile::remove(db()));
        ASSERT_TRUE(QFile::rename(other, db()));
        const QByteArray moved = readFile(db());
        const DbRecoveryReport again = dbPrepareAtStart({});
        EXPECT_FALSE(again.journalStopsStart());
        ASSERT_TRUE(QFileInfo::exists(again.foreignJournal.to));
        EXPECT_TRUE(readFile(db()) == moved);
        EXPECT_FALSE(dbHalfWriteIn(db()).has_value()) << "the moved-in file said to hold the write";
        EXPECT_TRUE(named(QStringLiteral("Ruzi_Tessen.mdb.unused-*")).isEmpty()) << "a copy paired with the journal";
        // The half file, untouched since, has the journal's page 1: the box names it.
        EXPECT_EQ(again.foreignJournal.owner, db() + QStringLiteral(".current"));
        // Its steps followed: the journal played into the half file, nothing else changed.
        ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".moved")));
        ASSERT_TRUE(QFile::rename(db() + QStringLiteral(".current"), db()));
        ASSERT_TRUE(QFile::rename(again.foreignJournal.to, journal()));
        EXPECT_TRUE(dbPrepareAtStart({}).foreignJournal.from.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(journal()));
        EXPECT_EQ(halfRows(db()), 0);
        EXPECT_TRUE(readFile(db() + QStringLiteral(".moved")) == moved);
    }
}

// A note of the version before, by device and inode, after the folder was copied (another
// inode): made again from its kept files, it holds for the half file, and for the kept
// copy; with its kept files gone it ends.
TEST_F(DbHalfWriteNote, ANoteOfTheVersionBeforeIsReadByItsKeptFiles)
{
    for (const bool keptThere : {true, false}) {
        SCOPED_TRACE(keptThere ? "kept files there" : "kept files gone");
        clearFolder();
        makeDatabase();
        ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(db(), key(),
                                                                  "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 1",
                                                                  "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 300"));
        const DbRecoveryReport report = dbPrepareAtStart({});
        ASSERT_TRUE(QFileInfo::exists(report.foreignJournal.to));
        run();
        // The note as the version before wrote it, of a device and inode no file has now.
        writeFile(notes(), "1 2\t" + report.foreignJournal.to.toUtf8() + "\t" +
                               report.foreignJournal.owner.toUtf8() + "\n");
        if (!keptThere) {
            ASSERT_TRUE(QFile::remove(report.foreignJournal.to));
        }
        EXPECT_EQ(dbHalfWriteIn(db()).has_value(), keptThere);
        EXPECT_FALSE(dbPrepareAtStart({}).journalStopsStart());
        EXPECT_EQ(dbHalfWriteIn(db()).has_value(), keptThere);
        EXPECT_EQ(QFileInfo::exists(notes()), keptThere);
        if (keptThere) {
            EXPECT_TRUE(readFile(notes()).startsWith("Ruzi_Tessen.halfwrites\t2\n"));
            ASSERT_TRUE(QFile::rename(db(), db() + QStringLiteral(".current")));
            ASSERT_TRUE(QFile::copy(report.foreignJournal.owner, db()));
            EXPECT_TRUE(dbHalfWriteIn(db()).has_value()) << "the kept copy holds the write";
        }
    }
}

}  // namespace
}  // namespace ruzi::test
