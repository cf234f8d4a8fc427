// The database file made ready before anything opens it at a start: a file of its own,
// never a second name of a kept file, and a rollback journal beside it settled.
//
// A hot journal (Ruzi_Tessen.mdb-journal, not empty, its first byte not zero) is what the
// engine plays into whatever file bears the database's name when it next opens it. It
// belongs to the file that bore the name when its write was cut off; a rename (mv), a
// copy written over the database in place (cp keeps the inode) or a fresh copy may have
// put another file there since, and a birth time tells none of them apart (mv and cp in
// place keep it, a copied folder gives the journal the older one when it is copied
// first). So the journal is settled by what it does: in a scratch folder beside the
// database (one file system; removed afterwards, and at the next start when a kill left
// it), the database alone and the database with the journal played are each checked in
// full (dbCheckFile: opens with the key, every fixed table, the engine's integrity check).
// The database's own bytes change only where a checked copy replaces them.
//
//   moment (a hot journal beside the database)      alone      played     the start
//   ---------------------------------------------   --------   --------   ------------------------------
//   the database's own journal, its write cut off   Complete   Complete,  the journal removed, quietly
//     before any page reached the file                         same rows
//   the same, cut off after pages reached the file  not        Complete   the played copy put in place
//     (spilled, or part-way through the commit)     Complete              (synced, one rename, the mode
//                                                                          kept), the journal removed,
//                                                                          quietly
//   the folder copied elsewhere with the journal    as the two rows above, whichever file the copy
//                                                   made first; with same rows and the journal made
//                                                   first, as the fresh copy below
//   a kept file, the backup or an older copy moved  Complete   Damaged,   the journal kept aside and
//     in with mv (its older birth time kept), or               or other   told, the database untouched
//     copied over the database in place                        rows
//   a fresh copy put in its place                   Complete   Damaged,   the same
//                                                              other rows,
//                                                              or same rows
//                                                              and the
//                                                              journal made
//                                                              before it
//   a file moved in that already holds what the     Complete   Complete,  the journal removed, quietly (the
//     journal restores (it differs from the                    same rows  file renamed away keeps its half
//     database only where the write had not                               write)
//     reached)
//   no copy to judge it on (a full disk)            -          -          both left as they are; the start
//                                                                          stops before anything opens the
//                                                                          file, and says so
//   a journal that cannot be kept aside             -          -          the start stops before anything
//                                                                          opens the file, and says so
//   the same with a note to tell again (an exit's   as above: settled before the told-again box opens
//     keep-aside cut off by a kill, then a copy     the database
//     put in place)
//   a key that opens neither                        WrongKey   -          the journal and the file left as
//                                                                          they are (the start stops at the
//                                                                          key; the right key settles it)
//   the database a second name of a kept file (ln)  the database made a copy of its own first, so that
//                                                   nothing played or written reaches the kept file
//
// The tests DbJournal.* hold each row, and ExitHistoryRuns.* follow them through the
// program.
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_history.h"
#include "core/db/db_rotation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <fcntl.h>
#include <sys/stat.h>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcJournal, "ruzi.db.journal")

QString JournalOf(const QString& path) { return path + QStringLiteral("-journal"); }

// A journal the engine would play: bytes, the first of them not zero.
bool Hot(const QString& journal)
{
    QFile f(journal);
    char first = 0;
    return f.size() > 0 && f.open(QIODevice::ReadOnly) && f.getChar(&first) && first != 0;
}

// When the file system keeps it, the time a file was made.
std::optional<qint64> BornNs(const QString& path)
{
    struct statx stx {};
    if (::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0, STATX_BTIME, &stx) != 0 ||
        !(stx.stx_mask & STATX_BTIME))
        return std::nullopt;
    return static_cast<qint64>(stx.stx_btime.tv_sec) * 1000000000 + stx.stx_btime.tv_nsec;
}

QByteArray Quoted(const QString& name)
{
    return '"' + name.toUtf8().replace('"', "\"\"") + '"';
}

// Adds the rows `sql` gives on `db` to `hash`, each value by its type and its bytes;
// false when they cannot all be read.
bool HashRows(sqlite3* db, const QByteArray& sql, QCryptographicHash& hash)
{
    DbStmt st;
    if (!st.prepare(db, sql))
        return false;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(st.get()); ++i) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(st.get(), i));
            const qint32 head[2] = {sqlite3_column_type(st.get(), i), sqlite3_column_bytes(st.get(), i)};
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(head), sizeof head));
            if (bytes)
                hash.addData(QByteArrayView(bytes, head[1]));
        }
    }
    hash.addData(QByteArrayView("\0", 1));
    return rc == SQLITE_DONE;
}

// What a database holds, read through the engine: its version, its schema and every
// table's rows in a fixed order. Pages played from a journal are encrypted anew, so two
// files that hold the same are compared by this, never by their bytes. None when the file
// does not open with the key or a table cannot be read.
std::optional<QByteArray> Content(const QString& path)
{
    sqlite3* db = dbOpenWithKey(path);
    if (!db)
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    bool ok = HashRows(db, "PRAGMA user_version", hash) &&
              HashRows(db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name", hash);
    QStringList tables;
    {
        DbStmt st;
        ok = ok && st.prepare(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (ok && sqlite3_step(st.get()) == SQLITE_ROW)
            tables << DbColumn(st.get(), 0).toString();
    }
    for (const QString& table : tables) {
        int columns = 0;
        {
            DbStmt st;
            ok = ok && st.prepare(db, "SELECT * FROM " + Quoted(table));
            columns = ok ? sqlite3_column_count(st.get()) : 0;
        }
        QByteArray order;
        for (int c = 1; c <= columns; ++c)
            order += (c == 1 ? " ORDER BY " : ", ") + QByteArray::number(c);
        ok = ok && HashRows(db, "SELECT * FROM " + Quoted(table) + order, hash);
    }
    sqlite3_close(db);
    return ok ? std::optional<QByteArray>(hash.result()) : std::nullopt;
}

// Opens the copy at `path` as the engine opens a database, with the key of the settings,
// so that it plays the journal beside it; true when the journal is gone, played.
bool Play(const QString& path)
{
    if (const auto key = DbKeyFromSettings())
        sqlite3_close(DbOpenKeyed(path, *key, false));
    return !Hot(JournalOf(path));
}

// The scratch folder beside the database, removed with what it holds when it goes out
// of scope.
class Scratch {
public:
    explicit Scratch(const QString& mdb) : path_(mdb + QStringLiteral(".settling")) { Remove(path_); }
    ~Scratch() { Remove(path_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    bool make() const { return QDir().mkdir(path_); }
    QString file(const char* name) const { return path_ + QLatin1Char('/') + QLatin1String(name); }

private:
    static void Remove(const QString& path)
    {
        if (QFileInfo::exists(path) && !QDir(path).removeRecursively())
            qCWarning(lcJournal) << "cannot remove the scratch folder" << path;
    }
    QString path_;
};

// The journal kept aside, noted first (beside what an earlier run left untold) so that a
// start cut off before its box is answered tells it; `to` empty when either failed.
void KeepJournalAside(const QString& journal, const char* why, DbRecoveryReport& report)
{
    qCWarning(lcJournal) << journal << "is not proven to be the database's own:" << why;
    report.foreignJournal = {journal, dbAsideName(journal), DbFileState::NotDatabase};
    if (!dbNoteJournalUntold(report.foreignJournal) || !dbKeepAsideAs(journal, report.foreignJournal.to)) {
        qCWarning(lcJournal) << "cannot keep" << journal << "aside:" << dbLastFileError();
        report.foreignJournal.to.clear();
    }
}

// The played copy in the database's place, then the journal removed. A rename that fails
// leaves the database and its own journal as they were, for the engine to play.
void PutPlayedInPlace(const QString& played, const QString& mdb, const QString& journal)
{
    if (!dbCopyMode(mdb, played) || !dbSyncPath(played) || !dbRenameOver(played, mdb)) {
        qCWarning(lcJournal) << "cannot put the played copy in place of" << mdb << ":" << dbLastFileError();
        return;
    }
    dbSyncFolder();
    if (dbRemoveIfPresent(journal))
        dbSyncFolder();
    qCWarning(lcJournal) << "played" << journal << "into a copy of" << mdb << "that took its place";
}

void SettleJournal(const QString& mdb, DbRecoveryReport& report)
{
    const Scratch scratch(mdb);
    const QString journal = JournalOf(mdb);
    const QFileInfo fi(mdb);
    // A journal beside an empty or missing database is the restore's (recoverDatabaseFiles).
    if (!Hot(journal) || !fi.isFile() || fi.size() <= 0)
        return;
    const QString alone = scratch.file("alone.mdb");
    const QString played = scratch.file("played.mdb");
    if (!scratch.make() || !dbCopySynced(mdb, alone) || !dbCopySynced(mdb, played) ||
        !dbCopySynced(journal, JournalOf(played))) {
        qCWarning(lcJournal) << "no copy of" << mdb << "to judge" << journal << "on:" << dbLastFileError();
        report.journalUnjudged = journal;
        return;
    }
    const DbFileState aloneState = dbCheckFile(alone);
    if (dbKeyMayOpen(aloneState)) {
        qCWarning(lcJournal) << "the key of the settings does not open" << mdb << ": its journal is left beside it";
        return;
    }
    const DbFileState playedState = Play(played) ? dbCheckFile(played) : DbFileState::Damaged;
    if (aloneState != DbFileState::Complete && playedState == DbFileState::Complete) {
        PutPlayedInPlace(played, mdb, journal);
        return;
    }
    if (aloneState != DbFileState::Complete || playedState != DbFileState::Complete) {
        KeepJournalAside(journal, "playing it leaves the file incomplete or damaged", report);
        return;
    }
    const std::optional<QByteArray> before = Content(alone);
    if (!before || before != Content(played)) {
        KeepJournalAside(journal, "playing it changes the file's rows", report);
        return;
    }
    // Playing changes nothing here. Made before the file, the journal may be the only
    // way back of a file renamed away: it is kept.
    const std::optional<qint64> journalBorn = BornNs(journal);
    const std::optional<qint64> databaseBorn = BornNs(mdb);
    if (journalBorn && databaseBorn && *journalBorn < *databaseBorn) {
        KeepJournalAside(journal, "made before the file, and playing it changes nothing", report);
        return;
    }
    if (dbRemoveIfPresent(journal))
        dbSyncFolder();
    qCWarning(lcJournal) << "removed" << journal << ": playing it changes nothing in" << mdb;
}

// A kept file that is the database under a second name (made with ln, or a file manager's
// "link here"): whatever the program plays or writes into the database would change it.
// The database becomes a file of its own, the kept file keeping its bytes.
void SeparateFromKept(const QString& mdb)
{
    struct stat st {};
    if (::stat(QFile::encodeName(mdb).constData(), &st) != 0 || st.st_nlink < 2)
        return;
    QStringList folders{QFileInfo(DB_Path()).absolutePath()};
    if (!folders.contains(QFileInfo(mdb).absolutePath()))
        folders << QFileInfo(mdb).absolutePath();
    for (const QString& folder : folders)
        for (const QFileInfo& kept :
             QDir(folder).entryInfoList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files)) {
            if (!dbSameFile(kept.absoluteFilePath(), mdb))
                continue;
            if (dbPlaceCopy(mdb, mdb))
                qCWarning(lcJournal) << mdb << "was another name of" << kept.absoluteFilePath()
                                     << "and is a file of its own now";
            else
                qCWarning(lcJournal) << mdb << "is still another name of" << kept.absoluteFilePath() << ":"
                                     << dbLastFileError();
            return;
        }
}

}  // namespace

void dbSettleBeforeOpen(DbRecoveryReport& report)
{
    DB_Close_All();
    dbSeparateLinkFromKept(report);
    // Through a symbolic link, the file it points to is the database.
    const QString mdb = dbLinkTarget(DB_Path());
    SeparateFromKept(mdb);
    SettleJournal(mdb, report);
}

}  // namespace ruzi
