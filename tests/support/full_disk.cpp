#include "support/full_disk.h"

#include "core/db/db_handle.h"
#include "core/db/db_schema.h"

#include <QSet>
#include <QStringList>
#include <sqlite3.h>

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

}  // namespace ruzi::test
