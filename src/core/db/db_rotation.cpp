// The exit's compaction and backup, and the exit history by which a start and an exit
// tell whether a file is an earlier state of the database.
//
// Every exit that changed something has an identity, a random 64-bit number that no other
// database's exit has, kept with a digest of the draws and stored predictions it left. A
// database keeps, in its table exit_history, the identities of every exit in its history:
// those that wrote it and those of the files it descends from. An exit adds its identity
// to the compacted copy it puts in place and to the database itself just before that
// database becomes the backup, so that the backup's last exit is in the history of the
// database that follows it. An exit whose rows equal those of the database's last exit (a
// run that only looked, or whose changes cancelled out) takes none: the backup of an
// unchanged state stays an earlier state of every copy of that state. A file is an
// earlier state of the database exactly when its last exit is in the database's history;
// the exit replaces such a backup, and removes such a compaction copy, without looking,
// so the user's own deletions raise nothing.
//
// Any other complete file that an exit would replace or remove (a backup outside the
// history, a compaction copy left by an exit that was cut off) is judged by content at the
// start, before the user changes anything: one that holds a row the database lacks or
// holds otherwise is kept aside, as a synced copy of its own that nothing written under
// another name changes, and the user told at once; one that holds nothing more gives the
// database its history. Only a backup judged to hold nothing more is recorded in the
// database by its stamp (judged_backup: its place on disk, size and times, the inode's
// change among them), so that the exit replaces it and a start after a kill leaves it be
// while it is the same, unchanged file; the exit that replaces it ends the record. A
// backup whose bytes a kept file holds was kept and told already. Any other backup (one
// put in place while the program ran, a kept file renamed back) is compared again.
//
// The moments of a user's folder, with the database's history (H) and the backup's last
// exit (b) after each, and what the next start does (the test ExitHistory.EachMoment...
// holds every row, each followed by a deletion of the user's own and a quiet exit):
//
//   moment                                          history    backup's last  next start
//   a run of the program (entries, deletions)       H          b in H         quiet
//   an exit (new identity X)                        H+X        X              quiet
//   a look: an exit that changed nothing            H          b (in H)       quiet
//   a look on this machine, a deletion on another   E (b in E) b              quiet: b is in E's history
//     that had a copy, its database copied back
//   an exit that fails before its backup is placed  H (+X)     b              quiet
//   an exit killed after its compaction             H          b              the copy lacks nothing:
//                                                                             H takes X, quiet
//   an exit killed after marking, or after the      H+X        b or X         quiet (the copy's X in H)
//     backup was placed
//   a start that restores from the backup or from   b's, H+X   b or X         quiet
//     the compaction copy
//   an exit killed after its compaction, then the   b's        b              the copy holds what the
//     backup copied over the database                                         database lacks: kept aside
//   the backup copied over the database             b's        b              quiet
//   the user's copy of the database (taken after    H'         X not in H'    compared: kept aside and
//     closing or while running) put back later                                told when it holds more
//   another machine's copy put in place, with more, E          b not in E     compared: kept aside and
//     as many or fewer exits                                                  told
//   the kept file K put in place as advised         K          X not in K     compared: holds nothing
//                                                                             more, K takes X's history
//   then a deletion, its exit killed                K+X        X              quiet
//   files of an earlier version (no history), a     none       none           compared; recorded by its
//     deletion in the first run, its exit killed                              stamp: quiet
//   a start's box cut off by a kill, its advice     K          b              the box told again: the
//     followed before the next start                                          database holds it all
//   a copy written into Ruzi_Tessen.bak in place    H          c              the kept file, a file of
//     after a keep-aside                                                      its own, is unchanged
//   the kept file renamed back to Ruzi_Tessen.bak   H          k not in H     compared (never recorded
//                                                                             as judged): kept aside again
//   a file put over the backup while the program    H          c not in H     (the exit compares it and
//     runs                                                                    keeps it aside)
#include "core/db/db_rotation.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/globals.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcRotation, "ruzi.db.rotation")

// `to` becomes another name of the file `from` (or a synced copy of it), atomically.
bool PlaceBackup(const QString& from, const QString& to, const std::function<void(const char*)>& step)
{
    const QString tmp = to + QStringLiteral(".tmp");
    if (!dbRemoveIfPresent(tmp))
        return false;
    bool ok = ::link(QFile::encodeName(from).constData(), QFile::encodeName(tmp).constData()) == 0;
    if (!ok) {
        ok = dbCopySynced(from, tmp);
        if (!ok)
            qCWarning(lcRotation) << "cannot copy" << from << "for the backup";
    }
    if (ok && step)
        step("backup linked");
    ok = ok && dbRenameOver(tmp, to);
    if (!ok)
        QFile::remove(tmp);
    return ok;
}

CompactFn& TestCompact()
{
    static CompactFn fn;
    return fn;
}

std::function<void(const char*)>& StepHook()
{
    static std::function<void(const char*)> hook;
    return hook;
}

}  // namespace

void SetCompactForTest(CompactFn compact) { TestCompact() = std::move(compact); }
void SetRotationStepHookForTest(std::function<void(const char* step)> hook) { StepHook() = std::move(hook); }

QString dbNewPath() { return App_Path + QStringLiteral("Ruzi_Tessen_New.mdb"); }
QString dbBakPath() { return App_Path + QStringLiteral("Ruzi_Tessen.bak"); }

namespace {

// A failed step of the exit's compaction, with its reason, in the log and in Err_SQL.txt
// as a failed statement of the database layer is, and its cause.
RotationResult Failed(const QString& reason, RotationResult r, DbFileFault fault, const QString& path)
{
    qCWarning(lcRotation).noquote() << "compaction failed:" << reason;
    r.errSqlFailure = Write_Err_SQL_Quietly(reason);
    r.ok = false;
    r.reason = reason;
    r.fault = fault;
    r.failedIn = QFileInfo(path).absolutePath();
    return r;
}

// A failed file operation of the layer on `path`.
RotationResult FileFailed(RotationResult r, const QString& path)
{
    return Failed(QStringLiteral("-- ") + dbLastFileError(), std::move(r), dbLastFileFault(), path);
}

// Opens the database file at `path` with the key of the settings; null when it does not.
sqlite3* OpenWithKey(const QString& path, QString* err = nullptr, int* code = nullptr)
{
    const auto key = DbKeyFromSettings();
    return key ? DbOpenKeyed(path, *key, false, err, code) : nullptr;
}

// The backup that a start judged by content, as the open database `db` recorded it.
std::optional<DbFileStamp> JudgedBackupIn(sqlite3* db)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT Device, Inode, Size, Modified, Changed FROM judged_backup") ||
        sqlite3_step(st.get()) != SQLITE_ROW)
        return std::nullopt;
    return DbFileStamp{sqlite3_column_int64(st.get(), 0), sqlite3_column_int64(st.get(), 1),
                       sqlite3_column_int64(st.get(), 2), sqlite3_column_int64(st.get(), 3),
                       sqlite3_column_int64(st.get(), 4)};
}

// The open database `db` has the exit `exit` in its history.
bool HistoryHolds(sqlite3* db, std::optional<qint64> exit)
{
    return exit && dbNumber(db, "SELECT count(*) FROM exit_history WHERE Exit_Id = ?", {*exit}) > 0;
}

// The last exit of the open database `db`; none for a file without a history.
std::optional<qint64> LastExitIn(sqlite3* db)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1") ||
        sqlite3_step(st.get()) != SQLITE_ROW)
        return std::nullopt;
    return sqlite3_column_int64(st.get(), 0);
}

// The same of the database file at `path`, read through the open database `db` (one
// open of the file, its key derived once); none when it does not open with the key.
std::optional<qint64> LastExitThrough(sqlite3* db, const QString& path)
{
    const auto key = DbKeyFromSettings();
    if (!key || !DbExecBound(db, "ATTACH DATABASE ? AS ruzi_other KEY ?", {path, QString::fromUtf8(*key)}))
        return std::nullopt;
    std::optional<qint64> last;
    {
        DbStmt st;
        if (st.prepare(db, "SELECT Exit_Id FROM ruzi_other.exit_history ORDER BY Seq DESC LIMIT 1") &&
            sqlite3_step(st.get()) == SQLITE_ROW)
            last = sqlite3_column_int64(st.get(), 0);
    }
    DbExecAll(db, "DETACH DATABASE ruzi_other");
    return last;
}

// The digest of what the comparison of two files reads (see dbLacks): every draw and
// every stored prediction, in a fixed order. Equal digests: the same draws and
// predictions. None when the rows could not be read.
std::optional<QByteArray> RowsDigest(sqlite3* db)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* sql :
         {"SELECT Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall FROM main.past_data ORDER BY Time_No",
          "SELECT Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 FROM main.result_data "
          "ORDER BY Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6"}) {
        DbStmt st;
        if (!st.prepare(db, sql))
            return std::nullopt;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st.get()); ++i) {
                // Each value by its type and its text, the text's length first.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), i));
                const qint32 head[2] = {sqlite3_column_type(st.get(), i), sqlite3_column_bytes(st.get(), i)};
                hash.addData(QByteArrayView(reinterpret_cast<const char*>(head), sizeof head));
                if (text)
                    hash.addData(QByteArrayView(text, head[1]));
            }
        }
        if (rc != SQLITE_DONE)
            return std::nullopt;
        hash.addData(QByteArrayView("\0", 1));  // the end of a table's rows
    }
    return hash.result();
}

// The digest kept with the last exit of the open database `db`; none for a file without
// a history, or whose last exit has none (written by an earlier version).
std::optional<QByteArray> LastDigestIn(sqlite3* db)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT Digest FROM exit_digest WHERE Exit_Id = "
                        "(SELECT Exit_Id FROM exit_history ORDER BY Seq DESC LIMIT 1)") ||
        sqlite3_step(st.get()) != SQLITE_ROW || sqlite3_column_type(st.get(), 0) != SQLITE_BLOB)
        return std::nullopt;
    return DbColumn(st.get(), 0).toByteArray();
}

// Records in the database at `mdb` the backup a start has judged, by its stamp.
void RecordJudgedBackup(const QString& mdb, const DbFileStamp& stamp)
{
    sqlite3* db = OpenWithKey(mdb);
    const bool ok = db && DbExecAll(db, "BEGIN IMMEDIATE; DELETE FROM judged_backup; "
                                        "INSERT INTO judged_backup (Device, Inode, Size, Modified, Changed) VALUES (" +
                                            QByteArray::number(stamp.device) + ", " + QByteArray::number(stamp.inode) +
                                            ", " + QByteArray::number(stamp.size) + ", " +
                                            QByteArray::number(stamp.modifiedNs) + ", " +
                                            QByteArray::number(stamp.changedNs) + "); COMMIT");
    if (!ok)
        qCWarning(lcRotation) << "cannot record the judged backup in" << mdb << "(the exit compares it again)";
    if (db)
        sqlite3_close(db);
}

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

// A file kept aside in the folder (by a start or an exit before, and told then) holds
// the bytes of `path`: `path` is kept already.
bool KeptAlready(const QString& path)
{
    const QDir folder(QFileInfo(path).absolutePath());
    for (const QFileInfo& fi : folder.entryInfoList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files))
        if (!fi.fileName().endsWith(QLatin1String("-journal")) && SameContent(fi.absoluteFilePath(), path))
            return true;
    return false;
}

// Keeps the backup aside, as a copy of its own, when it may be the only copy of a history
// the user wants back: one that is no usable database (a damaged file, one the key does
// not open), or a complete one that is neither an earlier state of the database (its
// last exit in the database's history) nor the file the start judged to hold nothing
// more, and holds something the database lacks or holds otherwise: a file put in its
// place while the program ran. A backup whose bytes a kept file holds already was kept
// and told before. The kept name is noted before it is made, so that an exit cut off
// after making it is told at the next start; a note that cannot be written stops the
// keep-aside. The usual backup is known through the exit's connection to the database
// `db`, one open of the backup. False when it could not be kept aside.
bool KeepBackupAsideIfNeeded(sqlite3* db, const QString& bak, const QString& mdb, RotationResult& result)
{
    if (JudgedBackupIn(db) == dbFileStamp(bak) || HistoryHolds(db, LastExitThrough(db, bak)) || KeptAlready(bak))
        return true;
    const DbFileState state = dbCheckFile(bak);
    if (state == DbFileState::Complete) {
        const DbHoldings backup = dbHoldings(bak);
        result.databaseLacks = dbLacks(bak, mdb);
        if (result.databaseLacks.read && !result.databaseLacks.any())
            return true;
        qCWarning(lcRotation) << bak << "holds draws or predictions that" << mdb << "lacks";
        result.backupHoldsMore = true;
        result.backupHolds = backup;
        result.databaseHolds = dbHoldings(mdb);
        result.backupHoldsAll = !dbLacks(mdb, bak).any();
    }
    result.backupState = state;
    const QString aside = dbAsideName(bak);
    result.backupKeptAside = aside;
    // Told at the next start should the exit end before its box is answered.
    const bool noted = dbNoteUntold({DbRecoveryReport(), result, {}});
    dbFileStepReached("noted");
    if (!noted || !dbKeepCopyAsideAs(bak, aside)) {
        result.backupKeptAside.clear();
        dbClearUntold();
        result.backupNotKeptAside = bak;
        return false;
    }
    return true;
}

// Adds the exit `exit`, when it has an identity, to the history of the open database `db`
// at `path`, with its digest, in one transaction; the reason of a failure names the file
// and the engine's message.
DbStepResult AddExit(sqlite3* db, const QString& path, const DbCompactExit& exit)
{
    if (!exit.id)
        return {true, QString()};
    bool ok = DbExecAll(db, "BEGIN IMMEDIATE; INSERT OR IGNORE INTO exit_history (Exit_Id) VALUES (" +
                                QByteArray::number(*exit.id) + ")");
    {
        DbStmt st;
        ok = ok && st.prepare(db, "INSERT OR REPLACE INTO exit_digest (Exit_Id, Digest) VALUES (?, ?)") &&
             sqlite3_bind_int64(st.get(), 1, *exit.id) == SQLITE_OK &&
             sqlite3_bind_blob(st.get(), 2, exit.digest.constData(), static_cast<int>(exit.digest.size()),
                               SQLITE_TRANSIENT) == SQLITE_OK &&
             sqlite3_step(st.get()) == SQLITE_DONE;
    }
    if (ok && DbExecAll(db, "COMMIT"))
        return {true, QString()};
    const DbError e = DbLastError(db);
    DbFaultWatch::note(e.code);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return {false, QStringLiteral("INSERT INTO exit_history OF %1 -- %2").arg(path, e.message)};
}

// What this exit writes into the files: a new identity only when the draws and
// predictions differ from those its last exit left (a run that only looked, or whose
// changes cancelled out, leaves the history as it was): random, never 0, and not yet in
// the history of the open database `db`.
DbCompactExit ExitOf(sqlite3* db)
{
    DbCompactExit exit;
    const std::optional<QByteArray> digest = RowsDigest(db);
    if (digest && digest == LastDigestIn(db))
        return exit;
    exit.digest = digest.value_or(QByteArray());
    for (;;) {
        const auto id = static_cast<qint64>(QRandomGenerator::system()->generate64() >> 1);
        if (id != 0 && !HistoryHolds(db, id)) {
            exit.id = id;
            return exit;
        }
    }
}

// The history of `file` taken into the database at `mdb`: the database descends from
// it from now on.
bool TakeHistory(const QString& mdb, const QString& file)
{
    const auto key = DbKeyFromSettings();
    sqlite3* db = OpenWithKey(mdb);
    if (!db)
        return false;
    const bool ok =
        DbExecBound(db, "ATTACH DATABASE ? AS ruzi_other KEY ?", {file, QString::fromUtf8(*key)}) &&
        DbExecAll(db, "INSERT OR IGNORE INTO main.exit_history (Exit_Id) "
                      "SELECT Exit_Id FROM ruzi_other.exit_history ORDER BY Seq") &&
        DbExecAll(db, "DETACH DATABASE ruzi_other");
    if (!ok)
        qCWarning(lcRotation) << "cannot take the history of" << file << "into" << mdb << ":" << DbLastError(db).message;
    sqlite3_close(db);
    return ok;
}

// The compaction copy an exit writes for the database file `mdb`: beside the file a link
// leads to, else in the program folder.
QString CopyPathFor(const QString& mdb)
{
    return mdb != DB_Path() ? QFileInfo(mdb).absolutePath() + QStringLiteral("/Ruzi_Tessen_New.mdb") : dbNewPath();
}

}  // namespace

void dbFileStepReached(const char* step)
{
    if (StepHook())
        StepHook()(step);
}

std::optional<DbFileStamp> dbFileStamp(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return DbFileStamp{static_cast<qint64>(st.st_dev), static_cast<qint64>(st.st_ino), static_cast<qint64>(st.st_size),
                       static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
                       static_cast<qint64>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

DbHoldings dbHoldings(const QString& path)
{
    DbHoldings h;
    sqlite3* db = OpenWithKey(path);
    if (!db)
        return h;
    h.lastDraw = dbNumber(db, "SELECT coalesce(max(Time_No), 0) FROM past_data");
    h.draws = dbNumber(db, "SELECT count(*) FROM past_data");
    h.predictions = dbNumber(db, "SELECT count(*) FROM result_data");
    h.read = h.lastDraw >= 0 && h.draws >= 0 && h.predictions >= 0;
    // A file of an earlier version has no history.
    h.exits = std::max<qint64>(0, dbNumber(db, "SELECT count(*) FROM exit_history"));
    h.lastExit = LastExitIn(db);
    sqlite3_close(db);
    return h;
}

bool dbDescendsFrom(const QString& database, std::optional<qint64> exit)
{
    if (!exit)
        return false;
    sqlite3* db = OpenWithKey(database);
    if (!db)
        return false;
    const bool holds = HistoryHolds(db, exit);
    sqlite3_close(db);
    return holds;
}

QString dbLinkTarget(const QString& path)
{
    QString target = path;
    // A chain of links, followed as the system follows it (a loop ends the walk).
    for (int hops = 0; hops < 40 && QFileInfo(target).isSymLink(); ++hops)
        target = QFileInfo(target).symLinkTarget();
    return target;
}

DbLacks dbLacks(const QString& file, const QString& database)
{
    DbLacks lacks;
    const auto key = DbKeyFromSettings();
    sqlite3* db = key ? DbOpenKeyed(file, *key, false) : nullptr;
    if (!db)
        return lacks;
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
            while (lacks.read && sqlite3_step(st.get()) == SQLITE_ROW) {
                const qint64 draw = sqlite3_column_int64(st.get(), 0);
                if (sqlite3_column_type(st.get(), 10) == SQLITE_NULL)
                    lacks.draws.push_back(draw);
                else
                    lacks.differing.push_back({draw, drawRow(1), drawRow(11)});
            }
        }
        const QByteArray combos = rowsLacking("Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6", "result_data");
        {
            DbStmt st;
            const QByteArray sql = "SELECT Time_No, count(*) FROM (" + combos + ") GROUP BY Time_No ORDER BY Time_No";
            lacks.read = lacks.read && st.prepare(db, sql);
            while (lacks.read && sqlite3_step(st.get()) == SQLITE_ROW)
                lacks.predictions.emplace_back(sqlite3_column_int64(st.get(), 0), sqlite3_column_int64(st.get(), 1));
        }
        lacks.lastDrawn = std::max(dbNumber(db, "SELECT coalesce(max(Time_No), 0) FROM main.past_data"),
                                   none ? 0 : dbNumber(db, "SELECT coalesce(max(Time_No), 0) FROM ruzi_other.past_data"));
        if (lacks.read && !lacks.predictions.empty() && lacks.predictions.back().first > lacks.lastDrawn) {
            // The coming draw's combinations, in the order of the list they were stored from.
            DbStmt st;
            const QByteArray sql = "SELECT r.Time_No, printf('%02d-%02d-%02d-%02d-%02d-%02d', r.TNo1, r.TNo2, r.TNo3, "
                                   "r.TNo4, r.TNo5, r.TNo6) FROM main.result_data r JOIN (" +
                                   combos +
                                   ") l USING (Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) WHERE r.Time_No > ? "
                                   "ORDER BY r.Time_No, r.SEQ";
            lacks.read = st.prepare(db, sql) && sqlite3_bind_int64(st.get(), 1, lacks.lastDrawn) == SQLITE_OK;
            while (lacks.read && sqlite3_step(st.get()) == SQLITE_ROW)
                lacks.coming.emplace_back(sqlite3_column_int64(st.get(), 0), DbColumn(st.get(), 1).toString());
        }
        if (!none)
            DbExecAll(db, "DETACH DATABASE ruzi_other");
    }
    sqlite3_close(db);
    if (!lacks.read)
        return DbLacks();
    return lacks;
}

DbStartJudgement dbJudgeAtStart()
{
    DbStartJudgement out;
    const QString mdb = dbLinkTarget(DB_Path());
    const QString bak = dbBakPath();
    const QString copy = CopyPathFor(mdb);
    // Every start but a rare one finds the backup an earlier state of the database, or the
    // one an earlier start judged: read through the start's own connection, it costs one
    // open of the backup.
    const std::optional<DbFileStamp> backup = dbFileStamp(bak);
    bool backupToJudge = backup && !dbSameFile(mdb, bak);
    if (backupToJudge) {
        const std::shared_ptr<DbHandle> h = DbAcquire(DB_Path());
        backupToJudge = !h || (backup != JudgedBackupIn(h->db()) && !HistoryHolds(h->db(), LastExitThrough(h->db(), bak)));
    }
    if (!backupToJudge && !QFileInfo::exists(copy))
        return out;
    DB_Close_All();
    // How a file came out of the judgement.
    enum class Judged { Earlier, NothingMore, Kept, NotKept };
    const auto judge = [&](const QString& file, bool asCopy) {
        const DbHoldings holds = dbHoldings(file);
        if (dbDescendsFrom(mdb, holds.lastExit))
            return Judged::Earlier;
        DbJudged j;
        j.databaseLacks = dbLacks(file, mdb);
        if (j.databaseLacks.read && !j.databaseLacks.any()) {
            // Nothing more in it: the database descends from it from now on.
            if (holds.lastExit)
                TakeHistory(mdb, file);
            return Judged::NothingMore;
        }
        qCWarning(lcRotation) << file << "holds draws or predictions that" << mdb << "lacks";
        if (!asCopy && KeptAlready(file))
            return Judged::Kept;  // kept aside by a start or an exit before, and told then
        j.from = file;
        j.holds = holds;
        j.databaseHolds = dbHoldings(mdb);
        j.holdsAll = !dbLacks(mdb, file).any();
        j.keptAs = dbAsideName(file);
        // Told at the next start should this one end before its box is answered.
        DbUntold note;
        note.judged = out.kept;
        note.judged.push_back(j);
        const bool noted = dbNoteUntold(note);
        dbFileStepReached("judge noted");
        const bool kept = noted && (asCopy ? dbKeepAsideAs(file, j.keptAs) : dbKeepCopyAsideAs(file, j.keptAs));
        if (!kept) {
            qCWarning(lcRotation) << "cannot keep" << file << "aside";
            j.keptAs.clear();
            note.judged.pop_back();
            if (note.judged.empty())
                dbClearUntold();
            else
                dbNoteUntold(note);
        } else {
            dbFileStepReached("judge kept");
        }
        out.kept.push_back(j);
        return kept ? Judged::Kept : Judged::NotKept;
    };
    if (QFileInfo::exists(copy) && dbCheckFile(copy) == DbFileState::Complete)
        out.copyAtRisk = judge(copy, true) == Judged::NotKept;
    // A backup judged now to hold nothing more is recorded, so that the exit replaces it,
    // and a start after a kill leaves it be. One kept aside never is: it stays outside the
    // history, and whatever is later put under its name is judged again.
    if (backupToJudge && dbCheckFile(bak) == DbFileState::Complete && judge(bak, false) == Judged::NothingMore)
        if (const auto judged = dbFileStamp(bak))
            RecordJudgedBackup(mdb, *judged);
    return out;
}

RotationResult compactAndRotate(const CompactFn& compact)
{
    // A database reached through a symbolic link stays where the link points: the
    // compacted copy is written beside that file and renamed over it.
    const QString mdb = dbLinkTarget(DB_Path());
    const bool linked = mdb != DB_Path();
    const QString fresh = CopyPathFor(mdb);
    const QString bak = dbBakPath();
    const auto& step = StepHook();
    RotationResult result;
    // The exit reads and writes the database through one connection, the shared one
    // while it is open (each open of an encrypted file derives its key anew), and closes
    // it before the file steps.
    std::shared_ptr<DbHandle> h;
    {
        DbFaultWatch watch;
        h = DbAcquire(mdb);
        if (!h) {
            DB_Close_All();
            return Failed(QStringLiteral("-- cannot open ") + mdb, result, watch.fault(), mdb);
        }
    }
    // The new backup replaces the old one: one that may be the only copy of a history
    // is kept aside first, and while it cannot be, nothing replaces it. A backup that is
    // the database under a second name is the database: the rotation below separates it.
    if (QFileInfo::exists(bak) && !dbSameFile(mdb, bak) && !KeepBackupAsideIfNeeded(h->db(), bak, mdb, result)) {
        h.reset();
        DB_Close_All();
        return FileFailed(result, bak);
    }
    if (step && !result.backupKeptAside.isEmpty())
        step("kept aside");
    // Until the backup is placed, a failure leaves the one an earlier exit made, under
    // its name: the copy made of it above is not needed, and goes (the next start judges
    // the backup again).
    result.backupUnchanged = QFileInfo::exists(bak);
    const auto undo = [&](RotationResult r) {
        h.reset();
        DB_Close_All();
        if (!r.backupKeptAside.isEmpty() && QFileInfo::exists(bak)) {
            QFile::remove(r.backupKeptAside);
            dbSyncFolder();
            dbClearUntold();
            r.backupKeptAside.clear();
        }
        return r;
    };
    // A journal of a cut-off copy goes with it: the new copy must not be rolled back
    // with its pages.
    if (!dbRemoveIfPresent(fresh) || !dbRemoveIfPresent(fresh + QStringLiteral("-journal")))
        return undo(FileFailed(result, fresh));
    // This exit's identity, when it changed something (see the table of moments above).
    const DbCompactExit exit = ExitOf(h->db());
    const CompactFn& use = compact ? compact : TestCompact();
    DbStepResult compacted;
    DbFileFault compactFault = DbFileFault::None;
    {
        DbFaultWatch watch;
        if (use)
            compacted.ok = use(mdb, fresh);
        else
            compacted = dbCompactMarked(mdb, fresh, exit);
        compactFault = watch.fault();
    }
    if (!compacted) {
        QFile::remove(fresh);  // an incomplete copy never stays
        return undo(Failed(compacted.reason.isEmpty() ? QStringLiteral("-- the compaction of %1 failed").arg(mdb)
                                                      : compacted.reason,
                           result, compactFault, fresh));
    }
    // The compacted file takes the database's place with the database's mode (a
    // read-only database stays read-only).
    if (!dbCopyMode(mdb, fresh))
        return undo(FileFailed(result, fresh));
    if (step)
        step("compacted");
    // The database that becomes the backup carries this exit as its last. Should a later
    // step fail, the identity stays in its history: the compacted copy left behind, the
    // only other file with it, is then an earlier state of the database, which the next
    // exit removes.
    {
        DbFaultWatch watch;
        const DbStepResult written = AddExit(h->db(), mdb, exit);
        if (!written)
            return undo(Failed(written.reason, result, watch.fault(), mdb));
    }
    h.reset();
    DB_Close_All();
    if (step)
        step("marked");
    if (!PlaceBackup(mdb, bak, step))
        return undo(FileFailed(result, bak));
    // From here on the backup is the database as it is at this exit: a failure is told
    // as such, never undone as though it were not.
    result.backupUnchanged = false;
    result.backupPlaced = true;
    if (!dbSyncFolder())
        return FileFailed(result, bak);
    if (step)
        step("backup placed");
    if (!dbRenameOver(fresh, mdb) || (linked && !dbSyncPath(QFileInfo(mdb).absolutePath())))
        return FileFailed(result, mdb);
    dbSyncFolder();
    if (step)
        step("renamed");
    result.ok = true;
    return result;
}

}  // namespace ruzi
