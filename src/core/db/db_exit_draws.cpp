// The draws each exit left, draw by draw (exit_draw_sets): for every draw its number and
// a short digest of its row, kept once per set of draws under the digest of every draw
// that exit_draws names for the exit. With the set of the newest exit two files both
// hold, a start tells of each draw one file holds and the other lacks whether it was in
// both when they parted, and whether the file holding it changed it since (see the table
// of moments beside dbLacks in db_compare.cpp).
//
// A file of an earlier version carries no sets: its exits are recorded as they are met,
// the last exit's set at the first start or exit of this version whose draws
// are still those that exit left (the digest of its draws where step 7 kept one, else the
// digest of every row: a read of every stored prediction, once), a look included.
#include "core/db/db_history.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_mark.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QtEndian>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcExitDraws, "ruzi.db.exitdraws")

// One draw of a set: its number (4 bytes) and the first bytes of the digest of its row.
constexpr int kRowDigestBytes = 8;
constexpr int kEntryBytes = 4 + kRowDigestBytes;

}  // namespace

std::optional<QByteArray> dbDrawSet(sqlite3* db, const QByteArray& schema)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall FROM " + schema +
                            ".past_data ORDER BY Time_No"))
        return std::nullopt;
    QByteArray set;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        // Each value by its type and its text, the text's length first, as dbRowsDigest
        // reads the rows.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        dbHashRow(hash, st.get());
        char number[4];
        qToLittleEndian<qint32>(static_cast<qint32>(sqlite3_column_int64(st.get(), 0)), number);
        set.append(number, 4);
        set.append(hash.result().left(kRowDigestBytes));
    }
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return set;
}

std::optional<std::map<qint64, QByteArray>> dbDrawsOfSet(const QByteArray& set)
{
    if (set.size() % kEntryBytes != 0)
        return std::nullopt;
    std::map<qint64, QByteArray> out;
    for (qsizetype at = 0; at < set.size(); at += kEntryBytes)
        out[qFromLittleEndian<qint32>(set.constData() + at)] = set.mid(at + 4, kRowDigestBytes);
    return out;
}

bool dbInsertDrawSet(sqlite3* db, const QByteArray& schema, const QByteArray& drawsDigest, const QByteArray& set)
{
    if (drawsDigest.isEmpty() || !dbHasTable(db, schema, "exit_draw_sets"))
        return true;
    DbStmt st;
    return st.prepare(db, "INSERT OR IGNORE INTO " + schema + ".exit_draw_sets (Draws_Digest, Draws) VALUES (?, ?)") &&
           sqlite3_bind_blob(st.get(), 1, drawsDigest.constData(), static_cast<int>(drawsDigest.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK &&
           sqlite3_bind_blob(st.get(), 2, set.constData(), static_cast<int>(set.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
           dbStepMarked(db, st.get()) == SQLITE_DONE;
}

bool dbLastExitDrawsKnown(sqlite3* db)
{
    const std::optional<qint64> last = dbLastExitIn(db);
    if (!last || !dbHasTable(db, "main", "exit_draws") || !dbHasTable(db, "main", "exit_draw_sets"))
        return true;  // nothing to record, or nowhere to record it
    return dbNumber(db, "SELECT count(*) FROM main.exit_draws d JOIN main.exit_draw_sets s USING (Draws_Digest) "
                        "WHERE d.Exit_Id = ?",
                    {*last}) > 0;
}

bool dbRecordLastExitDraws(sqlite3* db, const std::optional<QByteArray>& rowsDigest)
{
    if (dbLastExitDrawsKnown(db))
        return true;
    const std::optional<qint64> last = dbLastExitIn(db);
    const qint64 newest = std::max<qint64>(0, dbNumber(db, "SELECT coalesce(max(Time_No), 0) FROM main.past_data"));
    const std::optional<QByteArray> drawsDigest = dbDrawsDigest(db, "main", newest);
    const std::optional<QByteArray> set = dbDrawSet(db, "main");
    if (!drawsDigest || !set)
        return false;
    // The draws are those the last exit left only where its digests say so: the digest of
    // its draws where an earlier version kept one (a read of the draws alone), else the
    // digest of every row (at a look, the one the exit read already).
    if (dbNumber(db, "SELECT count(*) FROM main.exit_draws WHERE Exit_Id = ?", {*last}) > 0) {
        if (dbNumber(db,
                     "SELECT count(*) FROM main.exit_draws WHERE Exit_Id = ? AND Newest_Draw = ? AND Draws_Digest = ?",
                     {*last, newest, *drawsDigest}) <= 0)
            return true;
    } else {
        const std::optional<QByteArray> digest = rowsDigest ? rowsDigest : dbRowsDigest(db);
        if (!digest || dbNumber(db, "SELECT count(*) FROM main.exit_digest WHERE Exit_Id = ? AND Digest = ?",
                                {*last, *digest}) <= 0)
            return true;
    }
    DbStmt st;
    const bool ok =
        DbExecAll(db, "BEGIN IMMEDIATE") &&
        st.prepare(db, "INSERT OR IGNORE INTO main.exit_draws (Exit_Id, Newest_Draw, Draws_Digest) VALUES (?, ?, ?)") &&
        sqlite3_bind_int64(st.get(), 1, *last) == SQLITE_OK && sqlite3_bind_int64(st.get(), 2, newest) == SQLITE_OK &&
        sqlite3_bind_blob(st.get(), 3, drawsDigest->constData(), static_cast<int>(drawsDigest->size()),
                          SQLITE_TRANSIENT) == SQLITE_OK &&
        dbStepMarked(db, st.get()) == SQLITE_DONE && dbInsertDrawSet(db, "main", *drawsDigest, *set) && DbExecAll(db, "COMMIT");
    if (!ok) {
        qCWarning(lcExitDraws) << "cannot record the draws of the last exit:" << DbLastError(db).message;
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return ok;
}

std::optional<std::map<qint64, QByteArray>> dbPartingDraws(sqlite3* db)
{
    // The exit where the two histories parted.
    const std::optional<DbParting> where = dbParting(db);
    if (!where)
        return std::nullopt;
    const qint64 parting = where->exit;
    // Its set, as either file keeps it.
    for (const QByteArray& names : {QByteArray("main"), QByteArray("ruzi_other")})
        for (const QByteArray& sets : {QByteArray("main"), QByteArray("ruzi_other")}) {
            if (!dbHasTable(db, names, "exit_draws") || !dbHasTable(db, sets, "exit_draw_sets"))
                continue;
            DbStmt st;
            if (!st.prepare(db, "SELECT s.Draws FROM " + names + ".exit_draws d JOIN " + sets +
                                    ".exit_draw_sets s USING (Draws_Digest) WHERE d.Exit_Id = ?") ||
                sqlite3_bind_int64(st.get(), 1, parting) != SQLITE_OK || sqlite3_step(st.get()) != SQLITE_ROW)
                continue;
            if (auto draws = dbDrawsOfSet(DbColumn(st.get(), 0).toByteArray()))
                return draws;
        }
    return std::nullopt;
}

}  // namespace ruzi
