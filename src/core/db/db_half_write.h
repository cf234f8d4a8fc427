#pragma once
// The note of another program's unfinished write kept aside with its journal
// (Ruzi_Tessen.halfwrites), and of a backup an exit left because another program held it.
#include <QByteArray>
#include <QString>
#include <optional>

namespace ruzi {

// A database that holds another program's unfinished write: a start found beside it a hot
// journal without a record of page 1 (a database browser's write killed after its cache
// spilled, before its commit journaled page 1), and kept that journal aside with a copy of
// the database as it was, the journal's file (see KeepJournalAside in db_journal.cpp).
// Put back together, the two give the database as it was before that write.
struct DbHalfWrite {
    QString journal;  // the journal as kept aside
    QString copy;     // the copy of the database it was kept with
    // How far the way back the start's box gives (its steps １．２．３．) has come.
    enum class WayBack {
        Steps,        // not begun: the copy is kept beside the database
        JournalLeft,  // １．and ２．done (the copy is the database, untouched): ３．alone is left
        Lost,         // the database written after ２．: the journal no longer undoes the write
    };
    WayBack way = WayBack::Steps;
    bool operator==(const DbHalfWrite&) const = default;
};
// What a file holding such a write holds, by which its note knows it wherever it lies (a
// copy of the folder, another drive, a remount: device and inode change, the bytes do not).
// Every digest is SHA-256, in hex.
struct DbHalfFile {
    qint64 pageSize = 0;      // the journal's page size
    QByteArray pageOne;       // page 1 as the write left it (the write does not reach it)
    qint64 mark = -1;         // the write mark it carries (-1: none read)
    qint64 writtenPage = 0;   // a page of the write that the file holds otherwise than the
                              // journal's record of it (0: none)
    QByteArray written;       // that page as the file holds it
    QByteArray journal;       // the journal's bytes (the pair's record of the journal)
};

// Notes that the database file `mdb`, which is `file`, holds such a write, with its journal
// and copy kept aside as `halfWrite` names them (by their names, beside `mdb`), in
// Ruzi_Tessen.halfwrites beside the note of the untold; false when it could not be
// written. The table of moments in db_half_write.cpp says when the note holds.
bool dbNoteHalfWrite(const QString& mdb, const DbHalfWrite& halfWrite, const DbHalfFile& file);
// The note that holds for the file `mdb` as it is now, by what the file holds; none when the
// database is another file (the steps of the start's box followed, another file put in its
// place) or when the journal or the copy kept aside is gone (the copy unless it is the
// database: see DbHalfWrite::WayBack). A note that holds takes the
// file as it is now as its own (the program's writes since, see the table of moments).
std::optional<DbHalfWrite> dbHalfWriteIn(const QString& mdb);
// At each start, once the journal is settled: notes whose journal is gone end, and those
// whose copy is gone, unless the database is that copy (the box's first two steps done:
// see DbHalfWrite::WayBack); a note that holds for the database `mdb` takes the file as it
// is; one that does not holds from then on only for the file as it was last left by the
// program (a copy, the file moved back), never for a later write of another file. Gives
// the note that holds for the database where its way back is half done, for the start to
// tell the step left.
std::optional<DbHalfWrite> dbSettleHalfWriteNotes(const QString& mdb);
// The pair of the journal of digest `journal` (hex) was played: the write is undone, and its
// notes end.
void dbForgetHalfWritesOfJournal(const QByteArray& journal);
// Notes whose journal of digest `journal` (hex) is kept aside again, under `keptAs`, follow it.
void dbHalfWriteJournalKeptAs(const QByteArray& journal, const QString& keptAs);
// Removes the note of `halfWrite` made by this start, whose keep-aside failed.
void dbUnnoteHalfWrite(const DbHalfWrite& halfWrite);
// The note's file.
QString dbHalfWritesPath();
// Notes, in the same file, that an exit left the backup `bak` because another program
// held it with a write (whatever file is the backup, until an exit renews it); false when
// it could not be written.
bool dbNoteBackupHeld(const QString& bak);
// An exit left the backup `bak` held by another program, and no exit renewed it since.
bool dbBackupWasHeld(const QString& bak);
// The backup was renewed: no note of a held backup holds any more.
void dbForgetBackupHeld();

}  // namespace ruzi
