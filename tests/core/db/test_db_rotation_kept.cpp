// The exit that keeps everything as it was, on purpose: a backup another program is
// writing (its cache spilled into the file, or only its lock taken) or beside which a
// killed write's journal lies is read as neither broken nor a key fault, nothing of it is
// played, and the exit leaves it, so that the other program's commit lands in it; a
// database that holds another program's unfinished write, or fails the engine's integrity
// check, never becomes the backup. The start looks at such a backup the same way: its
// restore leaves it under its name and says why, and its judgement never opens it.
#include "core/db/db_files.h"
#include "core/db/db_half_write.h"
#include "core/db/db_handle.h"
#include "core/db/db_journal.h"
#include "core/db/db_judgement.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "platform/ini_file.h"
#include "shell/start_notices.h"
#include "support/kill_vfs.h"
#include "support/other_program_write.h"

#include <QDir>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace ruzi::test {
namespace {

class DbRotationKept : public DbTest {
protected:
    // The program's own wait for another program's lock, shortened: a step that opens a
    // file another program holds fails at once instead of after the wait.
    void SetUp() override
    {
        DbTest::SetUp();
        SetDbBusyTimeoutForTest(50);
    }
    void TearDown() override
    {
        SetRotationStepHookForTest({});
        SetDbBusyTimeoutForTest(0);
        INI_Write(Ini_File, "DB_PassWord", QString());
        DbTest::TearDown();
    }
    void inAnEmptyFolder()
    {
        DB_Close_All();
        QDir(App_Path).removeRecursively();
        QDir().mkpath(App_Path);
    }
    // A database of `draws` draws under DB_Path(), with the key of the settings.
    void makeDatabase(int draws)
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Ensure_Created());
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        for (int i = 1; i <= draws; ++i)
            ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, TNoB) VALUES (?, 1)", {i}, "x"));
        cn.close();
        DB_Close_All();
    }
    static qint64 number(const QString& path, const QByteArray& sql)
    {
        DB_Close_All();
        const QByteArray key = INI_Read(Ini_File, QStringLiteral("DB_PassWord"), QString()).toUtf8();
        sqlite3* h = DbOpenKeyed(path, key, false);
        const qint64 n = h ? dbNumber(h, sql) : -1;
        sqlite3_close(h);
        return n;
    }
    static QStringList kept() { return QDir(App_Path).entryList({QStringLiteral("*.unused-*")}, QDir::Files); }
    // Another program's open write on a file: its cache spilled into the file (the engine
    // answers busy), or only its reserved lock taken (a reader is not kept out), plain and
    // encrypted; what it leaves in the file once it commits.
    struct OpenWrite {
        const char* what;
        const char* key;
        const char* sql;
        qint64 committed;  // its rows of draw 900
    };
    static std::vector<OpenWrite> openWrites()
    {
        const char* spilled = "PRAGMA cache_size = 1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                              "FROM n WHERE i < 3000) INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, "
                              "TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, 6 FROM n";
        const char* lockOnly = "BEGIN IMMEDIATE; INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, "
                               "TNo6) VALUES (900, 1, 1, 2, 3, 4, 5, 6)";
        return {{"an open write, its cache spilled", "", spilled, 3000},
                {"the same, encrypted", "鍵", spilled, 3000},
                {"an open write that spilled nothing yet", "", lockOnly, 1},
                {"the same, encrypted", "鍵", lockOnly, 1}};
    }
};

// The database missing and the backup held by another program's open write: the start's
// restore neither uses it nor renames it (its commit would land under the kept name, its
// journal apart from it); it stays under its name, told as being written, never as
// damaged, and the other program's commit lands in it.
TEST_F(DbRotationKept, ARestoreLeavesABackupAnotherProgramIsWritingUnderItsNameAndSaysSo)
{
    for (const OpenWrite& c : openWrites()) {
        SCOPED_TRACE(c.what);
        inAnEmptyFolder();
        INI_Write(Ini_File, "DB_PassWord", QString::fromUtf8(c.key));
        makeDatabase(3);
        ASSERT_TRUE(compactAndRotate());
        ASSERT_TRUE(QFile::remove(DB_Path()));
        const QString bak = dbBakPath();
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(bak, c.key, c.sql));
        const QByteArray backup = readFile(bak);
        EXPECT_EQ(dbCheckFile(bak), DbFileState::InUse);
        DbRecoveryReport report;
        recoverDatabaseFiles(&report);
        EXPECT_TRUE(report.restoredFrom.isEmpty()) << report.restoredFrom.toStdString();
        ASSERT_EQ(report.unused.size(), 1u);
        EXPECT_EQ(report.unused[0].from, bak);
        EXPECT_TRUE(report.unused[0].to.isEmpty()) << report.unused[0].to.toStdString();
        EXPECT_EQ(report.unused[0].state, DbFileState::InUse);
        EXPECT_TRUE(readFile(bak) == backup);
        EXPECT_TRUE(kept().isEmpty()) << kept().join('|').toStdString();
        const std::vector<StartNotice> box = recoveryNotices(report, true);
        ASSERT_FALSE(box.empty());
        EXPECT_TRUE(box[0].text.contains(QStringLiteral("\n") + bak + QStringLiteral("\n（ほかのプログラムが書き込み中です）")))
            << box[0].text.toStdString();
        EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
        EXPECT_EQ(number(bak, "SELECT count(*) FROM result_data WHERE Time_No = 900"), c.committed);
    }
}

// The database in place and the backup held by another program's open write: the start's
// judgement neither opens it nor records it as judged nor keeps it aside, and the other
// program's commit lands in it.
TEST_F(DbRotationKept, TheJudgementNeverOpensABackupAnotherProgramIsWriting)
{
    for (const OpenWrite& c : openWrites()) {
        SCOPED_TRACE(c.what);
        inAnEmptyFolder();
        INI_Write(Ini_File, "DB_PassWord", QString::fromUtf8(c.key));
        makeDatabase(3);
        ASSERT_TRUE(compactAndRotate());
        const QString bak = dbBakPath();
        OtherProgramWrite browser;
        ASSERT_TRUE(browser.begin(bak, c.key, c.sql));
        const QByteArray backup = readFile(bak);
        const DbStartJudgement judged = dbJudgeAtStart();
        DB_Close_All();
        EXPECT_TRUE(judged.kept.empty());
        EXPECT_TRUE(readFile(bak) == backup);
        EXPECT_TRUE(kept().isEmpty()) << kept().join('|').toStdString();
        EXPECT_EQ(number(DB_Path(), "SELECT count(*) FROM judged_backup"), 0) << "the held backup was judged";
        EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
        EXPECT_EQ(number(bak, "SELECT count(*) FROM result_data WHERE Time_No = 900"), c.committed);
    }
}

TEST_F(DbRotationKept, ABackupAnotherProgramIsWritingIsLeftAsItIsAndItsCommitLandsInIt)
{
    const char* spilled = "PRAGMA cache_size = 1; BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                          "FROM n WHERE i < 3000) INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, "
                          "TNo5, TNo6) SELECT 900, i, 1, 2, 3, 4, 5, 6 FROM n";
    const char* lockOnly = "BEGIN IMMEDIATE; INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, "
                           "TNo6) VALUES (900, 1, 1, 2, 3, 4, 5, 6)";
    struct Case {
        const char* what;
        const char* key;
        const char* open;  // the other program's open write; none: its write killed after a spill
        DbFileState state;
        qint64 committed;  // its rows of draw 900 in the backup once it commits
    };
    const std::vector<Case> cases = {
        {"an open write, its cache spilled", "", spilled, DbFileState::InUse, 3000},
        {"the same, encrypted", "鍵", spilled, DbFileState::InUse, 3000},
        {"an open write that spilled nothing yet", "", lockOnly, DbFileState::InUse, 1},
        {"a write killed after a spill", "", nullptr, DbFileState::JournalBeside, 0},
        {"the same, encrypted", "鍵", nullptr, DbFileState::JournalBeside, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inAnEmptyFolder();
        INI_Write(Ini_File, "DB_PassWord", QString::fromUtf8(c.key));
        makeDatabase(3);
        const QString bak = dbBakPath();
        const QString journal = dbJournalPath(bak);
        ASSERT_TRUE(compactAndRotate());  // the usual backup, which another program then opens
        const QByteArray database = readFile(DB_Path());
        OtherProgramWrite browser;
        if (c.open)
            ASSERT_TRUE(browser.begin(bak, c.key, c.open));
        else
            ASSERT_TRUE(OtherProgramWrite::killedAfterItsCacheSpilled(
                bak, c.key, "UPDATE past_data SET TNoB = 7 WHERE Time_No = 1",
                "UPDATE past_data SET TNoB = 7 WHERE Time_No = 3"));
        const QByteArray backup = readFile(bak);
        const QByteArray journalBytes = readFile(journal);
        EXPECT_EQ(dbCheckFile(bak), c.state);
        const RotationResult r = compactAndRotate();
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.keptAsItWas());
        EXPECT_EQ(r.backupHeld, bak);
        EXPECT_EQ(r.backupState, c.state);
        EXPECT_TRUE(r.backupUnchanged);
        EXPECT_TRUE(r.reason.isEmpty()) << r.reason.toStdString();
        // Nothing read into it, played or renamed; the database not compacted.
        EXPECT_TRUE(readFile(bak) == backup);
        EXPECT_TRUE(readFile(journal) == journalBytes);
        EXPECT_TRUE(readFile(DB_Path()) == database);
        EXPECT_FALSE(QFile::exists(dbNewPath()));
        EXPECT_TRUE(kept().isEmpty()) << kept().join('|').toStdString();
        if (c.open) {
            EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
            EXPECT_EQ(number(bak, "SELECT count(*) FROM result_data WHERE Time_No = 900"), c.committed);
        }
    }
}

// Damaged so that only the engine's full check finds it: a page beyond every table and
// index, which no write reaches; an index that disagrees with its table (as a write cut
// off part-way leaves them), which the quick check does not compare.
TEST_F(DbRotationKept, ADatabaseThatHoldsAHalfWriteOrFailsItsCheckNeverBecomesTheBackup)
{
    enum class Damage { None, PageNeverUsed, IndexApartFromItsTable };
    for (const Damage damage : {Damage::None, Damage::PageNeverUsed, Damage::IndexApartFromItsTable}) {
        const bool damaged = damage != Damage::None;
        SCOPED_TRACE(static_cast<int>(damage));
        inAnEmptyFolder();
        makeDatabase(40);
        ASSERT_TRUE(compactAndRotate());
        const QByteArray backup = readFile(dbBakPath());
        const DbHalfWrite half{App_Path + "Ruzi_Tessen.mdb-journal.unused-1", App_Path + "Ruzi_Tessen.mdb.unused-1"};
        if (damage == Damage::PageNeverUsed) {
            QByteArray bytes = readFile(DB_Path());
            const qint64 pageSize = 4096;
            ASSERT_EQ(bytes.size() % pageSize, 0);
            const quint32 pages = quint32(bytes.size() / pageSize) + 1;
            for (int i = 0; i < 4; ++i)
                bytes[28 + i] = char((pages >> (24 - 8 * i)) & 0xff);
            bytes.append(QByteArray(pageSize, '\0'));
            writeFile(DB_Path(), bytes);
        } else if (damage == Damage::IndexApartFromItsTable) {
            // An index of the draws' bonus numbers (all 1) said to be of their numbers.
            DB_Close_All();
            sqlite3* h = DbOpenKeyed(DB_Path(), QByteArray(), false);
            ASSERT_NE(h, nullptr);
            ASSERT_TRUE(DbExecAll(h, "CREATE INDEX apart ON past_data (TNoB); PRAGMA writable_schema = ON; "
                                     "UPDATE sqlite_master SET sql = 'CREATE INDEX apart ON past_data (Time_No)' "
                                     "WHERE name = 'apart'; PRAGMA writable_schema = OFF"));
            sqlite3_close(h);
            h = DbOpenKeyed(DB_Path(), QByteArray(), false);
            ASSERT_NE(h, nullptr);
            const auto first = [h](const char* sql) {
                DbStmt st;
                return st.prepare(h, sql) && sqlite3_step(st.get()) == SQLITE_ROW ? DbColumn(st.get(), 0).toString()
                                                                                   : QStringLiteral("no answer");
            };
            EXPECT_EQ(first("PRAGMA quick_check(1)").toStdString(), "ok");
            EXPECT_NE(first("PRAGMA integrity_check(1)").toStdString(), "ok");
            sqlite3_close(h);
        } else {
            // The journal and the copy kept aside, and the note of what the file holds.
            writeFile(half.journal, "journal");
            ASSERT_TRUE(QFile::copy(DB_Path(), half.copy));
            DbHalfFile file;
            file.pageSize = 4096;
            file.pageOne = QCryptographicHash::hash(readFile(DB_Path()).left(4096), QCryptographicHash::Sha256).toHex();
            file.mark = dbFileMark(DB_Path(), 4096).value_or(0);
            file.journal = QCryptographicHash::hash("journal", QCryptographicHash::Sha256).toHex();
            ASSERT_TRUE(dbNoteHalfWrite(DB_Path(), half, file));
        }
        const QByteArray database = readFile(DB_Path());
        for (int exit = 0; exit < 2; ++exit) {
            const RotationResult r = compactAndRotate();
            EXPECT_FALSE(r);
            EXPECT_TRUE(r.keptAsItWas());
            EXPECT_EQ(r.databaseDamaged, damaged);
            EXPECT_EQ(r.halfWrite.has_value(), !damaged);
            if (!damaged) {
                EXPECT_EQ(r.halfWrite, half);
            }
            EXPECT_TRUE(r.backupUnchanged);
            EXPECT_TRUE(readFile(dbBakPath()) == backup);
            EXPECT_TRUE(readFile(DB_Path()) == database);
            EXPECT_FALSE(QFile::exists(dbNewPath()));
        }
        // Another file put in the database's place (a rename, as a box's steps do): the
        // note holds no more, and a whole file becomes the backup.
        const QString other = App_Path + "other.mdb";
        writeFile(other, backup);
        ASSERT_TRUE(QFile::rename(DB_Path(), DB_Path() + ".current"));
        ASSERT_TRUE(QFile::rename(other, DB_Path()));
        EXPECT_FALSE(dbHalfWriteIn(DB_Path()));
        const RotationResult r = compactAndRotate();
        EXPECT_TRUE(r) << r.reason.toStdString();
        EXPECT_FALSE(r.keptAsItWas());
        // The file renamed away still holds what it held, and is named so if put back.
        ASSERT_TRUE(dbRenameOver(DB_Path() + ".current", DB_Path()));
        EXPECT_EQ(dbHalfWriteIn(DB_Path()).has_value(), !damaged);
    }
}

// Only a finding of the check is damage. A check that cannot run keeps the backup and
// the database as they were, and says why: another program that holds the database past
// the wait (here shortened) as in use, for the window to stay open; a read error and no
// memory as the engine gives them, as a failed compaction. With the cause gone, the next
// exit renews the backup.
TEST_F(DbRotationKept, ACheckThatCannotRunIsNoFinding)
{
    struct Case {
        const char* what;
        int readFault;  // every read of the database fails so; 0: another program holds it
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"another program holds the database", 0, ""},
        {"a read error", SQLITE_IOERR_READ, "disk I/O error"},
        {"no memory", SQLITE_IOERR_NOMEM, "out of memory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inAnEmptyFolder();
        makeDatabase(40);
        ASSERT_TRUE(compactAndRotate());
        const QByteArray backup = readFile(dbBakPath());
        const QByteArray database = readFile(DB_Path());
        SetDbBusyTimeoutForTest(50);
        OtherProgramWrite browser;
        RotationResult r;
        {
            DatabaseWriteWatch watch;
            watch.only(DB_Path());
            // Taken just as the exit begins, once its connection is open.
            SetRotationStepHookForTest([&](const char* step) {
                if (std::string(step) != "begun")
                    return;
                if (c.readFault == 0) {
                    ASSERT_TRUE(browser.begin(DB_Path(), QByteArray(), "BEGIN EXCLUSIVE"));
                } else {
                    watch.failReads(c.readFault);
                }
            });
            r = compactAndRotate();
            SetRotationStepHookForTest({});
            watch.failReads(0);
            DB_Close_All();
        }
        EXPECT_FALSE(r);
        EXPECT_FALSE(r.databaseDamaged);
        EXPECT_FALSE(r.keptAsItWas());
        EXPECT_EQ(r.databaseInUse, c.readFault == 0);
        EXPECT_TRUE(r.backupUnchanged);
        EXPECT_TRUE(readFile(dbBakPath()) == backup);
        EXPECT_TRUE(readFile(DB_Path()) == database);
        EXPECT_FALSE(QFile::exists(dbNewPath()));
        const std::vector<StartNotice> boxes = rotationNotices(r);
        if (c.readFault == 0) {
            // Asked at the exit instead (databaseInUseAtExitNotice): no other box.
            EXPECT_TRUE(boxes.empty()) << boxes.front().text.toStdString();
            EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
        } else {
            EXPECT_EQ(r.cause.toStdString(), c.cause);
            EXPECT_EQ(r.reason, QStringLiteral("PRAGMA integrity_check(1) -- ") + QString::fromLatin1(c.cause));
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, QStringLiteral("最適化エラー"));
            EXPECT_EQ(boxes[0].text.toStdString(),
                      (QStringLiteral("最適化に失敗しました！\n原因：\n") + QString::fromLatin1(c.cause) +
                       QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") + dbBakPath() +
                       QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字"
                                      "と予想数字は入っていません！"))
                          .toStdString());
        }
        SetDbBusyTimeoutForTest(0);
        const RotationResult next = compactAndRotate();
        EXPECT_TRUE(next) << next.reason.toStdString();
    }
}

}  // namespace
}  // namespace ruzi::test
