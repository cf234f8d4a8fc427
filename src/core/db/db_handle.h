#pragma once
// The shared, keyed SQLCipher connection behind every DbConnection, and the small
// statement helpers the database layer is built from. Internal to src/core/db.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <sys/types.h>

namespace ruzi {

class DbHandle {
public:
    DbHandle(sqlite3* db, QString path, QByteArray key, dev_t dev, ino_t ino);
    ~DbHandle();
    DbHandle(const DbHandle&) = delete;
    DbHandle& operator=(const DbHandle&) = delete;

    sqlite3* db() const { return db_; }
    const QString& path() const { return path_; }
    const QByteArray& key() const { return key_; }
    bool sameFile(dev_t dev, ino_t ino) const { return dev_ == dev && ino_ == ino; }
    // Closes the SQLite connection now; later use through this handle fails cleanly.
    void closeNow();
    // A fresh savepoint name for nested transactions on the shared connection.
    QByteArray nextSavepoint();

private:
    sqlite3* db_;
    QString path_;
    QByteArray key_;
    dev_t dev_;
    ino_t ino_;
    unsigned savepoints_ = 0;
};

// The key bytes of the setting "DB_PassWord" (empty: plain file). Nothing when the stored
// bytes are not text of the settings file's encoding: read with replacement characters,
// different keys would open the same database.
std::optional<QByteArray> DbKeyFromSettings();

// How long the program waits for another program's lock on the database before a
// statement fails as busy: once per user action (db_busy_wait.h).
constexpr int kDbBusyTimeoutMs = 5000;
// Tests: that wait from now on (0 or less: kDbBusyTimeoutMs).
void SetDbBusyTimeoutForTest(int ms);
// Tests: called with every shared connection as it is opened (for example to make it
// read-only with PRAGMA query_only); an empty function: nothing.
void SetDbSharedOpenHookForTest(std::function<void(sqlite3*)> hook);
// Tests: how many times the layer has opened a database file so far (DbOpenKeyed, and an
// ATTACH through DbExecBound). An open of an encrypted file derives its key once per salt
// in a run (db_key.h); an ATTACH with KEY derives anew.
qint64 DbFileOpensForTest();

// Whether a statement text carries a database key (a PRAGMA key or rekey, an ATTACH with
// KEY, or the current key itself): such a text is never written to a file or the log.
bool DbStatementCarriesKey(const QString& sql);

// Opens sqlite3 on `path` (creating it when `create`), keys it with `key` when not empty
// (the key derived once per salt, db_key.h) and checks the key by reading sqlite_master.
// The connection raises the write mark of its file before its writes (db_mark.h). Returns
// nullptr on failure, with the SQLite message in `err` and its result code in `code` when
// given.
sqlite3* DbOpenKeyed(const QString& path, const QByteArray& key, bool create,
                     QString* err = nullptr, int* code = nullptr);

// The shared connection for `path` and the current key: the cached one when it still
// points at the same file with the same key, else a newly opened one. nullptr when the
// file is missing or the key does not open it; the engine's reason then goes to the log
// and its cause to a DbFaultWatch.
std::shared_ptr<DbHandle> DbAcquire(const QString& path);

// The engine's code and reason of the last failure on a connection.
struct DbError {
    int code = SQLITE_ERROR;
    QString message;
};
// Read at once after the failing call, before another statement runs on `db`.
DbError DbLastError(sqlite3* db);

// Reports a failed step of the database layer. `what` names the step for the message
// ("Q_past_dataのビュー作成"). A statement the engine refused gets the step's own message
// (`sqlText` / `sqlTitle`) and leaves its text in Err_SQL.txt. A fault of the file rather
// than the statement (busy, read-only, disk full, I/O) says that instead, and
// Err_SQL.txt is left alone: the statement is not to blame. Either way the engine's
// reason goes to the log with the statement, unless the statement carries a key.
void DbReportFailure(const DbError& e, const QString& what, const QString& sqlText,
                     const QString& sqlTitle, const QString& sql);

// RAII for a prepared statement.
class DbStmt {
public:
    DbStmt() = default;
    ~DbStmt() { sqlite3_finalize(stmt_); }
    DbStmt(const DbStmt&) = delete;
    DbStmt& operator=(const DbStmt&) = delete;
    // Prepares the first statement of `sql`; `tail` receives what follows it.
    bool prepare(sqlite3* db, const QByteArray& sql, QByteArray* tail = nullptr);
    sqlite3_stmt* get() const { return stmt_; }
    bool bindAll(const QVariantList& params);
private:
    sqlite3_stmt* stmt_ = nullptr;
};

void DbBind(sqlite3_stmt* st, int index, const QVariant& v);
QVariant DbColumn(sqlite3_stmt* st, int col);

// Runs every statement of `sql` to its end. False on the first failure. A statement that
// writes raises the write mark first (dbStepMarked, db_mark.h).
bool DbExecAll(sqlite3* db, const QByteArray& sql);
// Runs one statement with bound values, as DbExecAll runs each. False on failure or when
// `sql` holds more than one statement.
bool DbExecBound(sqlite3* db, const QByteArray& sql, const QVariantList& params);

}  // namespace ruzi
