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
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace ruzi::test {
namespace {

class DbFiles : public DbTest {
protected:
    void TearDown() override
    {
        SetRenameFaultForTest({});
        SetSyncFaultForTest({});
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
    // A file of one whole block and a last one of 26 KiB, on a drive with room for the
    // first and part of the last.
    const QString shortLast = App_Path + QStringLiteral("short-last.mdb");
    writeFile(shortLast, content.left(90 * 1024));
    struct Case {
        QString source;
        qint64 room;
    };
    for (const Case& c : {Case{from, 100 * 1024}, Case{from, 36 * 1024}, Case{from, 64 * 1024}, Case{from, 0},
                          Case{shortLast, 80 * 1024}, Case{shortLast, 88 * 1024}}) {
        SCOPED_TRACE(c.source.toStdString() + " with room " + std::to_string(c.room));
        disk.makeRoom();
        ASSERT_TRUE(disk.leaveRoom(c.room));
        const QString to = drive + QStringLiteral("/copy.tmp");
        EXPECT_FALSE(dbCopySynced(c.source, to));
        EXPECT_EQ(dbLastFileFault(), DbFileFault::Full);
        EXPECT_EQ(dbLastFileError(), QStringLiteral("copy %1 -> %2: %3")
                                         .arg(c.source, to, QString::fromLocal8Bit(std::strerror(ENOSPC))));
        EXPECT_EQ(QFileInfo(to).size(), c.room);  // cut where the room ends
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

// On a drive whose file system gives no file a second name (exFAT, as a memory card is
// formatted), the copy kept aside is a synced copy of its own. A full disk cuts that copy
// short, before its first block, inside it or at its last one: the call fails for a full
// disk, and nothing is left under the name kept aside (a half-made copy there would be
// taken for the whole database kept), the file itself untouched.
TEST_F(DbFiles, ACopyKeptAsideThatAFullDiskCutsShortLeavesNothingUnderItsName)
{
    const QString drive = tmpPath() + QStringLiteral("/card");
    LinklessDisk disk(drive, tmpPath() + QStringLiteral("/card.img"), 4 * 1024 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << "a drive without hard links needs the right to mount one, exfatprogs and exfat-fuse";
    const QString path = drive + QStringLiteral("/history.mdb");
    const QByteArray content = bytes(300 * 1024);  // four blocks of 64 KiB and one of 44 KiB
    writeFile(path, content);
    // The drive refuses a second name as such a file system does.
    const QString probe = drive + QStringLiteral("/probe");
    ASSERT_NE(::link(QFile::encodeName(path).constData(), QFile::encodeName(probe).constData()), 0);
    ASSERT_EQ(errno, EPERM);
    ASSERT_FALSE(QFileInfo::exists(probe));
    for (const qint64 room : {qint64(0), qint64(36 * 1024), qint64(100 * 1024), qint64(296 * 1024)}) {
        SCOPED_TRACE(room);
        disk.makeRoom();
        ASSERT_TRUE(disk.leaveRoom(room));
        const QString aside = dbAsideName(path);
        EXPECT_FALSE(dbKeepCopyAsideAs(path, aside));
        EXPECT_EQ(dbLastFileFault(), DbFileFault::Full);
        EXPECT_EQ(dbLastFileError(), QStringLiteral("copy %1 -> %2: %3")
                                         .arg(path, aside, QString::fromLocal8Bit(std::strerror(ENOSPC))));
        EXPECT_FALSE(QFileInfo::exists(aside)) << QFileInfo(aside).size() << " bytes left";
        EXPECT_EQ(QDir(drive).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral(".filler"), QStringLiteral("history.mdb")}));
        EXPECT_EQ(readFile(path), content);
    }
    // With room the copy is whole, a file of its own beside the file.
    disk.makeRoom();
    const QString aside = dbAsideName(path);
    ASSERT_TRUE(dbKeepCopyAsideAs(path, aside));
    EXPECT_EQ(readFile(aside), content);
    EXPECT_FALSE(dbSameFile(path, aside));
    EXPECT_EQ(readFile(path), content);
}

// A kept copy is on disk before it counts as kept: the copy itself and then its folder
// are synced, and a keep-aside whose sync fails leaves nothing under its name, the file
// as it was.
TEST_F(DbFiles, ACopyKeptAsideIsSyncedWithItsFolderOrNotKept)
{
    const QString path = App_Path + QStringLiteral("history.mdb");
    const QByteArray content = bytes(100 * 1024);
    writeFile(path, content);
    const struct {
        const char* what;
        std::function<QString(const QString& aside)> failing;
    } cases[] = {
        {"the copy", [](const QString& aside) { return aside; }},
        {"the folder", [](const QString&) { return QFileInfo(DB_Path()).absolutePath(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString aside = dbAsideName(path);
        QStringList synced;
        SetSyncFaultForTest([&](const QString& p) {
            synced << p;
            return p == c.failing(aside) ? EIO : 0;
        });
        EXPECT_FALSE(dbKeepCopyAsideAs(path, aside));
        EXPECT_TRUE(synced.contains(c.failing(aside))) << synced.join(QLatin1Char(' ')).toStdString();
        EXPECT_FALSE(QFileInfo::exists(aside));
        EXPECT_EQ(readFile(path), content);
    }
    SetSyncFaultForTest({});
    const QString aside = dbAsideName(path);
    ASSERT_TRUE(dbKeepCopyAsideAs(path, aside));
    EXPECT_EQ(readFile(aside), content);
}

// The process may write no file beyond `bytes` while one lives (RLIMIT_FSIZE, with
// SIGXFSZ ignored): a write that crosses the limit is cut short at it, the next one
// refused (EFBIG), as a disk that fills cuts a write short and refuses the next. Both
// the limit and the signal's disposition are put back afterwards.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ok_ = ::sigaction(SIGXFSZ, &ignore, &signal_) == 0 && ::getrlimit(RLIMIT_FSIZE, &limit_) == 0;
        struct rlimit lower = limit_;
        lower.rlim_cur = bytes;
        ok_ = ok_ && ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &limit_);
        ::sigaction(SIGXFSZ, &signal_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    struct rlimit limit_ {};
    struct sigaction signal_ {};
    bool ok_ = false;
};

// The copy writes in blocks of 64 KiB. A write cut short is the end of the copy only when
// the rest of it is refused too: the copy is not done when its last block is cut short,
// however little of it is missing, nor when an earlier one is.
TEST_F(DbFiles, ACopyWhoseWriteIsCutShortIsNotDone)
{
    constexpr qint64 kBlock = 64 * 1024;
    const QString from = App_Path + QStringLiteral("history.mdb");
    const QByteArray content = bytes(3 * kBlock + 20 * 1024);  // a last block of 20 KiB
    writeFile(from, content);
    struct Case {
        const char* what;
        qint64 limit;
    };
    const std::vector<Case> cases = {
        {"the last block cut short", 3 * kBlock + 8 * 1024},
        {"the last block short of one byte", content.size() - 1},
        {"the last block refused whole", 3 * kBlock},
        {"the first block cut short", 36 * 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString to = App_Path + QStringLiteral("copy.tmp");
        bool copied = true;
        {
            FileSizeLimit limit(static_cast<rlim_t>(c.limit));
            ASSERT_TRUE(limit.ok());
            copied = dbCopySynced(from, to);
        }
        EXPECT_FALSE(copied);
        EXPECT_EQ(dbLastFileError(), QStringLiteral("copy %1 -> %2: %3")
                                         .arg(from, to, QString::fromLocal8Bit(std::strerror(EFBIG))));
        // Too large a file for this limit is no full disk.
        EXPECT_EQ(dbLastFileFault(), DbFileFault::Io);
        // The write was cut where the limit lies.
        EXPECT_EQ(QFileInfo(to).size(), c.limit);
        QFile::remove(to);
    }
    // Without the limit the copy is whole.
    const QString to = App_Path + QStringLiteral("copy");
    ASSERT_TRUE(dbCopySynced(from, to));
    EXPECT_EQ(readFile(to), content);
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
