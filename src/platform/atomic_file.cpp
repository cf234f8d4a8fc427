/*
 * Writes whole files so that a reader sees either the old file or the complete new one.
 * Write_File_Atomic resolves a symbolic link and checks the target. It then creates a unique
 * temporary file beside the target and lets the fill function write through an FdDevice, which
 * buffers the output and checks every byte that reaches the descriptor. After the fill, the buffer
 * is drained, the mode set, and the file synced, closed, renamed over the target and its folder
 * synced. Any failure once the temporary file exists removes that file and returns a
 * FileWriteResult saying Locked, Failed or Cancelled.
 */
#include "platform/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzi {

namespace {

// -1 switches the fault off; each FdDevice copies the value when it is made, so a change affects
// only later writes.
qint64 gFailAtByte = -1;

QString ErrnoText(const char* what, int err)
{
    return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
}

// A failed step with the system's error.
FileWriteResult Fault(FileWriteStatus status, const char* what, int err)
{
    return {status, ErrnoText(what, err), err};
}

// These errors mean the target or folder cannot be written, so callers map them to Locked rather
// than Failed.
bool IsPermissionError(int err) { return err == EACCES || err == EPERM || err == EROFS || err == EISDIR; }

// A write-only device over a file descriptor. Writes are buffered and every byte that
// leaves the buffer is checked; the first failure sticks and fails every later write.
class FdDevice : public QIODevice {
public:
    // Opened at once so that QIODevice::write accepts data; the device never closes fd, which
    // Write_File_Atomic closes itself.
    FdDevice(int fd, qint64 failAt) : fd_(fd), failAt_(failAt) { open(QIODevice::WriteOnly); }

    bool failed() const { return err_ != 0; }
    int error() const { return err_; }
    // Writes out what is buffered; false once anything failed.
    bool drain()
    {
        if (err_ == 0)
            writeOut(buffer_.constData(), buffer_.size());
        buffer_.clear();
        return err_ == 0;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        // Once a write failed, every later one gives -1 at once, so the fill sees the failure too.
        if (err_ != 0)
            return -1;
        buffer_.append(data, len);
        // Example: ten writes of 10 KiB reach the descriptor only when the seventh makes the
        // buffer 70 KiB, past kChunk's 64 KiB.
        if (buffer_.size() >= kChunk && !drain())
            return -1;
        return len;
    }

private:
    static constexpr qsizetype kChunk = 64 * 1024;

    void writeOut(const char* data, qint64 len)
    {
        while (len > 0 && err_ == 0) {
            qint64 n = len;
            // Caps the bytes that reach the file at failAt_: with failAt_ 100, written_ 90 and len
            // 50, n becomes 10, and the next pass gets n 0.
            if (failAt_ >= 0 && written_ + n > failAt_)
                n = failAt_ - written_;
            if (n <= 0) {
                err_ = ENOSPC;   // the test stand-in for a full disk
                return;
            }
            const ssize_t done = ::write(fd_, data, static_cast<size_t>(n));
            if (done < 0) {
                // An interrupted write is retried; any other error is kept and ends the loop.
                if (errno != EINTR)
                    err_ = errno;
                continue;
            }
            // A write that takes no bytes would loop forever, so it counts as an I/O error.
            if (done == 0) {
                err_ = EIO;
                return;
            }
            data += done;
            len -= done;
            written_ += done;
        }
    }

    int fd_;
    qint64 failAt_;
    qint64 written_ = 0;
    int err_ = 0;
    QByteArray buffer_;
};

mode_t DefaultMode()
{
    // umask can only be read by setting it, so it is set to 0 and restored at once; a mask of 022
    // gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The user flags (ReadUser, WriteUser, ExeUser) are not read, only owner, group and other.
mode_t ModeOf(int permissions)
{
    const auto p = QFileDevice::Permissions(permissions);
    mode_t m = 0;
    if (p & QFileDevice::ReadOwner) m |= S_IRUSR;
    if (p & QFileDevice::WriteOwner) m |= S_IWUSR;
    if (p & QFileDevice::ExeOwner) m |= S_IXUSR;
    if (p & QFileDevice::ReadGroup) m |= S_IRGRP;
    if (p & QFileDevice::WriteGroup) m |= S_IWGRP;
    if (p & QFileDevice::ExeGroup) m |= S_IXGRP;
    if (p & QFileDevice::ReadOther) m |= S_IROTH;
    if (p & QFileDevice::WriteOther) m |= S_IWOTH;
    if (p & QFileDevice::ExeOther) m |= S_IXOTH;
    return m;
}

void SyncFolder(const QByteArray& dir)
{
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);   // the new name is on disk; a folder that cannot sync changes nothing
        ::close(fd);
    }
}

}  // namespace

void SetFileWriteFaultForTest(qint64 failAtByte) { gFailAtByte = failAtByte; }

FileWriteResult Write_File_Atomic(const QString& path, const std::function<bool(QIODevice& out)>& fill,
                                  int permissions)
{
    QString target = path;
    // A link whose target cannot be resolved keeps path, so the link itself is replaced.
    if (QFileInfo(path).isSymLink()) {
        const QString resolved = QFileInfo(path).canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    const QFileInfo info(target);
    const QByteArray targetName = QFile::encodeName(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QDir().mkpath(info.absolutePath());

    // The target itself: a folder in its place or a read-only file is not replaced,
    // as a file locked by another program would not be.
    mode_t mode = permissions != 0 ? ModeOf(permissions) : DefaultMode();
    struct stat st {};
    if (::stat(targetName.constData(), &st) == 0) {
        if (!S_ISREG(st.st_mode))
            return {FileWriteStatus::Locked, QStringLiteral("not a regular file")};
        if (::access(targetName.constData(), W_OK) != 0)
            return Fault(FileWriteStatus::Locked, "access", errno);
        // With no permissions given, the new file keeps the old one's mode, setuid, setgid and
        // sticky bits included.
        if (permissions == 0)
            mode = st.st_mode & 07777;
    }

    // The temporary file sits beside the target so that rename stays within one file system.
    QByteArray tmpName = targetName + ".tmpXXXXXX";
    const int fd = ::mkostemp(tmpName.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return Fault(IsPermissionError(err) ? FileWriteStatus::Locked : FileWriteStatus::Failed, "create", err);
    }
    // For failures while fd is open; a zero error means no system error, as for Cancelled.
    auto discard = [&](FileWriteStatus status, const char* what, int err) {
        ::close(fd);
        ::unlink(tmpName.constData());
        return err != 0 ? Fault(status, what, err) : FileWriteResult{status, QString()};
    };

    FdDevice out(fd, gFailAtByte);
    const bool filled = fill(out);
    // Draining comes before the fill's result is looked at, so a failed write gives Failed even
    // when the fill gave true.
    if (!out.drain())
        return discard(FileWriteStatus::Failed, "write", out.error());
    if (!filled)
        return discard(FileWriteStatus::Cancelled, nullptr, 0);
    if (::fchmod(fd, mode) != 0)
        return discard(FileWriteStatus::Failed, "chmod", errno);
    // The data must be on disk before the rename, so that a crash never leaves the target name on
    // an incomplete file.
    if (::fsync(fd) != 0)
        return discard(FileWriteStatus::Failed, "sync", errno);
    // Closed here rather than through discard, since fd must not be closed a second time.
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpName.constData());
        return Fault(FileWriteStatus::Failed, "close", err);
    }
    if (::rename(tmpName.constData(), targetName.constData()) != 0) {
        const int err = errno;
        ::unlink(tmpName.constData());
        return Fault(IsPermissionError(err) ? FileWriteStatus::Locked : FileWriteStatus::Failed, "rename", err);
    }
    // The folder's sync result is ignored: the file is already complete under its name.
    SyncFolder(folder);
    return {};
}

FileWriteResult Write_File_Atomic(const QString& path, const QByteArray& bytes, int permissions)
{
    // The fill succeeds only when write took every byte.
    return Write_File_Atomic(
        path, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); }, permissions);
}

}  // namespace ruzi
