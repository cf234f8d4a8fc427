#include "platform/instance_lock.h"

#include <QDir>

namespace ruzi {

InstanceLock::InstanceLock(const QString& name)
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty())
        dir = QDir::tempPath();
    path_ = dir + QLatin1Char('/') + name + QStringLiteral(".lock");
    lock_ = std::make_unique<QLockFile>(path_);
    lock_->setStaleLockTime(0);  // a lock only goes stale when its process is gone
}

bool InstanceLock::tryLock() { return lock_->tryLock(0); }

}  // namespace ruzi
