#include "platform/instance_lock.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzi {

Q_LOGGING_CATEGORY(lcLock, "ruzi.lock")

namespace {

// Clears whatever stands at `name` and is not a plain file: a folder (moved aside when
// it is not empty, so nothing in it is lost), a symbolic link, a pipe.
bool ClearNonFile(const QByteArray& name)
{
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return true;
    if (S_ISDIR(st.st_mode)) {
        if (::rmdir(name.constData()) == 0)
            return true;
        for (int i = 1; i < 100; ++i) {
            const QByteArray aside = name + ".old" + QByteArray::number(i);
            if (::access(aside.constData(), F_OK) != 0)
                return ::rename(name.constData(), aside.constData()) == 0;
        }
        return false;
    }
    return ::unlink(name.constData()) == 0;
}

}  // namespace

InstanceLock::InstanceLock(const QString& path) : path_(path) {}

InstanceLock::~InstanceLock()
{
    if (fd_ >= 0)
        ::close(fd_);   // closing lets the lock go; the file stays for the next copy
}

QString InstanceLock::lockPathBeside(const QString& folder)
{
    return folder + QStringLiteral("Ruzi_Tessen.lock");
}

InstanceLock::Result InstanceLock::tryLock()
{
    if (fd_ >= 0)
        return Result::Acquired;
    const QByteArray name = QFile::encodeName(path_);
    if (!ClearNonFile(name)) {
        error_ = errno;
        qCWarning(lcLock) << "cannot replace" << path_ << ":" << qt_error_string(error_);
        return Result::Unusable;
    }
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);   // a read-only file locks too
    if (fd < 0) {
        error_ = errno;
        qCWarning(lcLock) << "cannot open" << path_ << ":" << qt_error_string(error_);
        return Result::Unusable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            return Result::HeldByOther;
        error_ = err;
        qCWarning(lcLock) << "cannot lock" << path_ << ":" << qt_error_string(err);
        return Result::Unusable;
    }
    fd_ = fd;
    return Result::Acquired;
}

}  // namespace ruzi
