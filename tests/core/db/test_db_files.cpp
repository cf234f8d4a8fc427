// The file steps under the database files: each failure keeps its cause, and a disk
// without room is a full disk however the system says it (an error, or a write cut
// short).
#include "core/db/db_files.h"
#include "core/db/db_rotation.h"
#include "core/db/db_test_env.h"
#include "support/folder_rights.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

class DbFiles : public DbTest {
protected:
    void TearDown() override
    {
        SetRenameFaultForTest({});
        DbTest::TearDown();
    }
    // A file of `size` bytes that no two runs of 64 KiB repeat.
    static QByteArray bytes(qint64 size)
    {
        QByteArray b(size, '\0');
        for (qint64 i = 0; i < size; ++i)
            b[i] = char((i * 131 + i / 4093) & 0xff);
        return b;
    }
};

TEST_F(DbFiles, AFileStepRefusedForLackOfRoomIsAFullDisk)
{
    const QString from = App_Path + QStringLiteral("a");
    const QString to = App_Path + QStringLiteral("b");
    writeFile(from, "x");
    struct Case {
        int err;
        DbFileFault fault;
    };
    for (const Case& c : {Case{ENOSPC, DbFileFault::Full}, Case{EDQUOT, DbFileFault::Full},
                          Case{EIO, DbFileFault::Io}, Case{EPERM, DbFileFault::Io}}) {
        SCOPED_TRACE(c.err);
        SetRenameFaultForTest([&](const QString&, const QString&) { return c.err; });
        EXPECT_FALSE(dbRenameOver(from, to));
        EXPECT_EQ(dbLastFileFault(), c.fault);
        EXPECT_EQ(dbLastFileError(), QStringLiteral("rename %1 -> %2: %3")
                                         .arg(from, to, QString::fromLocal8Bit(std::strerror(c.err))));
        EXPECT_TRUE(QFile::exists(from));
    }
    // The exit's last rename refused for lack of room: the compaction's cause is a full
    // disk, in the folder of the database.
    SetRenameFaultForTest({});
    ASSERT_TRUE(DB_Ensure_Created());
    SetRenameFaultForTest([](const QString& f, const QString&) { return f == dbNewPath() ? EDQUOT : 0; });
    const RotationResult r = compactAndRotate();
    EXPECT_FALSE(r);
    EXPECT_EQ(r.fault, DbFileFault::Full);
    EXPECT_EQ(r.failedIn, QFileInfo(DB_Path()).absolutePath());
    EXPECT_TRUE(dbIsComplete(DB_Path()));
}

TEST_F(DbFiles, ACopyCutShortByAFullDiskIsAFullDisk)
{
    // A drive whose room is no multiple of the copy's 64 KiB blocks: the copy's write
    // that reaches its end is cut short, the next refused.
    const QString drive = tmpPath() + QStringLiteral("/drive");
    SmallDisk disk(drive, 100 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << "a small drive needs the right to mount one";
    const QString from = App_Path + QStringLiteral("history.mdb");
    const QByteArray content = bytes(300 * 1024);
    writeFile(from, content);
    for (qint64 room : {qint64(100 * 1024), qint64(36 * 1024), qint64(64 * 1024), qint64(0)}) {
        SCOPED_TRACE(room);
        disk.makeRoom();
        ASSERT_TRUE(disk.leaveRoom(room));
        const QString to = drive + QStringLiteral("/copy.tmp");
        EXPECT_FALSE(dbCopySynced(from, to));
        EXPECT_EQ(dbLastFileFault(), DbFileFault::Full);
        EXPECT_EQ(dbLastFileError(), QStringLiteral("copy %1 -> %2: %3")
                                         .arg(from, to, QString::fromLocal8Bit(std::strerror(ENOSPC))));
        QFile::remove(to);
    }
    // With room the copy is whole, with the mode of its source.
    disk.makeRoom();
    const QString small = App_Path + QStringLiteral("small.mdb");
    writeFile(small, content.left(90 * 1024));
    ASSERT_EQ(::chmod(QFile::encodeName(small).constData(), 0640), 0);
    const QString to = drive + QStringLiteral("/copy");
    ASSERT_TRUE(dbCopySynced(small, to));
    EXPECT_EQ(readFile(to), content.left(90 * 1024));
    EXPECT_EQ(QFileInfo(to).permissions(), QFileInfo(small).permissions());
}

TEST_F(DbFiles, ACopyRefusedForAnotherReasonIsNoFullDisk)
{
    const QString from = App_Path + QStringLiteral("history.mdb");
    writeFile(from, bytes(10 * 1024));
    const QString folder = tmpPath() + QStringLiteral("/read-only");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        FolderPermissionsApply rights;  // as an ordinary user, even under root
        ASSERT_TRUE(rights.ok());
        EXPECT_FALSE(dbCopySynced(from, folder + QStringLiteral("/copy")));
        EXPECT_EQ(dbLastFileFault(), DbFileFault::Io);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    // A name that is taken is never written over.
    writeFile(folder + QStringLiteral("/copy"), "taken");
    EXPECT_FALSE(dbCopySynced(from, folder + QStringLiteral("/copy")));
    EXPECT_EQ(dbLastFileFault(), DbFileFault::Io);
    EXPECT_EQ(readFile(folder + QStringLiteral("/copy")), QByteArray("taken"));
    EXPECT_FALSE(dbCopySynced(App_Path + QStringLiteral("missing"), folder + QStringLiteral("/other")));
    EXPECT_EQ(dbLastFileFault(), DbFileFault::Io);
}

}  // namespace
}  // namespace ruzi::test
