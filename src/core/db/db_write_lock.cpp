/*
 * Takes the database's write lock with BEGIN IMMEDIATE when the connection is in autocommit, and
 * ends that transaction with COMMIT or ROLLBACK. open_ is true only while this object's own
 * transaction is open. commit(), rollback() and the destructor check it, so each ends that
 * transaction at most once and never touches one the caller began.
 */
#include "core/db/db_write_lock.h"

#include "core/db/db_handle.h"

#include <QLoggingCategory>
#include <sqlite3.h>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcWriteLock, "ruzi.db.lock")

bool Busy(int code) { return dbFileFaultOf(code) == DbFileFault::Busy; }

}  // namespace

DbWriteLock::DbWriteLock(DbConnection& cn) : cn_(cn)
{
    sqlite3* db = cn_.raw();
    // A connection already inside a transaction is left alone. state_ stays NotTaken and open_
    // false, so commit() answers Done and rollback() does nothing.
    if (!db || !sqlite3_get_autocommit(db))
        return;  // no connection, or a transaction of the caller's own: the writes tell
    if (DbExecAll(db, "BEGIN IMMEDIATE")) {
        state_ = State::Taken;
        open_ = true;
        return;
    }
    const DbError e = DbLastError(db);
    qCWarning(lcWriteLock).noquote() << "BEGIN IMMEDIATE failed:" << e.message;
    // Busy tests the primary code, so SQLITE_BUSY and SQLITE_LOCKED with any extended bits both
    // give Held.
    state_ = Busy(e.code) ? State::Held : State::NotTaken;
}

DbWriteLock::~DbWriteLock() { rollback(); }

DbWriteLock::Commit DbWriteLock::commit(const QString& step)
{
    if (!open_)
        return Commit::Done;
    sqlite3* db = cn_.raw();
    if (db && DbExecAll(db, "COMMIT")) {
        open_ = false;
        return Commit::Done;
    }
    // The error is read before rollback(), whose ROLLBACK would replace the connection's last
    // error.
    const DbError e = db ? DbLastError(db) : DbError{};
    rollback();
    if (Busy(e.code)) {
        qCWarning(lcWriteLock).noquote() << "COMMIT kept waiting:" << e.message;
        return Commit::Held;
    }
    DbReportFailure(e, step + QStringLiteral("の確定"),
                    step + QStringLiteral("の確定に失敗しました！！変更は元に戻しました！"),
                    QStringLiteral("ＤＢ更新エラー"), QStringLiteral("COMMIT"));
    return Commit::Failed;
}

void DbWriteLock::rollback()
{
    if (!open_)
        return;
    // Cleared before the ROLLBACK, so the destructor does not roll back a second time after
    // commit() has already done so.
    open_ = false;
    if (sqlite3* db = cn_.raw())
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace ruzi
