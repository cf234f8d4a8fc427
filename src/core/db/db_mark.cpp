// The write mark kept in the database header (application_id, bytes 68-71 of page 1).
//
// Every write transaction of the program on its database raises the mark by one as its
// first write. The engine copies a page into the journal before its first change in a
// transaction, and page 1 is then the first page changed: the journal's first record is
// the image of page 1 from before the write, with the mark the file had then, and no page
// of the write can reach the file (a commit, or a spill of a full cache) before it is in
// the journal. A rolled-back write takes its raise back with it.
//
// The marks a file carries (m: the mark before the moment; "line": the files that descend
// from one created file by the program's own writes and the user's copies):
//
//   moment                                  the file                 its journal's page 1
//   a missing database created              random, never 0          (created under a
//                                                                    temporary name)
//   a write of the program committed        m + 1 (past 2^32 - 1:    m, until the engine
//                                           1, never 0)              removes the journal
//   a write cut off (kill, power loss)      m, or m + 1 once page 1  m
//                                           reached the file
//   a write rolled back                     m                        (none left)
//   a read                                  m                        (none)
//   a write that changes no row where the   m (no page written: it   (none)
//   raise cannot be written (no journal     runs as it did before)
//   can be made, the disk is full)
//   another program's write, VACUUM         m                        its own
//   an exit's compaction: the copy that     random, never 0, never   (written without one)
//   becomes Ruzi_Tessen.mdb                 the source's: a new line
//   an exit's compaction: the database      m + 1 (the exit's        m while it is written
//   that becomes Ruzi_Tessen.bak            identity, written after
//                                           the copy)
//   a user's own copy (cp, a copied folder) m, as the file had it    its own journal's page
//                                           at the moment of copy    1, when one was copied
//
// So a copy taken earlier in the same line carries a lower mark than the file has now: the
// line's writes since raised the file's mark and not the copy's (one per write, so it is
// lower by the number of writes since, until 2^32 writes wrap it). A file of another line
// (another compaction's copy, another created file) carries a random mark unrelated to the
// file's, equal to it by chance alone (1 in 2^32 - 1). Another program's writes do not
// raise the mark (the engine still raises its own change counter, bytes 24-27, for them),
// nor does VACUUM, which copies it with the file.
#include "core/db/db_mark.h"

#include "core/db/db_handle.h"

#include <QChar>
#include <QRandomGenerator>
#include <memory>
#include <sqlite3.h>
#include <unordered_map>

namespace ruzi {

namespace {

struct MarkState {
    bool raised = false;   // the open transaction has raised the mark
    qint32 value = 0;      // the mark it raised it to
    bool paused = false;   // writes go to another file (DbUnmarkedWrites)
    bool failed = false;   // the last marked statement failed in a transaction of its own
    int code = SQLITE_OK;
    QByteArray message;
};

std::unordered_map<sqlite3*, std::unique_ptr<MarkState>>& States()
{
    static std::unordered_map<sqlite3*, std::unique_ptr<MarkState>> states;
    return states;
}

int OnCommit(void* p)
{
    static_cast<MarkState*>(p)->raised = false;
    return 0;
}

void OnRollback(void* p) { static_cast<MarkState*>(p)->raised = false; }

// The state of a marked connection; nullptr for any other (a connection opened outside
// the layer may sit where a closed marked one was: its hooks tell).
MarkState* StateOf(sqlite3* db)
{
    if (!db)
        return nullptr;
    void* p = sqlite3_commit_hook(db, nullptr, nullptr);
    if (!p)
        return nullptr;
    sqlite3_commit_hook(db, OnCommit, p);
    const auto it = States().find(db);
    return it != States().end() && it->second.get() == p ? it->second.get() : nullptr;
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

int StepAll(sqlite3_stmt* st)
{
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    return rc;
}

// Raises the mark of the main file of `db` in its open transaction.
bool Raise(sqlite3* db, MarkState& s)
{
    qint32 mark = 0;
    if (!dbReadMark(db, "main", mark) || !dbWriteMark(db, "main", dbNextMark(mark)))
        return false;
    s.raised = true;
    s.value = dbNextMark(mark);
    return true;
}

// The statement's text begins with the keyword `word` (upper case).
bool BeginsWith(const char* sql, const char* word)
{
    while (sql && (*sql == ' ' || *sql == '\t' || *sql == '\r' || *sql == '\n'))
        ++sql;
    const int n = static_cast<int>(qstrlen(word));
    return sql && sqlite3_strnicmp(sql, word, n) == 0 && !QChar::isLetterOrNumber(static_cast<uchar>(sql[n]));
}

// BEGIN (IMMEDIATE takes the write lock, and the engine counts it a write), COMMIT,
// ROLLBACK, SAVEPOINT, RELEASE: they start and end transactions, and write no page.
bool IsTransactionControl(const char* sql)
{
    for (const char* word : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"})
        if (BeginsWith(sql, word))
            return true;
    return false;
}

}  // namespace

qint32 dbNextMark(qint32 mark)
{
    const quint32 next = static_cast<quint32>(mark) + 1u;
    return static_cast<qint32>(next == 0 ? 1u : next);
}

bool dbMarkIsOrFollows(qint32 file, qint32 journal) { return file == journal || file == dbNextMark(journal); }

qint32 dbNewFileMark(qint32 unlike)
{
    for (;;) {
        const auto mark = static_cast<qint32>(QRandomGenerator::system()->generate());
        if (mark != 0 && mark != unlike)
            return mark;
    }
}

bool dbReadMark(sqlite3* db, const char* schema, qint32& mark)
{
    DbStmt st;
    if (!st.prepare(db, QByteArray("PRAGMA ") + schema + ".application_id") || !st.get() ||
        sqlite3_step(st.get()) != SQLITE_ROW)
        return false;
    mark = sqlite3_column_int(st.get(), 0);
    return true;
}

bool dbWriteMark(sqlite3* db, const char* schema, qint32 mark)
{
    DbStmt st;
    if (!st.prepare(db, QByteArray("PRAGMA ") + schema + ".application_id = " + QByteArray::number(mark)) ||
        !st.get() || StepAll(st.get()) != SQLITE_DONE)
        return false;
    // A new file's mark, given in its first transaction, is that transaction's raise.
    if (MarkState* s = StateOf(db); s && qstrcmp(schema, "main") == 0 && !sqlite3_get_autocommit(db)) {
        s->raised = true;
        s->value = mark;
    }
    return true;
}

void dbMarkConnection(sqlite3* db)
{
    auto state = std::make_unique<MarkState>();
    sqlite3_commit_hook(db, OnCommit, state.get());
    sqlite3_rollback_hook(db, OnRollback, state.get());
    States()[db] = std::move(state);
}

namespace {

void Keep(MarkState& s, sqlite3* db)
{
    s.code = sqlite3_extended_errcode(db);
    s.message = sqlite3_errmsg(db);
    s.failed = true;
}

qint64 SchemaVersion(sqlite3* db)
{
    DbStmt st;
    return st.prepare(db, "PRAGMA main.schema_version") && st.get() && sqlite3_step(st.get()) == SQLITE_ROW
               ? sqlite3_column_int64(st.get(), 0)
               : -1;
}

// The raise failed in the open transaction (the journal cannot be made, the disk is full,
// the file is read-only, another program holds the lock). A statement that then changes
// nothing writes no page and needs no mark: it runs as it ran before. One that changes a
// row or the schema is taken back, and fails as the raise did.
int StepUnmarked(sqlite3* db, sqlite3_stmt* st, MarkState& s)
{
    const int raiseRc = sqlite3_errcode(db);
    Keep(s, db);
    if (sqlite3_get_autocommit(db) || !Exec(db, "SAVEPOINT ruzi_unmarked"))
        return raiseRc;
    const qint64 changes = sqlite3_total_changes(db);
    const qint64 schema = SchemaVersion(db);
    int rc = StepAll(st);
    if (rc == SQLITE_DONE && (sqlite3_total_changes(db) != changes || SchemaVersion(db) != schema))
        rc = raiseRc;  // the raise's failure stays the one kept
    else if (rc != SQLITE_DONE)
        Keep(s, db);
    if (rc != SQLITE_DONE)
        Exec(db, "ROLLBACK TO ruzi_unmarked");
    Exec(db, "RELEASE ruzi_unmarked");
    if (rc == SQLITE_DONE)
        s.failed = false;
    return rc;
}

}  // namespace

int dbStepMarked(sqlite3* db, sqlite3_stmt* st)
{
    MarkState* s = StateOf(db);
    if (s)
        s->failed = false;
    if (!s || s->paused)
        return StepAll(st);
    const char* sql = sqlite3_sql(st);
    if (IsTransactionControl(sql)) {
        const int rc = StepAll(st);
        // A rollback to a savepoint inside the transaction may take the raise back.
        if (s->raised && BeginsWith(sql, "ROLLBACK") && !sqlite3_get_autocommit(db)) {
            qint32 mark = 0;
            if (!dbReadMark(db, "main", mark) || mark != s->value)
                s->raised = false;
        }
        return rc;
    }
    // VACUUM runs a transaction of its own and keeps the mark as it copies the file.
    if (sqlite3_stmt_readonly(st) || BeginsWith(sql, "VACUUM"))
        return StepAll(st);
    // A write outside a transaction runs in one of its own, so that it stays one
    // transaction with its raise. It takes the write lock before the raise reads the
    // mark: a transaction that has read cannot wait for another program's lock.
    const bool own = sqlite3_get_autocommit(db) != 0;
    if (own && !Exec(db, "BEGIN IMMEDIATE"))
        return sqlite3_errcode(db);
    int rc = s->raised || Raise(db, *s) ? StepAll(st) : StepUnmarked(db, st, *s);
    if (own) {
        if (rc == SQLITE_DONE && !Exec(db, "COMMIT"))
            rc = sqlite3_errcode(db);
        if (rc != SQLITE_DONE) {
            if (!s->failed)
                Keep(*s, db);
            if (!sqlite3_get_autocommit(db))
                Exec(db, "ROLLBACK");
        }
    }
    return rc;
}

bool dbMarkFailure(sqlite3* db, int& code, QByteArray& message)
{
    const MarkState* s = StateOf(db);
    if (!s || !s->failed)
        return false;
    code = s->code;
    message = s->message;
    return true;
}

DbUnmarkedWrites::DbUnmarkedWrites(sqlite3* db) : db_(db)
{
    if (MarkState* s = StateOf(db_)) {
        was_ = s->paused;
        s->paused = true;
    }
}

DbUnmarkedWrites::~DbUnmarkedWrites()
{
    if (MarkState* s = StateOf(db_))
        s->paused = was_;
}

}  // namespace ruzi
