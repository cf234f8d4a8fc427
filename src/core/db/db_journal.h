#pragma once
// Rollback journals beside the database files: their names, whose file a hot one is, and
// the start's settling of them before anything opens the database.
#include "core/db/db_half_write.h"

#include <QString>
#include <optional>

namespace ruzi {
struct DbRecoveryReport;
}

namespace ruzi {

// The file `file`, with the journal `journal` of another program's write beside it, as the
// note knows it; read where the journal is read whole for its pair.
DbHalfFile dbHalfFileOf(const QString& file, const QString& journal);
// The write mark of `file` (page 1 of `pageSize` bytes; an encrypted one read with the key
// of the settings); none when it cannot be read.
std::optional<quint32> dbFileMark(const QString& file, qint64 pageSize);

// The rollback journal of the database file `path` (`path` + "-journal").
QString dbJournalPath(const QString& path);
// A journal by its name: a database's journal, or one kept aside under a name of its own
// (dbAsideName of a journal).
bool dbIsJournalName(const QString& path);

// The first step of a start, before anything opens Ruzi_Tessen.mdb (the file a link leads
// to): a database that is a symbolic link to a kept file or to the backup becomes a copy
// of it (dbSeparateLinkFromKept; report.linkNotSeparated when it cannot), and one that is a
// second name of a kept file (Ruzi_Tessen*.unused-*, made with
// ln) becomes a file of its own, the kept file keeping its bytes (report.notSeparatedFromKept
// when it cannot; either failure ends the settling there); then a journal the
// engine calls hot beside it is settled by whose it is (the table of moments in
// db_journal.cpp): the database's own is played as the engine plays it, quietly; one not
// proven its own is kept aside (report.foreignJournal, noted first with
// dbNoteJournalUntold, with the file of the folder it belongs to where one is found);
// a key that opens neither page 1 leaves both (report.journalLeftForKey). Then a hot
// journal beside the backup (Ruzi_Tessen.bak-journal) by the same rule: the backup's own
// played quietly, one not proven its own kept aside (report.backupJournal); under a key
// that opens neither page 1 both are left. Another connection's live journal is left
// alone. Pages are read from memory: the settling writes no file but what the engine's
// playback writes and the kept files. A scratch file that an earlier version left beside
// the database is removed. Idempotent; shows nothing.
void dbSettleBeforeOpen(DbRecoveryReport& report);
// A hot journal lies beside the database file `file` and is proven `file`'s own by the
// rule of the table of moments in db_journal.cpp (its mark, the fallbacks, a recorded
// pair; one that restores nothing is any file's): playing it makes `file` what it was
// before the write cut off. False without a hot journal, for another connection's live
// one, or for one not proven. Plays and changes nothing.
bool dbJournalIsOwnedBy(const QString& file);
// Tests: how many times the settling has run in this process (once per start).
qint64 dbSettlingsForTest();

}  // namespace ruzi
