#pragma once
// The exit history as the exit (db_rotation.cpp) and the start's judgement
// (db_judgement.cpp) read it, and what both compare (db_compare.cpp): helpers of the
// database layer's own, for those files alone.
#include "core/db/db_compare.h"
#include "core/db/db_rotation.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <optional>
#include <set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
class QCryptographicHash;

namespace ruzi {

class DbConnection;

// The reads of a comparison on the open database `db` while the watch lives: the engine's
// result of the first that failed (another program's lock past the wait, a read error),
// whichever helper met it (DbStmt::prepare, dbStep, dbNumber), so that a comparison with
// one is not read, never a finding of fewer rows, no history or no exit in common. Watches
// nest; each sees the failures on its own connection.
class DbReadWatch {
public:
    explicit DbReadWatch(sqlite3* db);
    ~DbReadWatch();
    DbReadWatch(const DbReadWatch&) = delete;
    DbReadWatch& operator=(const DbReadWatch&) = delete;
    int failed() const { return failed_; }  // SQLITE_OK: every read went through
    // The layer: a statement on `db` failed with the engine's result `rc`.
    static void note(sqlite3* db, int rc);
private:
    sqlite3* db_;
    int failed_ = 0;
    DbReadWatch* outer_;
};
// sqlite3_step, with a failure (neither a row nor the end) noted for DbReadWatch.
int dbStep(sqlite3_stmt* st);

// Opens the database file at `path` with the key of the settings; null when it does not.
sqlite3* dbOpenWithKey(const QString& path, QString* err = nullptr, int* code = nullptr);
// The open database `db` has the exit `exit` in its history.
bool dbHistoryHolds(sqlite3* db, std::optional<qint64> exit);
// The last exit of the open database `db`; none for a file without a history.
std::optional<qint64> dbLastExitIn(sqlite3* db);
// The history of the open database `db` holds the last exit of the file at `path`, read
// through `db` (one open of the file): that exit itself, or an exit whose digest equals
// the one `path` keeps for it (the same draws and predictions). None when `path` has no
// history or does not open with the key, and where a read failed (another program's hold
// past the wait, a read error): `failed` then tells it apart by the engine's result (else
// SQLITE_OK): not read, no finding.
std::optional<bool> dbHistoryHoldsLastOf(sqlite3* db, const QString& path, int* failed = nullptr);
// The schema `schema` ("main", or an attached file) of the open database `db` has the table `table`.
bool dbHasTable(sqlite3* db, const QByteArray& schema, const char* table);
// Adds the row `st` stands on to `hash`: each value by its type and its text, the text's
// length first, as every digest of rows here reads them.
void dbHashRow(QCryptographicHash& hash, sqlite3_stmt* st);
// The digest of what the comparison of two files reads (see dbLacks): every draw and
// every stored prediction, in a fixed order. Equal digests: the same draws and
// predictions. None when the rows could not be read.
std::optional<QByteArray> dbRowsDigest(sqlite3* db, const QByteArray& schema = "main");
// The rows of `schema` ("main", or an attached file) of the open database `db` are no
// longer those its last exit left (that exit's digest): a change stored in a run that did
// not end with 終了 (the program killed, the file copied while it ran) gave the file a
// state of its own, which no exit recorded and no other file holds. None where it cannot
// tell: no history, a last exit without a digest (an earlier version's), rows not read.
std::optional<bool> dbRowsChangedSinceLastExit(sqlite3* db, const QByteArray& schema = "main");
// The digest of the draws of `schema` ("main", or an attached file) of the open database
// `db` up to the draw `upTo`, every column of each, as dbRowsDigest reads them. None when
// the rows could not be read.
std::optional<QByteArray> dbDrawsDigest(sqlite3* db, const QByteArray& schema, qint64 upTo);
// The draws of `schema` ("main", or an attached file) of the open database `db`, draw by
// draw, as an exit keeps them in exit_draw_sets (see db_exit_draws.cpp), every draw in
// the order of their numbers; none when the rows could not be read.
std::optional<QByteArray> dbDrawSet(sqlite3* db, const QByteArray& schema);
// The draws of a set of every draw (dbDrawSet) by number, each with the digest of its
// row; none for a set that is not one.
std::optional<std::map<qint64, QByteArray>> dbDrawsOfSet(const QByteArray& set);
// The draws of the set kept under `drawsDigest` in `schema`.exit_draw_sets, whole or as
// changes since another set of that file (a file of the version before keeps every set
// whole); none where it, or a set it stands on, is missing or not a set.
std::optional<std::map<qint64, QByteArray>> dbDrawsOfStoredSet(sqlite3* db, const QByteArray& schema,
                                                               const QByteArray& drawsDigest);
// The draws among `wanted` that the sets kept under `drawsDigests` (the newest first) in
// `schema`.exit_draw_sets hold, each with the digest of its row in the first of them that
// holds it; a set that is missing or is no set is passed over. Each set is read once,
// along its chain, however many of them stand on the same base.
std::map<qint64, QByteArray> dbDrawsHeldInSets(sqlite3* db, const QByteArray& schema,
                                               const std::vector<QByteArray>& drawsDigests,
                                               const std::set<qint64>& wanted);
// Keeps `set` (every draw, as dbDrawSet gives it) under `drawsDigest` in
// `schema`.exit_draw_sets, once per set, as its changes since the set of the newest exit
// of that file's history that has one (or whole; see db_exit_draws.cpp); nothing where
// the file has no such table. False with the engine's error on `db`.
bool dbInsertDrawSet(sqlite3* db, const QByteArray& schema, const QByteArray& drawsDigest, const QByteArray& set);
// Adds the sets of `from`.exit_draw_sets that `to` lacks to `to` (two schemas of the open
// database `db`), in the form this version keeps them: as they are, or, from a file of the
// version before (every set whole), each as its changes since the one before it. Part of
// the caller's transaction; false with the engine's error on `db`.
bool dbTakeDrawSets(sqlite3* db, const QByteArray& from, const QByteArray& to);
// Schema step 9: rewrites the sets of the database on `cn`, all whole as the version
// before kept them, each as its changes since the one before it in the file's history,
// inside the step's transaction; a table that keeps changes already is left as it is.
// Shows the database layer's message and gives false on failure.
bool dbChainWholeDrawSets(DbConnection& cn);
// The last exit of the open database `db` has its draws recorded draw by draw, or there
// is none to record (no history) or no table to record them in.
bool dbLastExitDrawsKnown(sqlite3* db);
// Records, in one transaction of its own, the draws of the last exit of the open database
// `db` where an earlier version left them unrecorded and the rows are still those that
// exit left (`rowsDigest`, or dbRowsDigest read now, equals its digest); true where
// nothing needed recording or could be, false when the write failed (logged).
bool dbRecordLastExitDraws(sqlite3* db, const std::optional<QByteArray>& rowsDigest = std::nullopt);
// Where the histories of the open file `db` and of another file attached to it as
// ruzi_other parted: the newest exit both hold by identity, or, after it in both, the
// exits of `db` that left the same rows (exit_digest) or the same draws (exit_draws) as
// one of the other's (the same draw typed on both machines, each exit with an identity of
// its own): the place in `db`'s history of the oldest of them (from which on an exit of
// `db` is a state both lines reached), and the newest, whose draws both held (read by
// `db`'s own exit where exit_draws has it, else the other's). None where no exit is shared
// by identity.
struct DbParting {
    qint64 seq = 0;   // in `db`'s exit_history
    qint64 exit = 0;  // whose draws (exit_draws) are those both held
    qint64 shared = 0;  // the newest exit both hold by identity
};
std::optional<DbParting> dbParting(sqlite3* db);
// With another file attached as ruzi_other to the open file `db`: the draws of the exit
// where the two histories parted (`where`, as dbParting gives it), as either file keeps
// them; none where its draws were not recorded.
std::optional<std::map<qint64, QByteArray>> dbPartingDraws(sqlite3* db, const DbParting& where);
// A file kept aside in the folder of `path` (by a start or an exit before, and told then)
// holds the bytes of `path`: `path` is kept already.
bool dbKeptAlready(const QString& path);
// The backup that a start found an earlier state or judged to hold nothing more, as the
// open database `db` recorded it.
std::optional<DbFileStamp> dbJudgedBackupIn(sqlite3* db);

}  // namespace ruzi
