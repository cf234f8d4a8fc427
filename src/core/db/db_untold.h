#pragma once
// The note of what a start or an exit cut off before its box was answered left untold
// (Ruzi_Tessen.untold).
#include "core/db/db_judgement.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"

#include <QString>
#include <optional>
#include <vector>

namespace ruzi {

// What a start's restore or an exit's keep-aside did, kept in the program folder
// (Ruzi_Tessen.untold) from just before its last file step until the user has answered
// its box, so that a start after a kill can tell it.
struct DbUntold {
    DbRecoveryReport restore;     // restore.restoredFrom: a start put the database back
    RotationResult exit;          // exit.backupKeptAside: an exit kept the backup aside
    std::vector<DbJudged> judged;  // files a start's judgement kept aside
    bool empty() const
    {
        return restore.restoredFrom.isEmpty() && restore.foreignJournal.from.isEmpty() &&
               restore.keptJournals.empty() && exit.backupKeptAside.isEmpty() && judged.empty();
    }
};
// The note's file, Ruzi_Tessen.untold beside the database's name.
QString dbUntoldPath();
// Notes `untold` (replacing what was noted); false when it could not be written.
bool dbNoteUntold(const DbUntold& untold);
// Notes a journal kept aside (DbRecoveryReport::foreignJournal) beside what is noted
// already, every journal noted before kept, without opening any database; false when it
// could not be written.
bool dbNoteJournalUntold(const DbRecoveryReport::Unused& journal);
// What a start or an exit that was cut off before its box was answered left untold, as
// far as it still holds: a restore whose database is in place, a kept file that exists,
// with what it and the database hold now. A restore is worked out again from the files:
// the files kept aside that hold what the database lacks now, and whether the database
// is still the file put back (see DbRecoveryReport::changedSinceRestore). Nothing when
// all was told.
std::optional<DbUntold> dbUntold();
// The user has been told: the note is removed, all but the boxes an end left untold
// (db_untold_boxes.h), which stay until they are shown.
void dbClearUntold();

}  // namespace ruzi
