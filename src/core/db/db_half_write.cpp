// The note of a database that holds another program's unfinished write, so that no exit
// makes it the backup: the backup is the last good copy, and only a file known whole
// replaces it.
//
// A start that finds beside the database a hot journal without a record of page 1 (a
// database browser's write killed after its cache spilled, before its commit journaled
// page 1) cannot prove whose it is, keeps it aside with a copy of the database as it is,
// and notes here, before the journal leaves the database's side, which file holds the
// write: its device and inode. The program's own writes keep both; only an exit's
// rotation gives the database a new file, and no exit rotates while the note holds. So
// the note holds exactly while that file is the database:
//
//   moment                                              the note for the database   the exit
//   --------------------------------------------------  --------------------------  -------------------------
//   the start that kept the journal aside, and every    holds (same file)           keeps the backup as it
//     run after it (entries, deletions)                                             was, compacts nothing,
//                                                                                    says why
//   the steps of the start's box followed (the          no (another file)           as usual; the start plays
//     database renamed, the copy put in its place)                                  the pair first
//   the backup or another file put in the database's    no (another file)           as usual
//     place (renamed or copied under the name)
//   the database renamed away and back while the        holds (the same file)       keeps the backup
//     program was closed
//   the first start after another file is the           forgotten at that start     as usual, and for any
//     database (the steps followed, or another put in)  (dbForgetHalfWritesNotOf)   later file that takes
//                                                                                   the half file's inode
//   the start killed after the note, before the         holds (the journal is       keeps the backup; the
//     journal's rename                                  beside it still)            next start keeps the
//                                                                                    journal aside again
//
// A copy written over the database in place (cp onto its name) keeps the file's inode:
// the note holds and the exit keeps the backup, which costs nothing but the backup's
// renewal; the box says to rename first. A note is forgotten at the first start whose
// database is another file, before the half file can be deleted and its inode taken by a
// later database (that file would then be held by a note that is not its own, and the box's
// steps would put the old copy in its place). A few notes at most are kept.
//
// The same file notes a backup that an exit left because another program held it with a
// write (by its device and inode): that program's commit may have changed its rows since
// its last exit, so the next start does not take it for an earlier state by its history
// alone, and the exit compares it (dbJudgeAtStart, compactAndRotate). An exit that renews
// the backup forgets the note.
#include "core/db/db_rotation.h"

#include "platform/atomic_file.h"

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

// The file's device and inode, as the note keeps them ("device inode").
QString FileOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return QString::number(static_cast<qint64>(st.st_dev)) + QLatin1Char(' ') +
           QString::number(static_cast<qint64>(st.st_ino));
}

QStringList Notes()
{
    QFile f(dbHalfWritesPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                       : QStringList();
}

// The notes written whole or not at all (a few at most, the oldest dropped), the file
// removed when none is left; false (and logged with `failure`) when it could not be written.
bool WriteNotes(QStringList notes, const char* failure)
{
    while (notes.size() > 16)
        notes.removeFirst();
    if (notes.isEmpty())
        return !QFileInfo::exists(dbHalfWritesPath()) || QFile::remove(dbHalfWritesPath());
    const FileWriteResult written =
        Write_File_Atomic(dbHalfWritesPath(), notes.join(QLatin1Char('\n')).toUtf8() + '\n');
    if (!written.ok())
        qCWarning(lcHalfWrite) << failure << dbHalfWritesPath() << written.reason;
    return written.ok();
}

}  // namespace

QString dbHalfWritesPath() { return QFileInfo(dbUntoldPath()).absolutePath() + QStringLiteral("/Ruzi_Tessen.halfwrites"); }

bool dbNoteHalfWrite(const QString& mdb, const DbHalfWrite& halfWrite)
{
    const QString file = FileOf(mdb);
    if (file.isEmpty())
        return false;
    QStringList notes = Notes();
    notes << file + kTab + halfWrite.journal + kTab + halfWrite.copy;
    if (!WriteNotes(notes, "cannot note the unfinished write of the database in"))
        return false;
    qCWarning(lcHalfWrite) << mdb << "holds another program's unfinished write; its journal is kept as"
                           << halfWrite.journal;
    return true;
}

std::optional<DbHalfWrite> dbHalfWriteIn(const QString& mdb)
{
    const QString file = FileOf(mdb);
    if (file.isEmpty())
        return std::nullopt;
    const QStringList notes = Notes();
    // The newest note of that file.
    for (auto it = notes.crbegin(); it != notes.crend(); ++it) {
        const QStringList p = it->split(kTab);
        if (p.size() == 3 && p[0] == file)
            return DbHalfWrite{p[1], p[2]};
    }
    return std::nullopt;
}

bool dbNoteBackupHeld(const QString& bak)
{
    const QString line = QStringLiteral("held") + kTab + FileOf(bak);
    QStringList notes = Notes();
    if (FileOf(bak).isEmpty() || notes.contains(line))
        return true;
    notes << line;
    return WriteNotes(notes, "cannot note the backup held by another program in");
}

bool dbBackupWasHeld(const QString& bak)
{
    const QString file = FileOf(bak);
    return !file.isEmpty() && Notes().contains(QStringLiteral("held") + kTab + file);
}

void dbForgetBackupHeld()
{
    QStringList notes = Notes();
    const qsizetype before = notes.size();
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [](const QString& n) { return n.startsWith(QStringLiteral("held") + kTab); }),
                notes.end());
    if (notes.size() != before)
        WriteNotes(notes, "cannot forget the backups held in");
}

void dbForgetHalfWritesNotOf(const QString& mdb)
{
    const QString file = FileOf(mdb);
    QStringList notes = Notes();
    const qsizetype before = notes.size();
    notes.erase(std::remove_if(notes.begin(), notes.end(),
                               [&](const QString& n) {
                                   const QStringList p = n.split(kTab);
                                   return p.size() == 3 && p[0] != file;
                               }),
                notes.end());
    if (notes.size() != before)
        WriteNotes(notes, "cannot forget the notes of files no longer the database in");
}

}  // namespace ruzi
