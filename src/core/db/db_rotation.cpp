// The exit's compaction and backup, and the exit marks that tell which of the two files
// was written later.
//
// The exit mark is a number in the table exit_mark. Each exit takes one more than the
// database's and the backup's marks, N, and writes it into the compacted copy and into
// the database itself before that database becomes the backup, so that the backup
// carries the mark of the exit that made it. Any copy of the database taken before that
// exit, after closing the program or while it ran, carries a lower mark; equal marks mean
// one moment. What each file carries after each moment (d: the database's mark before it,
// b: the backup's, N = max(d, b) + 1):
//
//   moment                                          Ruzi_Tessen.mdb   Ruzi_Tessen.bak
//   a run of the program (entries, deletions)       d                 b
//   an exit                                         N                 N
//   an exit that fails before its backup is placed  d                 b     (the mark is put back)
//   an exit killed after marking, before the backup N                 b     (< N)
//   an exit killed after the backup was placed      N                 N
//   a start that restores from the backup           b                 b
//   a start that restores from the compacted copy   N                 N or b
//   the first start of a database without a mark    b (0 without)     b     (only when it lacks nothing b holds)
//   the user's copy of the database put back        the copy's (d)    N'    (a later exit's: higher)
//   the backup copied over the database             b                 b
//
// So the exit reads a backup with a higher mark than the database as the database
// replaced by an older copy of itself; it keeps that backup aside when it holds anything
// the database lacks or holds otherwise. The user's own deletions happen in a run, under
// equal marks, and raise nothing.
#include "core/db/db_rotation.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/globals.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <algorithm>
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
// as a failed statement of the database layer is, and its cause.
RotationResult Failed(const QString& reason, RotationResult r, DbFileFault fault, const QString& path)
{
    qCWarning(lcRotation).noquote() << "compaction failed:" << reason;
    r.errSqlFailure = Write_Err_SQL_Quietly(reason);
    r.ok = false;
    r.reason = reason;
    r.fault = fault;
    r.failedIn = QFileInfo(path).absolutePath();
    return r;
}

// A failed file operation of the layer on `path`.
RotationResult FileFailed(RotationResult r, const QString& path)
{
    return Failed(QStringLiteral("-- ") + dbLastFileError(), std::move(r), dbLastFileFault(), path);
}

// Keeps the backup aside, under a second name, when it may be the only copy of a
// history the user wants back: one that is no usable database (a damaged file, one the
// key does not open), or one newer than the database (the database replaced by an older
// copy of itself). Newer is told by the exit marks, since a deletion of the user's own
// also leaves the database lacking what the backup holds: a backup with a higher mark
// that holds something the database lacks or holds otherwise (one that holds nothing
// more would cost nothing). A database without a mark (of an earlier version, that the
// start found lacking what the backup holds) is judged by what it lacks alone; a marked
// database is newer than a backup without a mark. `backupMark` gets the mark of a
// complete backup. The kept name is noted before it is made, so that an exit cut off
// after making it is told at the next start. False when it could not be kept aside.
bool KeepBackupAsideIfNeeded(const QString& bak, const QString& mdb, const DbHoldings& mine,
                             RotationResult& result, std::optional<qint64>& backupMark)
{
    const DbFileState state = dbCheckFile(bak);
    bool newer = false;
    if (state == DbFileState::Complete) {
        const DbHoldings backup = dbHoldings(bak);
        backupMark = backup.mark;
        result.byMark = mine.mark && backup.mark;
        if (dbMarksSayOlder(mine, backup)) {
            result.databaseLacks = dbLacks(bak, mdb);
            newer = result.databaseLacks.any();
        }
        if (!newer)
            return true;
        qCWarning(lcRotation) << bak << "holds draws or predictions that" << mdb << "lacks";
        result.backupHolds = backup;
        result.databaseHolds = mine;
        result.backupHoldsAll = !dbLacks(mdb, bak).any();
    }
    result.backupState = state;
    result.backupNewer = newer;
    const QString aside = dbAsideName(bak);
    result.backupKeptAside = aside;
    // Told at the next start should the exit end before its box is answered.
    dbNoteUntold({DbRecoveryReport(), result});
    dbFileStepReached("noted");
    if (!dbKeepCopyAsideAs(bak, aside)) {
        result.backupKeptAside.clear();
        dbClearUntold();
        result.backupNotKeptAside = bak;
        return false;
    }
    return true;
}

// Writes `mark` as the exit mark of the database at `path` (none: no mark), in one
// transaction; the reason of a failure names the file and the engine's message.
DbStepResult WriteMark(const QString& path, std::optional<qint64> mark)
{
    const auto key = DbKeyFromSettings();
    QString err;
    int code = 0;
    sqlite3* db = key ? DbOpenKeyed(path, *key, false, &err, &code) : nullptr;
    if (!db) {
        DbFaultWatch::note(code);
        return {false, QStringLiteral("-- cannot open %1 to mark it: %2").arg(path, err)};
    }
    const QByteArray sql = "BEGIN IMMEDIATE; DELETE FROM exit_mark; " +
                           (mark ? "INSERT INTO exit_mark (Mark) VALUES (" + QByteArray::number(*mark) + "); "
                                 : QByteArray()) +
                           "COMMIT";
    DbStepResult r{true, QString()};
    if (!DbExecAll(db, sql)) {
        const DbError e = DbLastError(db);
        DbFaultWatch::note(e.code);
        r = {false, QStringLiteral("UPDATE exit_mark OF %1 -- %2").arg(path, e.message)};
    }
    sqlite3_close(db);  // an open transaction is rolled back
    return r;
}

}  // namespace

void dbFileStepReached(const char* step)
{
    if (StepHook())
        StepHook()(step);
}

DbHoldings dbHoldings(const QString& path)
{
    DbHoldings h;
    const auto key = DbKeyFromSettings();
    sqlite3* db = key ? DbOpenKeyed(path, *key, false) : nullptr;
    if (!db)
        return h;
    h.lastDraw = dbNumber(db, "SELECT coalesce(max(Time_No), 0) FROM past_data");
    h.draws = dbNumber(db, "SELECT count(*) FROM past_data");
    h.predictions = dbNumber(db, "SELECT count(*) FROM result_data");
    h.read = h.lastDraw >= 0 && h.draws >= 0 && h.predictions >= 0;
    {
        DbStmt st;
        if (st.prepare(db, "SELECT max(Mark) FROM exit_mark") && sqlite3_step(st.get()) == SQLITE_ROW &&
            sqlite3_column_type(st.get(), 0) != SQLITE_NULL)
            h.mark = sqlite3_column_int64(st.get(), 0);
    }
    sqlite3_close(db);
    return h;
}

QString dbLinkTarget(const QString& path)
{
    QString target = path;
    // A chain of links, followed as the system follows it (a loop ends the walk).
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

bool dbMarksSayOlder(const DbHoldings& database, const DbHoldings& backup)
{
    return database.mark && backup.mark ? *backup.mark > *database.mark : !database.mark;
}

DbLacks dbLacks(const QString& file, const QString& database)
{
    DbLacks lacks;
    const auto key = DbKeyFromSettings();
    sqlite3* db = key ? DbOpenKeyed(file, *key, false) : nullptr;
    if (!db)
        return lacks;
    // With no database, everything `file` holds is lacking.
    const bool none = QFileInfo(database).size() <= 0;
    if (none || DbExecBound(db, "ATTACH DATABASE ? AS ruzi_other KEY ?", {database, QString::fromUtf8(*key)})) {
        // The rows of `file`, less those the database holds alike.
        const auto rowsLacking = [none](const QByteArray& columns, const char* table) {
            return "SELECT " + columns + " FROM main." + table +
                   (none ? QByteArray() : " EXCEPT SELECT " + columns + " FROM ruzi_other." + table);
        };
        {
            DbStmt st;
            const QByteArray sql =
                "SELECT DISTINCT Time_No FROM (" +
                rowsLacking("Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall", "past_data") +
                ") ORDER BY Time_No";
            lacks.read = st.prepare(db, sql);
            while (lacks.read && sqlite3_step(st.get()) == SQLITE_ROW)
                lacks.draws.push_back(sqlite3_column_int64(st.get(), 0));
        }
        {
            DbStmt st;
            const QByteArray sql = "SELECT Time_No, count(*) FROM (" +
                                   rowsLacking("Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6", "result_data") +
                                   ") GROUP BY Time_No ORDER BY Time_No";
            lacks.read = lacks.read && st.prepare(db, sql);
            while (lacks.read && sqlite3_step(st.get()) == SQLITE_ROW)
                lacks.predictions.emplace_back(sqlite3_column_int64(st.get(), 0), sqlite3_column_int64(st.get(), 1));
        }
        if (!none)
            DbExecAll(db, "DETACH DATABASE ruzi_other");
    }
    sqlite3_close(db);
    if (!lacks.read)
        return DbLacks();
    return lacks;
}

bool dbMarkAtStart()
{
    // Read through the start's own connection: a marked database (every start but the
    // first after an upgrade) costs no further open.
    {
        const std::shared_ptr<DbHandle> h = DbAcquire(DB_Path());
        DbStmt st;
        if (h && st.prepare(h->db(), "SELECT max(Mark) FROM exit_mark") && sqlite3_step(st.get()) == SQLITE_ROW &&
            sqlite3_column_type(st.get(), 0) != SQLITE_NULL)
            return true;
    }
    DB_Close_All();
    const QString mdb = dbLinkTarget(DB_Path());
    const QString bak = dbBakPath();
    std::optional<qint64> mark = 0;
    if (QFileInfo::exists(bak) && !dbSameFile(mdb, bak) && dbCheckFile(bak) == DbFileState::Complete) {
        if (dbLacks(bak, mdb).any()) {
            qCWarning(lcRotation) << mdb << "lacks what" << bak << "holds: left without a mark";
            return true;
        }
        mark = dbHoldings(bak).mark.value_or(0);
    }
    const DbStepResult written = WriteMark(mdb, mark);
    if (!written)
        qCWarning(lcRotation).noquote() << "cannot mark the database at the start:" << written.reason;
    return written.ok;
}

RotationResult compactAndRotate(const CompactFn& compact)
{
    // A database reached through a symbolic link stays where the link points: the
    // compacted copy is written beside that file and renamed over it.
    const QString mdb = dbLinkTarget(DB_Path());
    const bool linked = mdb != DB_Path();
    const QString fresh = linked ? QFileInfo(mdb).absolutePath() + QStringLiteral("/Ruzi_Tessen_New.mdb") : dbNewPath();
    const QString bak = dbBakPath();
    const auto& step = StepHook();
    RotationResult result;
    DB_Close_All();
    const DbHoldings mine = dbHoldings(mdb);
    std::optional<qint64> backupMark = mine.mark;
    // The new backup replaces the old one: one that may be the only copy of a history
    // is kept aside first, and while it cannot be, nothing replaces it. A backup that is
    // the database under a second name is the database: the rotation below separates it.
    if (QFileInfo::exists(bak) && !dbSameFile(mdb, bak) &&
        !KeepBackupAsideIfNeeded(bak, mdb, mine, result, backupMark))
        return FileFailed(result, bak);
    if (step && !result.backupKeptAside.isEmpty())
        step("kept aside");
    // Until the backup is placed, a failure leaves the one an earlier exit made, under
    // its name: a second name made for it above is not needed, and goes, as long as the
    // database's mark is as it was (the next exit then decides again).
    result.backupUnchanged = QFileInfo::exists(bak);
    bool marked = false;
    const auto undo = [&](RotationResult r) {
        if (marked && !WriteMark(mdb, mine.mark)) {
            qCWarning(lcRotation) << "cannot put the mark of" << mdb << "back: the kept file stays";
            return r;
        }
        if (!r.backupKeptAside.isEmpty() && dbSameFile(r.backupKeptAside, bak)) {
            QFile::remove(r.backupKeptAside);
            dbSyncFolder();
            dbClearUntold();
            r.backupKeptAside.clear();
        }
        return r;
    };
    // A journal of a cut-off copy goes with it: the new copy must not be rolled back
    // with its pages.
    if (!dbRemoveIfPresent(fresh) || !dbRemoveIfPresent(fresh + QStringLiteral("-journal")))
        return undo(FileFailed(result, fresh));
    // This exit's mark, higher than both files' marks (see the table of moments above).
    const qint64 mark = std::max(mine.mark.value_or(0), backupMark.value_or(0)) + 1;
    const CompactFn& use = compact ? compact : TestCompact();
    DbStepResult compacted;
    DbFileFault compactFault = DbFileFault::None;
    {
        DbFaultWatch watch;
        if (use)
            compacted.ok = use(mdb, fresh);
        else
            compacted = dbCompactMarked(mdb, fresh, mark);
        compactFault = watch.fault();
    }
    DB_Close_All();
    if (!compacted) {
        QFile::remove(fresh);  // an incomplete copy never stays
        return undo(Failed(compacted.reason.isEmpty() ? QStringLiteral("-- the compaction of %1 failed").arg(mdb)
                                                      : compacted.reason,
                           result, compactFault, fresh));
    }
    // The compacted file takes the database's place with the database's mode (a
    // read-only database stays read-only).
    if (!dbCopyMode(mdb, fresh))
        return undo(FileFailed(result, fresh));
    if (step)
        step("compacted");
    // The database that becomes the backup carries this exit's mark too.
    {
        DbFaultWatch watch;
        const DbStepResult written = WriteMark(mdb, mark);
        if (!written)
            return undo(Failed(written.reason, result, watch.fault(), mdb));
    }
    marked = true;
    if (step)
        step("marked");
    if (!PlaceBackup(mdb, bak, step) || !dbSyncFolder())
        return undo(FileFailed(result, bak));
    result.backupUnchanged = false;
    if (step)
        step("backup placed");
    if (!dbRenameOver(fresh, mdb) || (linked && !dbSyncPath(QFileInfo(mdb).absolutePath())))
        return FileFailed(result, mdb);
    dbSyncFolder();
    if (step)
        step("renamed");
    result.ok = true;
    return result;
}

}  // namespace ruzi
