// The start's repair of the database files, before the database is opened.
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_rotation.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcRecovery, "ruzi.db.recovery")

bool Present(const QString& path) { return QFileInfo::exists(path); }

// `copy` of `from`, synced, under `to` (replaced in one rename).
bool PlaceCopy(const QString& from, const QString& to)
{
    const QString tmp = to + QStringLiteral(".tmp");
    if (dbRemoveIfPresent(tmp) && dbCopySynced(from, tmp) && dbRenameOver(tmp, to)) {
        dbSyncFolder();
        return true;
    }
    QFile::remove(tmp);
    return false;
}

// The backup and the database as two names of one file: whatever the program writes to
// the database would change the backup too. The backup becomes a copy of its own; when
// it cannot, the report says so.
void SeparateBackup(const QString& mdb, const QString& bak, DbRecoveryReport& report)
{
    if (!Present(mdb) || !Present(bak) || !dbSameFile(mdb, bak))
        return;
    if (PlaceCopy(mdb, bak)) {
        qCWarning(lcRecovery) << bak << "was another name of" << mdb << "and is a file of its own now";
        return;
    }
    qCWarning(lcRecovery) << bak << "is still another name of" << mdb << ":" << dbLastFileError();
    report.notSeparated = bak;
}

void KeepAside(const QString& path, DbFileState state, DbRecoveryReport& report)
{
    report.unused.push_back({path, dbKeepAside(path), state});
}

}  // namespace

bool recoverDatabaseFiles(DbRecoveryReport* out)
{
    DbRecoveryReport local;
    DbRecoveryReport& report = out ? *out : local;
    report = DbRecoveryReport();
    // Through a symbolic link, the file it points to is the database.
    const QString mdb = dbLinkTarget(DB_Path());
    const QString fresh = dbNewPath();
    const QString bak = dbBakPath();
    DB_Close_All();
    SeparateBackup(mdb, bak, report);
    // Temporary names of the layer's own writes, left by a cut-off copy or exit: the
    // backup's link or copy before its rename, a new or restored database before its.
    dbRemoveIfPresent(bak + QStringLiteral(".tmp"));
    dbRemoveIfPresent(mdb + QStringLiteral(".tmp"));

    const QFileInfo fi(mdb);
    if (fi.exists() && fi.size() > 0)
        return false;
    // A link whose file is gone (a drive not connected): nothing takes its place.
    if (mdb != DB_Path() && !fi.exists()) {
        qCWarning(lcRecovery) << DB_Path() << "links to" << mdb << "which is missing";
        report.missingLinkTarget = mdb;
        return false;
    }
    report.databaseMissing = true;
    // A journal of the missing database would be played into whatever file takes its
    // name next: it is kept aside first.
    if (Present(mdb + QStringLiteral("-journal")))
        KeepAside(mdb + QStringLiteral("-journal"), DbFileState::NotDatabase, report);

    // The compacted copy of a cut-off exit is newer than the backup: it comes first.
    if (Present(fresh)) {
        const DbFileState state = dbCheckFile(fresh);
        if (state == DbFileState::Complete && dbRemoveIfPresent(mdb) && dbRenameOver(fresh, mdb)) {
            dbSyncFolder();
            qCWarning(lcRecovery) << "database restored from" << fresh;
            report.restoredFrom = fresh;
            return true;
        }
        if (Present(fresh))
            KeepAside(fresh, state, report);
    }
    if (Present(bak)) {
        const DbFileState state = dbCheckFile(bak);
        if (state == DbFileState::Complete && dbRemoveIfPresent(mdb) && PlaceCopy(bak, mdb)) {
            qCWarning(lcRecovery) << "database restored from" << bak;
            report.restoredFrom = bak;
            return true;
        }
        // Left under its name, it would take the place of the history the user may
        // still want back; the exit keeps aside a backup left so, before it rotates.
        KeepAside(bak, state, report);
    }
    return false;
}

}  // namespace ruzi
