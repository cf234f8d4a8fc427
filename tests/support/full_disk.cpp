/*
 * Makes storage fail for tests: a SQLite database kept from growing, three drives that live as
 * long as their objects (a tmpfs, exFAT on a loop device through FUSE, and ext4 or exFAT that can
 * be mounted again), and a lowered soft RLIMIT_FSIZE. Each drive's constructor records what
 * succeeded in flags that ok() reads, and its destructor undoes only that, unmounting lazily. Room
 * is measured with statvfs and used up by one ".filler" file that makeRoom deletes. System tools
 * run through RunTool.
 */
#include "support/full_disk.h"

#include "core/db/db_handle.h"
#include "core/db/db_schema.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>
#include <sqlite3.h>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace ruzi::test {

namespace {

// A statement that fails to prepare gives the same empty list as a database with no tables.
QStringList TableNames(sqlite3* h)
{
    QStringList names;
    DbStmt st;
    if (!st.prepare(h, "SELECT name FROM sqlite_master WHERE type = 'table'"))
        return names;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        names << DbColumn(st.get(), 0).toString();
    return names;
}

// Blocks free to an unprivileged user times the fragment size, e.g. 100 blocks of 4096 give
// 409600; -1 when statvfs fails, which makes LeaveRoomIn's fill negative and so false.
qint64 RoomIn(const QString& folder)
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(folder).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

const QString kFiller = QStringLiteral("/.filler");

// Fills the drive mounted on `folder` with a file of its own until `room` bytes are left.
bool LeaveRoomIn(const QString& folder, qint64 room)
{
    // E.g. 409600 free and 8192 wanted gives a fill of 401408, or 98 chunks. Append extends an
    // earlier filler, which RoomIn already counts. The result is true only when exactly `room` is
    // left afterwards, which whole 4096-byte chunks reach when the fill is a multiple of them.
    const qint64 fill = RoomIn(folder) - room;
    if (fill < 0)
        return false;
    QFile filler(folder + kFiller);
    if (!filler.open(QIODevice::Append))
        return false;
    const QByteArray chunk(4096, '\0');
    for (qint64 done = 0; done < fill; done += chunk.size())
        if (filler.write(chunk) != chunk.size())
            return false;
    filler.close();
    return RoomIn(folder) == room;
}

// Runs the system tool `name` with `arguments` to its end; its output, when `output` is
// given, else nothing of it is kept. False when it cannot be found or fails.
bool RunTool(const QString& name, const QStringList& arguments, QByteArray* output = nullptr)
{
    // Falls back to /usr/sbin and /sbin when the tool is not on PATH.
    QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (program.isEmpty())
        return false;
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    if (!output)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, arguments);
    // Waits without a time limit; a crash or a non-zero exit gives false.
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    if (output)
        *output = p.readAllStandardOutput();
    return true;
}

}  // namespace

bool DropWorkTables(sqlite3* h)
{
    QSet<QString> fixed;
    sqlite3* mem = nullptr;
    // The schema is built in a throwaway in-memory database only to learn which tables it makes;
    // any other table in `h` counts as a work table.
    if (sqlite3_open(":memory:", &mem) != SQLITE_OK)
        return false;
    for (const QString& sql : DB_Schema_Statements())
        DbExecAll(mem, sql.toUtf8());
    for (const QString& name : TableNames(mem))
        fixed.insert(name);
    sqlite3_close(mem);
    bool any = false;
    for (const QString& t : TableNames(h)) {
        if (fixed.contains(t))
            continue;
        if (!DbExecAll(h, ("DROP TABLE \"" + t + "\"").toUtf8()))
            return false;
        any = true;
    }
    // False also when there was no work table to drop. VACUUM gives the freed pages back,
    // shrinking the file.
    return any && DbExecAll(h, "VACUUM");
}

bool FreezeDatabaseSize(sqlite3* h)
{
    // The engine never lowers the bound below the pages in use.
    return sqlite3_exec(h, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SmallDisk::SmallDisk(const QString& folder, qint64 bytes) : folder_(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    // mounted_ records whether the mount call succeeded; without the right to mount it fails and
    // ok() is false.
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH detaches at once even while files on the drive are still open.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

qint64 SmallDisk::room() const { return RoomIn(folder_); }

void SmallDisk::makeRoom() { QFile::remove(folder_ + kFiller); }

bool SmallDisk::leaveRoom(qint64 room) { return LeaveRoomIn(folder_, room); }

LinklessDisk::LinklessDisk(const QString& folder, const QString& image, qint64 bytes) : folder_(folder)
{
    QDir().mkpath(folder);
    QFile file(image);
    // Each step returns early on failure, leaving ok_ false; device_ stays empty unless losetup
    // has attached the image.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes))
        return;
    file.close();
    QByteArray device;
    if (!RunTool(QStringLiteral("mkfs.exfat"), {QStringLiteral("-c"), QStringLiteral("4K"), image}) ||
        !RunTool(QStringLiteral("losetup"), {QStringLiteral("--find"), QStringLiteral("--show"), image}, &device))
        return;
    device_ = QString::fromLocal8Bit(device).trimmed();
    // The tool returns once the drive is mounted; the file system answering from the folder
    // is FUSE's.
    constexpr long kFuseMagic = 0x65735546;
    struct statfs st {};
    mounted_ = RunTool(QStringLiteral("mount.exfat-fuse"), {device_, folder});
    // A successful tool run is not enough; the folder's file system must also report FUSE's type.
    ok_ = mounted_ && ::statfs(QFile::encodeName(folder).constData(), &st) == 0 && st.f_type == kFuseMagic;
}

LinklessDisk::~LinklessDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    // Freed at once, or as soon as the file system's own process lets go of it.
    if (!device_.isEmpty())
        RunTool(QStringLiteral("losetup"), {QStringLiteral("--detach"), device_});
}

qint64 LinklessDisk::room() const { return RoomIn(folder_); }

void LinklessDisk::makeRoom() { QFile::remove(folder_ + kFiller); }

bool LinklessDisk::leaveRoom(qint64 room) { return LeaveRoomIn(folder_, room); }

RemountableDisk::RemountableDisk(const QString& folder, const QString& image, qint64 bytes, Kind kind)
    : folder_(folder), image_(image), kind_(kind)
{
    QDir().mkpath(folder);
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes))
        return;
    file.close();
    const bool made = kind == Kind::Ext4
                          ? RunTool(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image})
                          : RunTool(QStringLiteral("mkfs.exfat"), {QStringLiteral("-c"), QStringLiteral("4K"), image});
    if (made)
        attachAndMount();
}

// ext4 is mounted by the kernel through mount(2); exFAT goes through the FUSE helper and is
// checked like LinklessDisk's.
bool RemountableDisk::attachAndMount()
{
    QByteArray device;
    if (!RunTool(QStringLiteral("losetup"), {QStringLiteral("--find"), QStringLiteral("--show"), image_}, &device))
        return false;
    device_ = QString::fromLocal8Bit(device).trimmed();
    if (kind_ == Kind::Ext4) {
        mounted_ = ::mount(QFile::encodeName(device_).constData(), QFile::encodeName(folder_).constData(), "ext4", 0,
                           nullptr) == 0;
    } else {
        constexpr long kFuseMagic = 0x65735546;
        struct statfs st {};
        mounted_ = RunTool(QStringLiteral("mount.exfat-fuse"), {device_, folder_}) &&
                   ::statfs(QFile::encodeName(folder_).constData(), &st) == 0 && st.f_type == kFuseMagic;
    }
    return mounted_;
}

void RemountableDisk::unmountAndDetach(const QString& device)
{
    // Waits for the file system to let go of the device (FUSE's process ends after the
    // unmount), within a generous limit.
    const QString backing =
        QStringLiteral("/sys/block/") + QFileInfo(device).fileName() + QStringLiteral("/loop/backing_file");
    // Repeats the detach up to 600 times, 50 ms apart (about 30 s), until the device's sysfs
    // backing_file is gone, which means the image has been let go.
    for (int i = 0; i < 600; ++i) {
        RunTool(QStringLiteral("losetup"), {QStringLiteral("--detach"), device});
        if (!QFileInfo::exists(backing))
            return;
        ::usleep(50 * 1000);
    }
}

bool RemountableDisk::remount()
{
    if (!mounted_)
        return false;
    // Cleared before the unmount, so a failed unmount or a failed new mount leaves ok() false. The
    // unmount is not lazy: a file still open on the drive makes it fail.
    mounted_ = false;
    if (::umount2(QFile::encodeName(folder_).constData(), 0) != 0)
        return false;
    const QString old = device_;
    // ext4: the image attached again while the old device is still taken, so from another
    // device. exFAT: once FUSE's process has let go of the old one (its device number is
    // FUSE's own, new at every mount).
    if (kind_ == Kind::ExFat)
        unmountAndDetach(old);
    const bool again = attachAndMount();
    if (kind_ == Kind::Ext4)
        unmountAndDetach(old);
    return again;
}

RemountableDisk::~RemountableDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
    if (!device_.isEmpty())
        unmountAndDetach(device_);
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    soft_ = limit.rlim_cur;
    // Ignoring SIGXFSZ turns an oversized write into an EFBIG error instead of ending the process;
    // the old handler and soft limit are kept for the destructor.
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit changes; the hard limit read above stays as it was.
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

FileSizeLimit::~FileSizeLimit()
{
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0) {
        // The hard limit is read again so that only the soft limit is set back.
        limit.rlim_cur = static_cast<rlim_t>(soft_);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::signal(SIGXFSZ, handler_);
}

}  // namespace ruzi::test
