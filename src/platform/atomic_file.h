#pragma once
// The one writer of whole files: the bytes go to a temporary file beside the target,
// every byte is checked and the file is synced to disk, and only a complete file
// replaces the target. A failure leaves the previous file (or no file) in place.
#include <QIODevice>
#include <QString>

#include <functional>

namespace ruzi {

enum class FileWriteStatus {
    Ok,
    Cancelled,  // the fill function gave false: nothing was written
    Locked,     // the target or its folder cannot be written (read-only, in use)
    Failed,     // any other failure: disk full, I/O error, rename failed
};

struct FileWriteResult {
    FileWriteStatus status = FileWriteStatus::Ok;
    QString reason;  // the system's own reason, for the log; never shown as the message
    bool ok() const { return status == FileWriteStatus::Ok; }
};

// Writes the file that `fill` produces into `out`. `permissions` (QFileDevice flags, 0
// for the default) is applied to the new file before it replaces the target.
FileWriteResult Write_File_Atomic(const QString& path, const std::function<bool(QIODevice& out)>& fill,
                                  int permissions = 0);
// The same for bytes already built.
FileWriteResult Write_File_Atomic(const QString& path, const QByteArray& bytes, int permissions = 0);

// Tests: the next writes fail once `failAtByte` bytes have been written (-1 switches
// the fault off). Lets a test stand in for a full disk without one.
void SetFileWriteFaultForTest(qint64 failAtByte);

}  // namespace ruzi
