// The database files at exit and start: the rotation never leaves the folder without
// Ruzi_Tessen.mdb, and a start after an exit cut off between the renames finds the
// database again, from a complete file only; a file it does not take is kept aside.
#include "core/db/db_handle.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>

namespace ruzi::test {
namespace {

class DbRotation : public DbTest {
protected:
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
        return DB_Compact_Database(s, t);
    }));
    EXPECT_TRUE(mdbPresentDuringCompaction);
    EXPECT_EQ(readFile(dbBakPath()), before);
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
        DB_Close_All();
        QDir(App_Path).removeRecursively();
        QDir().mkpath(App_Path);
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

TEST_F(DbRotation, AFileTheKeyDoesNotOpenIsKeptAsideNotTaken)
{
    INI_Write(Ini_File, "DB_PassWord", "鍵");
    makeDatabase(2);
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    const QByteArray bytes = readFile(dbBakPath());
    INI_Write(Ini_File, "DB_PassWord", "other");
    EXPECT_FALSE(recoverDatabaseFiles());
    EXPECT_FALSE(QFile::exists(DB_Path()));
    // Under its own name the next exit cannot replace it with a new database.
    EXPECT_FALSE(QFile::exists(dbBakPath()));
    const QStringList aside = namesStartingWith("Ruzi_Tessen.bak.unused-");
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readFile(App_Path + aside[0]), bytes);
    // Given its name back, with the key right, it is taken.
    INI_Write(Ini_File, "DB_PassWord", "鍵");
    ASSERT_TRUE(QFile::rename(App_Path + aside[0], dbBakPath()));
    EXPECT_TRUE(recoverDatabaseFiles());
    EXPECT_EQ(draws(), 2);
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

}  // namespace
}  // namespace ruzi::test
