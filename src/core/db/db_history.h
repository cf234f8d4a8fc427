#pragma once
// The exit history as the exit (db_rotation.cpp) and the start's judgement
// (db_judgement.cpp) read it, and what both compare (db_compare.cpp): helpers of the
// database layer's own, for those files alone.
#include "core/db/db_rotation.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct sqlite3;

namespace ruzi {

// Opens the database file at `path` with the key of the settings; null when it does not.
sqlite3* dbOpenWithKey(const QString& path, QString* err = nullptr, int* code = nullptr);
// The open database `db` has the exit `exit` in its history.
bool dbHistoryHolds(sqlite3* db, std::optional<qint64> exit);
// The last exit of the open database `db`; none for a file without a history.
std::optional<qint64> dbLastExitIn(sqlite3* db);
// The history of the open database `db` holds the last exit of the file at `path`, read
// through `db` (one open of the file): that exit itself, or an exit whose digest equals
// the one `path` keeps for it (the same draws and predictions). None when `path` has no
// history or does not open with the key.
std::optional<bool> dbHistoryHoldsLastOf(sqlite3* db, const QString& path);
// The digest of what the comparison of two files reads (see dbLacks): every draw and
// every stored prediction, in a fixed order. Equal digests: the same draws and
// predictions. None when the rows could not be read.
std::optional<QByteArray> dbRowsDigest(sqlite3* db);
// The digest of the draws of `schema` ("main", or an attached file) of the open database
// `db` up to the draw `upTo`, every column of each, as dbRowsDigest reads them. None when
// the rows could not be read.
std::optional<QByteArray> dbDrawsDigest(sqlite3* db, const QByteArray& schema, qint64 upTo);
// A file kept aside in the folder of `path` (by a start or an exit before, and told then)
// holds the bytes of `path`: `path` is kept already.
bool dbKeptAlready(const QString& path);
// The backup that a start found an earlier state or judged to hold nothing more, as the
// open database `db` recorded it.
std::optional<DbFileStamp> dbJudgedBackupIn(sqlite3* db);

}  // namespace ruzi
