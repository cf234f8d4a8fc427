#pragma once
// File operations on the database files of the program folder, shared by the exit's
// compaction and the start's recovery: synced copies, renames over a name, the folder
// synced after them, and the test that tells a complete database from a partial one.
// Each gives false on failure (with the reason in the log). The states of a file
// (DbFileState, dbCheckFile) are also read by the start's boxes; the rest is internal to
// src/core/db.
#include "core/db/db_access.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

struct sqlite3;

namespace ruzi {

struct DbRecoveryReport;

// What a database file of the program folder is worth, as far as the program can tell
// without changing it.
enum class DbFileState {
    Complete,     // opens with the key of the settings, whole, every fixed table and query, passes the integrity check
    Missing,      // no such file
    Unreadable,   // the file cannot be read
    CutOff,       // shorter than the database it holds, or a copy whose writing stopped part-way
    NotDatabase,  // not a database file at all
    WrongKey,     // a database that the key of the settings does not open (or, encrypted, damaged in its first page)
    // No key in the settings, and the file reads as random bytes: an encrypted database
    // (whose key is not in the settings) cannot be told from a file that is none.
    NotDatabaseOrKeyMissing,
    Incomplete,   // opens, but fixed tables or saved queries are missing
    Damaged,      // opens, but fails the engine's integrity check
    // Another program holds the file open with a write (its lock on the file, or its cache
    // spilled into the file): what the file holds is known once that write ends. Neither
    // broken nor a key fault; nothing replaces or renames it meanwhile.
    InUse,
    // A rollback journal that the engine would play lies beside the file (a write cut
    // off): what the file holds is known once a start has settled the journal by whose
    // it is (db_journal.cpp). A check never plays it.
    JournalBeside,
};
// Opens the file read-only first: a file that another program holds with a write, or
// beside which a journal would be played, is InUse or JournalBeside, and nothing of it is
// read further (no journal played, no lock waited for).
DbFileState dbCheckFile(const QString& path);
// That first look alone: InUse or JournalBeside, or none when neither holds.
std::optional<DbFileState> dbHeldState(const QString& path);
// The file may be a database that another key (or a key at all) would open.
inline bool dbKeyMayOpen(DbFileState state)
{
    return state == DbFileState::WrongKey || state == DbFileState::NotDatabaseOrKeyMissing;
}

// The last failure of these operations: what was done and the system's reason
// ("rename a -> b: No space left on device").
QString dbLastFileError();
// The cause of that failure: Full for a disk without room (or a quota reached), Io for
// any other.
DbFileFault dbLastFileFault();

// Keeps the failure of a file step of the layer's own (`what`: the step and its file) for
// dbLastFileError and dbLastFileFault, with the system's error `err`.
void dbFileFailed(const QString& what, int err);

// One whole number that `sql` gives on `db`, its `params` bound in order; -1 when the
// query fails or gives no row.
qint64 dbNumber(sqlite3* db, const QByteArray& sql, const QVariantList& params = {});

// Tests: asked before each dbRenameOver and dbKeepCopyAside; a non-zero answer fails it
// with that system error (EPERM, ...) without trying it. An empty function: none fail.
void SetRenameFaultForTest(std::function<int(const QString& from, const QString& to)> fault);
// Tests: asked before each dbSyncPath, in the same way.
void SetSyncFaultForTest(std::function<int(const QString& path)> fault);

// What an exit writes into its compacted copy besides the rows.
struct DbCompactExit {
    std::optional<qint64> id;  // the exit's new identity; none: the exit changed nothing
    QByteArray digest;         // of the draws and predictions, kept with the identity
    // The draws the exit left: the newest draw number (0: none) and the digest of every
    // draw (see dbDrawsDigest), kept with the identity where the file has exit_draws.
    qint64 newestDraw = 0;
    QByteArray drawsDigest;
    // The same draws draw by draw (see dbDrawSet), kept once under drawsDigest where the
    // file has exit_draw_sets.
    QByteArray drawSet;
};
// Adds the exit `exit` (it has an identity) to the history of the schema `schema` ("main",
// or an attached file) of the open database `db`, with its digest and its draws (where
// the file has exit_draws and the exit carries them); false with the engine's error on
// `db`.
bool dbInsertExit(sqlite3* db, const QByteArray& schema, const DbCompactExit& exit);
// DB_Compact_Database for an exit: its new identity (when it has one) added to the copy's
// exit history with its digest, and the judged backup's record left out (the copy is
// never beside that backup), written with the rows before the copy's version (the source
// keeps its own history).
DbStepResult dbCompactMarked(const QString& source, const QString& target, const std::optional<DbCompactExit>& exit);

// Tests: called by DB_Compact_Database on its connection with "attached" (the copy is
// attached, nothing written yet) and "exported" (every table, view, index and row is in
// the copy, its version not yet), so that a test can limit the copy or take it as a kill
// at that moment would leave it.
void SetCompactHookForTest(std::function<void(sqlite3* db, const char* step)> hook);

// Tells the test hook of SetRotationStepHookForTest that a file step is done.
void dbFileStepReached(const char* step);

bool dbSyncPath(const QString& path);
// Syncs the folder that holds the database, so that its renames are on disk.
bool dbSyncFolder();
bool dbRemoveIfPresent(const QString& path);
bool dbRenameOver(const QString& from, const QString& to);
// A synced byte copy of `from` under `to` (which must not exist), with the mode of `from`.
bool dbCopySynced(const QString& from, const QString& to);
// A synced copy of `from` under `to`, which it replaces in one rename (written first under
// `to` + ".tmp"), the folder synced; `step`, when given, is reached (dbFileStepReached)
// once the copy is whole under its temporary name. On failure nothing is left under the
// temporary name and `to` is as it was.
bool dbPlaceCopy(const QString& from, const QString& to, const char* step = nullptr);
// Both names lead to one file (two links of one inode).
bool dbSameFile(const QString& a, const QString& b);
// `to` gets the permission bits of `from`.
bool dbCopyMode(const QString& from, const QString& to);

// Moves `path` (and its rollback journal, if one lies beside it) to a name that nothing
// of the program deletes or reuses: `path` + ".unused-" + date and time (+ a number when
// taken). The file is kept, never deleted. Gives the new name, empty on failure.
QString dbKeepAside(const QString& path);
// The same under `aside` (see dbAsideName), chosen and noted before it is made.
bool dbKeepAsideAs(const QString& path, const QString& aside);
// The name dbKeepAside and dbKeepCopyAside give `path` now: one that no file (or journal)
// holds.
QString dbAsideName(const QString& path);
// A synced copy of `path` under such a name, a file of its own that nothing written into
// `path` afterwards changes, so that `path` keeps its name until something else takes its
// place. Gives the new name, empty on failure (nothing is left under it then).
QString dbKeepCopyAside(const QString& path);
// The same under `aside` (see dbAsideName), chosen and noted before it is made.
bool dbKeepCopyAsideAs(const QString& path, const QString& aside);

// A Ruzi_Tessen.mdb that is a symbolic link to a file the program keeps and never writes
// (a kept file, Ruzi_Tessen*.unused-*, or the backup): what the program wrote into the
// database would change that file. The link is replaced by a synced copy of the file it
// leads to, in one rename, the folder synced; that file keeps its bytes. A link to any
// other file (the user's own place for the database, another drive) stays a link. When
// the copy cannot be put in place, the link is left as it was and
// report.linkNotSeparated names the file it leads to.
void dbSeparateLinkFromKept(DbRecoveryReport& report);

// A complete database: it opens with the key of the settings, holds a schema version,
// every table and saved query that comes with the file, and passes the engine's full
// integrity check. The compaction writes the version last, after it has checked that the
// copy holds every row of the database, so a copy cut off part-way has none.
bool dbIsComplete(const QString& path);

}  // namespace ruzi
