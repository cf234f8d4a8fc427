#pragma once
// The boxes by which a start tells the user what it did with the database files on its
// own (a database put back, files kept aside, an empty history begun, a file it could
// not protect), what failed when it could not start, with what would help, and what the
// exit's backup did with a backup that was no usable database. Every path in a box
// stands on a line of its own; a box that tells the user to rename or copy a file is
// given only where the program has checked that the file it names opens and is complete.
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_half_write.h"
#include "core/db/db_journal.h"
#include "core/db/db_judgement.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_untold.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace ruzi {

struct StartNotice {
    StartNotice() = default;
    StartNotice(QString text_, int style_, QString title_, QString ifStartStops_ = QString())
        : text(std::move(text_)), style(style_), title(std::move(title_)), ifStartStops(std::move(ifStartStops_))
    {
    }
    QString text;
    int style = 0;
    QString title;
    // The text in place of `text` when the same start ends in 起動エラー and never reaches
    // its exit: `text` promises what this session's exit does, this one what a later start
    // does instead. Empty: the box says nothing about this session's exit. A start shows
    // such a box only once it knows which of the two holds (see shownAs).
    QString ifStartStops;
    // The box as shown by a start that goes on to its exit (`startGoesOn`), or by one that
    // stops before it.
    StartNotice shownAs(bool startGoesOn) const
    {
        return startGoesOn || ifStartStops.isEmpty() ? *this : StartNotice{ifStartStops, style, title, QString()};
    }
};

// The boxes about the start's repair, in the order to show them: the database put back
// (and from which file), or the empty history begun, each with the files that could not
// be used, why, and under which name they are kept; then a compaction copy that could
// not be kept aside, which the exit of this session therefore leaves alone; then a backup
// that stayed a second name of the database. `databaseMade`: the start went on to make a
// new, empty database; its box then names a complete file kept aside earlier, with the
// steps that put it in place. Nothing when the start repaired nothing (a database in
// place, a first start with no file at all, or files left for another key, which
// failedStartNotice tells). A backup that stayed under its name is kept aside by the exit
// of this session (StartNotice::ifStartStops: by a later one that goes on).
std::vector<StartNotice> recoveryNotices(const DbRecoveryReport& report, bool databaseMade);

// The step at which a start stopped.
enum class StartStep {
    Create,       // no database and none could be made
    Restore,      // no database, and none made: another key may open the files that could take its place
    Open,         // the database did not open
    Schema,       // bringing the file up to date failed
    Predictions,  // the next draw number and the stored predictions could not be read
    Statistics,   // the statistics of the period could not be built
};

// What a failed start found when it looked for the cause.
struct FailedStartFacts {
    DbFileFault fault = DbFileFault::None;          // what the failing step itself met
    bool folderWritable = true;                     // a new file can be made where the database needs one
    QString unwritableFolder;                       // the folder that takes none (dbUnwritableFolder); empty: the program folder
    DbFileState database = DbFileState::Complete;   // Ruzi_Tessen.mdb
    DbFileState backup = DbFileState::Missing;      // Ruzi_Tessen.bak
    // The files left under their names for another key (DbRecoveryReport::leftForKey).
    std::vector<DbRecoveryReport::Unused> leftForKey;
    // A file kept aside earlier that opens and is complete (see dbUsableKeptAside),
    // looked for when neither file in place can be used.
    QString usableAside;
    // Every complete file kept aside earlier that holds a draw or a prediction, the one that
    // holds the most (usableAside) first: the others are named with what they hold beyond it.
    std::vector<DbKeptFile> keptAside;
    // A complete Ruzi_Tessen_New.mdb (beside the file a link leads to), left by an exit cut
    // off after writing it, where the database cannot be used: beside a complete backup
    // only when it holds something the backup lacks (databaseLacks: what the backup lacks
    // of it; holdsAll: it holds everything the backup holds as well).
    std::optional<DbKeptFile> copyLeft;
    // Its exit history holds the backup's last exit: the exit that wrote it came after the
    // one that wrote the backup, so the backup is one exit older.
    bool copyAfterBackup = false;
    // Where the backup (or the compaction copy, see copyAdvised) is advised in place of a
    // database that cannot be used: the files kept aside earlier that hold something that
    // file lacks (see dbKeptFilesHoldingMore).
    std::vector<DbKeptFile> keptBesideBackup;
    QString databaseOwner;                          // the other user Ruzi_Tessen.mdb belongs to
    // The compaction copy is advised in place of the database rather than the backup:
    // there is no usable backup, or the copy is the later state of it, or it holds
    // everything the backup holds.
    bool copyAdvised() const
    {
        return copyLeft && (backup != DbFileState::Complete || copyAfterBackup || copyLeft->holdsAll);
    }
};

// Looks at the program folder and the two files for the cause of a failed start whose
// step met `fault`. A database another program holds, or a full disk, is not looked into
// further (it would only wait for the same lock).
FailedStartFacts examineFailedStart(DbFileFault fault);

// The box of a start that stopped at `step`: what failed, then the cause and what would
// help: another program's lock, a full disk, a folder or file that cannot be written, a
// database that cannot be used (and why), with the way back through the compaction copy
// of an exit cut off after writing it where that is the newer file (see copyAdvised),
// else through the backup when the backup is complete (with the copy named where it holds
// what the backup lacks), else through a complete file kept aside earlier, else the hint
// that the key in the settings may be wrong (or, with none there, missing) when neither
// file opens with it; the files left for another key, with that hint. Otherwise (the
// database itself is sound) that the files are left as they were.
StartNotice failedStartNotice(StartStep step, const FailedStartFacts& facts);

// The boxes of an exit's compaction: about the backup it found (one that was no usable
// database, or one that held draws or predictions the database lacks, with the steps to
// put it in place), kept aside before the new backup took its place, or one that could
// not be kept aside, so that the exit compacted nothing (at every exit until the user
// moves it); then a failure of the compaction itself, with its cause when it is a full
// disk and whether the backup was left as it was. Nothing when all went well.
std::vector<StartNotice> rotationNotices(const RotationResult& result);
// The question of an exit whose integrity check another program kept waiting
// (RotationResult::databaseInUse), or, where the check had passed (`checkRan`), a later
// step of the compaction: nothing was compacted and the backup, named where there is one
// (`backupThere`), stays as it was; "いいえ" (the default) keeps the window open, so that
// 終了 once the other program is closed makes the backup; "はい" ends without it. Not
// `asked` (an end the window has told of): the same facts with OK alone, and that the
// next exit makes the backup.
StartNotice databaseInUseAtExitNotice(bool backupThere, bool checkRan = false, bool asked = true);
// The same question where another program held the database past the wait at the store
// of the prediction list: nothing was stored either; the list, where it holds anything
// (`listShown`), stays in the window.
StartNotice listHeldAtExitNotice(bool listShown, bool backupThere);
// The box of an exit that ends after its store of the prediction list failed (`held`:
// another program held the database past the wait, at an end the system asked for, where
// nobody answers the question): nothing was compacted, the backup (where there is one)
// stays as it was, and the next exit makes it.
StartNotice noBackupAfterFailedStoreNotice(bool backupThere, bool held = false);
// The box of an end the system asked for whose store of the prediction list failed: the
// combinations of draw `draw` that the list held and the database does not (`added`),
// to set again with ６ セット, and those the list no longer held that the database still
// does (`removed`), to take out again; each the first kUnstoredListed of them, the rest
// counted and named in `file`, where all of them are written (`fileWritten` false: it
// could not be written).
inline constexpr qsizetype kUnstoredListed = 20;
StartNotice unstoredAtEndNotice(qint64 draw, const QStringList& added, const QStringList& removed,
                                const QString& file, bool fileWritten);
// The text of the file that holds every combination of unstoredAtEndNotice.
QByteArray unstoredFileText(qint64 draw, const QStringList& added, const QStringList& removed);

// The box of a start that could not compare the compaction copy `copy` left by a cut-off
// exit with the database (another program held it past the wait: `held`; or a read
// failed): the copy keeps its name, and this run's exit, which would delete it, compacts
// nothing.
StartNotice copyNotComparedNotice(const QString& copy, bool held);

// The box of a start that found Ruzi_Tessen.mdb a symbolic link to `target`, which is
// missing: it names both and changes nothing, so the user can connect the drive again;
// with a backup that opens and is complete, it also gives the way back through it, for a
// file that is gone for good.
StartNotice missingLinkTargetNotice(const QString& target, bool backupComplete);

// The box of a start that stopped because a hot journal beside the database or the
// backup (`journal`), not proven to be that file's own, could not be kept aside: the
// engine would have played it into that file. It names the journal and what to lift.
StartNotice journalLeftNotice(const QString& journal, const QString& notRecorded = QString());

// The box of a start that stopped because the database holds another program's unfinished
// write whose way back is half done (DbHalfWrite::WayBack::JournalLeft): the database is
// the copy kept with the journal, untouched, and only the journal's step is left. Any
// write of the program would keep the journal from undoing the write: nothing opens it.
StartNotice halfWriteJournalLeftNotice(const DbHalfWrite& half);

// The box of a start that stopped because Ruzi_Tessen.mdb, a symbolic link to `target` (a
// kept file or the backup), could not be made a copy of it: the program would have
// written into that file. It names the link, the file and what to lift.
StartNotice linkNotSeparatedNotice(const QString& target);
// The start stopped because the database stayed a second name (ln) of the kept file
// `kept`, which could not be made a file of its own: nothing was opened or changed.
StartNotice keptNotSeparatedNotice(const QString& kept);

// The boxes of the start's judgement (see dbJudgeAtStart): each file kept aside because
// it held what the database lacks or holds otherwise, with what it and the database hold
// and the advice that loses nothing; or one that could not be kept aside, which the exit
// leaves alone (a backup: which the exit tries to keep aside again, or, where the start
// stops before its exit, the next start that opens the database; see
// StartNotice::ifStartStops).
std::vector<StartNotice> judgementNotices(const std::vector<DbJudged>& kept);

// The boxes that a start or an exit cut off before they were answered did not show (see
// dbUntold), each said to be from the run before.
std::vector<StartNotice> untoldNotices(const DbUntold& untold);

void showStartNotice(const StartNotice& notice);

}  // namespace ruzi
