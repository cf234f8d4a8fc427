#pragma once
// A database that cannot grow, as on a full disk: the statistics rebuild's work tables
// are dropped and the file shrunk, so the next rebuild needs pages the file cannot get.
// And a real small drive: a file system of a few pages, filled to the room a test wants;
// or one whose file system keeps no second name of a file, as a memory card's. And a limit
// on the size of every file the process writes, as a drive without sparse files sets one
// on what writing costs.
#include <QString>

struct sqlite3;

namespace ruzi::test {

// Drops every table of the open database `h` that the schema does not make (the
// rebuild's work tables) and shrinks the file; false when any step failed.
bool DropWorkTables(sqlite3* h);

// Makes the open database `h` refuse to grow beyond its size, as a full disk would.
bool FreezeDatabaseSize(sqlite3* h);

// A drive of its own with `bytes` of room (a tmpfs, rounded up to whole pages of 4 KiB),
// mounted on the folder `folder` (made when missing) while it lives: a write beyond its
// room is cut short and the next one refused with ENOSPC, as on a full disk. Mounting
// needs root's right to do it; without it ok() is false and the test skips.
class SmallDisk {
public:
    SmallDisk(const QString& folder, qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool ok() const { return mounted_; }
    // Fills the drive with a file of its own until `room` bytes are left (a multiple of
    // 4 KiB); false when it has less room than that.
    bool leaveRoom(qint64 room);
    // Room made again, as a user deletes a file of their own: the filler goes.
    void makeRoom();
    // The room left, as the system counts it.
    qint64 room() const;

private:
    QString folder_;
    bool mounted_ = false;
};

// A drive of its own with `bytes` of room whose file system, exFAT as on a USB stick or a
// memory card, gives no file a second name: link(2) is refused with EPERM. The image file
// `image` is formatted (mkfs.exfat, clusters of 4 KiB), attached to a loop device and
// mounted (mount.exfat-fuse) on the folder `folder` (made when missing) while it lives; a
// write beyond its room is refused with ENOSPC. It needs root's right to attach and mount,
// and the packages exfatprogs and exfat-fuse; without them ok() is false and the test
// skips.
class LinklessDisk {
public:
    LinklessDisk(const QString& folder, const QString& image, qint64 bytes);
    ~LinklessDisk();
    LinklessDisk(const LinklessDisk&) = delete;
    LinklessDisk& operator=(const LinklessDisk&) = delete;
    bool ok() const { return ok_; }
    // As SmallDisk's.
    bool leaveRoom(qint64 room);
    void makeRoom();
    qint64 room() const;

private:
    QString folder_;
    QString device_;  // the loop device holding the image
    bool mounted_ = false;
    bool ok_ = false;
};

// A drive of its own made from the image file `image` (`bytes` long), ext4 through the
// kernel or exFAT through FUSE (as a USB stick is read), attached to a loop device and
// mounted on `folder` (made when missing) while it lives. remount() unmounts it and mounts
// it again as a system does after a restart or a replug: from another loop device, so
// under another device number; exFAT's driver numbers the inodes anew at every mount. It
// needs root's right to attach and mount (and for exFAT exfatprogs and exfat-fuse);
// without them ok() is false and the test skips.
class RemountableDisk {
public:
    enum class Kind { Ext4, ExFat };
    RemountableDisk(const QString& folder, const QString& image, qint64 bytes, Kind kind);
    ~RemountableDisk();
    RemountableDisk(const RemountableDisk&) = delete;
    RemountableDisk& operator=(const RemountableDisk&) = delete;
    bool ok() const { return mounted_; }
    // False when it could not be mounted again (ok() then false too).
    bool remount();

private:
    bool attachAndMount();
    void unmountAndDetach(const QString& device);
    QString folder_;
    QString image_;
    Kind kind_;
    QString device_;
    bool mounted_ = false;
};

// While it lives, no file of this process grows past `bytes`: a write or a truncation
// beyond it is refused with EFBIG (SIGXFSZ ignored meanwhile), as on a drive whose file
// system writes every byte of a file it is asked to make long (exFAT, FAT32: no sparse
// files). The soft limit alone is lowered and raised back: no right is needed.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
    unsigned long long soft_ = 0;
    void (*handler_)(int) = nullptr;
};

}  // namespace ruzi::test
