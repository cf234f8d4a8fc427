#include "support/full_disk.h"

#include "core/db/db_handle.h"
#include "core/db/db_schema.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace ruzi::test {

namespace {

QStringList TableNames(sqlite3* h)
{
    QStringList names;
    DbStmt st;
    if (!st.prepare(h, "SELECT name FROM sqlite_master WHERE type = 'table'"))
        return names;
    while (sqlite3_step(st.get()) == SQLITE_ROW)
        names << DbColumn(st.get(), 0).toString();
    return names;
}

}  // namespace

bool DropWorkTables(sqlite3* h)
{
    QSet<QString> fixed;
    sqlite3* mem = nullptr;
    if (sqlite3_open(":memory:", &mem) != SQLITE_OK)
        return false;
    for (const QString& sql : DB_Schema_Statements())
        DbExecAll(mem, sql.toUtf8());
    for (const QString& name : TableNames(mem))
        fixed.insert(name);
    sqlite3_close(mem);
    bool any = false;
    for (const QString& t : TableNames(h)) {
        if (fixed.contains(t))
            continue;
        if (!DbExecAll(h, ("DROP TABLE \"" + t + "\"").toUtf8()))
            return false;
        any = true;
    }
    return any && DbExecAll(h, "VACUUM");
}

bool FreezeDatabaseSize(sqlite3* h)
{
    // The engine never lowers the bound below the pages in use.
    return sqlite3_exec(h, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SmallDisk::SmallDisk(const QString& folder, qint64 bytes) : folder_(folder)
{
    QDir().mkpath(folder);
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (mounted_)
        ::umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

qint64 SmallDisk::room() const
{
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(folder_).constData(), &st) != 0)
        return -1;
    return qint64(st.f_bavail) * qint64(st.f_frsize);
}

void SmallDisk::makeRoom() { QFile::remove(folder_ + QStringLiteral("/.filler")); }

bool SmallDisk::leaveRoom(qint64 room)
{
    const qint64 fill = this->room() - room;
    if (fill < 0)
        return false;
    QFile filler(folder_ + QStringLiteral("/.filler"));
    if (!filler.open(QIODevice::Append))
        return false;
    const QByteArray chunk(4096, '\0');
    for (qint64 done = 0; done < fill; done += chunk.size())
        if (filler.write(chunk) != chunk.size())
            return false;
    filler.close();
    return this->room() == room;
}

}  // namespace ruzi::test
