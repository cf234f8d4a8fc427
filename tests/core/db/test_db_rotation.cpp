// The database files at exit and start: the rotation never leaves the folder without
// Ruzi_Tessen.mdb, and a start after an exit cut off between the renames finds the
// database again, from a complete file only; a file it does not take is kept aside.
#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_journal.h"
#include "core/db/db_judgement.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "core/db/db_untold.h"
#include "platform/ini_file.h"
#include "shell/start_notices.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QFileInfo>
#include <cerrno>
#include <QLoggingCategory>
#include <QStringList>

namespace ruzi::test {
namespace {

// The warnings logged while it lives, as "category: message".
class LogCapture {
public:
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }
private:
    static void handle(QtMsgType, const QMessageLogContext& ctx, const QString& msg)
    {
        lines() << QString::fromLatin1(ctx.category ? ctx.category : "") + QStringLiteral(": ") + msg;
    }
    QtMessageHandler previous_;
};

class DbRotation : public DbTest {
protected:
    void TearDown() override
    {
        SetCompactHookForTest({});
        SetRotationStepHookForTest({});
        SetSyncFaultForTest({});
        DbTest::TearDown();
    }
    // A database file holding `draws` rows in past_data, under DB_Path().
    void makeDatabase(int draws)
    {
        DbConnection cn;
        createAndConnect(cn);
        for (int i = 1; i <= draws; ++i)
            ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (?)", {i}, "x"));
        cn.close();
        DB_Close_All();
    }
    // The program folder emptied, with no connection left to its files.
    void inAnEmptyFolder()
    {
        DB_Close_All();
        QDir(App_Path).removeRecursively();
        QDir().mkpath(App_Path);
    }
    // A plain database of 40 draws and its spoilt copies, and an encrypted one (key
    // "old key"); the key of the settings is empty again afterwards.
    struct SpoiltFiles {
        QByteArray plain, noTable, noVersion, wrongPage, encrypted;
    };
    SpoiltFiles spoiltFiles()
    {
        SpoiltFiles f;
        fillSpoiltFiles(f);
        INI_Write(Ini_File, "DB_PassWord", QString());
        return f;
    }
    void fillSpoiltFiles(SpoiltFiles& f)
    {
        makeDatabase(40);
        const QByteArray plain = readFile(DB_Path());
        const auto edited = [&](const char* sql) {
            writeFile(DB_Path(), plain);
            sqlite3* db = DbOpenKeyed(DB_Path(), QByteArray(), false);
            EXPECT_NE(db, nullptr);
            EXPECT_TRUE(DbExecAll(db, sql)) << sql;
            sqlite3_close(db);
            return readFile(DB_Path());
        };
        const QByteArray noTable = edited("DROP TABLE result_data");
        const QByteArray noVersion = edited("PRAGMA user_version = 0");
        // A page of the draws' table overwritten in the middle of the file: it still opens.
        QByteArray wrongPage = plain;
        {
            writeFile(DB_Path(), plain);
            sqlite3* db = DbOpenKeyed(DB_Path(), QByteArray(), false);
            ASSERT_NE(db, nullptr);
            int page = 0;
            {
                DbStmt st;
                ASSERT_TRUE(st.prepare(db, "SELECT rootpage FROM sqlite_master WHERE name = 'past_data'"));
                ASSERT_EQ(sqlite3_step(st.get()), SQLITE_ROW);
                page = sqlite3_column_int(st.get(), 0);
            }
            sqlite3_close(db);
            ASSERT_GT(page, 1);
            wrongPage.replace((page - 1) * 4096, 200, QByteArray(200, '\xff'));
        }
        INI_Write(Ini_File, "DB_PassWord", "old key");
        QFile::remove(DB_Path());
        makeDatabase(2);
        const QByteArray encrypted = readFile(DB_Path());
        f = {plain, noTable, noVersion, wrongPage, encrypted};
    }
    // The backup holds what the database held before the exit (`before`), row for row,
    // with that exit as its last.
    void expectBackupIsTheDatabaseAsItWas(const QByteArray& before)
    {
        const QString was = tmpPath() + "/was.mdb";
        writeFile(was, before);
        EXPECT_FALSE(dbLacks(was, dbBakPath()).any());
        EXPECT_FALSE(dbLacks(dbBakPath(), was).any());
        EXPECT_EQ(dbHoldings(dbBakPath()).exits, 1);
        EXPECT_TRUE(dbHoldings(dbBakPath()).lastExit);
        QFile::remove(was);
    }
    static QStringList namesStartingWith(const QString& prefix)
    {
        return QDir(App_Path).entryList({prefix + "*"}, QDir::Files, QDir::Name);
    }
    int draws()
    {
        DbConnection cn;
        if (!DB_Connect(cn, DB_Path()))
            return -1;
        const int n = scalar(cn, "SELECT count(*) FROM past_data").toInt();
        cn.close();
        DB_Close_All();
        return n;
    }
};

TEST_F(DbRotation, RotationPutsTheCompactedFileInPlaceAndTheOldOneAsBackup)
{
    makeDatabase(3);
    writeFile(dbBakPath(), "older backup");
    const QByteArray before = readFile(DB_Path());
    bool mdbPresentDuringCompaction = false;
    ASSERT_TRUE(compactAndRotate([&](const QString& s, const QString& t) {
        mdbPresentDuringCompaction = QFile::exists(s);
        return DB_Compact_Database(s, t).ok;
    }));
    EXPECT_TRUE(mdbPresentDuringCompaction);
    expectBackupIsTheDatabaseAsItWas(before);
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    EXPECT_FALSE(QFile::exists(dbBakPath() + ".tmp"));
    EXPECT_EQ(draws(), 3);
}

TEST_F(DbRotation, AFailedCompactionLeavesNoPartialCopy)
{
    makeDatabase(2);
    const QByteArray before = readFile(DB_Path());
    EXPECT_FALSE(compactAndRotate([](const QString&, const QString& t) {
        QFile f(t);
        f.open(QIODevice::WriteOnly);
        f.write("partial");
        return false;
    }));
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    EXPECT_FALSE(QFile::exists(dbBakPath()));
    EXPECT_EQ(readFile(DB_Path()), before);
}

TEST_F(DbRotation, ACopyCutAfterItsViewsAndBeforeItsVersionIsRefused)
{
    // The backup holds two draws; the database, compacted, six.
    makeDatabase(2);
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    makeDatabase(6);
    // A kill at the last moment before the version: the copy as it lies on disk then.
    const QString cut = App_Path + "cut.mdb";
    SetCompactHookForTest([&](sqlite3*, const char* step) {
        if (QByteArrayView(step) == "exported") {
            ASSERT_TRUE(QFile::copy(dbNewPath(), cut));
        }
    });
    ASSERT_TRUE(DB_Compact_Database(DB_Path(), dbNewPath()));
    SetCompactHookForTest({});
    DB_Close_All();
    // It holds every table, view and row of the database already.
    {
        sqlite3* db = DbOpenKeyed(cut, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        int counts[3] = {-1, -1, -1};
        {
            const char* sql[3] = {"SELECT count(*) FROM past_data",
                                  "SELECT count(*) FROM sqlite_master WHERE type = 'view' AND name = 'Q_AVR_Bunseki_Graph'",
                                  "PRAGMA user_version"};
            for (int i = 0; i < 3; ++i) {
                DbStmt st;
                ASSERT_TRUE(st.prepare(db, sql[i])) << sql[i];
                ASSERT_EQ(sqlite3_step(st.get()), SQLITE_ROW);
                counts[i] = sqlite3_column_int(st.get(), 0);
            }
        }
        sqlite3_close(db);
        EXPECT_EQ(counts[0], 6);
        EXPECT_EQ(counts[1], 1);
        EXPECT_EQ(counts[2], 0);
    }
    // With the database gone, the start does not take it: the backup comes back.
    ASSERT_TRUE(QFile::remove(DB_Path()));
    ASSERT_TRUE(QFile::remove(dbNewPath()));
    ASSERT_TRUE(QFile::rename(cut, dbNewPath()));
    EXPECT_TRUE(recoverDatabaseFiles());
    EXPECT_EQ(draws(), 2);
    EXPECT_EQ(namesStartingWith("Ruzi_Tessen_New.mdb.unused-").size(), 1);
}

TEST_F(DbRotation, AFailedCompactionLeavesItsReasonInTheLogAndErrSql)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        const char* reason;  // in the log line and in Err_SQL.txt
    };
    const std::vector<Case> cases = {
        {"the disk full under the copy",
         [] {
             SetCompactHookForTest([](sqlite3* db, const char* step) {
                 if (QByteArrayView(step) == "attached")
                     sqlite3_exec(db, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);
             });
         },
         "SELECT sqlcipher_export('ruzi_compact') -- database or disk is full"},
        {"a leftover copy that cannot be deleted",
         [] {
             QDir().mkpath(dbNewPath());
             writeFile(dbNewPath() + "/x", "x");
         },
         "Directory not empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inAnEmptyFolder();
        makeDatabase(3);
        const QByteArray before = readFile(DB_Path());
        c.arrange();
        LogCapture log;
        const RotationResult result = compactAndRotate();
        SetCompactHookForTest({});
        EXPECT_FALSE(result);
        const QString reason = QString::fromUtf8(c.reason);
        // The caller gets the reason of this failure with the result.
        EXPECT_TRUE(result.reason.contains(reason)) << result.reason.toStdString();
        const QStringList logged = log.lines().filter(QStringLiteral("ruzi.db.rotation: compaction failed:"));
        ASSERT_EQ(logged.size(), 1) << log.lines().join('\n').toStdString();
        EXPECT_TRUE(logged[0].contains(reason)) << logged[0].toStdString();
        const QString err = QString::fromUtf8(errSql());
        EXPECT_TRUE(err.contains(reason)) << err.toStdString();
        EXPECT_TRUE(err.endsWith("\r\n"));
        EXPECT_EQ(readFile(DB_Path()), before);
        EXPECT_TRUE(ui().messages.empty());  // the box is the caller's
    }
}

TEST_F(DbRotation, AStartWithTheDatabaseMissingTakesTheCompactedCopyFirst)
{
    // An exit of the old sequence cut off between its renames: the database already
    // renamed to the backup, the compacted copy not yet renamed.
    makeDatabase(4);
    ASSERT_TRUE(DB_Compact_Database(DB_Path(), dbNewPath()));
    DB_Close_All();
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    EXPECT_TRUE(recoverDatabaseFiles());
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    EXPECT_TRUE(QFile::exists(dbBakPath()));
    EXPECT_EQ(draws(), 4);
}

TEST_F(DbRotation, ADamagedCompactedCopyGivesWayToTheBackupAndIsKeptAside)
{
    makeDatabase(5);
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    writeFile(dbNewPath(), QByteArray(4096, 'x'));
    EXPECT_TRUE(recoverDatabaseFiles());
    EXPECT_EQ(draws(), 5);
    EXPECT_TRUE(QFile::exists(dbBakPath()));  // the backup stays a backup
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    const QStringList aside = namesStartingWith("Ruzi_Tessen_New.mdb.unused-");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(App_Path + aside[0]), QByteArray(4096, 'x'));
}

TEST_F(DbRotation, OnlyACompleteCompactedCopyIsTaken)
{
    struct Case {
        const char* what;
        const char* damage;  // run on the copy
        bool taken;
    };
    const Case cases[] = {
        {"complete", "", true},
        {"no schema version (cut off before its last step)", "PRAGMA user_version = 0", false},
        {"a saved query missing", "DROP VIEW Q_AVR_Bunseki_Graph", false},
        {"a table missing", "DROP TABLE result_data", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inAnEmptyFolder();
        makeDatabase(0);  // the backup holds no draw; the copy holds six
        ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
        makeDatabase(6);
        ASSERT_TRUE(DB_Compact_Database(DB_Path(), dbNewPath()));
        DB_Close_All();
        ASSERT_TRUE(QFile::remove(DB_Path()));
        if (*c.damage) {
            sqlite3* db = DbOpenKeyed(dbNewPath(), QByteArray(), false);
            ASSERT_NE(db, nullptr);
            ASSERT_TRUE(DbExecAll(db, c.damage));
            sqlite3_close(db);
        }
        EXPECT_TRUE(recoverDatabaseFiles());
        EXPECT_EQ(draws(), c.taken ? 6 : 0);
        EXPECT_EQ(namesStartingWith("Ruzi_Tessen_New.mdb.unused-").size(), c.taken ? 0u : 1u);
    }
}

TEST_F(DbRotation, AFileTheKeyDoesNotOpenKeepsItsNameUntilTheKeyIsPutRight)
{
    INI_Write(Ini_File, "DB_PassWord", "鍵");
    makeDatabase(2);
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    const QByteArray bytes = readFile(dbBakPath());
    const QByteArray copy(4096, 'x');  // beside it, a copy that is no database
    writeFile(dbNewPath(), copy);
    writeFile(DB_Path() + "-journal", "a journal of the missing database");
    // The key mistyped, then removed: nothing is taken, kept aside or made.
    for (const char* key : {"other", ""}) {
        SCOPED_TRACE(key);
        INI_Write(Ini_File, "DB_PassWord", key);
        DbRecoveryReport report;
        EXPECT_FALSE(recoverDatabaseFiles(&report));
        EXPECT_FALSE(QFile::exists(DB_Path()));
        EXPECT_EQ(readFile(dbBakPath()), bytes);
        EXPECT_EQ(readFile(dbNewPath()), copy);
        EXPECT_TRUE(QFile::exists(DB_Path() + "-journal"));
        EXPECT_TRUE(namesStartingWith("Ruzi_Tessen").filter(".unused-").isEmpty());
        EXPECT_TRUE(report.unused.empty());
        const DbFileState refused = *key ? DbFileState::WrongKey : DbFileState::NotDatabaseOrKeyMissing;
        ASSERT_EQ(report.leftForKey.size(), 2u);
        EXPECT_EQ(report.leftForKey[0].from, dbNewPath());
        EXPECT_EQ(report.leftForKey[0].state, DbFileState::NotDatabase);
        EXPECT_EQ(report.leftForKey[1].from, dbBakPath());
        EXPECT_EQ(report.leftForKey[1].state, refused);
        EXPECT_TRUE(report.leftForKey[1].to.isEmpty());
    }
    // With the key right, it is taken, and what could not be used is kept aside.
    INI_Write(Ini_File, "DB_PassWord", "鍵");
    DbRecoveryReport report;
    EXPECT_TRUE(recoverDatabaseFiles(&report));
    EXPECT_EQ(report.restoredFrom, dbBakPath());
    EXPECT_TRUE(report.leftForKey.empty());
    EXPECT_EQ(draws(), 2);
    EXPECT_EQ(namesStartingWith("Ruzi_Tessen_New.mdb.unused-").size(), 1);
    EXPECT_EQ(namesStartingWith("Ruzi_Tessen.mdb-journal.unused-").size(), 1);
}

TEST_F(DbRotation, AFolderOfUnusableFilesNoKeyCouldOpenStillBeginsAfresh)
{
    // Text and a copy cut off: no key would open them, so they are kept aside as ever.
    makeDatabase(2);
    const QByteArray plain = readFile(DB_Path());
    ASSERT_TRUE(QFile::remove(DB_Path()));
    writeFile(dbBakPath(), plain.left(plain.size() / 3));
    writeFile(dbNewPath(), QByteArray(4096, 'x'));
    DbRecoveryReport report;
    EXPECT_FALSE(recoverDatabaseFiles(&report));
    EXPECT_TRUE(report.leftForKey.empty());
    ASSERT_EQ(report.unused.size(), 2u);
    EXPECT_EQ(report.unused[0].state, DbFileState::NotDatabase);
    EXPECT_EQ(report.unused[1].state, DbFileState::CutOff);
    EXPECT_FALSE(QFile::exists(dbBakPath()));
    EXPECT_TRUE(report.usableAside.isEmpty());
}

TEST_F(DbRotation, AFileKeptAsideEarlierIsNamedWhenItOpensWithTheKeyOfALaterStart)
{
    INI_Write(Ini_File, "DB_PassWord", "鍵");
    makeDatabase(3);
    const QString older = DB_Path() + ".unused-20261130-080000";
    const QString newer = dbBakPath() + ".unused-20261201-080000";
    ASSERT_TRUE(QFile::rename(DB_Path(), newer));
    makeDatabase(1);
    ASSERT_TRUE(QFile::rename(DB_Path(), older));
    {
        QFile f(older);
        ASSERT_TRUE(f.open(QIODevice::Append));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addDays(-2), QFileDevice::FileModificationTime));
    }
    // Under another key neither is usable.
    INI_Write(Ini_File, "DB_PassWord", "other");
    EXPECT_TRUE(dbUsableKeptAside().isEmpty());
    // With the key of the later start, the most recently written one.
    INI_Write(Ini_File, "DB_PassWord", "鍵");
    EXPECT_EQ(dbUsableKeptAside(), newer);
    // A journal kept aside is no candidate; a cut-off one is passed over.
    writeFile(newer + "-journal", "");
    writeFile(newer, readFile(newer).left(4096));
    EXPECT_EQ(dbUsableKeptAside(), older);
    // An empty start of this key names it.
    writeFile(dbBakPath(), "no database");
    DbRecoveryReport report;
    EXPECT_FALSE(recoverDatabaseFiles(&report));
    ASSERT_EQ(report.unused.size(), 1u);
    EXPECT_EQ(report.usableAside, older);
}

TEST_F(DbRotation, AFileThatCannotBeUsedIsToldApartByWhatIsWrongWithIt)
{
    const SpoiltFiles f = spoiltFiles();
    const QByteArray& plain = f.plain;
    const QByteArray& encrypted = f.encrypted;
    const QByteArray& noTable = f.noTable;
    const QByteArray& noVersion = f.noVersion;
    const QByteArray& wrongPage = f.wrongPage;
    // Cut off after its first page, at a page's end or inside a page: the key still opens
    // the first page. A page in the middle overwritten: the key opens it, its check fails.
    const int pageSize = 1024;
    ASSERT_GT(encrypted.size() / 3, 2 * pageSize);
    const QByteArray encryptedCutAtPage = encrypted.left(encrypted.size() / 3 / pageSize * pageSize);
    const QByteArray encryptedCutInPage = encrypted.left(encryptedCutAtPage.size() + 100);
    QByteArray encryptedWrongPage = encrypted;
    encryptedWrongPage.replace(encrypted.size() / 2 / pageSize * pageSize + 100, 200, QByteArray(200, '\xff'));
    // Random bytes, as an encrypted file reads to a program without its key.
    QByteArray random(8192, '\0');
    QRandomGenerator rng(46);
    for (char& c : random)
        c = static_cast<char>(rng.bounded(256));
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* key;
        DbFileState state;
    };
    const std::vector<Case> cases = {
        {"complete", plain, "", DbFileState::Complete},
        {"complete, encrypted", encrypted, "old key", DbFileState::Complete},
        {"cut to a third", plain.left(plain.size() / 3), "", DbFileState::CutOff},
        {"empty", QByteArray(), "", DbFileState::CutOff},
        {"without its version", noVersion, "", DbFileState::CutOff},
        {"text", QByteArray(8192, 'x'), "", DbFileState::NotDatabase},
        {"text, a key in the settings", QByteArray(8192, 'x'), "k", DbFileState::NotDatabase},
        {"plain, a key in the settings", plain, "k", DbFileState::WrongKey},
        {"encrypted, another key", encrypted, "new key", DbFileState::WrongKey},
        {"encrypted, no key", encrypted, "", DbFileState::NotDatabaseOrKeyMissing},
        {"encrypted, cut off at a page's end", encryptedCutAtPage, "old key", DbFileState::CutOff},
        {"encrypted, cut off inside a page", encryptedCutInPage, "old key", DbFileState::CutOff},
        {"encrypted, cut off inside a page, another key", encryptedCutInPage, "new key", DbFileState::CutOff},
        {"encrypted, cut off at a page's end, another key", encryptedCutAtPage, "new key", DbFileState::WrongKey},
        {"encrypted, a page overwritten", encryptedWrongPage, "old key", DbFileState::Damaged},
        {"random bytes, no key", random, "", DbFileState::NotDatabaseOrKeyMissing},
        {"random bytes, a key", random, "k", DbFileState::WrongKey},
        {"random bytes cut inside a page, no key", random.left(5000), "", DbFileState::CutOff},
        {"a fixed table dropped", noTable, "", DbFileState::Incomplete},
        {"a page overwritten", wrongPage, "", DbFileState::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DB_Close_All();
        INI_Write(Ini_File, "DB_PassWord", QString::fromUtf8(c.key));
        writeFile(dbBakPath(), c.bytes);
        EXPECT_EQ(dbCheckFile(dbBakPath()), c.state);
        EXPECT_EQ(readFile(dbBakPath()), c.bytes);  // looking changes nothing
    }
    EXPECT_EQ(dbCheckFile(App_Path + "none"), DbFileState::Missing);
}

TEST_F(DbRotation, TheLayersStaleTemporaryFilesAreRemoved)
{
    makeDatabase(1);
    writeFile(dbBakPath() + ".tmp", "a backup's link cut off before its rename");
    writeFile(DB_Path() + ".tmp", "a restored copy cut off before its rename");
    EXPECT_FALSE(recoverDatabaseFiles());
    EXPECT_FALSE(QFile::exists(dbBakPath() + ".tmp"));
    EXPECT_FALSE(QFile::exists(DB_Path() + ".tmp"));
    EXPECT_EQ(draws(), 1);
}

TEST_F(DbRotation, APresentDatabaseOrNothingToRecoverChangesNothing)
{
    EXPECT_FALSE(recoverDatabaseFiles());
    EXPECT_FALSE(QFile::exists(DB_Path()));
    makeDatabase(1);
    writeFile(dbBakPath(), readFile(DB_Path()));
    const QByteArray before = readFile(DB_Path());
    EXPECT_FALSE(recoverDatabaseFiles());
    EXPECT_EQ(readFile(DB_Path()), before);
}

TEST_F(DbRotation, EachKindOfUnusableBackupIsKeptAsideAndTheExitRotates)
{
    const SpoiltFiles f = spoiltFiles();
    struct Case {
        const char* what;
        QByteArray bytes;
        DbFileState state;
        const char* key = "";  // of the settings, and so of the database
    };
    const std::vector<Case> cases = {
        {"cut off", f.plain.left(f.plain.size() / 3), DbFileState::CutOff},
        {"another key", f.encrypted, DbFileState::WrongKey, "new key"},
        {"encrypted, no key in the settings", f.encrypted, DbFileState::NotDatabaseOrKeyMissing},
        {"not a database", QByteArray(8192, 'x'), DbFileState::NotDatabase},
        {"incomplete", f.noTable, DbFileState::Incomplete},
        {"damaged", f.wrongPage, DbFileState::Damaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inAnEmptyFolder();
        INI_Write(Ini_File, "DB_PassWord", QString::fromUtf8(c.key));
        makeDatabase(3);
        writeFile(dbBakPath(), c.bytes);
        const RotationResult r = compactAndRotate();
        EXPECT_TRUE(r) << r.reason.toStdString();
        EXPECT_EQ(r.backupState, c.state);
        EXPECT_FALSE(r.backupHoldsMore);
        const QStringList aside = namesStartingWith("Ruzi_Tessen.bak.unused-");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(r.backupKeptAside, App_Path + aside[0]);
        EXPECT_EQ(readFile(App_Path + aside[0]), c.bytes);
        // The exit's new backup is the database.
        EXPECT_EQ(dbCheckFile(dbBakPath()), DbFileState::Complete);
        EXPECT_EQ(draws(), 3);
    }
}

TEST_F(DbRotation, ABackupHoldingWhatTheDatabaseLacksIsKeptAsideFirst)
{
    // The database: draws 1..3 and the predictions of draw 4 stored from the list; the
    // backup as each case makes it.
    const auto predictions = [](int timeNo, int count) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                              "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                              "SELECT %1, i, 1, 2, 3, 4, 5, 6 + i FROM n")
            .arg(timeNo)
            .arg(count);
    };
    struct Case {
        const char* what;
        int draws;        // past_data 1..draws in the backup
        QString sql;      // then run on the backup
        bool keptAside;
    };
    const std::vector<Case> cases = {
        {"an older backup", 2, QString(), false},
        {"the same draws", 3, QString(), false},
        {"draws the database lacks", 5, QString(), true},
        {"a draw replaced by another number", 3, "UPDATE past_data SET Time_No = 9 WHERE Time_No = 3", true},
        {"predictions of an earlier draw the database lacks", 3, predictions(2, 3), true},
        {"predictions of the coming draw the database lacks", 3, predictions(4, 7), true},
        {"a draw's numbers otherwise", 3, "UPDATE past_data SET TNo1 = 7 WHERE Time_No = 2", true},
        {"a draw's date otherwise", 3, "UPDATE past_data SET YMD = '2024-01-04' WHERE Time_No = 2", true},
        {"a draw's bonus otherwise", 3, "UPDATE past_data SET TNoB = 9 WHERE Time_No = 2", true},
        {"a draw's set ball otherwise", 3, "UPDATE past_data SET SetBall = 'J' WHERE Time_No = 2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inAnEmptyFolder();
        makeDatabase(c.draws);
        if (!c.sql.isEmpty()) {
            DbConnection cn;
            ASSERT_TRUE(DB_Connect(cn, DB_Path()));
            ASSERT_TRUE(DB_SQL_Exec(cn, c.sql, "x"));
            cn.close();
            DB_Close_All();
        }
        ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
        const QByteArray backup = readFile(dbBakPath());
        makeDatabase(3);
        {
            DbConnection cn;
            ASSERT_TRUE(DB_Connect(cn, DB_Path()));
            ASSERT_TRUE(DB_SQL_Exec(cn, predictions(4, 2), "x"));
            cn.close();
            DB_Close_All();
        }
        Now_Time = 4;
        const RotationResult r = compactAndRotate();
        Now_Time = 1;
        EXPECT_TRUE(r) << r.reason.toStdString();
        EXPECT_EQ(r.backupHoldsMore, c.keptAside);
        const QStringList aside = namesStartingWith("Ruzi_Tessen.bak.unused-");
        ASSERT_EQ(aside.size(), c.keptAside ? 1 : 0);
        EXPECT_EQ(r.backupKeptAside, c.keptAside ? App_Path + aside[0] : QString());
        if (c.keptAside) {
            EXPECT_EQ(readFile(App_Path + aside[0]), backup);
        }
        EXPECT_TRUE(dbIsComplete(dbBakPath()));
        EXPECT_FALSE(dbLacks(dbBakPath(), DB_Path()).any());  // the new backup is the database
        EXPECT_EQ(draws(), 3);
    }
}

// Predictions of a draw that either file holds as drawn are past records; only those of
// a later draw are the coming draw's, offered with their numbers for ６ and セット. A draw
// both hold otherwise is listed apart from the draws lacking, with both rows.
TEST_F(DbRotation, WhatADatabaseLacksTellsPastRecordsFromTheComingDrawAndADrawHeldOtherwise)
{
    const QString file = tmpPath() + QStringLiteral("/file.mdb");
    const auto predictions = [](int timeNo, int count) {
        return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                              "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                              "SELECT %1, i, 1, 2, 3, 4, 5, 6 + i FROM n;")
            .arg(timeNo)
            .arg(count);
    };
    const auto run = [](const QString& path, const QString& sql) {
        sqlite3* db = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(DbExecAll(db, sql.toUtf8())) << sql.toStdString();
        sqlite3_close(db);
    };
    struct Case {
        const char* what;
        int fileDraws;      // past_data 1..fileDraws in the file
        int databaseDraws;  // and in the database (-1: no database)
        qint64 lastDrawn;
        std::vector<qint64> coming;  // the draws of the coming predictions listed
    };
    // The file holds the predictions of draws 3, 4 and 5 (3, 2 and 1 of them).
    const std::vector<Case> cases = {
        {"the last drawn draw in both", 4, 4, 4, {5}},
        {"the last drawn draw in the file only", 4, 3, 4, {5}},
        {"the last drawn draw in the database only", 3, 4, 4, {5}},
        {"the last drawn draw of the database before the file's predictions", 3, 2, 3, {4, 4, 5}},
        {"no database", 4, -1, 4, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inAnEmptyFolder();
        makeDatabase(c.fileDraws);
        run(DB_Path(), predictions(3, 3) + predictions(4, 2) + predictions(5, 1));
        QFile::remove(file);
        ASSERT_TRUE(QFile::rename(DB_Path(), file));
        if (c.databaseDraws >= 0)
            makeDatabase(c.databaseDraws);
        const DbLacks lacks = dbLacks(file, c.databaseDraws >= 0 ? DB_Path() : QString());
        ASSERT_TRUE(lacks.read);
        EXPECT_EQ(lacks.lastDrawn, c.lastDrawn);
        EXPECT_EQ(lacks.predictions, (std::vector<std::pair<qint64, qint64>>{{3, 3}, {4, 2}, {5, 1}}));
        std::vector<qint64> coming;
        for (const auto& [draw, numbers] : lacks.coming)
            coming.push_back(draw);
        EXPECT_EQ(coming, c.coming);
        EXPECT_TRUE(lacks.differing.empty());
    }
    // A draw both hold otherwise, beside one the database lacks: each in its own list,
    // the differing one with both rows, as each file holds it; any() counts it.
    inAnEmptyFolder();
    makeDatabase(3);
    run(DB_Path(), QStringLiteral("UPDATE past_data SET YMD = '2026-09-10', TNo1 = 3, TNo2 = 11, TNo3 = 19, "
                                  "TNo4 = 27, TNo5 = 35, TNo6 = 43, TNoB = 7, SetBall = 'B' WHERE Time_No = 2"));
    QFile::remove(file);
    ASSERT_TRUE(QFile::rename(DB_Path(), file));
    makeDatabase(1);
    run(DB_Path(), QStringLiteral("INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB) "
                                  "VALUES (2, '2026-09-11', 3, 11, 19, 27, 35, 42, 7)"));
    const DbLacks lacks = dbLacks(file, DB_Path());
    ASSERT_TRUE(lacks.read);
    EXPECT_EQ(lacks.draws, std::vector<qint64>{3});
    ASSERT_EQ(lacks.differing.size(), 1u);
    EXPECT_EQ(lacks.differing[0].draw, 2);
    EXPECT_TRUE(lacks.differing[0].file == (DbDrawRow{QStringLiteral("2026-09-10"), {3, 11, 19, 27, 35, 43}, 7, "B"}));
    EXPECT_TRUE(lacks.differing[0].database == (DbDrawRow{QStringLiteral("2026-09-11"), {3, 11, 19, 27, 35, 42}, 7, {}}));
    const DbLacks onlyOtherwise = dbLacks(DB_Path(), file);
    EXPECT_TRUE(onlyOtherwise.draws.empty());
    ASSERT_EQ(onlyOtherwise.differing.size(), 1u);
    EXPECT_TRUE(onlyOtherwise.differing[0].file == lacks.differing[0].database);
    EXPECT_TRUE(onlyOtherwise.any());
}

// The exits of a user's folder, one after another: each adds its identity to the
// database it puts in place and to the backup. A deletion of the user's own leaves the
// backup in the database's history and raises nothing; a backup outside the history (an
// older copy of the database put in place with no start to judge it) is compared, and
// once the user has chosen (following the box or not) the next exit is quiet.
TEST_F(DbRotation, TheExitHistoryTellsAnOlderCopyPutInPlaceFromADeletion)
{
    const auto exec = [](const char* sql) {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, sql, "x"));
        cn.close();
        DB_Close_All();
    };
    const auto exitQuietly = [&] {
        const QStringList kept = namesStartingWith("Ruzi_Tessen.bak.unused-");
        const RotationResult r = compactAndRotate();
        EXPECT_TRUE(r) << r.reason.toStdString();
        EXPECT_FALSE(r.backupHoldsMore);
        EXPECT_EQ(namesStartingWith("Ruzi_Tessen.bak.unused-"), kept);
    };
    makeDatabase(3);
    EXPECT_FALSE(dbHoldings(DB_Path()).lastExit);  // no exit yet
    exitQuietly();
    EXPECT_EQ(dbHoldings(DB_Path()).exits, 1);
    const QByteArray firstExit = readFile(DB_Path());
    exec("INSERT INTO past_data (Time_No) VALUES (4)");
    exitQuietly();
    // An exit that changed nothing takes no identity.
    exitQuietly();
    EXPECT_EQ(dbHoldings(DB_Path()).exits, 2);
    // The backup's last exit is the one that made it, the database's last too.
    EXPECT_EQ(dbHoldings(dbBakPath()).lastExit, dbHoldings(DB_Path()).lastExit);
    EXPECT_TRUE(dbDescendsFrom(DB_Path(), dbHoldings(dbBakPath()).lastExit));
    // Deletions: the backup holds what the database lacks, and the exit says nothing.
    exec("DELETE FROM past_data WHERE Time_No = 4");
    exitQuietly();
    exec("DELETE FROM past_data WHERE Time_No = 3");
    exitQuietly();
    EXPECT_EQ(draws(), 2);
    // The copy of the first exit put in place: the backup (draws 1, 2) holds nothing it
    // lacks, and costs nothing.
    DB_Close_All();
    writeFile(DB_Path(), firstExit);
    exitQuietly();
    // One exit later the backup is that copy: a deletion again raises nothing.
    exec("DELETE FROM past_data WHERE Time_No = 1");
    exitQuietly();
    // Draws entered, two exits, then the older copy put in place: the backup is outside
    // its history.
    exec("INSERT INTO past_data (Time_No) VALUES (1), (5), (6)");
    exec("DELETE FROM past_data WHERE Time_No = 2");
    exitQuietly();
    exitQuietly();
    const QByteArray newer = readFile(dbBakPath());
    DB_Close_All();
    writeFile(DB_Path(), firstExit);
    const RotationResult r = compactAndRotate();
    ASSERT_TRUE(r) << r.reason.toStdString();
    EXPECT_TRUE(r.backupHoldsMore);
    EXPECT_EQ(readFile(r.backupKeptAside), newer);
    EXPECT_EQ(r.backupHolds.lastDraw, 6);
    EXPECT_EQ(r.backupHolds.draws, 4);
    EXPECT_EQ(r.databaseHolds.lastDraw, 3);
    EXPECT_EQ(r.databaseHolds.draws, 3);
    // The kept file lacks draws 2 and 3, deleted on its own line after the copy's last
    // exit, which its history holds: it descends from the copy, and the box offers it in
    // the copy's place (entering draws 5 and 6 into the copy would bring 2 and 3 back).
    EXPECT_EQ(r.databaseLacks.draws, (std::vector<qint64>{5, 6}));
    EXPECT_TRUE(r.backupHoldsAll);
    // The next exit is quiet, whether the user entered them or not.
    for (const bool followed : {false, true}) {
        SCOPED_TRACE(followed);
        const QByteArray database = readFile(DB_Path());
        const QByteArray backup = readFile(dbBakPath());
        if (followed)
            exec("INSERT INTO past_data (Time_No) VALUES (5), (6)");
        exitQuietly();
        exitQuietly();
        EXPECT_EQ(draws(), followed ? 5 : 3);
        DB_Close_All();
        writeFile(DB_Path(), database);
        writeFile(dbBakPath(), backup);
    }
}

// Files of an earlier version carry no history: what the database lacks decides once,
// and the exits after it go by the history.
TEST_F(DbRotation, FilesWithoutAHistoryAreJudgedByWhatTheyHoldOnce)
{
    makeDatabase(4);
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    makeDatabase(3);  // lacks draw 4 of the backup; neither has a history
    RotationResult r = compactAndRotate();
    ASSERT_TRUE(r) << r.reason.toStdString();
    EXPECT_TRUE(r.backupHoldsMore);
    EXPECT_EQ(dbHoldings(DB_Path()).exits, 1);
    EXPECT_EQ(dbHoldings(dbBakPath()).lastExit, dbHoldings(DB_Path()).lastExit);
    // A deletion before the next exit: the backup is in the database's history.
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM past_data WHERE Time_No = 3", "x"));
    cn.close();
    DB_Close_All();
    r = compactAndRotate();
    ASSERT_TRUE(r) << r.reason.toStdString();
    EXPECT_FALSE(r.backupHoldsMore);
    EXPECT_EQ(namesStartingWith("Ruzi_Tessen.bak.unused-").size(), 1);  // the first exit's only
}

// A newer backup is kept aside under a second name: it keeps its own until the new
// backup replaces it, and an exit that fails before that leaves the folder as it was.
TEST_F(DbRotation, ANewerBackupKeepsItsNameUntilTheNewBackupIsInPlace)
{
    makeDatabase(5);
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    const QByteArray backup = readFile(dbBakPath());
    makeDatabase(2);
    bool heldDuringCompaction = false;
    SetCompactHookForTest([&](sqlite3* db, const char* step) {
        if (QByteArrayView(step) != "attached")
            return;
        heldDuringCompaction = readFile(dbBakPath()) == backup &&
                               namesStartingWith("Ruzi_Tessen.bak.unused-").size() == 1;
        sqlite3_exec(db, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);  // a full disk
    });
    RotationResult r = compactAndRotate();
    SetCompactHookForTest({});
    EXPECT_TRUE(heldDuringCompaction);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.fault, DbFileFault::Full);
    EXPECT_TRUE(r.backupUnchanged);
    EXPECT_TRUE(r.backupKeptAside.isEmpty());
    EXPECT_EQ(readFile(dbBakPath()), backup);
    EXPECT_TRUE(namesStartingWith("Ruzi_Tessen.bak.unused-").isEmpty());
    EXPECT_FALSE(dbUntold());
    // With room, the next exit keeps it aside and puts the new backup in place.
    r = compactAndRotate();
    ASSERT_TRUE(r) << r.reason.toStdString();
    EXPECT_TRUE(r.backupHoldsMore);
    EXPECT_EQ(readFile(r.backupKeptAside), backup);
    EXPECT_FALSE(dbSameFile(r.backupKeptAside, dbBakPath()));
    EXPECT_EQ(draws(), 2);
}

TEST_F(DbRotation, ANewerBackupThatCannotBeKeptAsideStopsTheExit)
{
    makeDatabase(5);
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    const QByteArray backup = readFile(dbBakPath());
    makeDatabase(2);
    const QByteArray database = readFile(DB_Path());
    const QString bak = dbBakPath();
    SetRenameFaultForTest([bak](const QString& from, const QString&) { return from == bak ? EPERM : 0; });
    const RotationResult r = compactAndRotate();
    SetRenameFaultForTest({});
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.backupHoldsMore);
    EXPECT_EQ(r.backupNotKeptAside, bak);
    EXPECT_EQ(readFile(bak), backup);
    EXPECT_EQ(readFile(DB_Path()), database);
    EXPECT_FALSE(QFile::exists(dbNewPath()));
}

TEST_F(DbRotation, ADatabaseReachedThroughALinkIsCompactedWhereTheLinkPoints)
{
    makeDatabase(4);
    const QString elsewhere = tmpPath() + "/elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString target = elsewhere + "/history.mdb";
    ASSERT_TRUE(QFile::rename(DB_Path(), target));
    ASSERT_TRUE(QFile::link(target, DB_Path()));
    // A link to the link: both are followed.
    const QString inner = elsewhere + "/inner.mdb";
    ASSERT_TRUE(QFile::rename(target, inner));
    ASSERT_TRUE(QFile::link(inner, target));
    EXPECT_EQ(dbLinkTarget(DB_Path()), inner);
    writeFile(elsewhere + "/Ruzi_Tessen_New.mdb", "a leftover copy of a cut-off exit");
    const QByteArray before = readFile(inner);
    const RotationResult r = compactAndRotate();
    ASSERT_TRUE(r) << r.reason.toStdString();
    EXPECT_TRUE(QFileInfo(DB_Path()).isSymLink());
    EXPECT_EQ(QFileInfo(DB_Path()).symLinkTarget(), target);
    EXPECT_TRUE(QFileInfo(target).isSymLink());
    EXPECT_FALSE(QFileInfo(inner).isSymLink());
    EXPECT_FALSE(QFile::exists(elsewhere + "/Ruzi_Tessen_New.mdb"));
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    // The backup is a file of its own in the program folder, as the database was.
    EXPECT_FALSE(QFileInfo(dbBakPath()).isSymLink());
    expectBackupIsTheDatabaseAsItWas(before);
    EXPECT_EQ(dbHoldings(DB_Path()).exits, 1);
    EXPECT_TRUE(dbDescendsFrom(DB_Path(), dbHoldings(dbBakPath()).lastExit));
    EXPECT_EQ(draws(), 4);
    // What is written through the link lands in the file, and the next exit keeps it.
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (5)", "x"));
        cn.close();
        DB_Close_All();
    }
    ASSERT_TRUE(compactAndRotate());
    EXPECT_TRUE(QFileInfo(DB_Path()).isSymLink());
    EXPECT_EQ(draws(), 5);
    sqlite3* db = DbOpenKeyed(inner, QByteArray(), false);
    ASSERT_NE(db, nullptr);
    {
        DbStmt st;
        ASSERT_TRUE(st.prepare(db, "SELECT count(*) FROM past_data"));
        ASSERT_EQ(sqlite3_step(st.get()), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st.get(), 0), 5);
    }
    sqlite3_close(db);
}

// A failure once the new backup is in place (the folder not synced after its rename)
// is told as what it is: the backup is the database as it was at this exit, nothing is
// undone, and the next exit compacts, quietly.
TEST_F(DbRotation, AFailureAfterTheNewBackupIsInPlaceIsToldAsSuch)
{
    makeDatabase(3);
    ASSERT_TRUE(compactAndRotate());
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (4)", "x"));
    }
    DB_Close_All();
    const QByteArray before = readFile(DB_Path());
    bool placed = false;
    SetRotationStepHookForTest([&](const char* step) { placed = placed || QByteArrayView(step) == "backup linked"; });
    const QString folder = QFileInfo(DB_Path()).absolutePath();
    SetSyncFaultForTest([&](const QString& path) { return placed && path == folder ? EIO : 0; });
    const RotationResult r = compactAndRotate();
    SetSyncFaultForTest({});
    SetRotationStepHookForTest({});
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.backupPlaced);
    EXPECT_FALSE(r.backupUnchanged);
    // The backup is the database as it was, with this exit as its last, which the
    // database's history holds: nothing was put back.
    const QString was = tmpPath() + "/was.mdb";
    writeFile(was, before);
    EXPECT_FALSE(dbLacks(was, dbBakPath()).any());
    EXPECT_FALSE(dbLacks(dbBakPath(), was).any());
    EXPECT_EQ(dbHoldings(dbBakPath()).exits, 2);
    EXPECT_TRUE(dbDescendsFrom(DB_Path(), dbHoldings(dbBakPath()).lastExit));
    const std::vector<StartNotice> shown = rotationNotices(r);
    ASSERT_FALSE(shown.empty());
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral("バックアップファイルは今のデータベースから作り直しました！")))
        << shown[0].text.toStdString();
    EXPECT_FALSE(shown[0].text.contains(QStringLiteral("前回のまま"))) << shown[0].text.toStdString();
    // The next start and exit: quiet, the backup a file of its own again.
    EXPECT_FALSE(recoverDatabaseFiles());
    EXPECT_TRUE(dbJudgeAtStart().kept.empty());
    const RotationResult next = compactAndRotate();
    EXPECT_TRUE(next) << next.reason.toStdString();
    EXPECT_TRUE(next.backupKeptAside.isEmpty());
    EXPECT_FALSE(dbSameFile(DB_Path(), dbBakPath()));
    EXPECT_EQ(draws(), 4);
}

// A start that names kept files (after a restore, before an empty start) names only
// those that hold something the database lacks or holds otherwise.
TEST_F(DbRotation, AKeptFileIsNamedOnlyWhileItHoldsWhatTheDatabaseLacks)
{
    makeDatabase(3);
    const QString kept = dbBakPath() + QStringLiteral(".unused-20261201-080000");
    ASSERT_TRUE(QFile::copy(DB_Path(), kept));
    EXPECT_TRUE(dbKeptFilesHoldingMore(DB_Path()).empty());
    // The database without draw 3: the kept file holds it.
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM past_data WHERE Time_No = 3", "x"));
        cn.close();
        DB_Close_All();
    }
    const std::vector<DbKeptFile> named = dbKeptFilesHoldingMore(DB_Path());
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].path, kept);
    EXPECT_EQ(named[0].databaseLacks.draws, std::vector<qint64>{3});
    EXPECT_TRUE(named[0].holdsAll);
}

TEST_F(DbRotation, ALinkToAMissingFileIsLeftAsItIsAtTheStart)
{
    makeDatabase(3);
    writeFile(dbBakPath(), readFile(DB_Path()));
    const QByteArray backup = readFile(dbBakPath());
    const QString target = tmpPath() + "/unplugged/history.mdb";
    ASSERT_TRUE(QFile::remove(DB_Path()));
    ASSERT_TRUE(QFile::link(target, DB_Path()));
    DbRecoveryReport report;
    EXPECT_FALSE(recoverDatabaseFiles(&report));
    EXPECT_EQ(report.missingLinkTarget, target);
    EXPECT_TRUE(report.restoredFrom.isEmpty());
    EXPECT_TRUE(report.unused.empty());
    EXPECT_TRUE(QFileInfo(DB_Path()).isSymLink());
    EXPECT_EQ(QFileInfo(DB_Path()).symLinkTarget(), target);
    EXPECT_EQ(readFile(dbBakPath()), backup);
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(DbRotation, AFullDiskUnderTheCompactionIsTheFailuresCause)
{
    makeDatabase(3);
    writeFile(dbBakPath(), readFile(DB_Path()));
    const QByteArray backup = readFile(dbBakPath());
    SetCompactHookForTest([](sqlite3* db, const char* step) {
        if (QByteArrayView(step) == "attached")
            sqlite3_exec(db, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);
    });
    const RotationResult r = compactAndRotate();
    EXPECT_FALSE(r);
    EXPECT_EQ(r.fault, DbFileFault::Full);
    EXPECT_EQ(r.failedIn, QFileInfo(DB_Path()).absolutePath());
    EXPECT_TRUE(r.backupUnchanged);
    EXPECT_EQ(readFile(dbBakPath()), backup);
    // Any other failure names no full disk.
    SetCompactHookForTest({});
    const RotationResult other = compactAndRotate([](const QString&, const QString&) { return false; });
    EXPECT_FALSE(other);
    EXPECT_EQ(other.fault, DbFileFault::None);
}

}  // namespace
}  // namespace ruzi::test
