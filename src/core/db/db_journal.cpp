// The database file made ready before anything opens it at a start: a file of its own,
// never a second name of a kept file, and a rollback journal beside it settled.
//
// A journal is looked at only when the engine would play it: a read-only open without a
// key says so (SQLITE_READONLY_ROLLBACK) and plays nothing. While another connection holds
// the database's write lock the journal is that connection's live one and the engine
// answers busy: nothing is touched, and the start's own open waits and says the database
// is in use.
//
// Whose journal it is, is read from what the write itself carries. Every write the
// program makes raises the mark in the file's header (application_id, page 1, bytes
// 68-71) as its first change, and every new file the program makes (creation, each exit's
// compaction copy) gets a random non-zero mark: so page 1 is the journal's first record,
// holding the mark J as it was before the write. The database file's own mark F is J while
// page 1 is not yet written back, J + 1 once it is. Both are read through the engine with
// the key of the settings, each page alone in a scratch file beside the database (an
// encrypted page 1 is stored in the journal with a fresh IV: its bytes never compare; a
// plain one could be read raw, but one way serves both). The journal is the database's
// own iff F is J or J + 1. A journal of a file without a mark (J = 0: an earlier version,
// or another program's file never written by this one) falls back on what the engine
// itself keeps in page 1: a plain file's change counter (bytes 24-27, raised by one by
// every commit) C is the image's Jc, page 1 then byte for byte the image, or Jc + 1; an
// encrypted file's salt (its first 16 bytes, the same in the file and in its journal,
// new with every file made) is the image's.
//
// Another file cannot pass for the database's own: a file made anew has a random mark (or
// salt) of its own, and a copy of the same file taken at another moment has another mark,
// for every write since the copy raised it; only a copy taken after the write's last
// predecessor carries J, and what the journal restores then is that copy's own state.
// The database's own journal cannot fail: the mark is the write's first change, so the
// file holds J or J + 1 at every moment until the engine removes the journal.
//
//   moment (a journal beside the database)                     F against J          the start
//   ---------------------------------------------------------  -------------------  --------------------------
//   the database's own journal, cut off before any page         F = J                played quietly, as the
//     reached the file (also at its journal's writes)                                 engine plays it
//   the same, part-way through the commit, after a spill        F = J + 1 (page 1    played quietly
//     that wrote page 1, or with every page written before                           first), or F = J
//     the journal's removal
//   the start's own first write cut off (judged_backup)         F = J or J + 1       played quietly
//   a journal that restores nothing (cut off before its first   -                    played quietly: the
//     sync: the engine plays no record of it)                                        engine removes it
//   another program's write killed at commit, in this file      F = J or J + 1 if    played quietly (the
//                                                               it raised the mark;  program's own writes
//                                                               else the fallback    raise it first)
//   another program's open write (its cache spilled)            busy                 nothing touched; the
//                                                                                    start says in use
//   the backup, an older copy or a kept file moved in (mv),     other mark (or,      kept aside and told,
//     copied over in place (cp), a fresh copy of it, the         encrypted without    the database untouched;
//     folder copied in either order with such a file            mark, other salt)    the box names the file
//   an older copy copied while idle, then a correction and a    F = J - 1 or less    of the folder that
//     cut-off write, the half file moved away and the copy in                        carries J or J + 1
//   a copy taken after the last write before the cut-off one    F = J                played: it restores that
//                                                                                    copy's own state
//   files of an earlier version (no mark): plain                C = Jc (page 1 the   played quietly
//                                                               image) or Jc + 1
//                                              plain, another   other counter or     kept aside and told
//                                              file             page 1
//                                              encrypted        same salt            played quietly; copies
//                                                                                    taken since the last
//                                                                                    compaction share the salt:
//                                                                                    the one moment the rule
//                                                                                    cannot tell apart
//   a journal without a page-1 record (another program's        -                    kept aside and told with
//     write, or an earlier version's, cut off after a spill,                           a copy of the database
//     before its commit had journaled page 1)                                          as it is, named as its
//                                                                                      file; the pair recorded
//   that journal put back beside that copy, as the box says     the recorded pair    played quietly, the pair
//     (or beside the database while nothing committed to it)    (journal's bytes,    forgotten: the rows as
//                                                               file's page 1)       before that write
//   that journal beside any other file (page 1 differs: a       -                    kept aside again with a
//     commit or a write of the program since, another file)                          copy of that file
//   a key that opens neither page 1                             -                    both left as they are,
//                                                                                    nothing opens the file:
//                                                                                    the start stops at the key
//   a key that opens one page 1 only                            -                    kept aside and told
//   no room beside the database for the scratch page            -                    both left; the start stops
//   a journal that cannot be kept aside                         -                    the start stops, says so
//   the database a second name of a kept file (ln)             the database made a file of its own first, so
//                                                               that nothing played or written reaches the kept
//                                                               file
//
// The tests DbJournal.* hold each row, and ExitHistoryRuns.* follow them through the
// program.
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_key.h"
#include "core/db/db_rotation.h"
#include "core/db/db_vfs.h"

#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QtEndian>
#include <sys/stat.h>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcJournal, "ruzi.db.journal")

const QByteArray kJournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
const QByteArray kPlainHeader("SQLite format 3\0", 16);

quint32 Be32(const QByteArray& bytes, qsizetype at)
{
    return at + 4 <= bytes.size() ? qFromBigEndian<quint32>(bytes.constData() + at) : 0;
}

enum class Hotness { NotHot, Hot, Busy };

// What the engine itself says of the journal beside `mdb`, playing nothing.
Hotness EngineSays(const QString& mdb)
{
    sqlite3* db = nullptr;
    dbInstallJournalReadAhead();
    int rc = sqlite3_open_v2(QFile::encodeName(mdb).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 0);
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    if (rc == SQLITE_READONLY_ROLLBACK)
        return Hotness::Hot;
    return (rc & 0xff) == SQLITE_BUSY ? Hotness::Busy : Hotness::NotHot;
}

// What a hot journal restores, read as the engine reads it: its segments, each a header
// and the records its header counts.
struct JournalImage {
    bool restoresNothing = true;  // the engine plays no record of it
    QByteArray pageOne;           // page 1 as it restores it; empty: none
    qint64 sizeBefore = 0;        // the file's size before the write
    qint64 pageSize = 0;
};

JournalImage ReadJournal(const QString& journal)
{
    JournalImage image;
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return image;
    const qint64 size = f.size();
    const auto at = [&f](qint64 offset, qint64 length) { return f.seek(offset) ? f.read(length) : QByteArray(); };
    const QByteArray head = at(0, 28);
    const quint32 sector = Be32(head, 20);
    const quint32 pageSize = Be32(head, 24);
    if (!head.startsWith(kJournalMagic) || sector < 28 || pageSize < 512 || pageSize > 65536)
        return image;
    image.sizeBefore = qint64(Be32(head, 16)) * pageSize;
    image.pageSize = pageSize;
    const qint64 record = qint64(pageSize) + 8;
    // Only the page numbers are read, and page 1 once found: a large journal costs no more.
    for (qint64 header = 0; header + 28 <= size;) {
        const QByteArray h = at(header, 28);
        if (!h.startsWith(kJournalMagic))
            break;
        const qint64 first = header + sector;
        qint64 count = Be32(h, 8);
        // Written without syncs, the count is unknown: every whole record is played.
        if (count == 0xffffffff)
            count = (size - first) / record;
        if (count == 0)
            break;  // a hot journal's empty segment ends what the engine plays
        for (qint64 i = 0; i < count && first + (i + 1) * record <= size; ++i) {
            image.restoresNothing = false;
            if (Be32(at(first + i * record, 4), 0) == 1) {
                image.pageOne = at(first + i * record + 4, pageSize);
                return image;
            }
        }
        header = (first + count * record + sector - 1) / sector * sector;
    }
    return image;
}

// The scratch file the pages are read from, beside the database (one file system);
// removed afterwards, and at the next start when a kill left it.
QString ScratchOf(const QString& mdb) { return mdb + QStringLiteral(".settling"); }

void RemoveScratch(const QString& mdb)
{
    const QString path = ScratchOf(mdb);
    const QFileInfo fi(path);
    if (fi.isDir() ? !QDir(path).removeRecursively() : (fi.exists() && !QFile::remove(path)))
        qCWarning(lcJournal) << "cannot remove the scratch file" << path;
}

// What a page 1 says through the engine with the key of the settings.
struct PageRead {
    bool written = true;          // the scratch page could be written
    std::optional<quint32> mark;  // none: the key does not open it
};

// Page 1 alone in the scratch file, made as long as `size` (sparsely: the engine reads a
// file shorter than its header says as damaged, and reads here no other page).
PageRead ReadPage(const QString& mdb, const QByteArray& page, qint64 size)
{
    PageRead read;
    const QString scratch = ScratchOf(mdb);
    RemoveScratch(mdb);
    QFile f(scratch);
    const qint64 length = std::max<qint64>(size, page.size()) * 4 + (qint64(1) << 30);
    if (!f.open(QIODevice::WriteOnly) || f.write(page) != page.size() || !f.flush() || !f.resize(length)) {
        qCWarning(lcJournal) << "cannot write the scratch page" << scratch << f.errorString();
        f.close();
        QFile::remove(scratch);
        read.written = false;
        return read;
    }
    f.close();
    const std::optional<QByteArray> key = DbKeyFromSettings();
    sqlite3* db = nullptr;
    dbInstallJournalReadAhead();
    int rc = sqlite3_open_v2(QFile::encodeName(scratch).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The key is derived once per salt: the journal's page 1 and the file's share theirs.
    if (rc == SQLITE_OK && key && !key->isEmpty())
        rc = dbKeyConnectionFor(db, page, *key);
    sqlite3_stmt* st = nullptr;
    if (key && rc == SQLITE_OK && sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        read.mark = static_cast<quint32>(sqlite3_column_int(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    QFile::remove(scratch);
    return read;
}

QByteArray PageOneOf(const QString& path, qsizetype pageSize)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(pageSize) : QByteArray();
}

// A journal without a record of page 1 can be proven no file's own. It is kept aside with
// a copy of the file it was found beside (the box names the copy), and the pair is
// recorded by what it is: the digest of the journal's bytes and of that file's page 1.
// Page 1 changes with every commit (the change counter) and every write of the program
// (the mark), and the other program's write left it as it was before that write, so a
// file with that page 1 is the copy, or the file it was copied from while nothing
// committed to it since. The pair put back together as the box says is played, and
// forgotten then.
QString PairsPath() { return QFileInfo(dbUntoldPath()).absolutePath() + QStringLiteral("/Ruzi_Tessen.journals"); }

QByteArray PairOf(const QString& journal, const QString& mdb, qint64 pageSize)
{
    QCryptographicHash bytes(QCryptographicHash::Sha256);
    QFile j(journal);
    if (!j.open(QIODevice::ReadOnly) || !bytes.addData(&j))
        return {};
    QFile f(mdb);
    const QByteArray page = f.open(QIODevice::ReadOnly) ? f.read(pageSize) : QByteArray();
    if (page.size() != pageSize)
        return {};
    return bytes.result().toHex() + ' ' + QCryptographicHash::hash(page, QCryptographicHash::Sha256).toHex();
}

QList<QByteArray> Pairs()
{
    QFile f(PairsPath());
    return f.open(QIODevice::ReadOnly) ? f.readAll().split('\n') : QList<QByteArray>();
}

// The record written whole or not at all; a few pairs at most are kept.
bool WritePairs(QList<QByteArray> pairs)
{
    pairs.removeAll(QByteArray());
    while (pairs.size() > 16)
        pairs.removeFirst();
    const FileWriteResult written =
        pairs.isEmpty() ? FileWriteResult() : Write_File_Atomic(PairsPath(), pairs.join('\n') + '\n');
    if (pairs.isEmpty() && QFileInfo::exists(PairsPath()))
        QFile::remove(PairsPath());
    if (!written.ok())
        qCWarning(lcJournal) << "cannot record the journal kept aside in" << PairsPath() << written.reason;
    return written.ok();
}

enum class Owner { Own, NotProven, KeyOpensNeither, NoRoom };

// Whether `path`, whose page 1 is `page`, is the file the journal of `image` belongs to
// (the rule above the table of moments).
Owner Judge(const QString& mdb, const QString& path, const QByteArray& page, const JournalImage& image)
{
    if (image.pageOne.isEmpty())
        return Owner::NotProven;
    const qint64 size = std::max(QFileInfo(path).size(), image.sizeBefore);
    const PageRead j = ReadPage(mdb, image.pageOne, size);
    const PageRead f = page.size() == image.pageOne.size() ? ReadPage(mdb, page, size) : PageRead{true, {}};
    if (!j.written || !f.written)
        return Owner::NoRoom;
    if (!j.mark && !f.mark)
        return Owner::KeyOpensNeither;
    if (!j.mark || !f.mark)
        return Owner::NotProven;
    if (*j.mark != 0)
        return *f.mark == *j.mark || *f.mark == *j.mark + 1 ? Owner::Own : Owner::NotProven;
    if (page.startsWith(kPlainHeader)) {
        const quint32 counter = Be32(page, 24);
        const quint32 before = Be32(image.pageOne, 24);
        return (counter == before && page == image.pageOne) || counter == before + 1 ? Owner::Own
                                                                                      : Owner::NotProven;
    }
    return page.left(16) == image.pageOne.left(16) ? Owner::Own : Owner::NotProven;
}

// The file of the database's folder that the journal belongs to, found by the same rule:
// encrypted files only where their salt is the image's, plain ones only where their mark
// (or, without one, their change counter) may be. Empty: none.
QString OwnerInFolder(const QString& mdb, const JournalImage& image)
{
    const bool plain = image.pageOne.startsWith(kPlainHeader);
    for (const QFileInfo& fi : QDir(QFileInfo(mdb).absolutePath()).entryInfoList(QDir::Files, QDir::Name)) {
        const QString path = fi.absoluteFilePath();
        if (dbSameFile(path, mdb) || dbIsJournalName(path) || path == ScratchOf(mdb))
            continue;
        const QByteArray page = PageOneOf(path, image.pageOne.size());
        if (page.size() != image.pageOne.size())
            continue;
        if (plain) {
            const quint32 mark = Be32(page, 68);
            const quint32 was = Be32(image.pageOne, 68);
            const quint32 counter = Be32(page, 24);
            const quint32 before = Be32(image.pageOne, 24);
            if (!page.startsWith(kPlainHeader) ||
                (was != 0 ? mark != was && mark != was + 1 : counter != before && counter != before + 1))
                continue;
        } else if (page.left(16) != image.pageOne.left(16)) {
            continue;
        }
        if (Judge(mdb, path, page, image) == Owner::Own)
            return path;
    }
    return {};
}

// The database's own journal played as the engine plays it: the database opened with the
// key as every open of the layer opens it. True when the journal is gone.
bool PlayOwn(const QString& mdb, const QString& journal)
{
    if (const auto key = DbKeyFromSettings())
        sqlite3_close(DbOpenKeyed(mdb, *key, false));
    if (QFileInfo::exists(journal) && EngineSays(mdb) == Hotness::Hot) {
        qCWarning(lcJournal) << "the engine did not play" << journal;
        return false;
    }
    // The engine removes its journal without syncing the folder.
    dbSyncPath(QFileInfo(journal).absolutePath());
    qCWarning(lcJournal) << "played" << journal << "into" << mdb << "as the engine plays it";
    return true;
}

// The journal kept aside, noted first (beside what an earlier run left untold) so that a
// start cut off before its box is answered tells it; `to` empty when either failed.
// A journal without a record of page 1 (`pair` not empty) goes with a copy of the
// database as it is, named as its file, and the pair is recorded once both are kept.
void KeepJournalAside(const QString& mdb, const QString& journal, const JournalImage& image,
                      const QByteArray& pair, DbRecoveryReport& report)
{
    qCWarning(lcJournal) << journal << "is not proven to be the database's own";
    report.foreignJournal = {journal, dbAsideName(journal), DbFileState::NotDatabase};
    if (pair.isEmpty()) {
        report.foreignJournal.owner = OwnerInFolder(mdb, image);
    } else if (const QString copy = dbAsideName(mdb); dbKeepCopyAsideAs(mdb, copy)) {
        report.foreignJournal.owner = copy;
    } else {
        qCWarning(lcJournal) << "cannot keep a copy of" << mdb << "with its journal:" << dbLastFileError();
    }
    // The database holds that write until the pair is put back: noted before the journal
    // leaves its side, so that no exit makes it the backup (db_half_write.cpp). Without
    // its copy or the note, the journal stays beside the database and the start stops.
    if (!pair.isEmpty() && (report.foreignJournal.owner.isEmpty() ||
                            !dbNoteHalfWrite(mdb, {report.foreignJournal.to, report.foreignJournal.owner})))
        report.foreignJournal.to.clear();
    if (report.foreignJournal.to.isEmpty() || !dbNoteJournalUntold(report.foreignJournal) ||
        !dbKeepAsideAs(journal, report.foreignJournal.to)) {
        qCWarning(lcJournal) << "cannot keep" << journal << "aside:" << dbLastFileError();
        report.foreignJournal.to.clear();
        return;
    }
    if (!pair.isEmpty() && !report.foreignJournal.owner.isEmpty())
        WritePairs(Pairs() << pair);
}

void SettleJournal(const QString& mdb, DbRecoveryReport& report)
{
    RemoveScratch(mdb);
    const QString journal = dbJournalPath(mdb);
    const QFileInfo fi(mdb);
    // A journal beside an empty or missing database is the restore's (recoverDatabaseFiles).
    if (!QFileInfo::exists(journal) || !fi.isFile() || fi.size() <= 0)
        return;
    switch (EngineSays(mdb)) {
    case Hotness::NotHot: return;
    case Hotness::Busy:
        qCWarning(lcJournal) << "another connection is writing" << mdb << ": its journal is left alone";
        return;
    case Hotness::Hot: break;
    }
    const JournalImage image = ReadJournal(journal);
    // Without a record of page 1, only a pair kept aside and put back together is known.
    const QByteArray pair = !image.restoresNothing && image.pageOne.isEmpty()
                                ? PairOf(journal, mdb, image.pageSize)
                                : QByteArray();
    const Owner owner = image.restoresNothing ? Owner::Own
                        : !pair.isEmpty()     ? (Pairs().contains(pair) ? Owner::Own : Owner::NotProven)
                                              : Judge(mdb, mdb, PageOneOf(mdb, image.pageOne.size()), image);
    RemoveScratch(mdb);
    switch (owner) {
    case Owner::Own:
        if (PlayOwn(mdb, journal) && !pair.isEmpty()) {
            QList<QByteArray> pairs = Pairs();
            pairs.removeAll(pair);
            WritePairs(pairs);
        }
        return;
    case Owner::NotProven: KeepJournalAside(mdb, journal, image, pair, report); return;
    case Owner::KeyOpensNeither:
        qCWarning(lcJournal) << "the key of the settings opens neither" << mdb << "nor its journal";
        {
            const auto key = DbKeyFromSettings();
            report.journalLeftForKey = key && !key->isEmpty() ? DbFileState::WrongKey
                                                              : DbFileState::NotDatabaseOrKeyMissing;
        }
        return;
    case Owner::NoRoom:
        qCWarning(lcJournal) << "no room beside" << mdb << "to read its journal's owner";
        report.journalUnjudged = journal;
        return;
    }
}

// A kept file that is the database under a second name (made with ln, or a file manager's
// "link here"): whatever the program plays or writes into the database would change it.
// The database becomes a file of its own, the kept file keeping its bytes.
void SeparateFromKept(const QString& mdb, DbRecoveryReport& report)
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
            if (dbIsJournalName(kept.fileName()) || !dbSameFile(kept.absoluteFilePath(), mdb))
                continue;
            if (dbPlaceCopy(mdb, mdb))
                qCWarning(lcJournal) << mdb << "was another name of" << kept.absoluteFilePath()
                                     << "and is a file of its own now";
            else {
                qCWarning(lcJournal) << mdb << "is still another name of" << kept.absoluteFilePath() << ":"
                                     << dbLastFileError();
                report.notSeparatedFromKept = kept.absoluteFilePath();
            }
            return;
        }
}

}  // namespace

QString dbJournalPath(const QString& path) { return path + QStringLiteral("-journal"); }

bool dbIsJournalName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    return name.endsWith(QLatin1String("-journal")) || name.contains(QLatin1String("-journal.unused-"));
}

namespace {
qint64 gSettlings = 0;
}  // namespace

qint64 dbSettlingsForTest() { return gSettlings; }

void dbSettleBeforeOpen(DbRecoveryReport& report)
{
    ++gSettlings;
    DB_Close_All();
    dbSeparateLinkFromKept(report);
    // Through a symbolic link, the file it points to is the database.
    const QString mdb = dbLinkTarget(DB_Path());
    // A database still a kept file under another name stops the start: nothing is played
    // into it.
    if (!report.linkNotSeparated.isEmpty())
        return;
    SeparateFromKept(mdb, report);
    if (!report.notSeparatedFromKept.isEmpty())
        return;
    SettleJournal(mdb, report);
}

}  // namespace ruzi
