#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_history.h"
#include "core/db/db_mark.h"
#include "core/db/db_rotation.h"

#include <QFile>
#include <QLoggingCategory>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcCompact, "ruzi.db.compact")

std::function<void(sqlite3*, const char*)>& Hook()
{
    static std::function<void(sqlite3*, const char*)> hook;
    return hook;
}

// Why a step of the compaction failed: the statement (or the file operation) with the
// engine's or the system's message, and that message alone.
struct Why {
    QString reason;
    QString cause;
    void set(const QString& statement, const QString& message)
    {
        reason = (statement.isEmpty() ? QStringLiteral("-- ") : statement + QStringLiteral(" -- ")) + message;
        cause = message;
    }
};

// Runs `sql` on `db`; a failure gives `why` the statement (or `shown` in its place) with
// the engine's reason.
bool Run(sqlite3* db, const QByteArray& sql, Why& why, const QString& shown = QString())
{
    if (DbExecAll(db, sql))
        return true;
    DbError e = DbLastError(db);
    // sqlcipher_export reports the failure of its own statements as a plain error that
    // carries their message: a full disk is known by the engine's text for it.
    if ((e.code & 0xff) == SQLITE_ERROR && e.message == QLatin1String(sqlite3_errstr(SQLITE_FULL)))
        e.code = SQLITE_FULL;
    DbFaultWatch::note(e.code);  // the cause (a full disk) for the caller's watch
    why.set(shown.isEmpty() ? QString::fromUtf8(sql) : shown, e.message);
    return false;
}

qint64 Count(sqlite3* db, const QByteArray& sql)
{
    DbStmt st;
    if (!st.prepare(db, sql) || sqlite3_step(st.get()) != SQLITE_ROW)
        return -1;
    return sqlite3_column_int64(st.get(), 0);
}

// Every table of the database holds as many rows in the attached copy.
bool CopyHoldsEveryRow(sqlite3* db, Why& why)
{
    QList<QByteArray> tables;
    {
        DbStmt st;
        if (!st.prepare(db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))
            return false;
        while (sqlite3_step(st.get()) == SQLITE_ROW)
            tables << QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
    }
    for (const QByteArray& t : tables) {
        const QByteArray quoted = '"' + QByteArray(t).replace('"', "\"\"") + '"';
        const qint64 had = Count(db, "SELECT count(*) FROM main." + quoted);
        const qint64 copied = Count(db, "SELECT count(*) FROM ruzi_compact." + quoted);
        if (had < 0 || had != copied) {
            why.set(QString(), QStringLiteral("the compacted copy of %1 holds %2 rows of %3")
                                   .arg(QString::fromUtf8(t))
                                   .arg(copied)
                                   .arg(had));
            qCWarning(lcCompact).noquote() << why.reason;
            return false;
        }
    }
    return true;
}

bool Synced(const QString& path, Why& why)
{
    if (dbSyncPath(path))
        return true;
    why.set(QString(), dbLastFileError());
    return false;
}

}  // namespace

void SetCompactHookForTest(std::function<void(sqlite3* db, const char* step)> hook) { Hook() = std::move(hook); }

namespace {

// The draws the exit `exit` left, kept with its identity in `schema`.exit_draws, and draw
// by draw in exit_draw_sets; nothing where the file has no such table or the exit carries
// no digest of its draws.
bool InsertExitDraws(sqlite3* db, const QByteArray& schema, const DbCompactExit& exit)
{
    if (exit.drawsDigest.isEmpty() ||
        dbNumber(db, "SELECT count(*) FROM " + schema +
                         ".sqlite_master WHERE type = 'table' AND name = 'exit_draws'") <= 0)
        return true;
    DbStmt st;
    return st.prepare(db, "INSERT OR REPLACE INTO " + schema +
                              ".exit_draws (Exit_Id, Newest_Draw, Draws_Digest) VALUES (?, ?, ?)") &&
           sqlite3_bind_int64(st.get(), 1, *exit.id) == SQLITE_OK &&
           sqlite3_bind_int64(st.get(), 2, exit.newestDraw) == SQLITE_OK &&
           sqlite3_bind_blob(st.get(), 3, exit.drawsDigest.constData(), static_cast<int>(exit.drawsDigest.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK &&
           dbStepMarked(db, st.get()) == SQLITE_DONE &&
           (exit.drawSet.isEmpty() || dbInsertDrawSet(db, schema, exit.drawsDigest, exit.drawSet));
}

}  // namespace

bool dbInsertExit(sqlite3* db, const QByteArray& schema, const DbCompactExit& exit)
{
    DbStmt st;
    return exit.id &&
           DbExecAll(db, "INSERT OR IGNORE INTO " + schema + ".exit_history (Exit_Id) VALUES (" +
                             QByteArray::number(*exit.id) + ")") &&
           st.prepare(db, "INSERT OR REPLACE INTO " + schema + ".exit_digest (Exit_Id, Digest) VALUES (?, ?)") &&
           sqlite3_bind_int64(st.get(), 1, *exit.id) == SQLITE_OK &&
           sqlite3_bind_blob(st.get(), 2, exit.digest.constData(), static_cast<int>(exit.digest.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK &&
           dbStepMarked(db, st.get()) == SQLITE_DONE && InsertExitDraws(db, schema, exit);
}

DbStepResult DB_Compact_Database(const QString& source, const QString& target)
{
    return dbCompactMarked(source, target, std::nullopt);
}

DbStepResult dbCompactMarked(const QString& source, const QString& target, const std::optional<DbCompactExit>& exit)
{
    Why why;
    QFile::remove(target);
    std::shared_ptr<DbHandle> h = DbAcquire(source);
    sqlite3* db = h ? h->db() : nullptr;
    if (!db) {
        why.set(QString(), QStringLiteral("cannot open ") + source);
        return {false, why.reason, why.cause};
    }
    // sqlcipher_export writes every table, index, view and row into the attached file.
    // Attached without a key of its own, the file takes the database's key as the engine
    // derived it, with the database's salt, so that the copy costs no new derivation (a
    // plain database gives a plain file); the key opens the copy as it opens the database.
    bool ok = DbExecBound(db, "ATTACH DATABASE ? AS ruzi_compact", {target});
    if (!ok) {
        // The statement names the key's place, never the key.
        why.set(QStringLiteral("ATTACH DATABASE '%1' AS ruzi_compact").arg(target), DbLastError(db).message);
        return {false, why.reason, why.cause};
    }
    if (Hook())
        Hook()(db, "attached");
    // Until the copy is detached, the writes go to the copy: they raise no mark of the
    // database's. The copy is a new file with a mark of its own (see db_mark.cpp).
    std::optional<DbUnmarkedWrites> toCopy(std::in_place, db);
    qint32 sourceMark = 0;
    ok = dbReadMark(db, "main", sourceMark);
    if (!ok)
        why.set(QStringLiteral("PRAGMA main.application_id"), DbLastError(db).message);
    int version = 0;
    {
        DbStmt st;
        if (st.prepare(db, "PRAGMA main.user_version") && sqlite3_step(st.get()) == SQLITE_ROW)
            version = sqlite3_column_int(st.get(), 0);
    }
    // The copy is a new file that counts only once it is complete, so the export writes
    // it without a journal and without a sync per statement (the export runs one
    // statement per table, view and index: with a sync each, nearly all of the exit's
    // time). The copy is complete once it holds every row and, written last, the schema
    // version; the rows are on disk before the version is written, so a copy cut off at
    // any point has version 0, and the start never takes it.
    ok = ok && Run(db, "PRAGMA ruzi_compact.journal_mode = OFF", why) &&
         Run(db, "PRAGMA ruzi_compact.synchronous = OFF", why) && Run(db, "SELECT sqlcipher_export('ruzi_compact')", why) &&
         CopyHoldsEveryRow(db, why) &&
         Run(db, "PRAGMA ruzi_compact.application_id = " + QByteArray::number(dbNewFileMark(sourceMark)), why) &&
         Synced(target, why);
    // The exit's identity goes in with the rows, before the version: a copy cut off
    // before it is never taken.
    if (ok && exit && exit->id &&
        dbNumber(db, "SELECT count(*) FROM ruzi_compact.sqlite_master WHERE name = 'exit_history'") > 0) {
        ok = dbInsertExit(db, "ruzi_compact", *exit);
        if (!ok) {
            const DbError e = DbLastError(db);
            DbFaultWatch::note(e.code);
            why.set(QStringLiteral("INSERT INTO ruzi_compact.exit_history"), e.message);
        }
    }
    if (ok && exit && dbNumber(db, "SELECT count(*) FROM ruzi_compact.sqlite_master WHERE name = 'judged_backup'") > 0)
        ok = Run(db, "DELETE FROM ruzi_compact.judged_backup", why);
    if (ok && Hook())
        Hook()(db, "exported");
    ok = ok && Run(db, "PRAGMA ruzi_compact.user_version = " + QByteArray::number(version), why);
    // The first failure is the one to tell: a failed detach after it keeps it.
    Why detachWhy;
    const bool detached = Run(db, "DETACH DATABASE ruzi_compact", detachWhy);
    toCopy.reset();
    if (ok && !detached)
        why = detachWhy;
    ok = detached && ok;
    ok = ok && Synced(target, why);
    if (!ok)
        QFile::remove(target);
    return ok ? DbStepResult{true, QString(), QString()} : DbStepResult{false, why.reason, why.cause};
}

}  // namespace ruzi
