// The start's judgement of every other complete file that a later exit would replace or
// remove: the backup, and a compaction copy left by an exit that was cut off. A file whose
// last exit is in the database's history, or whose last exit left the same draws and
// predictions (the same digest) as an exit the history holds, is an earlier state of it
// (see db_rotation.cpp);
// any other is judged by content before the user changes anything: one that holds a row
// the database lacks or holds otherwise is kept aside, as a synced copy of its own that
// nothing written under another name changes, and the user told at once; one that holds
// nothing more gives the database its history. A kept file is offered in the database's
// place only where it descends from the database (its history holds the database's last
// exit, or one with that exit's digest at or after the exit where the two parted, the
// newest both histories hold by identity or, after it, two that left the same rows or
// draws: a digest equal to an older exit is a later change back to an earlier state,
// such as the deletion of the draw entered since, on one machine or typed on both), and
// the database's rows are still those its last exit left (a change stored in a run that
// was killed, or in a copy taken while it ran, is a state no kept file holds): then
// nothing the database's history did is undone;
// any other is listed, what the database lacks of it to be entered again. Only a backup
// found an earlier state or
// judged to hold nothing more is recorded in the database by its stamp (judged_backup: its
// place on disk, size and times, the inode's change among them), so that the exit replaces
// it without opening it and a start after a kill leaves it be while it is the same,
// unchanged file; the compacted copy that becomes
// the database carries no record. A backup whose bytes a kept file holds was kept and
// told already. Any other backup (one put in place while the program ran, a kept file
// renamed back) is compared again.
//
// The moments a start finds, with the database's history (H) and the backup's last exit
// (b), and what it does (the test ExitHistory.EachMoment... holds every row, each
// followed by a deletion of the user's own and a quiet exit; the tests beside it the
// rows below the line; ExitHistoryDeletions.ADrawTheDatabaseDeleted... and
// ExitHistoryAdviceRuns.ADeletionOnTheOtherMachineIsNeverUndone... those of the newest
// draw deleted on the other machine, the second through the windows, plain and encrypted,
// with the box and 起動エラー followed):
//
//   moment                                          history    backup's last  the start
//   a start that restores from the backup or from   b's, H+X   b or X         quiet
//     the compaction copy
//   an exit killed after its compaction             H          b              the copy lacks nothing:
//                                                                             H takes X, quiet
//   an exit killed after its compaction, then the   b's        b              the copy holds what the
//     backup copied over the database                                         database lacks: kept aside
//   the backup copied over the database             b's        b              quiet
//   the user's copy of the database (taken after    H'         X not in H'    compared: kept aside and
//     closing or while running) put back later                                told when it holds more
//   another machine's copy put in place, with more, E          b not in E     compared: kept aside and
//     as many or fewer exits                                                  told
//   the kept file K put in place as advised         K          X not in K     compared: holds nothing
//                                                                             more: X's history goes
//                                                                             before K's, K's last stays
//                                                                             last
//   then a deletion, its exit killed                X+K        X              quiet
//   files of an earlier version (no history), a     none       none           compared; recorded by its
//     deletion in the first run, its exit killed                              stamp: quiet
//   ----------------------------------------------------------------------------------------------------
//   a look on this machine, a deletion on another   E (b in E) b              quiet: b is in E's history
//     that had a copy, its database copied back
//   both machines entered the same draw, the other  b's+E      b              compared: holds nothing more;
//     stored a prediction too; its database E                                 E's last exit stays last
//     copied over this one                                                    with its digest
//   then a look here (its exit takes no identity),  E'         e (E's last)   quiet: e is in the history
//     a deletion there, its database E' copied                 in E'          of E': the deletion stays
//     over this one
//   both entered the same draw (E taken over, a     E2         b (not in E2)  compared: holds every row
//     look), then this machine entered a draw, the                            of E2 but not E2's last
//     other deleted past records, its database E2                             exit: kept aside, what E2
//     copied over this one                                                    lacks listed to enter
//                                                                             again, never put in place
//   this machine entered draw 106 (or stored a      E          b (not in E)   compared: draw 105, deleted
//     prediction of 106), the other deleted the                               in E after the two parted,
//     newest draw 105 (削除), its database E copied                            is never listed; 106 (or
//     over this one (cp, mv)                                                  the prediction, with draw
//                                                                             105 to enter first) listed
//   the other deleted its newest draw 106, its     E          b (not in E)   compared: kept aside, never
//     rows those of the exit before 106 was                                   put in place (E's last
//     entered; this machine stored a prediction;                              digest is an exit's older
//     E copied over this one                                                  than 106's, the newest
//                                                                             both hold): the prediction
//                                                                             listed, 106 never
//   the same, this machine corrected draw 103      E          b (not in E)   compared: kept aside, 103
//     instead                                                                 with both versions, 106
//                                                                             never listed
//   both machines typed draw 106 (two exits, the    E          b (not in E)   compared: kept aside, never
//     same digest or draws), the other deleted it,                            put in place (E's last
//     this machine stored a prediction of 107 or                              digest is older than the
//     corrected draw 103; E copied over this one                              two exits of 106, where the
//                                                                             two parted): 106 never
//                                                                             listed, the prediction
//                                                                             waiting for it in the file
//   both typed draw 106, each its own way (set     E          b (not in E)   compared: kept aside, never
//     ball B here, E there), the other deleted                                put in place (E's last
//     it; E copied over this one                                              digest is C's, reached
//                                                                             again after a state of
//                                                                             E's that b never held):
//                                                                             106 shown with b's
//                                                                             version as deleted in E,
//                                                                             never listed
//   both typed draw 106, the other only looked      E          b (not in E)   compared: kept aside and
//     since; this machine stored a prediction                                 offered in place (E's last
//                                                                             exit's digest is one of
//                                                                             the two exits of 106)
//   the same, but the other deleted 106 (or past    E          b (not in E)   compared: kept aside, never
//     records, or a combination of the list) in a                             put in place (E's rows are
//     run killed before 終了, or E copied while                               not its last exit's: a
//     that run went on                                                        state b never held); the
//                                                                             box is that after E's exit
//   the same where the shared exits were written   E          b (not in E)   as above: each machine's
//     by an earlier version (draws unrecorded)                                first start of this
//                                                                             version recorded them
//   the same where the deletion is all the backup   E          b (not in E)   compared: holds nothing
//     holds more                                                              more: E takes b's history,
//                                                                             quiet
//   the same where the version before took the      E2         l (not in E2,  quiet: l's digest is that
//     history over (the backup's exit moved last,              its digest in  of the other's exit, which
//     no digest) and a look took an identity l                 E2)            E2 holds
//   a start's box cut off by a kill, its advice     K          b              the box told again: the
//     followed before the next start                                          database holds it all
//   a copy written into Ruzi_Tessen.bak in place    H          c              the kept file, a file of
//     after a keep-aside                                                      its own, is unchanged
//   the kept file renamed back to Ruzi_Tessen.bak   H          k not in H     compared (never recorded
//                                                                             as judged): kept aside again
//   a file of the judged backup's size written      H          c not in H     compared (its inode's
//     over it, its time set back                                              change differs)
#include "core/db/db_judgement.h"

#include "core/db/db_history.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_untold.h"

#include <QFileInfo>
#include <QLoggingCategory>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcJudgement, "ruzi.db.judgement")

// Records in the open database `db` at `mdb` the backup a start has judged, by its stamp.
void RecordJudgedBackup(sqlite3* db, const QString& mdb, const DbFileStamp& stamp)
{
    const bool ok = DbExecAll(db, "BEGIN IMMEDIATE; DELETE FROM judged_backup; "
                                  "INSERT INTO judged_backup (Device, Inode, Size, Modified, Changed) VALUES (" +
                                      QByteArray::number(stamp.device) + ", " + QByteArray::number(stamp.inode) + ", " +
                                      QByteArray::number(stamp.size) + ", " + QByteArray::number(stamp.modifiedNs) +
                                      ", " + QByteArray::number(stamp.changedNs) + "); COMMIT");
    if (!ok) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        qCWarning(lcJudgement) << "cannot record the judged backup in" << mdb << "(the exit compares it again)";
    }
}

// The history of `file` taken into the database at `mdb`: the database descends from
// it from now on. As a merge keeps its own head, the other file's identities that the
// database lacks go before the database's own, in their order, each with its digest, and
// the database's last exit stays last: it still describes the database's own rows, so a
// look after this start takes no identity, and a copy of the database taken later is
// known by that exit.
bool TakeHistory(const QString& mdb, const QString& file)
{
    const auto key = DbKeyFromSettings();
    sqlite3* db = dbOpenWithKey(mdb);
    if (!db)
        return false;
    bool ok = DbExecBound(db, "ATTACH DATABASE ? AS ruzi_other KEY ?", {file, QString::fromUtf8(*key)});
    if (ok) {
        const auto has = [db](const char* table) {
            return dbNumber(db, "SELECT count(*) FROM ruzi_other.sqlite_master WHERE type = 'table' AND name = ?",
                            {QString::fromLatin1(table)}) > 0;
        };
        const bool digests = has("exit_digest");
        const bool draws = has("exit_draws");
        const bool sets = has("exit_draw_sets");
        // The database's own rows move past the other file's numbers (through negative
        // numbers, so that no two rows share one on the way), and the other file's
        // identities take their own numbers before them.
        ok = DbExecAll(db, "BEGIN IMMEDIATE") &&
             DbExecAll(db, "UPDATE main.exit_history SET Seq = -Seq") &&
             DbExecAll(db, "UPDATE main.exit_history SET Seq = -Seq + "
                           "(SELECT coalesce(max(Seq), 0) FROM ruzi_other.exit_history)") &&
             DbExecAll(db, "INSERT INTO main.exit_history (Seq, Exit_Id) SELECT Seq, Exit_Id FROM "
                           "ruzi_other.exit_history WHERE Exit_Id NOT IN (SELECT Exit_Id FROM main.exit_history)") &&
             (!digests || DbExecAll(db, "INSERT OR IGNORE INTO main.exit_digest (Exit_Id, Digest) "
                                        "SELECT Exit_Id, Digest FROM ruzi_other.exit_digest")) &&
             (!draws || DbExecAll(db, "INSERT OR IGNORE INTO main.exit_draws (Exit_Id, Newest_Draw, Draws_Digest) "
                                      "SELECT Exit_Id, Newest_Draw, Draws_Digest FROM ruzi_other.exit_draws")) &&
             (!sets || dbTakeDrawSets(db, "ruzi_other", "main")) &&
             DbExecAll(db, "COMMIT");
        if (!ok) {
            qCWarning(lcJudgement) << "cannot take the history of" << file << "into" << mdb << ":"
                                   << DbLastError(db).message;
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        DbExecAll(db, "DETACH DATABASE ruzi_other");
    } else {
        qCWarning(lcJudgement) << "cannot read the history of" << file << ":" << DbLastError(db).message;
    }
    sqlite3_close(db);
    return ok;
}

}  // namespace

std::optional<DbFileStamp> dbJudgedBackupIn(sqlite3* db)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT Device, Inode, Size, Modified, Changed FROM judged_backup") ||
        sqlite3_step(st.get()) != SQLITE_ROW)
        return std::nullopt;
    return DbFileStamp{sqlite3_column_int64(st.get(), 0), sqlite3_column_int64(st.get(), 1),
                       sqlite3_column_int64(st.get(), 2), sqlite3_column_int64(st.get(), 3),
                       sqlite3_column_int64(st.get(), 4)};
}

DbStartJudgement dbJudgeAtStart()
{
    DbStartJudgement out;
    const QString mdb = dbLinkTarget(DB_Path());
    const QString bak = dbBakPath();
    const QString copy = dbCopyPathFor(mdb);
    // Every start but a rare one finds the backup an earlier state of the database, or the
    // one an earlier start judged: read through the start's own connection, it costs one
    // open of the backup. An earlier state is recorded by its stamp as judged, so that
    // the exit replaces it without opening it again (an encrypted file of another salt
    // costs a derivation of its key at its first open in a run).
    const std::optional<DbFileStamp> backup = dbFileStamp(bak);
    // A backup that another program is writing, or beside which a journal lies, is
    // neither opened (the open would wait for that write, or play the journal) nor judged:
    // the exit leaves it, and a later start judges it once that write has ended.
    bool backupToJudge = backup && !dbSameFile(mdb, bak) && !dbHeldState(bak);
    {
        // The draws of the last exit, where an earlier version left them unrecorded and
        // the rows are still that exit's: recorded before anything changes them, so that
        // a draw deleted in this run is known as deleted when the two files meet again
        // (one read of every row, at the first start of this version).
        const std::shared_ptr<DbHandle> h = DbAcquire(DB_Path());
        if (h && !dbLastExitDrawsKnown(h->db()))
            dbRecordLastExitDraws(h->db());
    }
    if (backupToJudge) {
        DbFaultWatch watch;
        const std::shared_ptr<DbHandle> h = DbAcquire(DB_Path());
        // A database gone since it was opened has nothing to judge against: the exit,
        // which cannot open it either, replaces nothing. One another program holds past
        // the wait judges nothing either, and a compaction copy, which the exit would
        // remove, stays unjudged under its name.
        if (!h) {
            if (QFileInfo::exists(copy)) {
                out.copyAtRisk = true;
                out.copyNotCompared = copy;
                out.copyNotComparedHeld = watch.fault() == DbFileFault::Busy;
            }
            return out;
        }
        backupToJudge = backup != dbJudgedBackupIn(h->db());
        // A backup an exit left to another program's write may hold that program's
        // commit: it is not recorded, so that the exit compares what it holds with what
        // its last exit left.
        if (backupToJudge && !dbBackupWasHeld(bak) && dbHistoryHoldsLastOf(h->db(), bak).value_or(false)) {
            RecordJudgedBackup(h->db(), mdb, *backup);
            backupToJudge = false;
        }
    }
    if (!backupToJudge && !QFileInfo::exists(copy))
        return out;
    DB_Close_All();
    // How a file came out of the judgement.
    // A comparison that could not be read (another program held the database past the
    // wait, a read error) is no finding: the file is neither kept aside nor taken into the
    // history (NotCompared).
    enum class Judged { Earlier, NothingMore, Kept, NotKept, NotCompared };
    const auto judge = [&](const QString& file, bool asCopy) {
        const DbHoldings holds = dbHoldings(file);
        if (dbDescendsFrom(mdb, file))
            return Judged::Earlier;
        DbJudged j;
        j.databaseLacks = dbLacks(file, mdb);
        if (!j.databaseLacks.read) {
            qCWarning(lcJudgement) << "cannot compare" << file << "with" << mdb;
            if (asCopy) {
                out.copyNotCompared = file;
                out.copyNotComparedHeld = j.databaseLacks.held;
            }
            return Judged::NotCompared;
        }
        if (!j.databaseLacks.any()) {
            // Nothing more in it: the database descends from it from now on.
            if (holds.lastExit)
                TakeHistory(mdb, file);
            return Judged::NothingMore;
        }
        qCWarning(lcJudgement) << file << "holds draws or predictions that" << mdb << "lacks";
        if (!asCopy && dbKeptAlready(file))
            return Judged::Kept;  // kept aside by a start or an exit before, and told then
        j.from = file;
        j.holds = holds;
        j.databaseHolds = dbHoldings(mdb);
        const DbLacks back = dbLacks(mdb, file);
        // Offered in the database's place only where both comparisons were read.
        const std::optional<bool> history =
            back.read && !back.any() ? dbHoldsHistoryOf(file, mdb) : std::optional<bool>();
        j.lacksHistory = history == false;
        j.holdsAll = history == true;
        j.keptAs = dbAsideName(file);
        // Told at the next start should this one end before its box is answered.
        DbUntold note;
        note.judged = out.kept;
        note.judged.push_back(j);
        const bool noted = dbNoteUntold(note);
        dbFileStepReached("judge noted");
        const bool kept = noted && (asCopy ? dbKeepAsideAs(file, j.keptAs) : dbKeepCopyAsideAs(file, j.keptAs));
        if (!kept) {
            qCWarning(lcJudgement) << "cannot keep" << file << "aside";
            j.keptAs.clear();
            note.judged.pop_back();
            if (note.judged.empty())
                dbClearUntold();
            else
                dbNoteUntold(note);
        } else {
            dbFileStepReached("judge kept");
        }
        out.kept.push_back(j);
        return kept ? Judged::Kept : Judged::NotKept;
    };
    if (QFileInfo::exists(copy) && dbCheckFile(copy) == DbFileState::Complete) {
        const Judged copyJudged = judge(copy, true);
        out.copyAtRisk = copyJudged == Judged::NotKept || copyJudged == Judged::NotCompared;
    }
    // A backup judged now to hold nothing more is recorded, so that the exit replaces it,
    // and a start after a kill leaves it be. One kept aside never is: it stays outside the
    // history, and whatever is later put under its name is judged again.
    if (backupToJudge && dbCheckFile(bak) == DbFileState::Complete && judge(bak, false) == Judged::NothingMore) {
        const auto judged = dbFileStamp(bak);
        sqlite3* db = dbOpenWithKey(mdb);
        if (judged && db)
            RecordJudgedBackup(db, mdb, *judged);
        sqlite3_close(db);
    }
    return out;
}

}  // namespace ruzi
