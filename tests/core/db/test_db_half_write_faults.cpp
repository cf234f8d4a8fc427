// A start that keeps another program's journal aside with a copy of the database, where one
// of its steps fails: the copy, the note of the half write, the note of what is still to be
// told, or the journal's own rename. The journal stays beside the database as it was, and
// nothing made for it is left behind: no copy, no record of the pair, no note that would
// keep the backup for a write no journal is kept for. Once the fault is gone, the next start
// keeps it aside as usual. Plain and encrypted.
#include "core/db/db_files.h"
#include "core/db/db_half_write.h"
#include "core/db/db_handle.h"
#include "core/db/db_journal.h"
#include "core/db/db_recovery.h"
#include "core/db/half_write_test.h"
#include "core/db/db_untold.h"
#include "platform/ini_file.h"
#include "support/other_program_write.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <functional>

namespace ruzi::test {
namespace {

class DbHalfWriteFaults : public HalfWriteTest {
protected:
    void TearDown() override
    {
        SetRenameFaultForTest({});
        HalfWriteTest::TearDown();
    }
    static QString pairs() { return App_Path + QStringLiteral("Ruzi_Tessen.journals"); }
    static QStringList kept() { return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen.mdb*.unused-*")}); }
};

TEST_F(DbHalfWriteFaults, AKeepAsideThatFailsLeavesNothingMadeForIt)
{
    struct Fault {
        const char* step;
        std::function<void()> make;
        std::function<void()> lift;
    };
    const std::vector<Fault> faults = {
        {"the journal's rename fails",
         [] {
             SetRenameFaultForTest([](const QString& from, const QString&) { return from == journal() ? EACCES : 0; });
         },
         [] { SetRenameFaultForTest({}); }},
        {"the copy cannot be made",
         [] {
             SetRenameFaultForTest([](const QString& from, const QString& to) {
                 return from == db() && to.contains(QLatin1String(".unused-")) ? ENOSPC : 0;
             });
         },
         [] { SetRenameFaultForTest({}); }},
        {"the note of the half write cannot be written (a folder in its place)",
         [] { ASSERT_TRUE(QDir().mkpath(dbHalfWritesPath() + QStringLiteral("/in the way"))); },
         [] { ASSERT_TRUE(QDir(dbHalfWritesPath()).removeRecursively()); }},
        {"the note of what is still to be told cannot be written (a folder in its place)",
         [] { ASSERT_TRUE(QDir().mkpath(dbUntoldPath() + QStringLiteral("/in the way"))); },
         [] { ASSERT_TRUE(QDir(dbUntoldPath()).removeRecursively()); }},
    };
    for (const char* k : {"", "Ruzi-2024"}) {
        SCOPED_TRACE(*k ? "encrypted" : "plain");
        for (const Fault& fault : faults) {
            SCOPED_TRACE(fault.step);
            clearFolder();
            INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromLatin1(k));
            makeDatabase();
            ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(
                db(), key(), "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 1",
                "UPDATE past_data SET TNo1 = 40 WHERE Time_No = 300"));
            const QByteArray journalBytes = readFile(journal());
            const QByteArray half = readFile(db());
            ASSERT_FALSE(journalBytes.isEmpty());
            fault.make();
            const DbRecoveryReport report = dbPrepareAtStart({});
            fault.lift();
            EXPECT_TRUE(report.journalStopsStart());
            EXPECT_TRUE(report.foreignJournal.to.isEmpty());
            // The journal and the database as they were.
            EXPECT_TRUE(readFile(journal()) == journalBytes);
            EXPECT_TRUE(readFile(db()) == half);
            // Nothing made for it left behind.
            EXPECT_TRUE(kept().isEmpty()) << kept().join(' ').toStdString();
            EXPECT_FALSE(QFileInfo::exists(dbHalfWritesPath())) << readFile(dbHalfWritesPath()).constData();
            EXPECT_FALSE(dbHalfWriteIn(db()).has_value());
            EXPECT_FALSE(QFileInfo::exists(pairs())) << readFile(pairs()).constData();
            // The fault gone, the next start keeps it aside, records its pair and notes it.
            const DbRecoveryReport again = dbPrepareAtStart({});
            EXPECT_FALSE(again.journalStopsStart());
            EXPECT_TRUE(QFileInfo::exists(again.foreignJournal.to));
            EXPECT_FALSE(QFileInfo::exists(journal()));
            EXPECT_EQ(dbHalfWriteIn(db()), (DbHalfWrite{again.foreignJournal.to, again.foreignJournal.owner}));
            EXPECT_TRUE(QFileInfo(pairs()).isFile());
            EXPECT_EQ(kept().size(), 2);
        }
    }
}

}  // namespace
}  // namespace ruzi::test
