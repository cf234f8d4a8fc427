#include "platform/atomic_file.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace ruzi {

namespace {

qint64 gFailAtByte = -1;

// Passes writes through to the save file and fails once the test limit is reached.
class LimitedDevice : public QIODevice {
public:
    LimitedDevice(QIODevice& target, qint64 limit) : target_(target), limit_(limit)
    {
        open(QIODevice::WriteOnly);
    }
    bool failed() const { return failed_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override
    {
        if (failed_)
            return -1;
        qint64 allowed = len;
        if (limit_ >= 0 && written_ + len > limit_) {
            allowed = limit_ - written_;
            failed_ = true;
        }
        const qint64 n = allowed > 0 ? target_.write(data, allowed) : 0;
        if (n != allowed)
            failed_ = true;
        written_ += n < 0 ? 0 : n;
        return failed_ ? -1 : n;
    }

private:
    QIODevice& target_;
    qint64 limit_;
    qint64 written_ = 0;
    bool failed_ = false;
};

}  // namespace

void SetFileWriteFaultForTest(qint64 failAtByte) { gFailAtByte = failAtByte; }

FileWriteResult Write_File_Atomic(const QString& path, const std::function<bool(QIODevice& out)>& fill,
                                  int permissions)
{
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {FileWriteStatus::Locked, file.errorString()};
    LimitedDevice out(file, gFailAtByte);
    if (!fill(out)) {
        file.cancelWriting();
        return {out.failed() ? FileWriteStatus::Failed : FileWriteStatus::Cancelled,
                out.failed() ? QStringLiteral("write failed") : QString()};
    }
    if (out.failed() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return {FileWriteStatus::Failed, file.errorString()};
    }
    if (permissions != 0)
        file.setPermissions(QFileDevice::Permissions(permissions));
    // commit() flushes, syncs to disk and renames; it fails when any write failed.
    if (!file.commit())
        return {FileWriteStatus::Failed, file.errorString()};
    return {};
}

FileWriteResult Write_File_Atomic(const QString& path, const QByteArray& bytes, int permissions)
{
    return Write_File_Atomic(
        path, [&](QIODevice& out) { return out.write(bytes) == bytes.size(); }, permissions);
}

}  // namespace ruzi
