// The exit's compaction and backup.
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
// that holds something the database lacks (one that holds nothing more would cost
// nothing). A database without a mark (of an earlier version, not yet through an exit)
// is judged by what it lacks alone; a marked database is newer than a backup without a
// mark. `backupMark` gets the mark of a complete backup. False when it could not be
// kept aside.
bool KeepBackupAsideIfNeeded(const QString& bak, const QString& mdb, const DbHoldings& mine,
                             RotationResult& result, std::optional<qint64>& backupMark)
{
    const DbFileState state = dbCheckFile(bak);
    bool newer = false;
    if (state == DbFileState::Complete) {
        const DbHoldings backup = dbHoldings(bak);
        backupMark = backup.mark;
        result.byMark = mine.mark && backup.mark;
        newer = (result.byMark ? *backup.mark > *mine.mark : !mine.mark) && dbBackupHoldsMore(bak, mdb, Now_Time);
        if (!newer)
            return true;
        result.backupHolds = backup;
        result.databaseHolds = mine;
        result.backupLacksDraws = dbDrawsMissingFrom(bak, mdb);
    }
    result.backupState = state;
    result.backupNewer = newer;
    const QString aside = dbKeepCopyAside(bak);
    if (aside.isEmpty()) {
        result.backupNotKeptAside = bak;
        return false;
    }
    result.backupKeptAside = aside;
    // Told at the next start should the exit end before its box is answered.
    dbNoteUntold({DbRecoveryReport(), result});
    return true;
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

namespace {

// A number `sql` gives on `database` with `other` attached as ruzi_other; -1 when either
// does not open with the key of the settings.
qint64 NumberBeside(const QString& other, const QString& database, const QByteArray& sql, const QVariantList& params)
{
    const auto key = DbKeyFromSettings();
    sqlite3* db = key ? DbOpenKeyed(database, *key, false) : nullptr;
    if (!db)
        return -1;
    qint64 n = -1;
    if (DbExecBound(db, "ATTACH DATABASE ? AS ruzi_other KEY ?", {other, QString::fromUtf8(*key)})) {
        n = dbNumber(db, sql, params);
        DbExecAll(db, "DETACH DATABASE ruzi_other");
    }
    sqlite3_close(db);
    return n;
}

}  // namespace

qint64 dbDrawsMissingFrom(const QString& file, const QString& database)
{
    return NumberBeside(file, database,
                        "SELECT count(*) FROM main.past_data WHERE Time_No NOT IN (SELECT Time_No FROM "
                        "ruzi_other.past_data)",
                        {});
}

bool dbBackupHoldsMore(const QString& backup, const QString& database, int listDraw)
{
    const qint64 more = NumberBeside(
        backup, database,
        "SELECT EXISTS (SELECT 1 FROM ruzi_other.past_data WHERE Time_No NOT IN "
        "(SELECT Time_No FROM main.past_data)) OR EXISTS (SELECT 1 FROM ruzi_other.result_data "
        "WHERE Time_No <> ? AND Time_No NOT IN (SELECT Time_No FROM main.result_data))",
        {listDraw});
    if (more > 0)
        qCWarning(lcRotation) << backup << "holds draws or predictions that" << database << "lacks";
    return more > 0;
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
    // its name: a second name made for it above is not needed, and goes.
    result.backupUnchanged = QFileInfo::exists(bak);
    const auto undo = [&bak](RotationResult r) {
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
    // The compacted file carries a mark higher than both files' marks: the next exit
    // takes a backup with a higher mark than its database for an older copy put in place.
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
