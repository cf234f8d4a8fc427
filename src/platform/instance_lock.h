#pragma once
// The single-running-copy test: an advisory lock (flock) on a lock file beside the
// database, so every copy that would open that database finds the same lock whatever
// its environment. The kernel lets the lock go with the process that held it, so only a
// live copy counts: a lock file left behind, empty, of any contents, or written by
// another host's copy, is taken over; a folder or other non-file in its place is replaced.
#include <QString>

namespace ruzi {

class InstanceLock {
public:
    enum class Result {
        Acquired,      // this copy holds the lock until the object goes
        HeldByOther,   // another running copy holds it
        Unusable,      // the lock file cannot be made or opened (read-only folder, no space,
                       // another user's file); error() says why
    };

    // `path` is the lock file; see lockPathBeside().
    explicit InstanceLock(const QString& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result tryLock();
    bool held() const { return fd_ >= 0; }
    // After Unusable: the system's error (errno) of the step that failed.
    int error() const { return error_; }
    QString path() const { return path_; }
    // The lock file of the database folder `folder` (ending in "/").
    static QString lockPathBeside(const QString& folder);

private:
    QString path_;
    int fd_ = -1;
    int error_ = 0;
};

}  // namespace ruzi
