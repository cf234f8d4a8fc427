// The exit's compaction and backup, and the exit history by which a start and an exit
// tell whether a file is an earlier state of the database.
//
// Every exit that changed something has an identity, a random 64-bit number that no other
// database's exit has, kept with a digest of the draws and stored predictions it left
// (exit_digest). A database keeps, in its table exit_history, the identities of every exit
// in its history: those that wrote it and those of the files it descends from. An exit
// adds its identity to the compacted copy it puts in place and to the database itself just
// before that database becomes the backup, so that the backup's last exit is in the
// history of the database that follows it. An exit whose rows equal those of the
// database's last exit (a run that only looked, or whose changes cancelled out) takes
// none: the backup of an unchanged state stays an earlier state of every copy of that
// state; such a look records the draws of the last exit where an earlier version left
// them unrecorded (see db_exit_draws.cpp). A file is an earlier state of the database
// exactly when its last exit is in the database's history, or left the same draws and predictions (the same digest) as an exit
// the history holds (both lines reached that state, or a history taken over by an earlier
// version without its digests); the exit replaces such a backup, and removes such a compaction
// copy, without looking, so the user's own deletions raise nothing. Any other file is
// judged by content at the start (db_judgement.cpp); only a backup put in place while the
// program ran is compared at the exit, which reads and writes the database through one
// connection.
//
// The moments of the exit, with the database's history (H) and the backup's last exit
// (b) after each, and what the next start does (the test ExitHistory.EachMoment... holds
// every row, each followed by a deletion of the user's own and a quiet exit; the tests
// beside it the rows below the line):
//
//   moment                                          history    backup's last  next start
//   a run of the program (entries, deletions)       H          b in H         quiet
//   an exit (new identity X)                        H+X        X              quiet
//   an exit that fails before its backup is placed  H (+X)     b              quiet
//   an exit killed after its compaction             H          b              (judged: the copy lacks
//                                                                             nothing, H takes X)
//   an exit killed after marking, or after the      H+X        b or X         quiet (the copy's X in H)
//     backup was placed
//   ----------------------------------------------------------------------------------------------------
//   a look: an exit that changed nothing, or whose  H          b (in H)       quiet
//     changes cancelled out
//   a file put over the backup while the program    H          c not in H     (the exit compares it and
//     runs, also over a backup the start judged                               keeps it aside)
//   that file's keep-aside killed before its box    H          c              told again; the backup is
//                                                                             kept already: quiet
//   another program's commit into the backup while  H          b in H, its    (the exit finds its rows not
//     the program runs                                         rows changed   b's digest, compares it and
//                                                                             keeps it aside)
//   ----------------------------------------------------------------------------------------------------
//   kept as it was on purpose (DbRotationKept.*, ExitHalfWriteRuns.*), nothing compacted, the backup b:
//   the database holds another program's unfinished write (dbHalfWriteIn) or fails the engine's full
//   integrity check; the backup is held by another program's write, or a journal lies beside it. A check
//   that could not run is no finding: another program holding the database past the wait (told, the
//   window kept open until the user ends without the backup), a read error or no memory (told as a failed
//   compaction, with the engine's reason); nothing compacted either way, the backup b. Nor is a comparison
//   that could not read the database (another program took it after the check, the step hook's "checked"):
//   the backup b is neither replaced nor kept aside as holding more, and the exit asks as for a database in
//   use, as it does where that program keeps the write of the exit's identity waiting
#include "core/db/db_rotation.h"
#include "core/db/db_compare.h"
#include "core/db/db_half_write.h"
#include "core/db/db_journal.h"
#include "core/db/db_recovery.h"
#include "core/db/db_untold.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_history.h"
#include "core/db/db_schema.h"
#include "core/globals.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcRotation, "ruzi.db.rotation")

// `to` becomes another name of the file `from` (or a synced copy of it), atomically.
bool PlaceBackup(const QString& from, const QString& to, const std::function<void(const char*)>& step)
{
    const QString tmp = to + QStringLiteral(".tmp");
    if (!dbRemoveIfPresent(tmp))
        return false;
    bool ok = ::link(QFile::encodeName(from).constData(), QFile::encodeName(tmp).constData()) == 0;
    if (!ok) {
        ok = dbCopySynced(from, tmp);
        if (!ok)
            qCWarning(lcRotation) << "cannot copy" << from << "for the backup";
    }
    if (ok && step)
        step("backup linked");
    ok = ok && dbRenameOver(tmp, to);
    if (!ok)
        QFile::remove(tmp);
    return ok;
}

CompactFn& TestCompact()
{
    static CompactFn fn;
    return fn;
}

std::function<void(const char*)>& StepHook()
{
    static std::function<void(const char*)> hook;
    return hook;
}

}  // namespace

void SetCompactForTest(CompactFn compact) { TestCompact() = std::move(compact); }
void SetRotationStepHookForTest(std::function<void(const char* step)> hook) { StepHook() = std::move(hook); }

QString dbNewPath() { return App_Path + QStringLiteral("Ruzi_Tessen_New.mdb"); }
QString dbBakPath() { return App_Path + QStringLiteral("Ruzi_Tessen.bak"); }

namespace {

// A failed step of the exit's compaction, with its reason, in the log and in Err_SQL.txt
// as a failed statement of the database layer is, and its cause: as the engine or the
// system gave it (`cause`), and the fault.
RotationResult Failed(const QString& reason, const QString& cause, RotationResult r, DbFileFault fault,
                      const QString& path)
{
    qCWarning(lcRotation).noquote() << "compaction failed:" << reason;
    r.errSqlFailure = Write_Err_SQL_Quietly(reason);
    r.ok = false;
    r.reason = reason;
    r.cause = cause;
    r.fault = fault;
    r.failedIn = QFileInfo(path).absolutePath();
    return r;
}

// A failed file operation of the layer on `path`.
RotationResult FileFailed(RotationResult r, const QString& path)
{
    return Failed(QStringLiteral("-- ") + dbLastFileError(), dbLastFileError(), std::move(r), dbLastFileFault(), path);
}

// The digest kept with the last exit of the open database `db`; none for a file without
// a history, or whose last exit has none (written by an earlier version).
std::optional<QByteArray> LastDigestIn(sqlite3* db)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT Digest FROM exit_digest WHERE Exit_Id = "
                        "(SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1)") ||
        sqlite3_step(st.get()) != SQLITE_ROW || sqlite3_column_type(st.get(), 0) != SQLITE_BLOB)
        return std::nullopt;
    return DbColumn(st.get(), 0).toByteArray();
}

// The rows of the file at `path` are those its last exit left (its digest): no other
// program committed into it since. Read only for a backup changed since the start judged
// it (or one no start judged), so the usual exit reads no backup's rows.
bool HoldsWhatItsLastExitLeft(const QString& path)
{
    sqlite3* other = dbOpenWithKey(path);
    const std::optional<QByteArray> last = other ? LastDigestIn(other) : std::nullopt;
    const bool same = !last || (dbRowsDigest(other) == last);  // an exit of an earlier version keeps none
    sqlite3_close(other);
    if (!same)
        qCWarning(lcRotation) << path << "was written since its last exit";
    return same;
}

// Keeps the backup aside, as a copy of its own, when it may be the only copy of a history
// the user wants back: one that is no usable database (a damaged file, one the key does
// not open), or a complete one that is neither an earlier state of the database (its
// last exit, or that exit's digest, in the database's history) nor the file the start
// judged to hold nothing
// more, and holds something the database lacks or holds otherwise: a file put in its
// place while the program ran, or rows another program committed into it since its last
// exit. A backup whose bytes a kept file holds already was kept
// and told before. The kept name is noted before it is made, so that an exit cut off
// after making it is told at the next start; a note that cannot be written stops the
// keep-aside. The usual backup is known through the exit's connection to the database
// `db`, one open of the backup. A comparison that could not be read (another program
// held the database past the wait, a read error) judges nothing: the backup is neither
// replaced nor kept aside as holding more (NotCompared, with what was met in `unread`).
enum class BackupAside { Done, NotKept, NotCompared };
BackupAside KeepBackupAsideIfNeeded(sqlite3* db, const QString& bak, const QString& mdb, RotationResult& result,
                                    DbLacks& unread)
{
    if (dbJudgedBackupIn(db) == dbFileStamp(bak) ||
        (dbHistoryHoldsLastOf(db, bak).value_or(false) && HoldsWhatItsLastExitLeft(bak)) || dbKeptAlready(bak))
        return BackupAside::Done;
    const DbFileState state = dbCheckFile(bak);
    if (state == DbFileState::Complete) {
        const DbHoldings backup = dbHoldings(bak);
        const DbLacks lacks = dbLacks(bak, mdb);
        if (!lacks.read) {
            qCWarning(lcRotation) << "cannot compare" << bak << "with" << mdb << (lacks.held ? "(held)" : "");
            unread = lacks;
            return BackupAside::NotCompared;
        }
        if (!lacks.any())
            return BackupAside::Done;
        const DbLacks back = dbLacks(mdb, bak);
        if (!back.read) {
            unread = back;
            return BackupAside::NotCompared;
        }
        qCWarning(lcRotation) << bak << "holds draws or predictions that" << mdb << "lacks";
        result.databaseLacks = lacks;
        result.backupHoldsMore = true;
        result.backupHolds = backup;
        result.databaseHolds = dbHoldings(mdb);
        if (!back.any()) {
            // Whether it holds the database's history too: not read, no finding either.
            bool held = false;
            const std::optional<bool> history = dbHoldsHistoryOf(bak, mdb, &held);
            if (!history) {
                unread = DbLacks();
                unread.held = held;
                return BackupAside::NotCompared;
            }
            result.backupLacksHistory = !*history;
            result.backupHoldsAll = *history;
        }
    }
    result.backupState = state;
    const QString aside = dbAsideName(bak);
    result.backupKeptAside = aside;
    // Told at the next start should the exit end before its box is answered.
    const bool noted = dbNoteUntold({DbRecoveryReport(), result, {}});
    dbFileStepReached("noted");
    if (!noted || !dbKeepCopyAsideAs(bak, aside)) {
        result.backupKeptAside.clear();
        dbClearUntold();
        result.backupNotKeptAside = bak;
        return BackupAside::NotKept;
    }
    return BackupAside::Done;
}

// What the engine's full integrity check of the open database `db` found (its first
// finding is enough): a write cut off part-way, by whichever program, mostly leaves a
// table and its index apart, which only the full check sees. Only a finding is damage: a
// check that could not run (another program held the database past the wait every
// statement makes, a read error, no memory) found nothing, and is told as what it is.
struct IntegrityCheck {
    enum class Outcome { Passes, Finding, NotRun } outcome = Outcome::Passes;
    int code = SQLITE_OK;  // the engine's result where it did not run
    QString message;       // and its message
};

IntegrityCheck CheckIntegrity(sqlite3* db)
{
    using Outcome = IntegrityCheck::Outcome;
    DbStmt st;
    if (st.prepare(db, "PRAGMA integrity_check(1)") && sqlite3_step(st.get()) == SQLITE_ROW)
        return {DbColumn(st.get(), 0).toString() == QLatin1String("ok") ? Outcome::Passes : Outcome::Finding,
                SQLITE_OK, QString()};
    const int code = sqlite3_extended_errcode(db);
    // A file the engine itself reads as malformed on the way is a finding too.
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB)
        return {Outcome::Finding, code, QString()};
    return {Outcome::NotRun, code, QString::fromUtf8(sqlite3_errmsg(db))};
}

// The bookkeeping tables the exit reads and writes, made again, empty, where one was
// dropped while the program ran, as the start makes them. A file that has them all is
// only read; one that cannot be made is left to the step that needs it, which says so.
void MakeMissingTables(sqlite3* db)
{
    for (const auto& [name, sql] : dbRequiredTables()) {
        const qint64 found = dbNumber(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?", {name});
        // A database another program holds is waited for once here, and told by the
        // integrity check after it (at once: the exit waits once), never once per table.
        if (found < 0) {
            qCWarning(lcRotation) << "cannot read the tables:" << DbLastError(db).message;
            return;
        }
        if (found == 0) {
            if (DbExecAll(db, sql.toUtf8()))
                qCWarning(lcRotation) << "made" << name << "again: it was dropped while the program ran";
            else
                qCWarning(lcRotation) << "cannot make" << name << "again:" << DbLastError(db).message;
        }
    }
}

// The engine's count of other connections' commits into the open database `db`
// (PRAGMA data_version); -1 when it cannot be read.
qint64 CommitsSeen(sqlite3* db) { return dbNumber(db, "PRAGMA data_version"); }

// Adds the exit `exit`, when it has an identity, to the history of the open database `db`
// at `path`, with its digest, in one transaction; the reason of a failure names the file
// and the engine's message. The write lock is asked for first, with or without an
// identity, so that another program's open write is waited for; one that committed since
// the compaction read the database (`seen`, CommitsSeen then) made the copy older than
// the database: nothing is written and `changedSince` is set.
DbStepResult AddExit(sqlite3* db, const QString& path, const DbCompactExit& exit, qint64 seen, bool& changedSince)
{
    changedSince = false;
    if (DbExecAll(db, "BEGIN IMMEDIATE")) {
        changedSince = CommitsSeen(db) != seen;
        if (changedSince) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return {false, QStringLiteral("-- %1 was written by another program during the compaction").arg(path),
                    QString()};
        }
        if ((!exit.id || dbInsertExit(db, "main", exit)) && DbExecAll(db, "COMMIT"))
            return {true, QString(), QString()};
    }
    const DbError e = DbLastError(db);
    DbFaultWatch::note(e.code);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return {false, QStringLiteral("INSERT INTO exit_history OF %1 -- %2").arg(path, e.message), e.message};
}

// What this exit writes into the files: a new identity only when the draws and
// predictions differ from those its last exit left (a run that only looked, or whose
// changes cancelled out, leaves the history as it was): random, never 0, and not yet in
// the history of the open database `db`.
DbCompactExit ExitOf(sqlite3* db)
{
    DbCompactExit exit;
    const std::optional<QByteArray> digest = dbRowsDigest(db);
    if (digest && digest == LastDigestIn(db)) {
        // A look: the rows are the last exit's, whose draws an earlier version may have
        // left unrecorded.
        dbRecordLastExitDraws(db, digest);
        return exit;
    }
    exit.digest = digest.value_or(QByteArray());
    exit.newestDraw = std::max<qint64>(0, dbNumber(db, "SELECT coalesce(max(Time_No), 0) FROM main.past_data"));
    exit.drawsDigest = dbDrawsDigest(db, "main", exit.newestDraw).value_or(QByteArray());
    exit.drawSet = dbDrawSet(db, "main").value_or(QByteArray());
    for (;;) {
        const auto id = static_cast<qint64>(QRandomGenerator::system()->generate64() >> 1);
        if (id != 0 && !dbHistoryHolds(db, id)) {
            exit.id = id;
            return exit;
        }
    }
}

}  // namespace

QString dbCopyPathFor(const QString& mdb)
{
    return mdb != DB_Path() ? QFileInfo(mdb).absolutePath() + QStringLiteral("/Ruzi_Tessen_New.mdb") : dbNewPath();
}

void dbFileStepReached(const char* step)
{
    if (StepHook())
        StepHook()(step);
}

std::optional<DbFileStamp> dbFileStamp(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return DbFileStamp{static_cast<qint64>(st.st_dev), static_cast<qint64>(st.st_ino), static_cast<qint64>(st.st_size),
                       static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                       static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

QString dbLinkTarget(const QString& path)
{
    QString target = path;
    // A chain of links, followed as the system follows it (a loop ends the walk).
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

RotationResult compactAndRotate(const CompactFn& compact)
{
    // A database reached through a symbolic link stays where the link points: the
    // compacted copy is written beside that file and renamed over it.
    const QString mdb = dbLinkTarget(DB_Path());
    const bool linked = mdb != DB_Path();
    const QString fresh = dbCopyPathFor(mdb);
    const QString bak = dbBakPath();
    const auto& step = StepHook();
    RotationResult result;
    // The exit reads and writes the database through one connection, the shared one
    // while it is open (an encrypted file of a new salt costs a key derivation), and closes
    // it before the file steps.
    std::shared_ptr<DbHandle> h;
    {
        DbFaultWatch watch;
        h = DbAcquire(mdb);
        if (!h) {
            DB_Close_All();
            return Failed(QStringLiteral("-- cannot open ") + mdb, QStringLiteral("cannot open ") + mdb, result,
                          watch.fault(), mdb);
        }
    }
    if (step)
        step("begun");
    MakeMissingTables(h->db());
    // Kept as it was, on purpose (see keptAsItWas), before anything reads the backup: a
    // database that holds another program's unfinished write, or fails the engine's
    // integrity check, is never the next backup; a backup that another program is writing
    // (its commit lands in that file) or beside which a journal lies (a plain open would
    // play it) is neither opened nor replaced. Nothing is compacted either, so that the
    // database stays the file the note of its write names.
    const auto keep = [&](RotationResult r) {
        h.reset();
        DB_Close_All();
        r.backupUnchanged = QFileInfo::exists(bak);
        return r;
    };
    // What the file the box's steps put in the database's place lacks of the database,
    // as the box lists it to enter again; nothing where that file is not there.
    const auto putBackLacks = [&mdb](const QString& putBack) {
        return QFileInfo(putBack).isFile() ? dbLacks(mdb, putBack) : DbLacks();
    };
    if ((result.halfWrite = dbHalfWriteIn(mdb))) {
        qCWarning(lcRotation) << mdb << "holds another program's unfinished write: the backup stays as it was";
        result = keep(result);
        // The file the box's steps put in place: the copy, or the backup where the journal
        // no longer undoes the write.
        result.putBackLacks = putBackLacks(result.halfWrite->way == DbHalfWrite::WayBack::Lost
                                               ? bak
                                               : result.halfWrite->copy);
        return result;
    }
    if (QFileInfo::exists(bak) && !dbSameFile(mdb, bak))
        if (const std::optional<DbFileState> held = dbHeldState(bak)) {
            result.backupHeld = bak;
            result.backupState = *held;
            // Its rows may change with the other program's commit: the next start does not
            // take it for an earlier state by its history alone.
            dbNoteBackupHeld(bak);
            return keep(result);
        }
    IntegrityCheck check;
    DbFileFault checkFault = DbFileFault::None;
    {
        DbFaultWatch watch;
        check = CheckIntegrity(h->db());
        if (check.outcome == IntegrityCheck::Outcome::NotRun)
            DbFaultWatch::note(check.code);
        checkFault = watch.fault();
    }
    switch (check.outcome) {
    case IntegrityCheck::Outcome::Passes: break;
    case IntegrityCheck::Outcome::Finding:
        qCWarning(lcRotation) << mdb << "fails the integrity check: the backup stays as it was";
        result.databaseDamaged = true;
        result = keep(result);
        result.putBackLacks = putBackLacks(bak);
        return result;
    case IntegrityCheck::Outcome::NotRun:
        if (dbFileFaultOf(check.code) == DbFileFault::Busy) {
            qCWarning(lcRotation) << mdb << "is held by another program: its check waits for the next exit";
            result.databaseInUse = true;
            return keep(result);
        }
        return keep(Failed(QStringLiteral("PRAGMA integrity_check(1) -- ") + check.message, check.message, result,
                           checkFault, mdb));
    }
    if (step)
        step("checked");
    // Another program that takes the database after the check keeps every later read and
    // write of the exit waiting: held past the wait, the exit keeps everything as it was
    // and asks, as where the check itself waited.
    const auto inUse = [&keep](RotationResult r) {
        qCWarning(lcRotation) << "the database is held by another program after its check: nothing is compacted";
        r.databaseInUse = true;
        r.inUseAfterCheck = true;
        return keep(r);
    };
    // The new backup replaces the old one: one that may be the only copy of a history
    // is kept aside first, and while it cannot be, nothing replaces it. A backup that is
    // the database under a second name is the database: the rotation below separates it.
    if (QFileInfo::exists(bak) && !dbSameFile(mdb, bak)) {
        DbLacks unread;
        switch (KeepBackupAsideIfNeeded(h->db(), bak, mdb, result, unread)) {
        case BackupAside::Done: break;
        case BackupAside::NotKept:
            h.reset();
            DB_Close_All();
            return FileFailed(result, bak);
        case BackupAside::NotCompared:
            if (unread.held)
                return inUse(result);
            return keep(Failed(QStringLiteral("-- cannot compare %1 with %2").arg(bak, mdb),
                               QStringLiteral("cannot compare %1 with %2").arg(bak, mdb), result, DbFileFault::Io,
                               mdb));
        }
    }
    if (step && !result.backupKeptAside.isEmpty())
        step("kept aside");
    // Until the backup is placed, a failure leaves the one an earlier exit made, under
    // its name: the copy made of it above is not needed, and goes (the next start judges
    // the backup again).
    result.backupUnchanged = QFileInfo::exists(bak);
    const auto undo = [&](RotationResult r) {
        h.reset();
        DB_Close_All();
        if (!r.backupKeptAside.isEmpty() && QFileInfo::exists(bak)) {
            QFile::remove(r.backupKeptAside);
            dbSyncFolder();
            dbClearUntold();
            r.backupKeptAside.clear();
        }
        return r;
    };
    // A journal of a cut-off copy goes with it: the new copy must not be rolled back
    // with its pages.
    if (!dbRemoveIfPresent(fresh) || !dbRemoveIfPresent(dbJournalPath(fresh)))
        return undo(FileFailed(result, fresh));
    // Another program's commit after this the identity's digest and the copy may lack:
    // the database is then not replaced by the copy.
    const qint64 seen = CommitsSeen(h->db());
    // This exit's identity, when it changed something (see the table of moments above).
    const DbCompactExit exit = ExitOf(h->db());
    const CompactFn& use = compact ? compact : TestCompact();
    DbStepResult compacted;
    DbFileFault compactFault = DbFileFault::None;
    {
        DbFaultWatch watch;
        if (use)
            compacted.ok = use(mdb, fresh);
        else
            compacted = dbCompactMarked(mdb, fresh, exit);
        compactFault = watch.fault();
    }
    if (!compacted) {
        QFile::remove(fresh);  // an incomplete copy never stays
        const QString failed = QStringLiteral("the compaction of %1 failed").arg(mdb);
        return undo(Failed(compacted.reason.isEmpty() ? QStringLiteral("-- ") + failed : compacted.reason,
                           compacted.cause.isEmpty() ? failed : compacted.cause, result, compactFault, fresh));
    }
    // The compacted file takes the database's place with the database's mode (a
    // read-only database stays read-only).
    if (!dbCopyMode(mdb, fresh))
        return undo(FileFailed(result, fresh));
    if (step)
        step("compacted");
    // The database that becomes the backup carries this exit as its last. Should a later
    // step fail, the identity stays in its history: the compacted copy left behind, the
    // only other file with it, is then an earlier state of the database, which the next
    // exit removes.
    {
        DbFaultWatch watch;
        bool changedSince = false;
        const DbStepResult written = AddExit(h->db(), mdb, exit, seen, changedSince);
        if (!written && (changedSince || watch.fault() == DbFileFault::Busy)) {
            // The copy carries the identity the database could not take: it goes.
            QFile::remove(fresh);
            RotationResult r = undo(result);
            r.databaseInUse = true;
            r.inUseAfterCheck = true;
            qCWarning(lcRotation) << mdb << "is held by another program: its identity waits for the next exit";
            return r;
        }
        if (!written)
            return undo(Failed(written.reason, written.cause, result, watch.fault(), mdb));
    }
    h.reset();
    DB_Close_All();
    if (step)
        step("marked");
    if (!PlaceBackup(mdb, bak, step))
        return undo(FileFailed(result, bak));
    // From here on the backup is the database as it is at this exit: a failure is told
    // as such, never undone as though it were not.
    result.backupUnchanged = false;
    result.backupPlaced = true;
    if (!dbSyncFolder())
        return FileFailed(result, bak);
    if (step)
        step("backup placed");
    if (!dbRenameOver(fresh, mdb) || (linked && !dbSyncPath(QFileInfo(mdb).absolutePath())))
        return FileFailed(result, mdb);
    dbSyncFolder();
    dbForgetBackupHeld();
    if (step)
        step("renamed");
    result.ok = true;
    return result;
}

}  // namespace ruzi
