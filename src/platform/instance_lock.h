#pragma once
// The single-running-copy test: a lock file in the user's runtime folder.
#include <QLockFile>
#include <QString>
#include <memory>

namespace ruzi {

class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    // False only when another running copy holds the lock. When the runtime folder
    // cannot take a lock file (missing, not writable), the temporary folder is used;
    // when neither can, no copy can be detected and the program is let start.
    bool tryLock();
    QString path() const { return path_; }

private:
    QString name_;
    QString path_;
    std::unique_ptr<QLockFile> lock_;
};

}  // namespace ruzi
