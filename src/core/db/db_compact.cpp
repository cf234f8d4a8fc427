#include "core/db/db_access.h"
#include "core/db/db_handle.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace ruzi {

bool DB_Compact_Database(const QString& source, const QString& target)
{
    QFile::remove(target);
    std::shared_ptr<DbHandle> h = DbAcquire(source);
    sqlite3* db = h ? h->db() : nullptr;
    if (!db)
        return false;
    // sqlcipher_export writes every table, index, view and row into the attached file,
    // which is keyed with the same key (an empty key gives a plain file).
    bool ok = DbExecBound(db, "ATTACH DATABASE ? AS ruzi_compact KEY ?",
                          {target, QString::fromUtf8(h->key())});
    if (!ok)
        return false;
    int version = 0;
    {
        DbStmt st;
        if (st.prepare(db, "PRAGMA main.user_version") && sqlite3_step(st.get()) == SQLITE_ROW)
            version = sqlite3_column_int(st.get(), 0);
    }
    ok = DbExecAll(db, "SELECT sqlcipher_export('ruzi_compact')") &&
         DbExecAll(db, "PRAGMA ruzi_compact.user_version = " + QByteArray::number(version));
    ok = DbExecAll(db, "DETACH DATABASE ruzi_compact") && ok;
    if (ok) {
        const int fd = ::open(QFile::encodeName(target).constData(), O_RDONLY);
        ok = fd >= 0 && ::fsync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
    }
    if (!ok)
        QFile::remove(target);
    return ok;
}

}  // namespace ruzi
