// The draws each exit left, draw by draw (exit_draw_sets): for every draw its number and
// a short digest of its row, kept once per set of draws under the digest of every draw
// that exit_draws names for the exit. With the set of the newest exit two files both
// hold, a start tells of each draw one file holds and the other lacks whether it was in
// both when they parted, and whether the file holding it changed it since (see the table
// of moments beside dbLacks in db_compare.cpp).
//
// A set is kept whole (Draws: 12 bytes a draw, in the order of their numbers) or as what
// changed since another set of the same file, its base: the set of the newest exit of
// the file's history that has one. A chained set is
//   "Rc", the length of the base's digest (1 byte), that digest, the number of draws gone
//   (4 bytes), their numbers (4 bytes each), then the draws added or changed (12 bytes each)
// an odd number of bytes, never a whole set's multiple of 12, so that a program of the
// version before reads it as a set it does not know (as an exit recorded without its
// draws) rather than as a set missing every draw it does not name. An exit that enters,
// corrects or deletes one draw so adds the bytes of that draw, not of the whole history.
// A set is kept whole where no set comes before it, where its changes would take as many
// bytes as the whole set, and after kMaxChainLinks changes in a row, so that reading a set
// never walks a long chain. Sets are found by their digest: every base a file's set names
// is a set of that file, and a set held under two chains reads the same.
//
// What each moment leaves in exit_draw_sets (ExitDrawSets.*, DbSchemaSteps.*):
//   moment                                      | what the table gains
//   --------------------------------------------+------------------------------------------
//   an exit whose draws no set holds, the first  | the set whole
//     of the file (or of a table made again)     |
//   an exit that entered, corrected or deleted   | the changed draws and the gone numbers,
//     draws                                      |   against the last exit's set
//   the 257th such exit in a row                 | the set whole again
//   an exit whose draws a set holds already      | nothing: exit_draws names that set
//   step 9 on a file of the version before       | each whole set rewritten against the one
//     (every set whole)                          |   before it in the history, in the step's
//                                                |   transaction
//   a history taken from a file of this version  | its sets as they are, with their bases
//   a history taken from a file of the version   | its sets, each against the one before it
//     before                                     |
//   a kept file read by the start's comparison   | nothing (read in either form)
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
#include <set>
#include <utility>
#include <vector>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcExitDraws, "ruzi.db.exitdraws")

// One draw of a set: its number (4 bytes) and the first bytes of the digest of its row.
constexpr int kRowDigestBytes = 8;
constexpr int kEntryBytes = 4 + kRowDigestBytes;
// Changes kept in a row before a set is kept whole again: at two draws a week about two
// years and a half of exits that each changed something.
constexpr int kMaxChainLinks = 256;
constexpr char kChainedTag[] = "Rc";

using Draws = std::map<qint64, QByteArray>;

// A set as it is read: its draws, and the changes kept in a row up to it (0: whole).
struct ChainedSet {
    Draws draws;
    int links = 0;
};
// A set with its digest, as the base of the next one.
using NamedSet = std::pair<QByteArray, ChainedSet>;

void AppendNumber(QByteArray& out, qint64 number)
{
    char n[4];
    qToLittleEndian<qint32>(static_cast<qint32>(number), n);
    out.append(n, 4);
}

QByteArray SetBytes(const Draws& draws)
{
    QByteArray out;
    out.reserve(static_cast<qsizetype>(draws.size()) * kEntryBytes);
    for (const auto& [number, digest] : draws) {
        AppendNumber(out, number);
        out.append(digest);
    }
    return out;
}

// A chained set read: its base's digest, the numbers gone and the draws added or changed.
struct Changes {
    QByteArray base;
    std::vector<qint64> gone;
    Draws changed;
};

std::optional<Changes> ChangesOf(const QByteArray& stored)
{
    if (stored.size() % 2 == 0 || !stored.startsWith(kChainedTag) || stored.size() < 3)
        return std::nullopt;
    const int baseBytes = static_cast<unsigned char>(stored.at(2));
    qsizetype at = 3 + baseBytes;
    if (baseBytes == 0 || stored.size() < at + 4)
        return std::nullopt;
    Changes out;
    out.base = stored.mid(3, baseBytes);
    const qint32 gone = qFromLittleEndian<qint32>(stored.constData() + at);
    at += 4;
    if (gone < 0 || stored.size() - at < static_cast<qsizetype>(gone) * 4)
        return std::nullopt;
    for (qint32 i = 0; i < gone; ++i, at += 4)
        out.gone.push_back(qFromLittleEndian<qint32>(stored.constData() + at));
    std::optional<Draws> changed = dbDrawsOfSet(stored.mid(at));
    if (!changed)
        return std::nullopt;
    out.changed = std::move(*changed);
    return out;
}

// `set` (every draw, as dbDrawSet gives it) in the form it is kept after `base`: its
// changes where they take fewer bytes than the whole set and the chain has room for one
// more, else whole.
QByteArray StoredForm(const QByteArray& set, const std::optional<NamedSet>& base)
{
    const std::optional<Draws> draws = dbDrawsOfSet(set);
    if (!draws || !base || base->second.links >= kMaxChainLinks || base->first.isEmpty() ||
        base->first.size() > 255 || base->first.size() % 2 != 0)
        return set;
    const Draws& before = base->second.draws;
    Draws changed;
    for (const auto& [number, digest] : *draws) {
        const auto it = before.find(number);
        if (it == before.end() || it->second != digest)
            changed.emplace(number, digest);
    }
    QByteArray gone;
    qint32 goneCount = 0;
    for (const auto& entry : before)
        if (!draws->count(entry.first)) {
            AppendNumber(gone, entry.first);
            ++goneCount;
        }
    QByteArray out(kChainedTag);
    out.append(static_cast<char>(base->first.size()));
    out.append(base->first);
    AppendNumber(out, goneCount);
    out.append(gone);
    out.append(SetBytes(changed));
    return out.size() < set.size() ? out : set;
}

// The set kept under `digest` in `schema`.exit_draw_sets, read along its chain to its
// whole set; none where it or a set it stands on is missing or not a set.
std::optional<ChainedSet> ReadSet(sqlite3* db, const QByteArray& schema, const QByteArray& digest)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT Draws FROM " + schema + ".exit_draw_sets WHERE Draws_Digest = ?"))
        return std::nullopt;
    std::vector<Changes> chain;  // the newest first
    std::set<QByteArray> seen;
    QByteArray at = digest;
    for (;;) {
        if (!seen.insert(at).second)
            return std::nullopt;  // a chain that comes back on itself is no set
        sqlite3_reset(st.get());
        if (sqlite3_bind_blob(st.get(), 1, at.constData(), static_cast<int>(at.size()), SQLITE_TRANSIENT) !=
                SQLITE_OK ||
            dbStep(st.get()) != SQLITE_ROW)
            return std::nullopt;
        const QByteArray stored = DbColumn(st.get(), 0).toByteArray();
        if (std::optional<Changes> changes = ChangesOf(stored)) {
            at = changes->base;
            chain.push_back(std::move(*changes));
            continue;
        }
        std::optional<Draws> whole = dbDrawsOfSet(stored);
        if (!whole)
            return std::nullopt;
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            for (const qint64 number : it->gone)
                whole->erase(number);
            for (const auto& [number, rowDigest] : it->changed)
                (*whole)[number] = rowDigest;
        }
        return ChainedSet{std::move(*whole), static_cast<int>(chain.size())};
    }
}

// The set of the newest exit of `schema`'s history that has one kept: the base of the
// next set kept there.
std::optional<NamedSet> NewestSet(sqlite3* db, const QByteArray& schema)
{
    if (!dbHasTable(db, schema, "exit_history") || !dbHasTable(db, schema, "exit_draws"))
        return std::nullopt;
    DbStmt st;
    if (!st.prepare(db, "SELECT d.Draws_Digest FROM " + schema + ".exit_history h JOIN " + schema +
                            ".exit_draws d USING (Exit_Id) WHERE d.Draws_Digest IN (SELECT Draws_Digest FROM " +
                            schema + ".exit_draw_sets) ORDER BY h.Seq DESC LIMIT 1") ||
        sqlite3_step(st.get()) != SQLITE_ROW)
        return std::nullopt;
    const QByteArray digest = DbColumn(st.get(), 0).toByteArray();
    if (std::optional<ChainedSet> set = ReadSet(db, schema, digest))
        return NamedSet{digest, std::move(*set)};
    return std::nullopt;
}

// The set `set` under `digest`, kept as `stored` after `base`, as the base of the next one.
NamedSet AsBase(const QByteArray& digest, const QByteArray& set, const QByteArray& stored,
                const std::optional<NamedSet>& base)
{
    return {digest, {dbDrawsOfSet(set).value_or(Draws()), stored == set || !base ? 0 : base->second.links + 1}};
}

bool HeldIn(sqlite3* db, const QByteArray& schema, const QByteArray& digest)
{
    return dbNumber(db, "SELECT count(*) FROM " + schema + ".exit_draw_sets WHERE Draws_Digest = ?", {digest}) > 0;
}

bool InsertStored(sqlite3* db, const QByteArray& schema, const QByteArray& digest, const QByteArray& stored)
{
    DbStmt st;
    return st.prepare(db, "INSERT OR IGNORE INTO " + schema + ".exit_draw_sets (Draws_Digest, Draws) VALUES (?, ?)") &&
           sqlite3_bind_blob(st.get(), 1, digest.constData(), static_cast<int>(digest.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK &&
           sqlite3_bind_blob(st.get(), 2, stored.constData(), static_cast<int>(stored.size()), SQLITE_TRANSIENT) ==
               SQLITE_OK &&
           dbStepMarked(db, st.get()) == SQLITE_DONE;
}

// `schema`.exit_draw_sets keeps a set as changes (the file was written by this version).
bool HoldsChains(sqlite3* db, const QByteArray& schema)
{
    return dbNumber(db, "SELECT count(*) FROM " + schema + ".exit_draw_sets WHERE length(Draws) % 2 = 1") > 0;
}

// The query of the sets of `schema`.exit_draw_sets, digest and stored form, in the order
// the file's history first names them, then those no exit of it names.
QByteArray SetsInHistoryOrder(sqlite3* db, const QByteArray& schema)
{
    if (!dbHasTable(db, schema, "exit_history") || !dbHasTable(db, schema, "exit_draws"))
        return "SELECT Draws_Digest, Draws FROM " + schema + ".exit_draw_sets ORDER BY rowid";
    return "SELECT s.Draws_Digest, s.Draws FROM " + schema +
           ".exit_draw_sets s LEFT JOIN (SELECT d.Draws_Digest, min(h.Seq) AS First FROM " + schema +
           ".exit_draws d JOIN " + schema +
           ".exit_history h USING (Exit_Id) GROUP BY d.Draws_Digest) o "
           "USING (Draws_Digest) ORDER BY o.First IS NULL, o.First, s.rowid";
}

}  // namespace

std::optional<QByteArray> dbDrawSet(sqlite3* db, const QByteArray& schema)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall FROM " + schema +
                            ".past_data ORDER BY Time_No"))
        return std::nullopt;
    QByteArray set;
    int rc = SQLITE_ROW;
    while ((rc = dbStep(st.get())) == SQLITE_ROW) {
        // Each value by its type and its text, the text's length first, as dbRowsDigest
        // reads the rows.
        QCryptographicHash hash(QCryptographicHash::Sha256);
        dbHashRow(hash, st.get());
        AppendNumber(set, sqlite3_column_int64(st.get(), 0));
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

std::optional<std::map<qint64, QByteArray>> dbDrawsOfStoredSet(sqlite3* db, const QByteArray& schema,
                                                               const QByteArray& drawsDigest)
{
    if (!dbHasTable(db, schema, "exit_draw_sets"))
        return std::nullopt;
    if (std::optional<ChainedSet> set = ReadSet(db, schema, drawsDigest))
        return std::move(set->draws);
    return std::nullopt;
}

std::map<qint64, QByteArray> dbDrawsHeldInSets(sqlite3* db, const QByteArray& schema,
                                               const std::vector<QByteArray>& drawsDigests,
                                               const std::set<qint64>& wanted)
{
    std::map<qint64, QByteArray> out;
    DbStmt st;
    if (wanted.empty() || !dbHasTable(db, schema, "exit_draw_sets") ||
        !st.prepare(db, "SELECT Draws FROM " + schema + ".exit_draw_sets WHERE Draws_Digest = ?"))
        return out;
    // Each set read so far, the wanted draws alone (none: missing, or no set): the sets of
    // consecutive exits stand on one another, so that every stored row is read once.
    std::map<QByteArray, std::optional<Draws>> known;
    const auto keepWanted = [&wanted](Draws& draws) {
        std::erase_if(draws, [&wanted](const auto& entry) { return !wanted.contains(entry.first); });
    };
    const auto read = [&](const QByteArray& digest) {
        std::vector<std::pair<QByteArray, Changes>> chain;  // the newest first
        std::set<QByteArray> seen;
        std::optional<Draws> draws;
        for (QByteArray at = digest;;) {
            if (const auto k = known.find(at); k != known.end()) {
                draws = k->second;
                break;
            }
            if (!seen.insert(at).second)
                break;  // a chain that comes back on itself is no set
            sqlite3_reset(st.get());
            if (sqlite3_bind_blob(st.get(), 1, at.constData(), static_cast<int>(at.size()), SQLITE_TRANSIENT) !=
                    SQLITE_OK ||
                dbStep(st.get()) != SQLITE_ROW) {
                known[at] = std::nullopt;
                break;
            }
            const QByteArray stored = DbColumn(st.get(), 0).toByteArray();
            if (std::optional<Changes> changes = ChangesOf(stored)) {
                const QByteArray base = changes->base;
                chain.emplace_back(at, std::move(*changes));
                at = base;
                continue;
            }
            draws = dbDrawsOfSet(stored);
            if (draws)
                keepWanted(*draws);
            known[at] = draws;
            break;
        }
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            if (draws) {
                for (const qint64 number : it->second.gone)
                    draws->erase(number);
                for (const auto& [number, rowDigest] : it->second.changed)
                    if (wanted.contains(number))
                        (*draws)[number] = rowDigest;
            }
            known[it->first] = draws;
        }
        return draws;
    };
    for (const QByteArray& digest : drawsDigests) {
        if (const std::optional<Draws> draws = read(digest))
            for (const auto& [number, rowDigest] : *draws)
                out.emplace(number, rowDigest);  // a newer set's row stays
        if (out.size() == wanted.size())
            break;
    }
    return out;
}

bool dbInsertDrawSet(sqlite3* db, const QByteArray& schema, const QByteArray& drawsDigest, const QByteArray& set)
{
    if (drawsDigest.isEmpty() || !dbHasTable(db, schema, "exit_draw_sets") || HeldIn(db, schema, drawsDigest))
        return true;
    return InsertStored(db, schema, drawsDigest, StoredForm(set, NewestSet(db, schema)));
}

bool dbTakeDrawSets(sqlite3* db, const QByteArray& from, const QByteArray& to)
{
    if (!dbHasTable(db, from, "exit_draw_sets") || !dbHasTable(db, to, "exit_draw_sets"))
        return true;
    if (HoldsChains(db, from))
        // Every base a set of `from` names is a set of `from`: it comes along, or `to`
        // holds the same set already.
        return DbExecAll(db, "INSERT OR IGNORE INTO " + to + ".exit_draw_sets (Draws_Digest, Draws) "
                             "SELECT Draws_Digest, Draws FROM " + from + ".exit_draw_sets");
    // Every set whole (a file of the version before): each kept against the one before it.
    std::vector<std::pair<QByteArray, QByteArray>> sets;
    {
        DbStmt st;
        if (!st.prepare(db, SetsInHistoryOrder(db, from)))
            return false;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            sets.emplace_back(DbColumn(st.get(), 0).toByteArray(), DbColumn(st.get(), 1).toByteArray());
        if (rc != SQLITE_DONE)
            return false;
    }
    std::optional<NamedSet> before = NewestSet(db, to);
    for (const auto& [digest, set] : sets) {
        if (HeldIn(db, to, digest)) {
            if (std::optional<ChainedSet> held = ReadSet(db, to, digest))
                before = NamedSet{digest, std::move(*held)};
            continue;
        }
        const QByteArray stored = StoredForm(set, before);
        if (!InsertStored(db, to, digest, stored))
            return false;
        if (dbDrawsOfSet(set))  // one that is no set comes as it was, as nobody's base
            before = AsBase(digest, set, stored, before);
    }
    return true;
}

bool dbChainWholeDrawSets(DbConnection& cn)
{
    sqlite3* db = cn.raw();
    if (!db)
        return false;
    // A table dropped in a database tool is made again after the steps; one that keeps
    // changes already was written by this version (a copy that lost its version).
    if (!dbHasTable(db, "main", "exit_draw_sets") || HoldsChains(db, "main"))
        return true;
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, QString::fromUtf8(SetsInHistoryOrder(db, "main")), false))
        return false;
    std::optional<NamedSet> before;
    for (; !rs.eof(); rs.moveNext()) {
        const QByteArray digest = rs.value(0).toByteArray();
        const QByteArray set = rs.value(1).toByteArray();
        if (!dbDrawsOfSet(set))
            continue;  // left as it is, a set nobody reads as before
        const QByteArray stored = StoredForm(set, before);
        if (stored != set && !DB_SQL_Exec(cn, QStringLiteral("UPDATE exit_draw_sets SET Draws = ? WHERE Draws_Digest = ?"),
                                          {stored, digest}, QStringLiteral("データベース更新")))
            return false;
        before = AsBase(digest, set, stored, before);
    }
    return true;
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

std::optional<std::map<qint64, QByteArray>> dbPartingDraws(sqlite3* db, const DbParting& where)
{
    const qint64 parting = where.exit;
    // Its set, as either file keeps it.
    for (const QByteArray& names : {QByteArray("main"), QByteArray("ruzi_other")})
        for (const QByteArray& sets : {QByteArray("main"), QByteArray("ruzi_other")}) {
            if (!dbHasTable(db, names, "exit_draws") || !dbHasTable(db, sets, "exit_draw_sets"))
                continue;
            DbStmt st;
            if (!st.prepare(db, "SELECT Draws_Digest FROM " + names + ".exit_draws WHERE Exit_Id = ?") ||
                sqlite3_bind_int64(st.get(), 1, parting) != SQLITE_OK || dbStep(st.get()) != SQLITE_ROW)
                continue;
            if (auto draws = dbDrawsOfStoredSet(db, sets, DbColumn(st.get(), 0).toByteArray()))
                return draws;
        }
    return std::nullopt;
}

}  // namespace ruzi
