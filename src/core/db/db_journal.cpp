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
// page 1 is not yet written back, the mark after J once it is (J + 1; past 2^32 - 1, 1:
// dbMarkIsOrFollows, the one place marks are compared). Both are read through the engine
// with the key of the settings, each page alone served from memory by a file system of
// our own (DbPageOneFile, db_vfs.h) as a file of the size the database had, so that
// nothing of that size is written on any drive (a USB stick's exFAT or FAT32 writes every
// byte of a file made long); an encrypted page 1 is stored in the journal with a fresh
// IV: its bytes never compare; a plain one could be read raw, but one way serves both.
// The journal is the database's own iff F is J or the mark after J. A journal of a file
// without a mark (J = 0: an earlier version, or another program's file never written by
// this one) falls back on what the engine itself keeps in page 1: a plain file's change
// counter (bytes 24-27, raised by one by every commit) C is the image's Jc, page 1 then byte for byte the image, or Jc + 1; an
// encrypted file's salt (its first 16 bytes, the same in the file and in its journal,
// new with every file made) is the image's.
//
// Another file cannot pass for the database's own: a file made anew has a random mark (or
// salt) of its own, and a copy of the same file taken at another moment has another mark,
// for every write since the copy raised it; only a copy taken after the write's last
// predecessor carries J, and what the journal restores then is that copy's own state.
// The database's own journal cannot fail: the mark is the write's first change, so the
// file holds J or the mark after J at every moment until the engine removes the journal;
// and reading the two pages needs no room on the drive. The same rule judges a journal
// beside the backup (dbJournalIsOwnedBy says it of any file).
//
//   moment (a journal beside the database)                     F against J          the start
//   ---------------------------------------------------------  -------------------  --------------------------
//   the database's own journal, cut off before any page         F = J                played quietly, as the
//     reached the file (also at its journal's writes)                                 engine plays it
//   the same, part-way through the commit, after a spill        F = J + 1 (page 1    played quietly
//     that wrote page 1, or with every page written before                           first), or F = J
//     the journal's removal
//   the same at the mark's wrap (J = 2^32 - 1)                  F = J, or F = 1      played quietly
//   the same on a drive without sparse files (exFAT, FAT32),    pages read from      played quietly, at the
//     or with no room left on it                                memory               cost it has on any drive
//   page 1 journaled after a spill (another program's write:    its record in a      played quietly
//     a later segment, its header at the next sector)           later segment
//   a journal whose last record is torn (cut off before its     the torn record is   judged by the whole
//     sync)                                                     no record            records before it
//   the start's own first write cut off (judged_backup)         F = J or J + 1       played quietly
//   a journal that restores nothing (cut off before its first   the file's size is   played quietly: the
//     sync: the engine plays no record of it)                   the size before the  engine removes it
//                                                               write
//   the same beside a file of another size (a larger file       size differs: the    kept aside and told,
//     moved in), which the engine would cut back to the size    engine would cut or  the file untouched
//     before the write                                          grow it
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
//                                              plain, another   other counter, or    kept aside and told
//                                              file             C = Jc and page 1
//                                                               another
//                                              encrypted,       other salt           kept aside and told
//                                              another file
//                                              encrypted        same salt            played quietly; copies
//                                                                                    taken since the last
//                                                                                    compaction share the salt:
//                                                                                    the one moment the rule
//                                                                                    cannot tell apart
//   a journal without a page-1 record (another program's        -                    kept aside and told with
//     write, or an earlier version's, cut off after a spill,                           a copy of the database
//     before its commit had journaled page 1)                                          as it is, named as its
//                                                                                      file; the pair recorded
//   the same where the pair cannot be recorded (the record      -                    both left, the copy
//     unwritable)                                                                      removed, no note of the
//                                                                                      half write left; the start
//                                                                                      stops naming the record's
//                                                                                      file
//   that journal put back beside that copy, as the box says     the recorded pair    played quietly, the pair
//     (or beside the database while nothing committed to it)    (journal's bytes,    forgotten: the rows as
//                                                               file's page 1)       before that write
//   that journal beside any other file (page 1 differs: a       its digest recorded  kept aside again alone,
//     commit or a write of the program since, another file      with another page 1  named as the folder's file
//     moved in)                                                                      of that page 1; no file is
//                                                                                    said to hold its write
//   a key that opens neither page 1                             -                    both left as they are,
//                                                                                    nothing opens the file:
//                                                                                    the start stops at the key
//   a key that opens one page 1 only (the journal's or the      -                    kept aside and told
//     file's)
//   a journal that cannot be kept aside                         -                    the start stops, says so
//   a write of the program whose mark cannot be raised          -                    none: the write is
//                                                                                    refused (dbStepMarked)
//   a journal beside the backup (Ruzi_Tessen.bak-journal)       the same rule, F     the backup's own played
//                                                               the backup's mark    quietly; another kept
//                                                                                    aside and told, naming
//                                                                                    the file; under a key
//                                                                                    that opens neither, left
//   the database a second name of a kept file (ln)             the database made a file of its own first, so
//                                                               that nothing played or written reaches the kept
//                                                               file
//
// The tests DbJournal.* hold each row, and ExitHistoryRuns.* and StartJournal.* follow
// them through the program. A scratch file Ruzi_Tessen.mdb.settling that an earlier
// version read the pages from is removed where a kill left it.
#include "core/db/db_journal.h"
#include "core/db/db_files.h"
#include "core/db/db_half_write.h"
#include "core/db/db_handle.h"
#include "core/db/db_key.h"
#include "core/db/db_mark.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_untold.h"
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
    // Its first header is one the engine reads: before any record, the engine cuts the file
    // back to (or grows it to) sizeBefore, even where it then plays no record.
    bool headerRead = false;
    QByteArray pageOne;           // page 1 as it restores it; empty: none
    qint64 sizeBefore = 0;        // the file's size before the write
    qint64 pageSize = 0;
};

// Walks the records of a journal as the engine plays them, segment by segment: `visit`
// gets the offset of each whole record (its page number, then the page) and stops the
// walk by returning true. A count the journal left unwritten (no syncs) covers every
// whole record; an empty segment of a hot journal ends what the engine plays.
template <class Visit>
void WalkJournalRecords(QFile& journal, quint32 sector, quint32 pageSize, Visit&& visit)
{
    const qint64 size = journal.size();
    const qint64 record = qint64(pageSize) + 8;
    for (qint64 header = 0; header + 28 <= size;) {
        const QByteArray h = journal.seek(header) ? journal.read(28) : QByteArray();
        if (!h.startsWith(kJournalMagic))
            return;
        const qint64 first = header + sector;
        qint64 count = Be32(h, 8);
        if (count == 0xffffffff)
            count = (size - first) / record;
        if (count == 0)
            return;
        for (qint64 i = 0; i < count && first + (i + 1) * record <= size; ++i)
            if (visit(first + i * record))
                return;
        header = (first + count * record + sector - 1) / sector * sector;
    }
}

JournalImage ReadJournal(const QString& journal)
{
    JournalImage image;
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return image;
    const auto at = [&f](qint64 offset, qint64 length) { return f.seek(offset) ? f.read(length) : QByteArray(); };
    const QByteArray head = at(0, 28);
    const quint32 sector = Be32(head, 20);
    const quint32 pageSize = Be32(head, 24);
    if (!head.startsWith(kJournalMagic) || sector < 28 || pageSize < 512 || pageSize > 65536)
        return image;
    image.headerRead = true;
    image.sizeBefore = qint64(Be32(head, 16)) * pageSize;
    image.pageSize = pageSize;
    // Only the page numbers are read, and page 1 once found: a large journal costs no more.
    WalkJournalRecords(f, sector, pageSize, [&](qint64 offset) {
        image.restoresNothing = false;
        if (Be32(at(offset, 4), 0) != 1)
            return false;
        image.pageOne = at(offset + 4, pageSize);
        return true;
    });
    return image;
}

// The scratch file an earlier version read the pages from, beside the database: removed
// where a kill left it.
QString ScratchOf(const QString& mdb) { return mdb + QStringLiteral(".settling"); }

void RemoveScratch(const QString& mdb)
{
    const QString path = ScratchOf(mdb);
    const QFileInfo fi(path);
    if (fi.isDir() ? !QDir(path).removeRecursively() : (fi.exists() && !QFile::remove(path)))
        qCWarning(lcJournal) << "cannot remove the scratch file" << path;
}

// The mark a page 1 says through the engine with the key of the settings; none: the key
// does not open it. The page is served from memory as a file of `size` bytes, its other
// pages zeros (the engine reads a file shorter than its header says as damaged, and reads
// here no other page): nothing of the database's size reaches the disk.
std::optional<quint32> ReadPage(const QByteArray& page, qint64 size)
{
    const std::optional<QByteArray> key = DbKeyFromSettings();
    if (!key)
        return std::nullopt;
    const DbPageOneFile file(page, std::max<qint64>(size, page.size()) * 4 + (qint64(1) << 30));
    sqlite3* db = nullptr;
    int rc = file.name().isEmpty()
                 ? SQLITE_CANTOPEN
                 : sqlite3_open_v2(file.name().constData(), &db, SQLITE_OPEN_READONLY, kPageOneVfs);
    // The key is derived once per salt: the journal's page 1 and the file's share theirs.
    if (rc == SQLITE_OK && !key->isEmpty())
        rc = dbKeyConnectionFor(db, page, *key);
    std::optional<quint32> mark;
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK && sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        mark = static_cast<quint32>(sqlite3_column_int(st, 0));
    else if (rc != SQLITE_OK || !st)
        qCWarning(lcJournal) << "cannot read a page 1 from memory:" << (db ? sqlite3_errmsg(db) : "no connection");
    sqlite3_finalize(st);
    sqlite3_close(db);
    return mark;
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
    FileWriteResult written;
    if (!pairs.isEmpty())
        written = Write_File_Atomic(PairsPath(), pairs.join('\n') + '\n');
    else if (QFileInfo::exists(PairsPath()) && !QFile::remove(PairsPath()))
        written = {FileWriteStatus::Failed, QStringLiteral("cannot remove it"), EACCES};
    if (!written.ok())
        qCWarning(lcJournal) << "cannot record the journals kept aside in" << PairsPath() << written.reason;
    return written.ok();
}

void ForgetPair(const QByteArray& pair)
{
    QList<QByteArray> pairs = Pairs();
    if (pairs.removeAll(pair) > 0)
        WritePairs(pairs);
}

enum class Owner { Own, NotProven, KeyOpensNeither };

// Whether `path`, whose page 1 is `page`, is the file the journal of `image` belongs to
// (the rule above the table of moments).
Owner Judge(const QString& path, const QByteArray& page, const JournalImage& image)
{
    if (image.pageOne.isEmpty())
        return Owner::NotProven;
    const qint64 size = std::max(QFileInfo(path).size(), image.sizeBefore);
    const std::optional<quint32> j = ReadPage(image.pageOne, size);
    const std::optional<quint32> f = page.size() == image.pageOne.size() ? ReadPage(page, size) : std::nullopt;
    if (!j && !f)
        return Owner::KeyOpensNeither;
    if (!j || !f)
        return Owner::NotProven;
    if (*j != 0)
        return dbMarkIsOrFollows(static_cast<qint32>(*f), static_cast<qint32>(*j)) ? Owner::Own : Owner::NotProven;
    if (page.startsWith(kPlainHeader)) {
        const quint32 counter = Be32(page, 24);
        const quint32 before = Be32(image.pageOne, 24);
        return (counter == before && page == image.pageOne) || counter == before + 1 ? Owner::Own
                                                                                      : Owner::NotProven;
    }
    return page.left(16) == image.pageOne.left(16) ? Owner::Own : Owner::NotProven;
}

// The file of the folder of `mdb` (the database, or the backup) that the journal found
// beside it belongs to, found by the same rule: encrypted files only where their salt is
// the image's, plain ones only where their mark (or, without one, their change counter)
// may be. A journal beside the backup is judged against the files beside the backup,
// never the live database: a copy of the database shares its mark, and the steps of the
// box would put the database itself in the backup's place, the folder left without one.
// Empty: none.
QString OwnerInFolder(const QString& mdb, const JournalImage& image)
{
    const bool plain = image.pageOne.startsWith(kPlainHeader);
    const bool besideBackup = mdb == dbBakPath();
    for (const QFileInfo& fi : QDir(QFileInfo(mdb).absolutePath()).entryInfoList(QDir::Files, QDir::Name)) {
        const QString path = fi.absoluteFilePath();
        if (dbSameFile(path, mdb) || dbIsJournalName(path) || path == ScratchOf(mdb) ||
            (besideBackup && (path == DB_Path() || dbSameFile(path, DB_Path()))))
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
                (was != 0 ? !dbMarkIsOrFollows(static_cast<qint32>(mark), static_cast<qint32>(was))
                          : counter != before && counter != before + 1))
                continue;
        } else if (page.left(16) != image.pageOne.left(16)) {
            continue;
        }
        if (Judge(path, page, image) == Owner::Own)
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

// The recorded pair's page 1 for a journal of digest `journal`, recorded with another file
// than the one it lies beside now; empty: none.
QByteArray RecordedPageOneOf(const QByteArray& journal)
{
    for (const QByteArray& pair : Pairs())
        if (const QList<QByteArray> p = pair.split(' '); p.size() == 2 && p[0] == journal)
            return p[1];
    return {};
}

// The file of `mdb`'s folder, other than `mdb`, whose page 1 is the one of digest `pageOne`.
QString FileWithPageOne(const QString& mdb, const QByteArray& pageOne, qint64 pageSize)
{
    for (const QFileInfo& fi : QDir(QFileInfo(mdb).absolutePath()).entryInfoList(QDir::Files, QDir::Name)) {
        const QString path = fi.absoluteFilePath();
        if (dbSameFile(path, mdb) || dbIsJournalName(path) || path == ScratchOf(mdb))
            continue;
        const QByteArray page = PageOneOf(path, pageSize);
        if (page.size() == pageSize && QCryptographicHash::hash(page, QCryptographicHash::Sha256).toHex() == pageOne)
            return path;
    }
    return {};
}

// The journal kept aside, noted first (beside what an earlier run left untold) so that a
// start cut off before its box is answered tells it; `kept.to` empty when either failed.
// A journal without a record of page 1 (`pair` not empty) goes with a copy of the
// database as it is, named as its file, once the pair is recorded and the database's half
// write noted; where either cannot be, it stays (`kept.notRecorded` names the record's
// file where the pair could not be recorded), and the copy, the record and the note made
// for it go. Such a journal that a recorded pair names with another page 1 was cut off in
// another file: it goes aside alone, named as that file's where a file of the folder has
// that page 1, and the database is never said to hold its write.
void KeepJournalAside(const QString& mdb, const QString& journal, const JournalImage& image,
                      const QByteArray& pair, DbRecoveryReport::Unused& kept)
{
    qCWarning(lcJournal) << journal << "is not proven to be" << mdb << "'s own";
    kept = {journal, dbAsideName(journal), DbFileState::NotDatabase};
    const QByteArray journalDigest = pair.split(' ').value(0);
    const QByteArray elsewhere = pair.isEmpty() ? QByteArray() : RecordedPageOneOf(journalDigest);
    if (pair.isEmpty()) {
        kept.owner = OwnerInFolder(mdb, image);
    } else if (!elsewhere.isEmpty()) {
        qCWarning(lcJournal) << journal << "was cut off in another file than" << mdb;
        kept.owner = FileWithPageOne(mdb, elsewhere, image.pageSize);
    } else if (const QString copy = dbAsideName(mdb); dbKeepCopyAsideAs(mdb, copy)) {
        kept.owner = copy;
    } else {
        qCWarning(lcJournal) << "cannot keep a copy of" << mdb << "with its journal:" << dbLastFileError();
    }
    const bool halfWrite = !pair.isEmpty() && elsewhere.isEmpty();
    if (halfWrite && kept.owner.isEmpty())
        kept.to.clear();
    // Put back as the box says, only a recorded pair is played: where the pair cannot be
    // recorded, the steps would lead back to the same box, so the journal stays beside the
    // file and the start stops, naming the record's file.
    const bool recorded = !kept.to.isEmpty() && halfWrite && WritePairs(Pairs() << pair);
    if (!kept.to.isEmpty() && halfWrite && !recorded) {
        kept.notRecorded = PairsPath();
        kept.to.clear();
    }
    // A database that holds that write until the pair is put back is noted, with the pair,
    // before the journal leaves its side, so that no exit makes it the backup
    // (db_half_write.cpp); the backup's own needs no note, its copy keeps it.
    const DbHalfWrite noted{kept.to, kept.owner};
    const bool note = !kept.to.isEmpty() && halfWrite && mdb != dbBakPath();
    if (note && !dbNoteHalfWrite(mdb, noted, dbHalfFileOf(mdb, journal)))
        kept.to.clear();
    if (kept.to.isEmpty() || !dbNoteJournalUntold(kept) || !dbKeepAsideAs(journal, kept.to)) {
        qCWarning(lcJournal) << "cannot keep" << journal << "aside:" << dbLastFileError();
        // Left beside the file, it is kept aside again by the next start, with a copy of
        // its own: this one is no pair's, and the database holds no write of a kept journal.
        if (note)
            dbUnnoteHalfWrite(noted);
        kept.to.clear();
        if (recorded)
            ForgetPair(pair);
        if (halfWrite && !kept.owner.isEmpty() && !QFile::remove(kept.owner))
            qCWarning(lcJournal) << "cannot remove the copy" << kept.owner;
        return;
    }
    // Kept aside again: the notes of its write follow it.
    if (!elsewhere.isEmpty())
        dbHalfWriteJournalKeptAs(journalDigest, kept.to);
}

// What is known of a hot journal beside `file`: what it restores, the pair it makes with
// `file` where it has no record of page 1, and whose it is by the rule above the table.
struct Verdict {
    Hotness hot = Hotness::NotHot;
    JournalImage image;
    QByteArray pair;
    Owner owner = Owner::NotProven;
};

Verdict JudgeJournalOf(const QString& file)
{
    Verdict v;
    const QFileInfo fi(file);
    // A journal beside an empty or missing database is the restore's (recoverDatabaseFiles).
    if (!QFileInfo::exists(dbJournalPath(file)) || !fi.isFile() || fi.size() <= 0)
        return v;
    v.hot = EngineSays(file);
    if (v.hot != Hotness::Hot)
        return v;
    v.image = ReadJournal(dbJournalPath(file));
    // Without a record of page 1, only a pair kept aside and put back together is known.
    if (!v.image.restoresNothing && v.image.pageOne.isEmpty())
        v.pair = PairOf(dbJournalPath(file), file, v.image.pageSize);
    // One that restores nothing is any file's only where the engine's cut back to the size
    // before the write leaves the file as it is.
    const bool sizeKept = !v.image.headerRead || fi.size() == v.image.sizeBefore;
    v.owner = v.image.restoresNothing ? (sizeKept ? Owner::Own : Owner::NotProven)
              : !v.pair.isEmpty()     ? (Pairs().contains(v.pair) ? Owner::Own : Owner::NotProven)
                                      : Judge(file, PageOneOf(file, v.image.pageOne.size()), v.image);
    return v;
}

// The journal beside `file` settled: played when it is `file`'s own, else kept aside
// into `kept`. Gives true when the key of the settings opens neither page 1 (both left).
bool SettleJournal(const QString& file, DbRecoveryReport::Unused& kept)
{
    const QString journal = dbJournalPath(file);
    const Verdict v = JudgeJournalOf(file);
    if (v.hot == Hotness::Busy)
        qCWarning(lcJournal) << "another connection is writing" << file << ": its journal is left alone";
    if (v.hot != Hotness::Hot)
        return false;
    switch (v.owner) {
    case Owner::Own:
        if (PlayOwn(file, journal) && !v.pair.isEmpty()) {
            ForgetPair(v.pair);
            dbForgetHalfWritesOfJournal(v.pair.split(' ').value(0));
        }
        return false;
    case Owner::NotProven: KeepJournalAside(file, journal, v.image, v.pair, kept); return false;
    case Owner::KeyOpensNeither:
        qCWarning(lcJournal) << "the key of the settings opens neither" << file << "nor its journal";
        return true;
    }
    return false;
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
    RemoveScratch(mdb);
    if (SettleJournal(mdb, report.foreignJournal)) {
        const auto key = DbKeyFromSettings();
        report.journalLeftForKey =
            key && !key->isEmpty() ? DbFileState::WrongKey : DbFileState::NotDatabaseOrKeyMissing;
    }
    // The notes of half writes: ended where their kept files are gone, renewed for the
    // database where it holds the write (db_half_write.cpp).
    report.halfWriteHalfDone = dbSettleHalfWriteNotes(mdb);
    // The backup's journal under a key that opens neither page 1 stays beside it: the
    // backup is then a file this key does not open, and nothing plays it.
    SettleJournal(dbBakPath(), report.backupJournal);
}

DbHalfFile dbHalfFileOf(const QString& file, const QString& journal)
{
    DbHalfFile half;
    QFile j(journal);
    QFile f(file);
    if (!j.open(QIODevice::ReadOnly) || !f.open(QIODevice::ReadOnly))
        return half;
    const QByteArray head = j.read(28);
    const quint32 sector = Be32(head, 20);
    const quint32 pageSize = Be32(head, 24);
    if (!head.startsWith(kJournalMagic) || sector < 28 || pageSize < 512 || pageSize > 65536)
        return half;
    half.pageSize = pageSize;
    const auto digest = [](const QByteArray& bytes) {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    };
    const QByteArray page = f.read(pageSize);
    half.pageOne = digest(page);
    if (const std::optional<quint32> mark =
            page.startsWith(kPlainHeader) ? std::optional<quint32>(Be32(page, 68)) : ReadPage(page, f.size()))
        half.mark = *mark;
    QCryptographicHash bytes(QCryptographicHash::Sha256);
    if (j.seek(0) && bytes.addData(&j))
        half.journal = bytes.result().toHex();
    // The first record whose page the file holds otherwise: a page the write reached (an
    // encrypted page's record never compares, so its first record).
    const auto at = [](QFile& file, qint64 offset, qint64 length) {
        return file.seek(offset) ? file.read(length) : QByteArray();
    };
    WalkJournalRecords(j, sector, pageSize, [&](qint64 offset) {
        const QByteArray r = at(j, offset, qint64(pageSize) + 4);
        const quint32 number = Be32(r, 0);
        if (number < 2)
            return false;
        const QByteArray held = at(f, (qint64(number) - 1) * pageSize, pageSize);
        if (held.size() != qint64(pageSize) || held == r.mid(4, pageSize))
            return false;
        half.writtenPage = number;
        half.written = digest(held);
        return true;
    });
    return half;
}

std::optional<quint32> dbFileMark(const QString& file, qint64 pageSize)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray page = f.read(pageSize);
    if (page.size() != pageSize)
        return std::nullopt;
    if (page.startsWith(kPlainHeader))
        return Be32(page, 68);
    return ReadPage(page, f.size());
}

bool dbJournalIsOwnedBy(const QString& file)
{
    const Verdict v = JudgeJournalOf(file);
    return v.hot == Hotness::Hot && v.owner == Owner::Own;
}

}  // namespace ruzi
