#pragma once
// The single-running-copy test: a lock file in the user's runtime folder.
#include <QLockFile>
#include <QString>
#include <memory>

namespace ruzi {

class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    // True when this process now holds the lock; false when another copy runs.
    bool tryLock();
    QString path() const { return path_; }

private:
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace ruzi
