#pragma once
// The one writer of whole files: the bytes go to a temporary file beside the target,
// every write is checked to its last byte, the file is synced to disk, and only a
// complete file replaces the target (the folder is synced after the rename). A failure
// leaves the previous file (or no file) in place and no temporary file behind.
#include <QIODevice>
#include <QString>

#include <functional>

namespace ruzi {

enum class FileWriteStatus {
    Ok,
    Cancelled,  // the fill function gave false and wrote nothing that failed
    Locked,     // the target or its folder cannot be written (read-only, in use, a folder)
    Failed,     // any other failure: disk full, I/O error, sync or rename failed
};

struct FileWriteResult {
    FileWriteStatus status = FileWriteStatus::Ok;
    QString reason;  // the system's own reason, for the log; never shown as the message
    int error = 0;   // the system's error (errno) of the step that failed; 0 when none
    bool ok() const { return status == FileWriteStatus::Ok; }
};

// Writes the file that `fill` produces into `out`. A write to `out` that fails makes the
// whole result Failed, even when `fill` ignores it and gives true. `permissions`
// (QFileDevice flags) is given to the new file; 0 keeps the mode of the file it replaces
// (a new file gets the default mode). A symbolic link is followed: its target is replaced.
FileWriteResult Write_File_Atomic(const QString& path, const std::function<bool(QIODevice& out)>& fill,
                                  int permissions = 0);
// The same for bytes already built.
FileWriteResult Write_File_Atomic(const QString& path, const QByteArray& bytes, int permissions = 0);

// Tests: every later write fails once `failAtByte` bytes of its file have been written,
// as a full disk would (-1 switches the fault off). No test needs a real full disk.
void SetFileWriteFaultForTest(qint64 failAtByte);

}  // namespace ruzi
