#pragma once
// Facts about a file or a failed system call that a box names as the cause of a failure:
// the other user a file belongs to, a disk with no room, a folder that takes no new
// file, the system's reason in words.
#include <QString>

namespace ruzi {

// The name of the user that `path` (a link followed) belongs to, when the file exists and
// belongs to a user other than the one this process runs as; empty otherwise. A user
// the system has no name for is given as "UID n".
QString otherUserOwning(const QString& path);

// True for the system's errors of a disk that has no room left for the write (ENOSPC, and
// EDQUOT: the user's quota on it is used up).
bool isNoRoomError(int err);

// A new file can be made in `folder` now (a file is made there and removed again): not so
// in a read-only folder, on a read-only drive, or where the user may not write, even
// when the files already in it can be written.
bool folderTakesNewFiles(const QString& folder);

// The system's reason for `err`, in Japanese for the usual causes of a file that cannot
// be opened, else the system's own text.
QString systemReasonText(int err);

}  // namespace ruzi
