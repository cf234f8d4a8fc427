#include "platform/instance_lock.h"

#include <QDir>

namespace ruzi {

namespace {

std::unique_ptr<QLockFile> MakeLock(const QString& path)
{
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // a lock only goes stale when its process is gone
    return lock;
}

}  // namespace

InstanceLock::InstanceLock(const QString& name) : name_(name)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    path_ = dir + QLatin1Char('/') + name + QStringLiteral(".lock");
    lock_ = MakeLock(path_);
}

bool InstanceLock::tryLock()
{
    if (lock_->tryLock(0))
        return true;
    if (lock_->error() == QLockFile::LockFailedError)
        return false;  // another running copy holds it
    // The folder could not take the lock file: that is no second copy.
    const QString fallback = QDir::tempPath() + QLatin1Char('/') + name_ + QStringLiteral(".lock");
    if (fallback != path_) {
        auto lock = MakeLock(fallback);
        if (lock->tryLock(0)) {
            path_ = fallback;
            lock_ = std::move(lock);
            return true;
        }
        if (lock->error() == QLockFile::LockFailedError)
            return false;
    }
    return true;
}

}  // namespace ruzi
