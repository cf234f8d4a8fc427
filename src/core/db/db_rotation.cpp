// The exit's compaction and backup.
#include "core/db/db_rotation.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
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
// as a failed statement of the database layer is.
RotationResult Failed(const QString& reason, RotationResult r = {})
{
    qCWarning(lcRotation).noquote() << "compaction failed:" << reason;
    Write_Err_SQL(reason);
    r.ok = false;
    r.reason = reason;
    return r;
}

QString FileReason() { return QStringLiteral("-- ") + dbLastFileError(); }

}  // namespace

RotationResult compactAndRotate(const CompactFn& compact)
{
    const QString mdb = DB_Path();
    const QString fresh = dbNewPath();
    const QString bak = dbBakPath();
    const auto& step = StepHook();
    RotationResult result;
    DB_Close_All();
    // The new backup replaces the old one: one that is no usable database (a damaged
    // file, one the key does not open) may be the only copy of a history the user wants
    // back, so it is kept aside first, and while it cannot be, nothing replaces it.
    // A backup that is the database under a second name is the database: the rotation
    // below separates it.
    if (QFileInfo::exists(bak) && !dbSameFile(mdb, bak)) {
        const DbFileState state = dbCheckFile(bak);
        if (state != DbFileState::Complete) {
            result.backupState = state;
            const QString aside = dbKeepAside(bak);
            if (aside.isEmpty()) {
                result.backupNotKeptAside = bak;
                return Failed(FileReason(), result);
            }
            result.backupKeptAside = aside;
        }
    }
    // A journal of a cut-off copy goes with it: the new copy must not be rolled back
    // with its pages.
    if (!dbRemoveIfPresent(fresh) || !dbRemoveIfPresent(fresh + QStringLiteral("-journal")))
        return Failed(FileReason(), result);
    const CompactFn& use = compact ? compact : TestCompact();
    DbStepResult compacted;
    if (use)
        compacted.ok = use(mdb, fresh);
    else
        compacted = DB_Compact_Database(mdb, fresh);
    DB_Close_All();
    if (!compacted) {
        QFile::remove(fresh);  // an incomplete copy never stays
        return Failed(compacted.reason.isEmpty() ? QStringLiteral("-- the compaction of %1 failed").arg(mdb)
                                                 : compacted.reason,
                      result);
    }
    // The compacted file takes the database's place with the database's mode (a
    // read-only database stays read-only).
    if (!dbCopyMode(mdb, fresh))
        return Failed(FileReason(), result);
    if (step)
        step("compacted");
    if (!PlaceBackup(mdb, bak, step) || !dbSyncFolder())
        return Failed(FileReason(), result);
    if (step)
        step("backup placed");
    if (!dbRenameOver(fresh, mdb))
        return Failed(FileReason(), result);
    dbSyncFolder();
    if (step)
        step("renamed");
    result.ok = true;
    return result;
}

}  // namespace ruzi
