#pragma once
// The shared, keyed SQLCipher connection behind every DbConnection, and the small
// statement helpers the database layer is built from. Internal to src/core/db.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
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

// The key bytes of the setting "DB_PassWord" (empty: plain file).
QByteArray DbKeyFromSettings();

// Opens sqlite3 on `path` (creating it when `create`), keys it with `key` when not empty
// and checks the key by reading sqlite_master. Returns nullptr on failure, with the
// SQLite message in `err` when given.
sqlite3* DbOpenKeyed(const QString& path, const QByteArray& key, bool create,
                     QString* err = nullptr);

// The shared connection for `path` and the current key: the cached one when it still
// points at the same file with the same key, else a newly opened one. nullptr when the
// file is missing or the key does not open it.
std::shared_ptr<DbHandle> DbAcquire(const QString& path);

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

// Runs every statement of `sql` to its end. False on the first failure.
bool DbExecAll(sqlite3* db, const QByteArray& sql);
// Runs one statement with bound values. False on failure or when `sql` holds more than
// one statement.
bool DbExecBound(sqlite3* db, const QByteArray& sql, const QVariantList& params);

}  // namespace ruzi
