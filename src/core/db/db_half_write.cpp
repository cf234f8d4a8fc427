// The note of a database that holds another program's unfinished write, so that no exit
// makes it the backup: the backup is the last good copy, and only a file known whole
// replaces it.
//
// A start that finds beside the database a hot journal without a record of page 1 (a
// database browser's write killed after its cache spilled, before its commit journaled
// page 1) cannot prove whose it is, keeps it aside with a copy of the database as it is,
// records the pair (db_journal.cpp) and then notes here, before the journal leaves the
// database's side, what the file holds (dbHalfFileOf), never where it lies: a copy of the
// folder (cp -a), another drive, a remount (ext4 under another device number, exFAT whose
// inodes change with every mount) keep the bytes and change the device and inode.
//
//   P0   page 1 as the write left it (the write does not reach page 1; the copy has it too)
//   W    a page the write reached, as the file holds it (the first record of the journal
//        whose page the file holds otherwise; 0: none)
//   J    the digest of the journal's bytes, as its pair records it
//   Pn   page 1 as the program last left the file (the note, an exit, a start)
//   Mn   the write mark then
//   C    the copy was found in the database's place (１．and ２．done)
//   K    the kept copy's device and inode, as last seen beside the database
//   (Pn and Mn are cleared where a start finds the database another file: a file of the
//   same line written as often as the half file carries its mark, and a plain one its page 1)
//
// The note holds for a file while its kept journal is beside it (without it nothing undoes
// the write) and the file's page 1 is P0 with W as the note has it (the half file untouched
// since, or a byte copy of it: the kept copy put in its place holds the write too), or,
// while the kept copy is beside it as well, is Pn (the file as the program last left it,
// moved, copied or mounted again), or carries a mark after Mn by at most kLineWrites writes
// (the program's writes since: every write raises the mark, a copy taken earlier carries a
// lower one, a file of another line a random one). Reading it costs page 1 and at most one
// other page, and the mark of an encrypted page 1.
//
// The way back the start's box gives is three renames: １．the database away, ２．the copy
// into its place, ３．the journal beside it. With the copy gone from beside the database
// and the file P0 with W, the copy is in the database's place (or the half file untouched
// and the copy deleted): ３．alone is left (DbHalfWrite::WayBack::JournalLeft), the start
// stops telling it, before anything writes to the file, and the note records the copy put
// back (C). Without the copy, the file written since holds the write as well where C is
// recorded, or where it is the copy's own file (its device and inode, K: the copy renamed
// into its place while the program ran, written by its exit) with a mark after the copy's
// (M0, the mark the note was made with); the journal no longer undoes it (Lost): the exit
// keeps the backup and gives the steps that put the backup in its place.
//
//   moment                                              the note for the database   the exit
//   --------------------------------------------------  --------------------------  -------------------------
//   the start that kept the journal aside, and every    holds (P0, then the mark    keeps the backup as it
//     run after it (entries, deletions), a run killed   after Mn)                   was, compacts nothing,
//     part-way                                                                      says why
//   the folder copied with cp -a (or moved), its drive  holds (the bytes are the    keeps the backup
//     mounted again (another device, other inodes)      same)
//   the database renamed away and back while the        holds (Pn)                  keeps the backup
//     program was closed
//   the kept copy put in the database's place without   holds (P0 and W: it holds   keeps the backup
//     its journal                                       the write)
//   the steps of the start's box followed (the copy     ends: the pair is played    as usual
//     and its journal put back)                         (dbForgetHalfWritesOfJournal)
//   the steps １．and ２．followed, ３．not (the copy     holds (P0 and W, the copy   (each start stops,
//     in the database's place, its journal kept)        gone: JournalLeft, C)       telling ３．left)
//   the same, then ３．followed after a start on it      ends: the pair is played    as usual
//   the same, then a write to it (the program of an     holds (the mark after Mn    keeps the backup, gives
//     earlier version, a run killed)                    with C: Lost)               the backup's steps
//   １．and ２．done while the program runs, its exit     holds (K, the mark after    keeps the backup, gives
//     storing the list into the copy                    M0: Lost)                   the backup's steps
//   the same, then another file put in its place (the   ends at the next start      as usual
//     backup, as the box of Lost says)
//   the journal put back beside the half file while     ends: the pair is played    as usual
//     nothing wrote to it
//   the kept journal deleted or moved away, or the      ends at the next start      as usual
//     copy while the database is not it
//   the half file deleted, a whole copy put under its   no (another page 1; a copy  as usual
//     name (cp: the same inode may come back), the      of the moment of the write
//     backup or another file put in its place           lacks W)
//   a start on another file, that file then written     no (the start cleared Pn    as usual
//     (the half file moved back after it: no either)    and Mn)
//   the journal put back beside another file, or the    no; the journal is kept     as usual
//     database replaced after the steps (another        aside alone, its notes
//     machine's moved in)                               follow it
//   the pair that cannot be recorded, the copy, the     no note is left             (the start stops)
//     note or the journal's rename that fails
//   the start killed after the note, before the         holds (the journal is       keeps the backup; the
//     journal's rename                                  beside it still)            next start plays the
//                                                                                    recorded pair
//
// An encrypted file's page never compares with its journal's record (each is written with
// a fresh IV): W is the journal's first record, and a copy of the encrypted database taken
// between the program's last write and the other program's write, whose page 1 is P0, is
// taken for the half file where the write did not reach that page: the one moment the rule
// cannot tell apart; its exits keep the backup, and the box's steps give back that state.
//
// Notes of the version before named the file by its device and inode (lines "device
// inode<TAB>journal<TAB>copy", no header). Read now, such a note is worth what its kept
// files say: with both beside the database, it is made again from the copy (which holds
// what the half file held when noted: P0, W, J, Mn its mark), so the half file written
// since is known by its mark and the kept copy by its bytes; without them it ends. Its
// held backups ("held<TAB>device inode") are held backups. A few notes at most are kept.
//
// The same file notes that an exit left the backup because another program held it with a
// write: that program's commit may have changed its rows since its last exit, so the next
// start does not take it for an earlier state by its history alone, and the exit compares
// it (dbJudgeAtStart, compactAndRotate). The note holds for whatever file is the backup
// until an exit renews the backup: comparing a backup costs no more than its judgement.
#include "core/db/db_half_write.h"
#include "core/db/db_journal.h"
#include "core/db/db_judgement.h"
#include "core/db/db_rotation.h"
#include "core/db/db_untold.h"

#include "platform/atomic_file.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <algorithm>
#include <sys/stat.h>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcHalfWrite, "ruzi.db.halfwrite")

const QChar kTab = QLatin1Char('\t');
const QString kHeader = QStringLiteral("Ruzi_Tessen.halfwrites\t2");
const QString kHeld = QStringLiteral("held");
const QString kHalf = QStringLiteral("half");
// A note of the version before, not yet made again from its kept files.
const QString kOld = QStringLiteral("old");
// The program's writes a run may make on the half file before a start or an exit takes it
// as it is again.
constexpr quint32 kLineWrites = 65536;

struct Note {
    DbHalfFile file;
    QByteArray lastPage;  // Pn
    qint64 lastMark = -1;  // Mn; -1: none (the rule of the mark stopped)
    QString journal;  // the kept journal's name
    QString copy;     // the kept copy's name
    QString oldFile;  // a note of the version before: its device and inode, to be made again
    // The copy was found in the database's place (the first two steps of the box done):
    // without the copy beside it, the note holds for the file written since as well.
    bool copyPutBack = false;
    QString copyFile;  // the kept copy's device and inode, as last seen beside the database
};

struct Notes {
    std::vector<Note> half;
    bool held = false;
};

QString Line(const Note& n)
{
    const QStringList p{kHalf,
                        QString::number(n.file.pageSize),
                        QString::fromLatin1(n.file.pageOne),
                        QString::number(n.file.mark),
                        QString::number(n.file.writtenPage),
                        QString::fromLatin1(n.file.written),
                        QString::fromLatin1(n.file.journal),
                        QString::fromLatin1(n.lastPage),
                        QString::number(n.lastMark),
                        n.journal,
                        n.copy,
                        QString::number(n.copyPutBack ? 1 : 0),
                        n.copyFile};
    return p.join(kTab);
}

// A note of the version before: its kept files' names and the file it named.
Note OldNote(const QString& journal, const QString& copy, const QString& oldFile)
{
    Note n;
    n.journal = journal;
    n.copy = copy;
    n.oldFile = oldFile;
    return n;
}

Notes Read()
{
    Notes out;
    QFile f(dbHalfWritesPath());
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const bool current = !lines.isEmpty() && lines.first() == kHeader;
    for (const QString& line : lines) {
        const QStringList p = line.split(kTab);
        if (p.value(0) == kHeld) {
            out.held = true;
        } else if (current && p.size() >= 11 && p.size() <= 13 && p[0] == kHalf) {
            Note n;
            n.file = {p[1].toLongLong(), p[2].toLatin1(), p[3].toLongLong(), p[4].toLongLong(), p[5].toLatin1(),
                      p[6].toLatin1()};
            n.lastPage = p[7].toLatin1();
            n.lastMark = p[8].toLongLong();
            n.journal = p[9];
            n.copy = p[10];
            n.copyPutBack = p.value(11) == QLatin1String("1");
            n.copyFile = p.value(12);
            if (n.file.pageSize > 0)
                out.half.push_back(n);
        } else if (!current && p.size() == 3) {
            out.half.push_back(OldNote(QFileInfo(p[1]).fileName(), QFileInfo(p[2]).fileName(), p[0]));
        } else if (current && p.size() == 4 && p[0] == kOld) {
            out.half.push_back(OldNote(p[2], p[3], p[1]));
        }
    }
    return out;
}

// The notes written whole or not at all (a few at most, the oldest dropped), the file
// removed when none is left; false (and logged with `failure`) when it could not be written.
bool Write(Notes notes, const char* failure)
{
    if (notes.half.size() > 16)
        notes.half.erase(notes.half.begin(), notes.half.end() - 16);
    QStringList lines;
    for (const Note& n : notes.half)
        lines << (n.oldFile.isEmpty() ? Line(n) : QStringList{kOld, n.oldFile, n.journal, n.copy}.join(kTab));
    if (notes.held)
        lines << kHeld;
    if (lines.isEmpty())
        return !QFileInfo::exists(dbHalfWritesPath()) || QFile::remove(dbHalfWritesPath());
    lines.prepend(kHeader);
    const FileWriteResult written =
        Write_File_Atomic(dbHalfWritesPath(), lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    if (!written.ok())
        qCWarning(lcHalfWrite) << failure << dbHalfWritesPath() << written.reason;
    return written.ok();
}

QByteArray Digest(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); }

QByteArray PageOf(const QString& path, qint64 number, qint64 pageSize)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek((number - 1) * pageSize))
        return {};
    const QByteArray page = f.read(pageSize);
    return page.size() == pageSize ? page : QByteArray();
}

// A kept file's path: beside `mdb`, written as `mdb` is (as the kept names were made).
QString Beside(const QString& mdb, const QString& name)
{
    return mdb.left(mdb.lastIndexOf(QLatin1Char('/')) + 1) + name;
}

bool JournalThere(const QString& mdb, const Note& n)
{
    return !n.journal.isEmpty() && QFileInfo(Beside(mdb, n.journal)).isFile();
}

bool CopyThere(const QString& mdb, const Note& n)
{
    return !n.copy.isEmpty() && QFileInfo(Beside(mdb, n.copy)).isFile();
}

bool KeptFilesThere(const QString& mdb, const Note& n) { return JournalThere(mdb, n) && CopyThere(mdb, n); }

// The file at `path` by its device and inode; empty where there is none.
QString FileId(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QString::number(qulonglong(st.st_dev)) + QLatin1Char(' ') + QString::number(qulonglong(st.st_ino));
}

// A note of the version before made again from its kept files: the copy holds what the
// half file held when noted. False where they are gone.
bool MakeAgain(const QString& mdb, Note& n)
{
    if (n.oldFile.isEmpty())
        return true;
    if (!KeptFilesThere(mdb, n))
        return false;
    n.file = dbHalfFileOf(Beside(mdb, n.copy), Beside(mdb, n.journal));
    if (n.file.pageSize <= 0)
        return false;
    n.lastPage = n.file.pageOne;
    n.lastMark = n.file.mark;
    n.oldFile.clear();
    qCWarning(lcHalfWrite) << "a note of the version before made again from" << n.copy << "and" << n.journal;
    return true;
}

// The marks from `from` to `mark`: the program's writes between (past 2^32 - 1 the mark
// goes on at 1).
quint32 WritesBetween(quint32 from, quint32 mark)
{
    const quint32 d = mark - from;
    return mark < from ? d - 1 : d;
}

struct Now {
    QByteArray page;  // the digest of page 1
    std::optional<quint32> mark;
};

using WayBack = DbHalfWrite::WayBack;

// Whether the note holds for `mdb` (the rule above the table of moments), and how far its
// way back has come; `now` gets what page 1 says.
std::optional<WayBack> Holds(const QString& mdb, const Note& n, Now& now)
{
    if (!JournalThere(mdb, n))
        return std::nullopt;
    const bool copyThere = CopyThere(mdb, n);
    const QByteArray page = PageOf(mdb, 1, n.file.pageSize);
    if (page.isEmpty())
        return std::nullopt;
    now.page = Digest(page);
    now.mark = dbFileMark(mdb, n.file.pageSize);
    if (now.page == n.file.pageOne) {
        if (n.file.writtenPage >= 2 && Digest(PageOf(mdb, n.file.writtenPage, n.file.pageSize)) != n.file.written)
            return std::nullopt;
        return copyThere ? WayBack::Steps : WayBack::JournalLeft;
    }
    // Without the copy, the file written since holds the write only where it is the copy
    // put in the database's place: found there untouched by an earlier start or exit (C),
    // or the copy's own file renamed into it (written since by the run it was renamed
    // under, its mark after the one the copy carried).
    const bool copyInPlace =
        !copyThere && (n.copyPutBack || (!n.copyFile.isEmpty() && FileId(mdb) == n.copyFile));
    if (!copyThere && !copyInPlace)
        return std::nullopt;
    const WayBack way = copyThere ? WayBack::Steps : WayBack::Lost;
    if (!n.lastPage.isEmpty() && now.page == n.lastPage)
        return way;
    if (!now.mark)
        return std::nullopt;
    for (const qint64 from : {n.lastMark, copyInPlace ? n.file.mark : qint64(-1)}) {
        if (from < 0)
            continue;
        const quint32 writes = WritesBetween(static_cast<quint32>(from), *now.mark);
        if (writes >= 1 && writes <= kLineWrites)
            return way;
    }
    return std::nullopt;
}

// The note that holds takes the file as it is now as its own, and the copy found in the
// database's place.
void TakeAsItIs(Note& n, const Now& now, WayBack way)
{
    n.lastPage = now.page;
    if (now.mark)
        n.lastMark = *now.mark;
    if (way != WayBack::Steps)
        n.copyPutBack = true;
}

// The kept copy's file as it is beside the database now (a copy of the folder gives it
// another inode).
void SeeCopy(const QString& mdb, Note& n)
{
    if (CopyThere(mdb, n))
        n.copyFile = FileId(Beside(mdb, n.copy));
}

}  // namespace

QString dbHalfWritesPath() { return QFileInfo(dbUntoldPath()).absolutePath() + QStringLiteral("/Ruzi_Tessen.halfwrites"); }

bool dbNoteHalfWrite(const QString& mdb, const DbHalfWrite& halfWrite, const DbHalfFile& file)
{
    if (file.pageSize <= 0 || file.pageOne.isEmpty())
        return false;
    Notes notes = Read();
    Note n;
    n.file = file;
    n.lastPage = file.pageOne;
    n.lastMark = file.mark;
    n.journal = QFileInfo(halfWrite.journal).fileName();
    n.copy = QFileInfo(halfWrite.copy).fileName();
    n.copyFile = FileId(halfWrite.copy);
    notes.half.push_back(n);
    if (!Write(notes, "cannot note the unfinished write of the database in"))
        return false;
    qCWarning(lcHalfWrite) << mdb << "holds another program's unfinished write; its journal is kept as"
                           << halfWrite.journal;
    return true;
}

void dbUnnoteHalfWrite(const DbHalfWrite& halfWrite)
{
    Notes notes = Read();
    const auto before = notes.half.size();
    std::erase_if(notes.half, [&](const Note& n) {
        return n.journal == QFileInfo(halfWrite.journal).fileName() && n.copy == QFileInfo(halfWrite.copy).fileName();
    });
    if (notes.half.size() != before)
        Write(notes, "cannot remove the note of a write whose journal was not kept aside in");
}

std::optional<DbHalfWrite> dbHalfWriteIn(const QString& mdb)
{
    Notes notes = Read();
    if (notes.half.empty())
        return std::nullopt;
    // The newest note that holds.
    for (auto it = notes.half.rbegin(); it != notes.half.rend(); ++it) {
        Note& n = *it;
        Now now;
        if (!MakeAgain(mdb, n))
            continue;
        const std::optional<WayBack> way = Holds(mdb, n, now);
        if (!way)
            continue;
        const DbHalfWrite half{Beside(mdb, n.journal), Beside(mdb, n.copy), *way};
        // The file as it is now is the half file as the program last left it.
        const QString before = Line(n);
        TakeAsItIs(n, now, *way);
        SeeCopy(mdb, n);
        if (Line(n) != before)
            Write(notes, "cannot renew the note of the unfinished write in");
        return half;
    }
    return std::nullopt;
}

std::optional<DbHalfWrite> dbSettleHalfWriteNotes(const QString& mdb)
{
    Notes notes = Read();
    if (notes.half.empty())
        return std::nullopt;
    const QStringList before = [&] {
        QStringList l;
        for (const Note& n : notes.half)
            l << Line(n) + n.oldFile;
        return l;
    }();
    std::vector<Note> kept;
    std::optional<DbHalfWrite> halfDone;
    for (Note& n : notes.half) {
        Now now;
        const std::optional<WayBack> way = MakeAgain(mdb, n) ? Holds(mdb, n, now) : std::nullopt;
        if (!n.oldFile.isEmpty() || (!way && !KeptFilesThere(mdb, n))) {
            qCWarning(lcHalfWrite) << "the note of the write kept as" << n.journal << "ends: its kept files are gone";
            continue;
        }
        SeeCopy(mdb, n);
        if (way) {
            TakeAsItIs(n, now, *way);
            // The newest note that holds is the database's (as dbHalfWriteIn reads it).
            halfDone.reset();
            if (*way != WayBack::Steps)
                halfDone = DbHalfWrite{Beside(mdb, n.journal), Beside(mdb, n.copy), *way};
        } else {
            // Another file is the database: its writes are never the half file's (a file of
            // the same line written as often carries the same mark, and a plain one the same
            // page 1), so only the half file untouched since the note is known from now on.
            n.lastMark = -1;
            n.lastPage.clear();
        }
        kept.push_back(n);
    }
    notes.half = kept;
    QStringList after;
    for (const Note& n : notes.half)
        after << Line(n) + n.oldFile;
    if (after != before)
        Write(notes, "cannot settle the notes of unfinished writes in");
    return halfDone;
}

void dbForgetHalfWritesOfJournal(const QByteArray& journal)
{
    Notes notes = Read();
    const auto before = notes.half.size();
    std::erase_if(notes.half, [&](const Note& n) { return n.oldFile.isEmpty() && n.file.journal == journal; });
    if (notes.half.size() != before && Write(notes, "cannot forget the note of a write undone in"))
        qCWarning(lcHalfWrite) << "the unfinished write is undone: its note ends";
}

void dbHalfWriteJournalKeptAs(const QByteArray& journal, const QString& keptAs)
{
    Notes notes = Read();
    bool changed = false;
    for (Note& n : notes.half)
        if (n.oldFile.isEmpty() && n.file.journal == journal) {
            n.journal = QFileInfo(keptAs).fileName();
            changed = true;
        }
    if (changed)
        Write(notes, "cannot note where the journal of an unfinished write is kept in");
}

bool dbNoteBackupHeld(const QString& bak)
{
    Notes notes = Read();
    if (!QFileInfo::exists(bak) || notes.held)
        return true;
    notes.held = true;
    return Write(notes, "cannot note the backup held by another program in");
}

bool dbBackupWasHeld(const QString& bak) { return QFileInfo::exists(bak) && Read().held; }

void dbForgetBackupHeld()
{
    Notes notes = Read();
    if (!notes.held)
        return;
    notes.held = false;
    Write(notes, "cannot forget the backups held in");
}

}  // namespace ruzi
