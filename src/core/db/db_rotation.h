#pragma once
// The three database files of the program folder at exit: the compaction into
// Ruzi_Tessen_New.mdb, the backup Ruzi_Tessen.bak and the exchange that puts the compacted
// file in place, done so that Ruzi_Tessen.mdb exists at every moment. The start's repair
// of what a cut-off exit or a hand in the folder left is in db_recovery.h.
#include "core/db/db_access.h"
#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_half_write.h"

#include <QString>
#include <functional>
#include <optional>

namespace ruzi {

QString dbNewPath();  // App_Path + "Ruzi_Tessen_New.mdb"
QString dbBakPath();  // App_Path + "Ruzi_Tessen.bak"
// The compaction copy an exit writes for the database file `mdb`: beside the file a link
// leads to, else in the program folder (dbNewPath).
QString dbCopyPathFor(const QString& mdb);

// Writes a compacted copy of `source` to `target`; false when no complete copy exists.
using CompactFn = std::function<bool(const QString& source, const QString& target)>;

// What the exit's compaction did.
struct RotationResult {
    bool ok = false;
    QString reason;              // why it stopped (also in the log and Err_SQL.txt); empty when ok
    // The same as the engine or the system gave it, without the statement (the engine's
    // message, or the file operation with the system's reason), as the box names it.
    QString cause;
    // The cause of the failure as the file operation or the engine met it (a full disk:
    // Full); None when ok or when nothing more is known than the reason.
    DbFileFault fault = DbFileFault::None;
    QString failedIn;            // the folder of the file the failed step wrote
    // The text of the box of an Err_SQL.txt that could not take the reason (see
    // Write_Err_SQL_Quietly), told after the compaction's own; empty when written.
    QString errSqlFailure;
    // A failure left Ruzi_Tessen.bak as an earlier exit made it.
    bool backupUnchanged = false;
    // A failure came after the new backup was in place: Ruzi_Tessen.bak is the database
    // as it was at this exit, and the database was not compacted.
    bool backupPlaced = false;
    // A backup that was no usable database, or one that held draws or predictions the
    // database lacks (backupHoldsMore), kept aside under this name before the new backup
    // took its place.
    QString backupKeptAside;
    // Such a backup that could not be kept aside: nothing was compacted or rotated, so
    // that it stays as it is.
    QString backupNotKeptAside;
    // A backup that another program holds open with a write, or beside which a journal
    // lies (backupState InUse or JournalBeside): nothing was compacted or rotated, and the
    // backup was neither read nor renamed, so that the other program's commit lands in it.
    QString backupHeld;
    // The database holds another program's unfinished write, which a journal kept aside
    // would undo (see dbHalfWriteIn): nothing was compacted or rotated, the backup kept as
    // it was.
    std::optional<DbHalfWrite> halfWrite;
    // The database fails the engine's integrity check: nothing was compacted or rotated,
    // the backup kept as it was.
    bool databaseDamaged = false;
    // For those two: what the file that the box's steps put in the database's place (the
    // copy kept with the half write's journal, or the backup) lacks of the database as the
    // exit found it, which the box lists to enter again; not read where it is not known.
    DbLacks putBackLacks;
    // The integrity check could not run because another program held the database past
    // the wait every statement of the exit makes: nothing was compacted or rotated, the
    // backup kept as it was; the window stays open until the user ends without it.
    bool databaseInUse = false;
    // With databaseInUse: the check had passed, and a later step of the exit (its reads of
    // the history, its comparison of the backup, the write of its identity) was kept
    // waiting past the wait; the same is done and asked.
    bool inUseAfterCheck = false;
    // One of the three above: the exit kept everything as it was, on purpose.
    bool keptAsItWas() const { return !backupHeld.isEmpty() || halfWrite.has_value() || databaseDamaged; }
    DbFileState backupState = DbFileState::Complete;  // of the backup found, when one of the two is set
    // The backup found was complete, outside the database's history and not the one the
    // start judged, and held draws or predictions that the database lacks or holds
    // otherwise (a file put in its place while the program ran).
    bool backupHoldsMore = false;
    // For such a backup: what it and the database held, as the exit found them, what
    // the database lacks of it, and whether it holds everything the database holds (only
    // then is putting it in place advice that costs nothing).
    DbHoldings backupHolds;
    DbHoldings databaseHolds;
    DbLacks databaseLacks;
    bool backupHoldsAll = false;
    // It holds every row the database holds but not the database's last exit (see
    // dbHoldsHistoryOf): what the database's history did since the two parted (a deletion)
    // is not in it, so it is not offered in the database's place.
    bool backupLacksHistory = false;
    explicit operator bool() const { return ok; }
};

// A file's place on disk and its last change: a later stamp equal to it means the same
// file, neither replaced nor written in between.
struct DbFileStamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    // The inode's last change: a rename, a new link or a write sets it, and no copy
    // tool sets it back, as one may set back the time of the last change of content.
    qint64 changedNs = 0;
    bool operator==(const DbFileStamp&) const = default;
};
std::optional<DbFileStamp> dbFileStamp(const QString& path);

// 0. a Ruzi_Tessen.bak that is no usable database (and not the database under a second
// name), or a complete one that is neither in the database's history nor the file a start
// found an earlier state or judged to hold nothing more (see dbJudgeAtStart), holds
// something the database lacks or holds otherwise, and whose bytes no kept file holds
// yet, is kept aside as a synced copy (dbKeepCopyAside), noted first (dbNoteUntold), and
// keeps its own name until the new backup replaces it; when it cannot be (the note
// included), nothing else is done; a failure of a later step before the new backup is in
// place removes that copy again; 1. a leftover Ruzi_Tessen_New.mdb is deleted (the start
// has judged it); 2. the database is compacted into it (synced to disk), with this exit's
// new identity added to its history when the exit changed something, and given the
// database's mode; 3. the same identity is added to the database's history, so that the
// backup made of it carries this exit as its last; 4. Ruzi_Tessen.bak is replaced by the
// database as it is now (a hard link, or a synced copy where the file system has none);
// 5. the compacted file replaces Ruzi_Tessen.mdb in one rename. A Ruzi_Tessen.mdb that
// is a symbolic link stays one: the compacted file is
// written beside the file it points to (as Ruzi_Tessen_New.mdb there) and replaces that
// file; the backup stays in the program folder (a hard link to that file, or a copy of
// it on another drive). Closes the shared connections first. Not ok when a step failed;
// the steps after it are skipped and Ruzi_Tessen.mdb is still the database as it was, or
// the compacted copy once step 5 is done. Shows nothing: the reason (the engine's message
// or the system error, with the step) goes to the log (category "ruzi.db.rotation") and to
// Err_SQL.txt, and what the caller tells the user comes back in the result (a failed
// write of Err_SQL.txt too).
RotationResult compactAndRotate(const CompactFn& compact = {});

// The file a database path leads to: the path itself, or, for a symbolic link, the file
// it points to (through every link), whether or not that file exists.
QString dbLinkTarget(const QString& path);

// Tests: the compaction compactAndRotate uses when it is given none (an empty function
// restores DB_Compact_Database), so a test can make it fail part-way.
void SetCompactForTest(CompactFn compact);
// Tests: called by compactAndRotate after each of its steps with the step's name
// ("noted", "kept aside", "compacted", "marked", "backup linked", "backup placed",
// "renamed"), by dbJudgeAtStart with "judge noted" (a keep-aside noted, no file touched)
// and "judge kept" (the file kept aside, the database's history as it was), and by
// recoverDatabaseFiles in a restore with "noted" (the restore noted, no file touched),
// "copied" (the backup's copy whole under its temporary name) and "restored" (the
// database back), so that a test can end the process there as a kill would.
void SetRotationStepHookForTest(std::function<void(const char* step)> hook);

}  // namespace ruzi
