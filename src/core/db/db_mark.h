#pragma once
// The write mark: a number the program keeps in the header of its database file (the
// engine's application_id, page 1), raised by one as the first write of every write
// transaction the program makes on it. The engine journals each page before its first
// change in a transaction, so the journal of any write of the program begins with the
// image of page 1 as it was before that write, carrying the mark the file had then. What
// the mark says at each moment of a file's life is in the table of moments in
// db_mark.cpp. Internal to src/core/db.
#include <QByteArray>
#include <QtGlobal>

struct sqlite3;
struct sqlite3_stmt;

namespace ruzi {

// Makes the connection `db`, just opened by the layer, raise the mark of its main file
// before its writes (every statement run through dbStepMarked).
void dbMarkConnection(sqlite3* db);

// Steps the prepared statement `st` of `db` to its end, as sqlite3_step would, and gives
// the last result (SQLITE_DONE on success). A statement that writes the main file of a
// marked connection first raises the mark in the same transaction: inside an open
// transaction once per transaction, before its first write; outside one the statement
// runs in a transaction of its own, begun with the write lock (BEGIN IMMEDIATE: the mark
// is read only once the lock is held, so that another program's lock is waited for),
// that raises the mark first and commits after it, so that the write stays one
// transaction as in autocommit. A failure leaves the file as
// before the statement and its cause for DbLastError. Where the raise cannot be written
// (no journal can be made, a full disk, a read-only file), a statement that changes no
// row and no schema runs as before and one that changes something fails with the raise's
// cause. Reads, transaction statements, VACUUM, unmarked connections and writes while a
// DbUnmarkedWrites lives step as they are. The rows a statement gives are passed over.
int dbStepMarked(sqlite3* db, sqlite3_stmt* st);

// The cause of the last failure of dbStepMarked on `db` when its own transaction has been
// rolled back since (the engine reports that rollback's success instead).
bool dbMarkFailure(sqlite3* db, int& code, QByteArray& message);

// While one lives, the writes on `db` go to a file other than its main one (an attached
// copy) and raise no mark.
class DbUnmarkedWrites {
public:
    explicit DbUnmarkedWrites(sqlite3* db);
    ~DbUnmarkedWrites();
    DbUnmarkedWrites(const DbUnmarkedWrites&) = delete;
    DbUnmarkedWrites& operator=(const DbUnmarkedWrites&) = delete;
private:
    sqlite3* db_;
    bool was_ = false;
};

// A mark for a new file: random, never 0, and never `unlike` (the mark of the file it is
// made from).
qint32 dbNewFileMark(qint32 unlike);
// Reads the mark of the schema `schema` ("main", "ruzi_compact") of `db`; false when it
// cannot be read.
bool dbReadMark(sqlite3* db, const char* schema, qint32& mark);
// Gives the schema `schema` of `db` the mark `mark` (a new file's, before its rows are
// complete).
bool dbWriteMark(sqlite3* db, const char* schema, qint32 mark);
// The mark after `mark`: one more, past 2^32 - 1 to 1, never 0.
qint32 dbNextMark(qint32 mark);
// The mark `file` is `journal` or the mark after it (dbNextMark): a file whose journal's
// page 1 carries `journal` and that carries `file` is where that write went, before or
// after page 1 reached it. The one place the rule of a journal's owner compares marks.
bool dbMarkIsOrFollows(qint32 file, qint32 journal);

}  // namespace ruzi
