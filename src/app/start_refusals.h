#pragma once
// The boxes of a start refused before anything is opened, because the data folder or
// its lock file cannot be used: each names the file or folder at fault and says why,
// with what would help where the user can do it.
#include "shell/start_notices.h"

#include <QString>

namespace ruzi {

// What stands where the data folder `folder`, or a folder above it, should be: the
// nearest entry on the way up that exists and is no folder (a link to nowhere too);
// empty when there is none.
QString fileInPlaceOfFolder(const QString& folder);

// The folder itself when it exists, else the nearest folder above it that does (where
// it would be made); empty when none does.
QString nearestExistingFolder(const QString& folder);

// The box of a start whose data folder `folder` could not be made: a file in its place
// (named), else the folder to make writable: the data folder itself when it exists, else
// the nearest folder above it, in which it is to be made.
StartNotice folderRefusalNotice(const QString& folder);

// The box of a start that could not open the lock file of `folder`, the system's error
// being `error`: the lock file named with why (another user's file, with that user, or
// the system's reason); without a lock file there, as folderRefusalNotice.
StartNotice lockRefusalNotice(const QString& folder, int error);

}  // namespace ruzi
