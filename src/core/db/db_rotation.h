#pragma once
// The three database files of the program folder at exit and at start: the compaction
// into Ruzi_Tessen_New.mdb, the backup Ruzi_Tessen.bak and the exchange that puts the
// compacted file in place, done so that Ruzi_Tessen.mdb exists at every moment; and the
// start's repair of what a cut-off exit or a hand in the folder left: a folder without
// Ruzi_Tessen.mdb, a backup that is the database itself under a second name, and the
// temporary files of the database layer.
#include "core/db/db_access.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3;

namespace ruzi {

QString dbNewPath();  // App_Path + "Ruzi_Tessen_New.mdb"
QString dbBakPath();  // App_Path + "Ruzi_Tessen.bak"
// The compaction copy an exit writes for the database file `mdb`: beside the file a link
// leads to, else in the program folder (dbNewPath).
QString dbCopyPathFor(const QString& mdb);

// Writes a compacted copy of `source` to `target`; false when no complete copy exists.
using CompactFn = std::function<bool(const QString& source, const QString& target)>;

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

// What a database file holds, as a box tells the user: the last draw and the number of
// stored predictions; and its exit history (see the table of moments in db_rotation.cpp):
// how many exits it holds and the identity of the last exit that changed something.
// Deleting draws or predictions changes no history until the exit.
struct DbHoldings {
    bool read = false;          // the file opened with the key of the settings
    qint64 lastDraw = 0;        // 0: no draw
    qint64 draws = 0;           // rows of past_data
    qint64 predictions = 0;     // rows of result_data
    qint64 exits = 0;           // rows of exit_history
    // The newest exit of its history; none: a file of an earlier version, or a database
    // that no exit has written yet.
    std::optional<qint64> lastExit;
};
DbHoldings dbHoldings(const QString& path);

// The exit history of the database at `database` holds the exit `exit`: the file that
// exit wrote is an earlier state of the database. False for no exit.
bool dbDescendsFrom(const QString& database, std::optional<qint64> exit);
// The same for the file at `file`: the database's history holds the file's last exit, or
// an exit that left the same draws and predictions (the same digest) as that one. False
// for a file without a history.
bool dbDescendsFrom(const QString& database, const QString& file);
// The history of `file` holds the last state of `replaced` (its last exit, or one with
// the same digest): `file` descends from `replaced`, so putting it in its place undoes
// nothing that `replaced`'s history holds (a deletion made on another machine, whose
// database was copied over this one). True when `replaced` has no history (a file of an
// earlier version, or one no exit wrote yet): then what each file holds alone decides.
bool dbHoldsHistoryOf(const QString& file, const QString& replaced);

// A draw's row as a file holds it. A value the row lacks (NULL) is 0 or empty.
struct DbDrawRow {
    QString date;                  // YMD as stored (yyyy-mm-dd)
    std::array<int, 6> numbers{};  // TNo1..TNo6
    int bonus = 0;                 // TNoB
    QString setBall;               // A..J
    bool operator==(const DbDrawRow&) const = default;
};
// A draw that two files both hold, each its own way (a correction made in one of them,
// or the same draw typed differently in each).
struct DbDrawVersions {
    qint64 draw = 0;
    DbDrawRow file;      // as the file compared holds it
    DbDrawRow database;  // as the other holds it
    bool operator==(const DbDrawVersions&) const = default;
};

// What one database file holds that another lacks or holds otherwise: a draw whose row
// is missing, a draw whose row differs (its date, numbers, bonus or set ball: both
// versions, for the user to choose; never one to enter over the other), and stored
// predictions (combinations of a draw) that the other does not hold, counted by draw;
// those of a draw after the last draw of both files (the coming draw's, which the user
// can enter again with ６ and セット) also with their numbers.
struct DbLacks {
    bool read = false;  // both files opened with the key of the settings
    std::vector<qint64> draws;                           // draws the other lacks, ascending
    std::vector<std::pair<qint64, qint64>> predictions;  // (draw, combinations), ascending by draw
    qint64 lastDrawn = 0;  // the last draw of either file: predictions up to it are past records
    // The combinations of predictions of a draw after lastDrawn, as the prediction list
    // shows them (01-02-03-04-05-06), by draw and in the order of the list.
    std::vector<std::pair<qint64, QString>> coming;
    std::vector<DbDrawVersions> differing;  // draws both hold otherwise, ascending
    // The last draw of the other (0: none): a prediction entered there is stored for the
    // draw after it. -1: not known.
    qint64 databaseLast = -1;
    // Draws the other deleted after the two parted (both held them, as the newest exit
    // both histories hold left them) that the file changed since: the file's version,
    // ascending, for the user to judge; never among `draws`. A deleted draw the file
    // left as it was is neither.
    std::vector<std::pair<qint64, DbDrawRow>> deletedChanged = {};
    // Every draw of the file the other deleted after the two parted (those of
    // deletedChanged among them), ascending: a prediction of the draw after one of them
    // waits for it to be entered again.
    std::vector<qint64> deleted = {};
    // Anything the other lacks or holds otherwise.
    bool any() const
    {
        return !draws.empty() || !differing.empty() || !predictions.empty() || !deletedChanged.empty();
    }
};
// What `database` lacks of `file` (`database` empty or missing: everything `file` holds).
DbLacks dbLacks(const QString& file, const QString& database);

// A database that holds another program's unfinished write: a start found beside it a hot
// journal without a record of page 1 (a database browser's write killed after its cache
// spilled, before its commit journaled page 1), and kept that journal aside with a copy of
// the database as it was, the journal's file (see KeepJournalAside in db_journal.cpp).
// Put back together, the two give the database as it was before that write.
struct DbHalfWrite {
    QString journal;  // the journal as kept aside
    QString copy;     // the copy of the database it was kept with
    bool operator==(const DbHalfWrite&) const = default;
};
// What a file holding such a write holds, by which its note knows it wherever it lies (a
// copy of the folder, another drive, a remount: device and inode change, the bytes do not).
// Every digest is SHA-256, in hex.
struct DbHalfFile {
    qint64 pageSize = 0;      // the journal's page size
    QByteArray pageOne;       // page 1 as the write left it (the write does not reach it)
    qint64 mark = -1;         // the write mark it carries (-1: none read)
    qint64 writtenPage = 0;   // a page of the write that the file holds otherwise than the
                              // journal's record of it (0: none)
    QByteArray written;       // that page as the file holds it
    QByteArray journal;       // the journal's bytes (the pair's record of the journal)
};
// The file `file`, with the journal `journal` of another program's write beside it, as the
// note knows it; read where the journal is read whole for its pair.
DbHalfFile dbHalfFileOf(const QString& file, const QString& journal);
// The write mark of `file` (page 1 of `pageSize` bytes; an encrypted one read with the key
// of the settings); none when it cannot be read.
std::optional<quint32> dbFileMark(const QString& file, qint64 pageSize);
// Notes that the database file `mdb`, which is `file`, holds such a write, with its journal
// and copy kept aside as `halfWrite` names them (by their names, beside `mdb`), in
// Ruzi_Tessen.halfwrites beside the note of the untold; false when it could not be
// written. The table of moments in db_half_write.cpp says when the note holds.
bool dbNoteHalfWrite(const QString& mdb, const DbHalfWrite& halfWrite, const DbHalfFile& file);
// The note that holds for the file `mdb` as it is now, by what the file holds; none when the
// database is another file (the steps of the start's box followed, another file put in its
// place) or when the journal or the copy kept aside is gone. A note that holds takes the
// file as it is now as its own (the program's writes since, see the table of moments).
std::optional<DbHalfWrite> dbHalfWriteIn(const QString& mdb);
// At each start, once the journal is settled: notes whose journal or copy is gone end; a
// note that holds for the database `mdb` takes the file as it is; one that does not holds
// from then on only for the file as it was last left by the program (a copy, the file moved
// back), never for a later write of another file.
void dbSettleHalfWriteNotes(const QString& mdb);
// The pair of the journal of digest `journal` (hex) was played: the write is undone, and its
// notes end.
void dbForgetHalfWritesOfJournal(const QByteArray& journal);
// Notes whose journal of digest `journal` (hex) is kept aside again, under `keptAs`, follow it.
void dbHalfWriteJournalKeptAs(const QByteArray& journal, const QString& keptAs);
// Removes the note of `halfWrite` made by this start, whose keep-aside failed.
void dbUnnoteHalfWrite(const DbHalfWrite& halfWrite);
// The note's file.
QString dbHalfWritesPath();
// Notes, in the same file, that an exit left the backup `bak` because another program
// held it with a write (whatever file is the backup, until an exit renews it); false when
// it could not be written.
bool dbNoteBackupHeld(const QString& bak);
// An exit left the backup `bak` held by another program, and no exit renewed it since.
bool dbBackupWasHeld(const QString& bak);
// The backup was renewed: no note of a held backup holds any more.
void dbForgetBackupHeld();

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

// A complete file that a later exit would replace or remove, judged at the start because
// it is outside the database's history: it held something the database lacks or holds
// otherwise, and was kept aside.
struct DbJudged {
    QString from;    // the file as found: Ruzi_Tessen.bak or a compaction copy
    QString keptAs;  // the name it is kept aside under; empty: it could not be, and keeps its name
    DbHoldings holds;
    DbHoldings databaseHolds;
    DbLacks databaseLacks;  // what the database lacks of it
    // It holds everything the database holds and descends from it (dbHoldsHistoryOf):
    // the only file offered in the database's place.
    bool holdsAll = false;
    bool lacksHistory = false;  // it holds every row of the database, but not its history
};
// What the start's judgement did, so that the user is told at once and the exit knows
// what was judged.
struct DbStartJudgement {
    std::vector<DbJudged> kept;  // in the order judged: the compaction copy, then the backup
    // A compaction copy that holds more could not be kept aside: the exit, which deletes
    // a leftover copy, must not compact in this run.
    bool copyAtRisk = false;
};
// Judges, before the user changes anything, every other complete file that a later exit
// would replace or remove: Ruzi_Tessen.bak when it is not the database under a second
// name, and a Ruzi_Tessen_New.mdb left by an exit that was cut off (beside the file a
// link leads to). A file whose last exit (or that exit's digest) is in the database's
// history is an earlier state of it and needs nothing. Any other is compared by content: one that holds a row the
// database lacks or holds otherwise is kept aside (noted first; the backup as a synced
// copy of its own, so that it keeps its name until the exit replaces it; the copy
// renamed), unless a kept file holds its bytes already; one that holds nothing more gives
// the database its history (the kept file put in place as advised, a copy that lacks
// nothing, a file of an earlier version: one rule for all three). Only a backup found an
// earlier state or judged to hold nothing more is recorded in the database by its stamp
// (dbFileStamp): while it is that same, unchanged file, later starts leave it be and the
// exit replaces it without opening or comparing it again. Shows nothing.
DbStartJudgement dbJudgeAtStart();

// The rollback journal of the database file `path` (`path` + "-journal").
QString dbJournalPath(const QString& path);
// A journal by its name: a database's journal, or one kept aside under a name of its own
// (dbAsideName of a journal).
bool dbIsJournalName(const QString& path);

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
// Tests: called by DB_Compact_Database on its connection with "attached" (the copy is
// attached, nothing written yet) and "exported" (every table, view, index and row is in
// the copy, its version not yet), so that a test can limit the copy or take it as a kill
// at that moment would leave it.
void SetCompactHookForTest(std::function<void(sqlite3* db, const char* step)> hook);

// A complete file kept aside earlier (see dbKeepAside), beside a database.
struct DbKeptFile {
    QString path;
    DbHoldings holds;
    DbLacks databaseLacks;  // what the database lacks of it
    // It holds everything the database holds and descends from it (dbHoldsHistoryOf).
    bool holdsAll = false;
    bool lacksHistory = false;  // it holds every row of the database, but not its history
    // It would hold all, but the other kept files' predictions of draws the database has
    // not reached, which the user can enter in order with the database in place, would be
    // past draws in it: never offered in the database's place (holdsAll false).
    bool keptForOthers = false;
};
// The complete files kept aside in the database's folder that hold something `database`
// lacks or holds otherwise (`database` empty: any that holds a draw or a prediction), the
// one that holds the most first: the most draws, then predictions, the last draw, the
// exits of its history and the time it was written. Checks each in full: for a start that has
// something to say anyway.
std::vector<DbKeptFile> dbKeptFilesHoldingMore(const QString& database);

// What the start's repair of the database files did, so that the user can be told.
struct DbRecoveryReport {
    // A file the start found and could not use.
    struct Unused {
        Unused(QString from = {}, QString to = {}, DbFileState state = DbFileState::NotDatabase, QString owner = {})
            : from(std::move(from)), to(std::move(to)), state(state), owner(std::move(owner))
        {
        }
        QString from;       // its name (full path)
        QString to;         // the name it was kept aside under; empty: the rename failed, it keeps its name
        DbFileState state = DbFileState::NotDatabase;  // why it was not used (a journal: NotDatabase)
        // A journal: the file of the database's folder it belongs to, found by what that
        // file carries (see the table of moments in db_journal.cpp); empty: none found.
        QString owner;
        // A journal kept with a copy of its file whose pair could not be recorded: the
        // record's file (Ruzi_Tessen.journals). Put back beside that copy, it would be
        // kept aside again: there are no steps to give. Empty: recorded, or none needed.
        QString notRecorded;
    };
    bool databaseMissing = false;  // Ruzi_Tessen.mdb was missing or empty
    QString restoredFrom;          // the file the database was put back from; empty: none
    DbHoldings restoredHolds;      // what that file held when the restore was noted
    std::vector<Unused> unused;    // in the order they were met
    QString notSeparated;          // a backup that stayed a second name of the database
    // Ruzi_Tessen.mdb stayed a symbolic link to this file, a kept file or the backup,
    // which it could not be made a copy of (see dbSeparateLinkFromKept): nothing may open
    // the database, or the program would write into that file.
    QString linkNotSeparated;
    // A hot rollback journal beside the database that was not proven to be the
    // database's own (see dbSettleBeforeOpen): kept aside under `to`, the database file
    // untouched. `to` empty: it could not be kept aside, and nothing may open the
    // database (the engine would play it).
    Unused foreignJournal;
    // The same beside the backup (Ruzi_Tessen.bak-journal), judged by the same rule: kept
    // aside under `to`, the backup untouched. `to` empty: it could not be kept aside, and
    // the start stops before anything opens the backup.
    Unused backupJournal;
    // A hot rollback journal beside the database and a key of the settings that opens
    // neither the database's page 1 nor the journal's: both are left as they are, and
    // nothing may open the database in this start (the engine plays a journal whatever
    // the key); the start stops at the key. The database's state under that key
    // (WrongKey, or NotDatabaseOrKeyMissing without a key).
    std::optional<DbFileState> journalLeftForKey;
    // Journals kept aside by earlier starts and noted, not yet told (see dbUntold).
    std::vector<Unused> keptJournals;
    // A kept file that the database stayed a second name of (see dbSettleBeforeOpen):
    // nothing may open the database, or the program would write into that file.
    QString notSeparatedFromKept;
    // The note of what is still to be told (dbUntoldPath) could not be written.
    QString noteFailed;
    // A journal left beside the database: nothing may open it in this start.
    bool journalStopsStart() const
    {
        return (!foreignJournal.from.isEmpty() && foreignJournal.to.isEmpty()) ||
               (!backupJournal.from.isEmpty() && backupJournal.to.isEmpty()) || journalLeftForKey.has_value();
    }
    // Ruzi_Tessen.mdb was missing and a file that could take its place may be a database
    // that another key would open: the files found, each with its state, left under their
    // names (`to` empty). Nothing was kept aside and no database is to be made under this
    // key: the start stops, and the next one, with the key put right, restores as usual.
    std::vector<Unused> leftForKey;
    // A file kept aside by an earlier start or exit that opens with the key of this one
    // and is complete (the one that holds the most); looked for only when the start has
    // something to say. Empty: none.
    QString usableAside;
    // After a restore, or before a new, empty database is begun: every complete file
    // kept aside that holds something the database lacks (see dbKeptFilesHoldingMore).
    std::vector<DbKeptFile> keptHoldingMore;
    // A restore told again (see dbUntold) whose database no longer holds what was put back
    // (another file put in its place, as a box advised, or the file changed by hand): what
    // the database holds now, and the complete files kept aside whose every draw and
    // prediction it holds.
    std::optional<DbHoldings> changedSinceRestore;
    std::vector<QString> keptHeldNow;
    // Ruzi_Tessen.mdb is a symbolic link to this file, which is missing (a drive not
    // connected): nothing was done, so that the link leads to the database again once
    // the file is back.
    QString missingLinkTarget;
    // A complete file that could not be put in the place of the missing database (a full
    // disk): it keeps its name and no database is made, so that the next start, with the
    // cause lifted, restores from it. The cause is restoreFault.
    QString restoreFailed;
    DbFileFault restoreFault = DbFileFault::None;
    // The compaction copy could not be kept aside: the exit, which deletes a leftover
    // copy before it compacts, must not compact in this session.
    bool copyAtRisk() const
    {
        for (const Unused& u : unused)
            if (u.to.isEmpty() && u.from == dbNewPath())
                return true;
        return false;
    }
};

// The first step of a start, before anything opens Ruzi_Tessen.mdb (the file a link leads
// to): a database that is a symbolic link to a kept file or to the backup becomes a copy
// of it (dbSeparateLinkFromKept; report.linkNotSeparated when it cannot), and one that is a
// second name of a kept file (Ruzi_Tessen*.unused-*, made with
// ln) becomes a file of its own, the kept file keeping its bytes (report.notSeparatedFromKept
// when it cannot; either failure ends the settling there); then a journal the
// engine calls hot beside it is settled by whose it is (the table of moments in
// db_journal.cpp): the database's own is played as the engine plays it, quietly; one not
// proven its own is kept aside (report.foreignJournal, noted first with
// dbNoteJournalUntold, with the file of the folder it belongs to where one is found);
// a key that opens neither page 1 leaves both (report.journalLeftForKey). Then a hot
// journal beside the backup (Ruzi_Tessen.bak-journal) by the same rule: the backup's own
// played quietly, one not proven its own kept aside (report.backupJournal); under a key
// that opens neither page 1 both are left. Another connection's live journal is left
// alone. Pages are read from memory: the settling writes no file but what the engine's
// playback writes and the kept files. A scratch file that an earlier version left beside
// the database is removed. Idempotent; shows nothing.
void dbSettleBeforeOpen(DbRecoveryReport& report);
// A hot journal lies beside the database file `file` and is proven `file`'s own by the
// rule of the table of moments in db_journal.cpp (its mark, the fallbacks, a recorded
// pair; one that restores nothing is any file's): playing it makes `file` what it was
// before the write cut off. False without a hot journal, for another connection's live
// one, or for one not proven. Plays and changes nothing.
bool dbJournalIsOwnedBy(const QString& file);
// Tests: how many times the settling has run in this process (once per start).
qint64 dbSettlingsForTest();

// Puts the database files in order before the database is opened, and gives true when a
// database was put back (a Ruzi_Tessen.mdb that is a link to a missing file is left as it
// is, with nothing put in its place: see missingLinkTarget). It settles no journal:
// dbPrepareAtStart runs the settling (dbSettleBeforeOpen, which also makes the database a
// file of its own) before it, and a journal beside a missing database is kept aside here,
// never played. It does this:
// - a backup that is another name of the database file itself (a cut-off exit, a link
//   made by hand) becomes a file of its own again;
// - the database layer's stale temporary files are deleted;
// - when Ruzi_Tessen.mdb is missing (or empty), the first complete file of
//   Ruzi_Tessen_New.mdb and Ruzi_Tessen.bak takes its place (the backup as a copy, so
//   that it stays a backup). A candidate that is not complete (a copy cut off part-way,
//   a damaged file) is never used and never deleted: it is kept aside under a name of
//   its own (see dbKeepAside). When none is complete and one may be a database that
//   another key opens, every file stays as it is (see DbRecoveryReport::leftForKey).
//   A complete one that cannot be put in place stays under its name (restoreFailed).
//   Before a restore's last step, what it did is noted for the user (dbNoteUntold), so
//   that a start cut off before its box is answered is told at the next start.
// What it did goes to `report` when one is given.
bool recoverDatabaseFiles(DbRecoveryReport* report = nullptr);

struct DbUntold;
// The start's file steps in their one order (the table beside it in db_recovery.cpp):
// the settling (dbSettleBeforeOpen), and unless a journal left beside the database stops
// the start there (journalStopsStart), what the run before left untold given to
// `tellAgain` (without the journal this start kept aside, which the report tells), this
// start's keep-aside alone noted, and the restore (recoverDatabaseFiles). Gives what was
// done, for the window to show.
DbRecoveryReport dbPrepareAtStart(const std::function<void(const DbUntold&)>& tellAgain);

// Of the files kept aside by earlier starts and exits (see dbKeepAside), the complete one
// that holds the most (the first of dbKeptFilesHoldingMore with no database); empty: none.
QString dbUsableKeptAside();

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
