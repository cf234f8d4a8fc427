#include "core/db/db_rotation.h"

#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/globals.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcRotation, "ruzi.db.rotation")

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool SyncPath(const QString& path)
{
    const int fd = ::open(Native(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool SyncFolder() { return SyncPath(QFileInfo(DB_Path()).absolutePath()); }

bool RemoveIfPresent(const QString& path)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    if (std::remove(Native(path).constData()) == 0)
        return true;
    qCWarning(lcRotation) << "cannot delete" << path << std::strerror(errno);
    return false;
}

bool RenameOver(const QString& from, const QString& to)
{
    if (std::rename(Native(from).constData(), Native(to).constData()) == 0)
        return true;
    qCWarning(lcRotation) << "cannot rename" << from << "to" << to << std::strerror(errno);
    return false;
}

// A synced byte copy of `from` under `to` (which must not exist).
bool CopySynced(const QString& from, const QString& to)
{
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    out.setPermissions(in.permissions());
    char buf[1 << 16];
    qint64 n;
    while ((n = in.read(buf, sizeof buf)) > 0)
        if (out.write(buf, n) != n)
            return false;
    if (n < 0 || !out.flush())
        return false;
    const bool synced = ::fsync(out.handle()) == 0;
    out.close();
    return synced && out.error() == QFileDevice::NoError;
}

// `to` becomes another name of the file `from` (or a synced copy of it), atomically.
bool PlaceBackup(const QString& from, const QString& to)
{
    const QString tmp = to + QStringLiteral(".tmp");
    if (!RemoveIfPresent(tmp))
        return false;
    bool ok = ::link(Native(from).constData(), Native(tmp).constData()) == 0;
    if (!ok) {
        ok = CopySynced(from, tmp);
        if (!ok)
            qCWarning(lcRotation) << "cannot copy" << from << "for the backup";
    }
    ok = ok && RenameOver(tmp, to);
    if (!ok)
        QFile::remove(tmp);
    return ok;
}

// A complete database: it opens with the current key and the engine finds it sound.
bool Usable(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isFile() || fi.size() == 0)
        return false;
    const auto key = DbKeyFromSettings();
    if (!key)
        return false;
    sqlite3* db = DbOpenKeyed(path, *key, false);
    if (!db)
        return false;
    bool ok = false;
    {
        DbStmt st;
        ok = st.prepare(db, "PRAGMA quick_check") && sqlite3_step(st.get()) == SQLITE_ROW &&
             QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))) == "ok";
    }
    sqlite3_close(db);
    return ok;
}

CompactFn& TestCompact()
{
    static CompactFn fn;
    return fn;
}

}  // namespace

void SetCompactForTest(CompactFn compact) { TestCompact() = std::move(compact); }

QString dbNewPath() { return App_Path + QStringLiteral("Ruzi_Tessen_New.mdb"); }
QString dbBakPath() { return App_Path + QStringLiteral("Ruzi_Tessen.bak"); }

bool compactAndRotate(const CompactFn& compact)
{
    const QString mdb = DB_Path();
    const QString fresh = dbNewPath();
    DB_Close_All();
    if (!RemoveIfPresent(fresh))
        return false;
    const CompactFn& use = compact ? compact : TestCompact();
    const bool compacted = use ? use(mdb, fresh) : DB_Compact_Database(mdb, fresh);
    DB_Close_All();
    if (!compacted) {
        QFile::remove(fresh);  // an incomplete copy never stays
        return false;
    }
    if (!PlaceBackup(mdb, dbBakPath()) || !SyncFolder())
        return false;
    if (!RenameOver(fresh, mdb))
        return false;
    SyncFolder();
    return true;
}

bool recoverDatabaseFiles()
{
    const QString mdb = DB_Path();
    const QFileInfo fi(mdb);
    if (fi.exists() && fi.size() > 0)
        return false;
    DB_Close_All();
    if (Usable(dbNewPath())) {
        if (RemoveIfPresent(mdb) && RenameOver(dbNewPath(), mdb)) {
            SyncFolder();
            qCWarning(lcRotation) << "database restored from" << dbNewPath();
            return true;
        }
    }
    if (Usable(dbBakPath())) {
        const QString tmp = mdb + QStringLiteral(".tmp");
        if (RemoveIfPresent(tmp) && CopySynced(dbBakPath(), tmp) && RemoveIfPresent(mdb) &&
            RenameOver(tmp, mdb)) {
            SyncFolder();
            qCWarning(lcRotation) << "database restored from" << dbBakPath();
            return true;
        }
        QFile::remove(tmp);
    }
    return false;
}

}  // namespace ruzi
