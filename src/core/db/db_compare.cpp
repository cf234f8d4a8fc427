// What one database file holds beside another: the rows a start and an exit compare (every
// column of a draw, and the combinations of stored predictions), the exit history by which
// a file is known for an earlier state of the database without comparing, the digest of
// those rows by which an exit that changed nothing is known, and the draws each exit left
// (exit_draws: its newest draw and the digest of every draw; exit_draw_sets: each draw
// with the digest of its row, see db_exit_draws.cpp) by which a draw the database deleted
// after the two files parted (C: the newest exit both histories hold by identity) is
// known from one entered in the file, whatever else either file corrected since. Where
// both machines typed the same draw, each in an exit of its own, the two parted where,
// after C, an exit of each left the same rows (exit_digest) or the same draws
// (exit_draws): what those exits held was in both (dbParting).
//
// The moments of two files, as the comparison sees them (the tests DbRotation.WhatADatabase...
// and ExitHistory.ACorrectionOnOneMachine... hold the rows above the line; the table of
// ExitHistoryDeletions.ADrawTheDatabaseDeleted... and the tests beside it those below, and
// ExitHistoryAdviceRuns.ADrawDeletedOnTheOtherMachine... the first of them through the
// windows, plain and encrypted; ExitHistoryAdviceRuns.ADrawTypedOtherwiseOnEachMachine...
// the draw typed on both machines each its own way):
//
//   moment                                          what the database lacks of the file
//   the file holds a draw the database does not     the draw, to enter again
//   both hold a draw, one of them corrected         the draw apart, with both versions: the
//                                                   user chooses
//   the file holds predictions of a drawn draw      past records: they stay in the file
//   the file holds the coming draw's predictions    their combinations, to enter with ６ and セット
//   an exit whose rows equal its last exit's        the same digest: no new identity
//     (a look, changes that cancelled out)
//   ----------------------------------------------------------------------------------------------------
//   the database deleted a draw the file holds,     nothing: the draw is among C's draws, and
//     after the newest exit both histories hold     the file holds it as C left it, so it was
//     (削除, once or more)                          in both when they parted
//   the same, the file entered draws C lacks        those draws, to enter again
//     (登録, 最新データ取込)
//   the same, either file corrected another draw    nothing of the deleted draw; the corrected
//     since (当選データ更新)                           one apart, with both versions
//   the deleted draw is all the file holds more     nothing more: the database takes the
//                                                   file's history, no box
//   the file's coming predictions are of a draw     their combinations, and the draw to enter
//     two after the database's last (an older       before them (the order, said in the box)
//     draw deleted in the database)
//   the same, the draw just before them deleted     their combinations, with the deleted draw
//     in the database (削除 of the newest draw)       (deleted): they wait in the file until
//                                                   that draw is entered again, never asked for
//   both machines typed the same draw, each exit    nothing of it: those exits, after C, left
//     with its identity (the same digest, or the    the same draws, so the draw was in both
//     same draws beside other predictions); the     when they parted; what else the file holds,
//     database deleted it (its rows again C's)      its prediction waiting as above
//   the same, the database changed nothing since    the file's own rows; it descends from the
//     (a look)                                      database (the same digest after C)
//   both machines typed the same draw, each its     nothing of it to enter: an exit of the
//     own way (another set ball), or alike beside   database after C held it, so it is the
//     another draw in the file's exit (no two       database's deletion; the file's version
//     exits left the same rows or draws); the       apart (deletedChanged) where it differs
//     database deleted it (its rows again C's)      from the one the database held last; the
//                                                   file never descends from the database
//                                                   (it never passed through the database's
//                                                   state of that draw)
//   the file corrected the deleted draw, or         the draw apart (deletedChanged): the
//     deleted it and entered it otherwise           database deleted it, the file's version
//   the database deleted the draw and entered it    the draw apart, with both versions
//     otherwise
//   the database deleted the draw and took it       nothing of it (its exit took no identity:
//     again as it was (最新データ取込)                the file descends from the database)
//   any change of the database stored in a run      as after that run's exit: its rows are no
//     that did not end with 終了 (削除, 過去記録削除,    longer its last exit's (dbRowsChanged-
//     a combination removed from the list; the      SinceLastExit), a state of its own, so the
//     program killed, the file copied while it      file never descends from it (dbHolds-
//     ran)                                          HistoryOf); a removed combination among
//                                                   the coming predictions the file holds
//                                                   (ExitHistoryDeletions.AChangeStoredInARun...,
//                                                   ExitHistoryAdviceRuns.AChangeOfARunThat...)
//   C written by an earlier version (its draws      recorded at the first start of this
//     unrecorded), the rows still C's at the        version, or its first look, on each
//     first start or look of this version           machine: as above
//   C's draws unrecorded (both files changed        C's one digest of every draw up to its
//     under an earlier version, or the tables       newest (exit_draws), where the file's draws
//     emptied)                                      up to it are as C left them: nothing up
//                                                   to it; else every draw the database lacks,
//                                                   as before (an earlier version's files
//                                                   cannot tell more)
#include "core/db/db_compare.h"

#include "core/db/db_history.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_journal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace ruzi {

sqlite3* dbOpenWithKey(const QString& path, QString* err, int* code)
{
    const auto key = DbKeyFromSettings();
    return key ? DbOpenKeyed(path, *key, false, err, code) : nullptr;
}

bool dbHistoryHolds(sqlite3* db, std::optional<qint64> exit)
{
    return exit && dbNumber(db, "SELECT count(*) FROM exit_history WHERE Exit_Id = ?", {*exit}) > 0;
}

std::optional<qint64> dbLastExitIn(sqlite3* db)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1") ||
        sqlite3_step(st.get()) != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(st.get(), 0);
}

std::optional<DbParting> dbParting(sqlite3* db)
{
    if (!dbHasTable(db, "main", "exit_history") || !dbHasTable(db, "ruzi_other", "exit_history"))
        return std::nullopt;
    // The newest exit both hold by identity, in each history.
    DbParting p;
    {
        DbStmt st;
        if (!st.prepare(db, "SELECT Seq, Exit_Id FROM main.exit_history WHERE Exit_Id IN "
                            "(SELECT Exit_Id FROM ruzi_other.exit_history) ORDER BY Seq DESC LIMIT 1") ||
            dbStep(st.get()) != SQLITE_ROW)
            return std::nullopt;
        p.seq = sqlite3_column_int64(st.get(), 0);
        p.exit = sqlite3_column_int64(st.get(), 1);
        p.shared = p.exit;
    }
    // After it, on both sides, two exits that left the same rows (the same digest) or the
    // same draws (the same newest draw and digest of every draw): both machines reached
    // that state, each by its own exit (the same draw typed on each), so that what it held
    // was in both when they parted. A table a file of an earlier version lacks reads as
    // one without rows.
    const auto table = [db](const char* schema, const char* name, const char* columns) {
        return dbHasTable(db, schema, name) ? QByteArray(schema) + '.' + name
                                          : "(SELECT " + QByteArray(columns) + " WHERE 0)";
    };
    const char* const digests = "NULL AS Exit_Id, NULL AS Digest";
    const char* const draws = "NULL AS Exit_Id, NULL AS Newest_Draw, NULL AS Draws_Digest";
    const QByteArray fileDraws = table("main", "exit_draws", draws);
    const QByteArray otherDraws = table("ruzi_other", "exit_draws", draws);
    const QByteArray sql =
        "SELECT f.Seq, CASE WHEN EXISTS (SELECT 1 FROM " + fileDraws +
        " WHERE Exit_Id = f.Exit_Id) THEN f.Exit_Id ELSE o.Exit_Id END FROM main.exit_history f JOIN "
        "ruzi_other.exit_history o WHERE f.Seq > ? AND o.Seq > (SELECT Seq FROM ruzi_other.exit_history WHERE "
        "Exit_Id = ?) AND (EXISTS (SELECT 1 FROM " + table("main", "exit_digest", digests) + " a JOIN " +
        table("ruzi_other", "exit_digest", digests) +
        " b ON b.Digest = a.Digest WHERE a.Exit_Id = f.Exit_Id AND b.Exit_Id = o.Exit_Id) OR EXISTS (SELECT 1 FROM " +
        fileDraws + " a JOIN " + otherDraws +
        " b ON b.Newest_Draw = a.Newest_Draw AND b.Draws_Digest = a.Draws_Digest WHERE a.Exit_Id = f.Exit_Id AND "
        "b.Exit_Id = o.Exit_Id)) ORDER BY f.Seq DESC";
    DbStmt st;
    if (st.prepare(db, sql) && sqlite3_bind_int64(st.get(), 1, p.seq) == SQLITE_OK &&
        sqlite3_bind_int64(st.get(), 2, p.exit) == SQLITE_OK) {
        // The newest such pair's draws; the oldest one's place, from which on an exit of
        // `db` is a state both lines reached (a later one of `db` may share the draws of
        // an earlier one of the other's alone).
        for (bool newest = true; dbStep(st.get()) == SQLITE_ROW; newest = false) {
            p.seq = sqlite3_column_int64(st.get(), 0);
            if (newest)
                p.exit = sqlite3_column_int64(st.get(), 1);
        }
    }
    return p;
}

namespace {

// The history of the open database `db` holds the last state of the file at `path`,
// attached as ruzi_other (see dbHistoryHoldsLastOf). With `ownState`, a file whose rows
// are no longer those its last exit left (its digest) has a state of its own that no
// history holds: a change stored in a run that did not end with 終了 (a kill, a copy taken
// while the program ran) is part of its history all the same.
std::optional<bool> HistoryHoldsLastOf(sqlite3* db, const QString& path, bool ownState, int* failed)
{
    if (failed)
        *failed = SQLITE_OK;
    const auto key = DbKeyFromSettings();
    if (!key || !DbExecBound(db, "ATTACH DATABASE ? AS ruzi_other KEY ?", {path, QString::fromUtf8(*key)})) {
        if (failed)
            *failed = key ? sqlite3_extended_errcode(db) : SQLITE_AUTH;
        return std::nullopt;
    }
    // A read that failed (another program's hold past the wait, a read error) leaves the
    // question open: neither held nor not held.
    const DbReadWatch reads(db);
    std::optional<bool> held;
    std::optional<qint64> last;
    if (dbHasTable(db, "ruzi_other", "exit_history")) {
        DbStmt st;
        if (st.prepare(db, "SELECT Exit_Id FROM ruzi_other.exit_history ORDER BY Seq DESC LIMIT 1") &&
            dbStep(st.get()) == SQLITE_ROW)
            last = sqlite3_column_int64(st.get(), 0);
    }
    if (last && ownState && dbRowsChangedSinceLastExit(db, "ruzi_other").value_or(false)) {
        held = false;
    } else if (last) {
        // A file without a history (an earlier version's) holds no exit at all.
        held = false;
        if (dbHasTable(db, "main", "exit_history")) {
            held = dbNumber(db, "SELECT count(*) FROM main.exit_history WHERE Exit_Id = ?", {*last}) > 0;
            // The same rows under another identity: a state the history holds already
            // (both lines reached it, or a history taken over without its digests), but
            // only at or after the exit where the two parted (dbParting: the newest both
            // hold by identity, or after it two exits that left the same rows or draws):
            // a digest equal to an older exit is a later change that went back to an
            // earlier state (a deletion of the draw entered since, on one machine or
            // typed on both), which this history never made. Nor is a state the other
            // reached again after states of its own since the exit both hold by identity
            // that this history never passed through (a draw typed otherwise on each
            // machine, deleted on the other: its rows again those of the shared exit).
            if (!*held && dbHasTable(db, "ruzi_other", "exit_digest") && dbHasTable(db, "main", "exit_digest")) {
                const std::optional<DbParting> parting = dbParting(db);
                const qint64 from = parting ? parting->seq : 0;
                const QByteArray since = "(SELECT d.Digest FROM main.exit_digest d JOIN main.exit_history h "
                                         "USING (Exit_Id) WHERE h.Seq >= ?)";
                held = dbNumber(db, "SELECT count(*) FROM " + since +
                                        " WHERE Digest = (SELECT Digest FROM ruzi_other.exit_digest WHERE Exit_Id = ?)",
                                {from, *last}) > 0 &&
                       (!parting ||
                        dbNumber(db, "SELECT count(*) FROM ruzi_other.exit_history o JOIN ruzi_other.exit_digest g "
                                     "USING (Exit_Id) WHERE o.Seq > (SELECT Seq FROM ruzi_other.exit_history WHERE "
                                     "Exit_Id = ?) AND g.Digest NOT IN " + since,
                                 {parting->shared, from}) == 0);
            }
        }
    }
    DbExecAll(db, "DETACH DATABASE ruzi_other");
    if (reads.failed() != SQLITE_OK) {
        if (failed)
            *failed = reads.failed();
        return std::nullopt;
    }
    return held;
}

}  // namespace

std::optional<bool> dbHistoryHoldsLastOf(sqlite3* db, const QString& path, int* failed)
{
    return HistoryHoldsLastOf(db, path, false, failed);
}

std::optional<bool> dbRowsChangedSinceLastExit(sqlite3* db, const QByteArray& schema)
{
    if (!dbHasTable(db, schema, "exit_history") || !dbHasTable(db, schema, "exit_digest"))
        return std::nullopt;
    std::optional<QByteArray> last;
    {
        DbStmt st;
        if (!st.prepare(db, "SELECT d.Digest FROM " + schema + ".exit_digest d WHERE d.Exit_Id = (SELECT Exit_Id FROM " +
                                schema + ".exit_history ORDER BY Seq DESC LIMIT 1)"))
            return std::nullopt;
        if (dbStep(st.get()) == SQLITE_ROW && sqlite3_column_type(st.get(), 0) == SQLITE_BLOB)
            last = DbColumn(st.get(), 0).toByteArray();
    }
    if (!last)
        return std::nullopt;  // no exit yet, or one of an earlier version: nothing to compare with
    const std::optional<QByteArray> now = dbRowsDigest(db, schema);
    if (!now)
        return std::nullopt;
    return *now != *last;
}

std::optional<bool> dbHoldsHistoryOf(const QString& file, const QString& replaced, bool* held)
{
    if (held)
        *held = false;
    int code = SQLITE_OK;
    sqlite3* db = dbOpenWithKey(file, nullptr, &code);
    int failed = db ? SQLITE_OK : (code == SQLITE_OK ? SQLITE_CANTOPEN : code);
    const std::optional<bool> holds = db ? HistoryHoldsLastOf(db, replaced, true, &failed) : std::nullopt;
    sqlite3_close(db);
    if (failed != SQLITE_OK) {
        if (held)
            *held = dbFileFaultOf(failed) == DbFileFault::Busy;
        return std::nullopt;
    }
    return holds.value_or(true);
}

bool dbHasTable(sqlite3* db, const QByteArray& schema, const char* table)
{
    return dbNumber(db, "SELECT count(*) FROM " + schema + ".sqlite_master WHERE type = 'table' AND name = ?",
                    {QString::fromLatin1(table)}) > 0;
}

void dbHashRow(QCryptographicHash& hash, sqlite3_stmt* st)
{
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        const qint32 head[2] = {sqlite3_column_type(st, i), sqlite3_column_bytes(st, i)};
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(head), sizeof head));
        if (text)
            hash.addData(QByteArrayView(text, head[1]));
    }
}

namespace {

const char* const kDrawColumns = "Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall";

// Adds to `hash` every row `sql` gives on `db` (`upTo` bound to its one parameter, where
// it has one), each value by its type and its text, the text's length first, and the end
// of the rows; false when the rows could not be read.
bool AddRows(QCryptographicHash& hash, sqlite3* db, const QByteArray& sql, std::optional<qint64> upTo = std::nullopt)
{
    DbStmt st;
    if (!st.prepare(db, sql) || (upTo && sqlite3_bind_int64(st.get(), 1, *upTo) != SQLITE_OK))
        return false;
    int rc = SQLITE_ROW;
    while ((rc = dbStep(st.get())) == SQLITE_ROW) {
        dbHashRow(hash, st.get());
    }
    if (rc != SQLITE_DONE)
        return false;
    hash.addData(QByteArrayView("\0", 1));  // the end of a table's rows
    return true;
}

}  // namespace

std::optional<QByteArray> dbRowsDigest(sqlite3* db, const QByteArray& schema)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!AddRows(hash, db, "SELECT " + QByteArray(kDrawColumns) + " FROM " + schema + ".past_data ORDER BY Time_No") ||
        !AddRows(hash, db,
                 "SELECT Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 FROM " + schema +
                     ".result_data ORDER BY Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6"))
        return std::nullopt;
    return hash.result();
}

std::optional<QByteArray> dbDrawsDigest(sqlite3* db, const QByteArray& schema, qint64 upTo)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!AddRows(hash, db,
                 "SELECT " + QByteArray(kDrawColumns) + " FROM " + schema +
                     ".past_data WHERE Time_No <= ? ORDER BY Time_No",
                 upTo))
        return std::nullopt;
    return hash.result();
}

namespace {

// Both files hold the same bytes.
bool SameContent(const QString& a, const QString& b)
{
    QFile fa(a);
    QFile fb(b);
    if (fa.size() != fb.size() || !fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly))
        return false;
    while (!fa.atEnd()) {
        const QByteArray block = fa.read(1 << 16);
        if (block.isEmpty() || block != fb.read(block.size()))
            return false;
    }
    return true;
}

}  // namespace

bool dbKeptAlready(const QString& path)
{
    const QDir folder(QFileInfo(path).absolutePath());
    for (const QFileInfo& fi : folder.entryInfoList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files))
        if (!dbIsJournalName(fi.fileName()) && SameContent(fi.absoluteFilePath(), path))
            return true;
    return false;
}

DbHoldings dbHoldings(const QString& path)
{
    DbHoldings h;
    sqlite3* db = dbOpenWithKey(path);
    if (!db)
        return h;
    h.lastDraw = dbNumber(db, "SELECT coalesce(max(Time_No), 0) FROM past_data");
    h.draws = dbNumber(db, "SELECT count(*) FROM past_data");
    h.predictions = dbNumber(db, "SELECT count(*) FROM result_data");
    h.read = h.lastDraw >= 0 && h.draws >= 0 && h.predictions >= 0;
    // A file of an earlier version has no history.
    h.exits = std::max<qint64>(0, dbNumber(db, "SELECT count(*) FROM exit_history"));
    h.lastExit = dbLastExitIn(db);
    sqlite3_close(db);
    return h;
}

bool dbDescendsFrom(const QString& database, std::optional<qint64> exit)
{
    if (!exit)
        return false;
    sqlite3* db = dbOpenWithKey(database);
    if (!db)
        return false;
    const bool holds = dbHistoryHolds(db, exit);
    sqlite3_close(db);
    return holds;
}

bool dbDescendsFrom(const QString& database, const QString& file)
{
    sqlite3* db = dbOpenWithKey(database);
    if (!db)
        return false;
    const bool holds = dbHistoryHoldsLastOf(db, file).value_or(false);
    sqlite3_close(db);
    return holds;
}

namespace {

// Where C's draws were not recorded draw by draw (an earlier version's exits): with the
// database attached as ruzi_other to the open file `db`, the newest draw of the
// newest exit that both histories hold (the same identity, or the file's exit and one of
// the database's with the same digest) whose draws the file still holds as that exit left
// them (the same digest of its draws up to that exit's newest). Every draw the file holds
// up to it was in both when they parted; one the database lacks was deleted on the
// database's side since. None where no such exit is known (a file or a database of an
// earlier version, whose exits carry no draws, or two files with no exit in common).
std::optional<qint64> DrawsBothHeldUpTo(sqlite3* db)
{
    if (!dbHasTable(db, "main", "exit_history") || !dbHasTable(db, "ruzi_other", "exit_history"))
        return std::nullopt;
    // A table a file of an earlier version lacks reads as one without rows.
    const auto table = [db](const char* schema, const char* name, const char* columns) {
        return dbHasTable(db, schema, name) ? QByteArray(schema) + '.' + name
                                          : "(SELECT " + QByteArray(columns) + " WHERE 0)";
    };
    const QByteArray draws = "NULL AS Exit_Id, NULL AS Newest_Draw, NULL AS Draws_Digest";
    const QByteArray digests = "NULL AS Exit_Id, NULL AS Digest";
    const QByteArray fileDraws = table("main", "exit_draws", draws);
    const QByteArray fileDigests = table("main", "exit_digest", digests);
    const QByteArray otherDraws = table("ruzi_other", "exit_draws", draws);
    const QByteArray otherDigests = table("ruzi_other", "exit_digest", digests);
    // The database's exit with the file's exit's digest, where it holds that exit under
    // another identity.
    const auto byDigest = [&](const char* column) {
        return "(SELECT x." + QByteArray(column) + " FROM " + otherDraws + " x JOIN " + otherDigests +
               " g ON g.Exit_Id = x.Exit_Id JOIN ruzi_other.exit_history h ON h.Exit_Id = x.Exit_Id "
               "WHERE g.Digest = fg.Digest LIMIT 1)";
    };
    const QByteArray sql =
        "SELECT coalesce(fd.Newest_Draw, od.Newest_Draw, " + byDigest("Newest_Draw") +
        "), coalesce(fd.Draws_Digest, od.Draws_Digest, " + byDigest("Draws_Digest") +
        ") FROM main.exit_history f LEFT JOIN " + fileDraws + " fd ON fd.Exit_Id = f.Exit_Id LEFT JOIN " + otherDraws +
        " od ON od.Exit_Id = f.Exit_Id LEFT JOIN " + fileDigests +
        " fg ON fg.Exit_Id = f.Exit_Id WHERE f.Exit_Id IN (SELECT Exit_Id FROM ruzi_other.exit_history) OR fg.Digest IN "
        "(SELECT g.Digest FROM " + otherDigests +
        " g JOIN ruzi_other.exit_history h ON h.Exit_Id = g.Exit_Id) ORDER BY f.Seq DESC";
    DbStmt st;
    if (!st.prepare(db, sql))
        return std::nullopt;
    std::map<qint64, std::optional<QByteArray>> held;  // the file's digest of its draws up to a number
    while (dbStep(st.get()) == SQLITE_ROW) {
        if (sqlite3_column_type(st.get(), 0) == SQLITE_NULL || sqlite3_column_type(st.get(), 1) == SQLITE_NULL)
            continue;  // an exit that carries no draws: an older one may
        const qint64 newest = sqlite3_column_int64(st.get(), 0);
        const QByteArray left = DbColumn(st.get(), 1).toByteArray();
        if (!held.contains(newest))
            held[newest] = dbDrawsDigest(db, "main", newest);
        if (held[newest] == left)
            return newest;
    }
    return std::nullopt;
}

// With the database attached as ruzi_other to the open file `db`: the draws among
// `wanted` that an exit of the database's history after `shared` (the newest exit both
// histories hold by identity) left, each with the digest of its row at the newest exit that
// held it: draws the database held after the two parted. Its exits without recorded draws
// (an earlier version's) tell nothing.
std::map<qint64, QByteArray> DrawsHeldSince(sqlite3* db, qint64 shared, const std::set<qint64>& wanted)
{
    if (wanted.empty() || !dbHasTable(db, "ruzi_other", "exit_draws"))
        return {};
    std::vector<QByteArray> sets;  // the newest first
    DbStmt st;
    if (!st.prepare(db, "SELECT d.Draws_Digest FROM ruzi_other.exit_history h JOIN ruzi_other.exit_draws d "
                        "USING (Exit_Id) WHERE h.Seq > (SELECT Seq FROM ruzi_other.exit_history WHERE Exit_Id = ?) "
                        "ORDER BY h.Seq DESC") ||
        sqlite3_bind_int64(st.get(), 1, shared) != SQLITE_OK)
        return {};
    while (dbStep(st.get()) == SQLITE_ROW)
        sets.push_back(DbColumn(st.get(), 0).toByteArray());
    return dbDrawsHeldInSets(db, "ruzi_other", sets, wanted);
}

}  // namespace

DbLacks dbLacks(const QString& file, const QString& database)
{
    DbLacks lacks;
    const auto key = DbKeyFromSettings();
    int openCode = SQLITE_OK;
    sqlite3* db = key ? DbOpenKeyed(file, *key, false, nullptr, &openCode) : nullptr;
    if (!db) {
        lacks.held = dbFileFaultOf(openCode) == DbFileFault::Busy;
        return lacks;
    }
    // A read that stops before its last row (another program's lock outlasted the wait, a
    // read error) leaves the comparison unread: never a finding of fewer rows. So does one
    // that fails in the comparison of the two histories (where they parted, the draws each
    // exit left): never a finding of no exit in common, or of no draw deleted.
    int failed = SQLITE_OK;
    const DbReadWatch reads(db);
    const auto ended = [&failed, db](int rc) {
        if (rc != SQLITE_DONE && failed == SQLITE_OK)
            failed = rc == SQLITE_ROW ? SQLITE_ERROR : sqlite3_extended_errcode(db);
    };
    const auto number = [&failed, db](const QByteArray& sql) {
        const qint64 n = dbNumber(db, sql);
        if (n < 0 && failed == SQLITE_OK)
            failed = sqlite3_extended_errcode(db);
        return n;
    };
    // With no database, everything `file` holds is lacking.
    const bool none = QFileInfo(database).size() <= 0;
    if (none || DbExecBound(db, "ATTACH DATABASE ? AS ruzi_other KEY ?", {database, QString::fromUtf8(*key)})) {
        // The rows of `file`, less those the database holds alike.
        const auto rowsLacking = [none](const QByteArray& columns, const char* table) {
            return "SELECT " + columns + " FROM main." + table +
                   (none ? QByteArray() : " EXCEPT SELECT " + columns + " FROM ruzi_other." + table);
        };
        {
            // Each draw of `file` whose row the database lacks, with the database's row of
            // that draw where it holds one: a draw lacking, or one it holds otherwise.
            const QByteArray row = "YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall";
            const QByteArray other = none ? QByteArray("NULL, ") + QByteArray("NULL, ").repeated(8) + "NULL"
                                          : "o.Time_No, o." + QByteArray(row).replace(", ", ", o.");
            DbStmt st;
            const QByteArray sql = "SELECT l.*, " + other + " FROM (" + rowsLacking("Time_No, " + row, "past_data") +
                                   ") l" + (none ? QByteArray() : " LEFT JOIN ruzi_other.past_data o USING (Time_No)") +
                                   " ORDER BY l.Time_No";
            lacks.read = st.prepare(db, sql);
            const auto drawRow = [&st](int at) {
                DbDrawRow r;
                r.date = DbColumn(st.get(), at).toString();
                for (size_t i = 0; i < r.numbers.size(); ++i)
                    r.numbers[i] = sqlite3_column_int(st.get(), at + 1 + static_cast<int>(i));
                r.bonus = sqlite3_column_int(st.get(), at + 7);
                r.setBall = DbColumn(st.get(), at + 8).toString();
                return r;
            };
            std::map<qint64, DbDrawRow> lacking;  // the file's rows of lacks.draws
            int rc = SQLITE_DONE;
            while (lacks.read && (rc = sqlite3_step(st.get())) == SQLITE_ROW) {
                const qint64 draw = sqlite3_column_int64(st.get(), 0);
                if (sqlite3_column_type(st.get(), 10) == SQLITE_NULL) {
                    lacks.draws.push_back(draw);
                    lacking[draw] = drawRow(1);
                } else {
                    lacks.differing.push_back({draw, drawRow(1), drawRow(11)});
                }
            }
            if (lacks.read)
                ended(rc);
            // A draw the database deleted after the two parted is the user's deletion,
            // never one to enter again: told draw by draw by the newest exit both hold;
            // where an earlier version left that exit's draws unrecorded, by the digest of
            // every draw up to its newest.
            const std::optional<DbParting> where = none || lacks.draws.empty() ? std::nullopt : dbParting(db);
            const auto parting = where ? dbPartingDraws(db, *where) : std::nullopt;
            std::optional<std::map<qint64, QByteArray>> mine;
            if (parting)
                if (const std::optional<QByteArray> set = dbDrawSet(db, "main"))
                    mine = dbDrawsOfSet(*set);
            if (parting && mine) {
                // A draw the file entered since that the database held after the two
                // parted (typed on both machines, each its own way or in exits that left
                // other rows beside) and deleted since is the database's deletion too.
                std::set<qint64> enteredSince;
                for (const qint64 draw : lacks.draws)
                    if (!parting->contains(draw))
                        enteredSince.insert(draw);
                const std::map<qint64, QByteArray> heldThere = DrawsHeldSince(db, where->shared, enteredSince);
                std::erase_if(lacks.draws, [&](qint64 draw) {
                    const QByteArray* was = nullptr;  // the row the database held
                    if (const auto at = parting->find(draw); at != parting->end())
                        was = &at->second;
                    else if (const auto there = heldThere.find(draw); there != heldThere.end())
                        was = &there->second;
                    if (!was)
                        return false;  // entered in the file since, never held in the database
                    if (mine->at(draw) != *was)
                        lacks.deletedChanged.emplace_back(draw, lacking[draw]);
                    lacks.deleted.push_back(draw);
                    return true;
                });
            } else if (const auto bothHeld = none || lacks.draws.empty() ? std::nullopt : DrawsBothHeldUpTo(db)) {
                std::erase_if(lacks.draws, [&](qint64 draw) {
                    if (draw > *bothHeld)
                        return false;
                    lacks.deleted.push_back(draw);
                    return true;
                });
            }
        }
        lacks.databaseLast = none ? 0 : number("SELECT coalesce(max(Time_No), 0) FROM ruzi_other.past_data");
        const QByteArray combos = rowsLacking("Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6", "result_data");
        {
            DbStmt st;
            const QByteArray sql = "SELECT Time_No, count(*) FROM (" + combos + ") GROUP BY Time_No ORDER BY Time_No";
            lacks.read = lacks.read && st.prepare(db, sql);
            int rc = SQLITE_DONE;
            while (lacks.read && (rc = sqlite3_step(st.get())) == SQLITE_ROW)
                lacks.predictions.emplace_back(sqlite3_column_int64(st.get(), 0), sqlite3_column_int64(st.get(), 1));
            if (lacks.read)
                ended(rc);
        }
        lacks.lastDrawn = std::max(number("SELECT coalesce(max(Time_No), 0) FROM main.past_data"),
                                   none ? 0 : number("SELECT coalesce(max(Time_No), 0) FROM ruzi_other.past_data"));
        if (lacks.read && !lacks.predictions.empty() && lacks.predictions.back().first > lacks.lastDrawn) {
            // The coming draw's combinations, in the order of the list they were stored from.
            DbStmt st;
            const QByteArray sql = "SELECT r.Time_No, printf('%02d-%02d-%02d-%02d-%02d-%02d', r.TNo1, r.TNo2, r.TNo3, "
                                   "r.TNo4, r.TNo5, r.TNo6) FROM main.result_data r JOIN (" +
                                   combos +
                                   ") l USING (Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) WHERE r.Time_No > ? "
                                   "ORDER BY r.Time_No, r.SEQ";
            lacks.read = st.prepare(db, sql) && sqlite3_bind_int64(st.get(), 1, lacks.lastDrawn) == SQLITE_OK;
            int rc = SQLITE_DONE;
            while (lacks.read && (rc = sqlite3_step(st.get())) == SQLITE_ROW)
                lacks.coming.emplace_back(sqlite3_column_int64(st.get(), 0), DbColumn(st.get(), 1).toString());
            if (lacks.read)
                ended(rc);
        }
        if (!none)
            DbExecAll(db, "DETACH DATABASE ruzi_other");
    }
    if (failed == SQLITE_OK)
        failed = reads.failed();
    // Where a statement could not even be prepared (ATTACH, the schema) the engine's
    // result is the cause.
    if (!lacks.read && failed == SQLITE_OK)
        failed = sqlite3_extended_errcode(db);
    sqlite3_close(db);
    if (!lacks.read || failed != SQLITE_OK) {
        DbLacks unread;
        unread.held = dbFileFaultOf(failed) == DbFileFault::Busy;
        return unread;
    }
    return lacks;
}

}  // namespace ruzi
