#pragma once
// The start's repair of the database files: the restore of a missing database, the files
// kept aside and what the start tells of them.
#include "core/db/db_access.h"
#include "core/db/db_compare.h"
#include "core/db/db_files.h"
#include "core/db/db_rotation.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace ruzi {
struct DbUntold;
}

namespace ruzi {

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
// The kept file `first`, which holds everything the database holds and descends from it,
// would cost one of `others` (kept files, with what the database lacks of each) a
// prediction if put in the database's place: a prediction of a draw the database has not
// reached, which the user can enter in order with the database in place, and which `first`
// lacks and has drawn past. Such a file is never offered in the database's place. None
// when a comparison with `first` could not be read: no finding, and the file is not
// offered in the database's place either.
std::optional<bool> dbKeptForOthers(const QString& first, std::span<const DbKeptFile> others);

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
    // The database holds another program's unfinished write whose way back, the steps of
    // the box that told it, is half done (see DbHalfWrite::WayBack): told at every start
    // until it ends.
    std::optional<DbHalfWrite> halfWriteHalfDone;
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

}  // namespace ruzi
