// The database files at exit and start: the rotation never leaves the folder without
// Ruzi_Tessen.mdb, and a start after an exit cut off between the renames finds the
// database again.
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "platform/ini_file.h"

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

TEST_F(DbRotation, ADamagedCompactedCopyGivesWayToTheBackup)
{
    makeDatabase(5);
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    writeFile(dbNewPath(), QByteArray(4096, 'x'));
    EXPECT_TRUE(recoverDatabaseFiles());
    EXPECT_EQ(draws(), 5);
    EXPECT_TRUE(QFile::exists(dbBakPath()));  // the backup stays a backup
}

TEST_F(DbRotation, RecoveryOpensFilesWithTheDatabaseKey)
{
    INI_Write(Ini_File, "DB_PassWord", "鍵");
    makeDatabase(2);
    ASSERT_TRUE(QFile::rename(DB_Path(), dbBakPath()));
    INI_Write(Ini_File, "DB_PassWord", "other");
    EXPECT_FALSE(recoverDatabaseFiles());  // a file the key does not open is not taken
    INI_Write(Ini_File, "DB_PassWord", "鍵");
    EXPECT_TRUE(recoverDatabaseFiles());
    EXPECT_EQ(draws(), 2);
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
