// The exit's compaction and backup.
#include "core/db/db_rotation.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/globals.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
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

// Keeps the backup aside when it may be the only copy of a history the user wants back:
// one that is no usable database (a damaged file, one the key does not open), or one
// that holds draws or predictions that the database lacks (the database replaced by an
// older copy of itself). False when it could not be kept aside.
bool KeepBackupAsideIfNeeded(const QString& bak, const QString& mdb, RotationResult& result)
{
    const DbFileState state = dbCheckFile(bak);
    const bool newer = state == DbFileState::Complete && dbBackupHoldsMore(bak, mdb, Now_Time);
    if (state == DbFileState::Complete && !newer)
        return true;
    result.backupState = state;
    result.backupNewer = newer;
    const QString aside = dbKeepAside(bak);
    if (aside.isEmpty()) {
        result.backupNotKeptAside = bak;
        return false;
    }
    result.backupKeptAside = aside;
    return true;
}

}  // namespace

QString dbLinkTarget(const QString& path)
{
    QString target = path;
    // A chain of links, followed as the system follows it (a loop ends the walk).
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

bool dbBackupHoldsMore(const QString& backup, const QString& database, int listDraw)
{
    const auto key = DbKeyFromSettings();
    if (!key)
        return false;
    sqlite3* db = DbOpenKeyed(database, *key, false);
    if (!db)
        return false;
    qint64 more = -1;
    if (DbExecBound(db, "ATTACH DATABASE ? AS ruzi_backup KEY ?", {backup, QString::fromUtf8(*key)})) {
        more = dbNumber(db,
                      "SELECT EXISTS (SELECT 1 FROM ruzi_backup.past_data WHERE Time_No NOT IN "
                      "(SELECT Time_No FROM main.past_data)) OR EXISTS (SELECT 1 FROM ruzi_backup.result_data "
                      "WHERE Time_No <> ? AND Time_No NOT IN (SELECT Time_No FROM main.result_data))",
                      {listDraw});
        DbExecAll(db, "DETACH DATABASE ruzi_backup");
    }
    sqlite3_close(db);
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
    // The new backup replaces the old one: one that may be the only copy of a history
    // is kept aside first, and while it cannot be, nothing replaces it. A backup that is
    // the database under a second name is the database: the rotation below separates it.
    if (QFileInfo::exists(bak) && !dbSameFile(mdb, bak) && !KeepBackupAsideIfNeeded(bak, mdb, result))
        return FileFailed(result, bak);
    // Until the backup is placed, a failure leaves the one an earlier exit made.
    result.backupUnchanged = QFileInfo::exists(bak);
    // A journal of a cut-off copy goes with it: the new copy must not be rolled back
    // with its pages.
    if (!dbRemoveIfPresent(fresh) || !dbRemoveIfPresent(fresh + QStringLiteral("-journal")))
        return FileFailed(result, fresh);
    const CompactFn& use = compact ? compact : TestCompact();
    DbStepResult compacted;
    DbFileFault compactFault = DbFileFault::None;
    {
        DbFaultWatch watch;
        if (use)
            compacted.ok = use(mdb, fresh);
        else
            compacted = DB_Compact_Database(mdb, fresh);
        compactFault = watch.fault();
    }
    DB_Close_All();
    if (!compacted) {
        QFile::remove(fresh);  // an incomplete copy never stays
        return Failed(compacted.reason.isEmpty() ? QStringLiteral("-- the compaction of %1 failed").arg(mdb)
                                                 : compacted.reason,
                      result, compactFault, fresh);
    }
    // The compacted file takes the database's place with the database's mode (a
    // read-only database stays read-only).
    if (!dbCopyMode(mdb, fresh))
        return FileFailed(result, fresh);
    if (step)
        step("compacted");
    if (!PlaceBackup(mdb, bak, step) || !dbSyncFolder())
        return FileFailed(result, bak);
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
