#include "support/start_notice_samples.h"

#include "core/globals.h"
#include "shell/untold_boxes.h"

#include <QFileInfo>

namespace ruzi::test {

FailedStartFacts Facts(DbFileFault fault, bool folderWritable, DbFileState database, DbFileState backup)
{
    FailedStartFacts f;
    f.fault = fault;
    f.folderWritable = folderWritable;
    f.database = database;
    f.backup = backup;
    return f;
}

std::vector<std::pair<QString, StartNotice>> SampleStartNotices(std::initializer_list<StartStep> steps)
{
    using S = DbFileState;
    // The names the start gives kept-aside files.
    const QString stamp = QStringLiteral(".unused-20261215-093012");
    DbRecoveryReport fromCopy;
    fromCopy.databaseMissing = true;
    fromCopy.restoredFrom = dbNewPath();
    fromCopy.restoredHolds = {true, 2138, 2138, 40, 15, {}};
    DbRecoveryReport fromBackup;
    fromBackup.databaseMissing = true;
    fromBackup.restoredFrom = dbBakPath();
    fromBackup.restoredHolds = {true, 2137, 2137, 40, 14, {}};
    fromBackup.unused = {{dbNewPath(), dbNewPath() + stamp, S::CutOff},
                         {DB_Path() + "-journal", DB_Path() + "-journal" + stamp, S::NotDatabase}};
    DbRecoveryReport empty;
    empty.databaseMissing = true;
    empty.unused = {{dbNewPath(), dbNewPath() + stamp, S::Damaged}, {dbBakPath(), dbBakPath() + stamp, S::WrongKey}};
    DbRecoveryReport emptyWithAside;
    emptyWithAside.databaseMissing = true;
    emptyWithAside.unused = {{dbBakPath(), dbBakPath() + stamp, S::CutOff}};
    emptyWithAside.usableAside = dbBakPath() + QStringLiteral(".unused-20261201-080000");
    // Forty predictions of the coming draw 2140 that a database lacks, as a box lists them.
    DbLacks lacksComing{true, {2138, 2139}, {{2140, 40}}, 2139, {}, {}};
    for (int k = 0; k < 40; ++k)
        lacksComing.coming.emplace_back(
            2140, QStringLiteral("%1-%2-20-30-40-43").arg(k / 10 + 1, 2, 10, QLatin1Char('0')).arg(k % 10 + 10));
    // A restore from the backup beside files kept aside that hold more: the one that
    // holds the most first; with it holding less than the database, what to enter again.
    DbRecoveryReport fromBackupBesideKept = fromBackup;
    fromBackupBesideKept.unused.clear();
    fromBackupBesideKept.keptHoldingMore = {
        {dbBakPath() + stamp, {true, 2139, 2139, 40, 14, {}}, lacksComing, true},
        {dbBakPath() + QStringLiteral(".unused-20261201-080000"), {true, 2101, 2101, 7, 9, {}},
         {true, {2101}, {}, 2101, {}, {}}, false}};
    DbRecoveryReport fromBackupBesideLess = fromBackupBesideKept;
    fromBackupBesideLess.keptHoldingMore[0].holdsAll = false;
    DbRecoveryReport emptyWithTwoAside = emptyWithAside;
    emptyWithTwoAside.keptHoldingMore = fromBackupBesideKept.keptHoldingMore;
    emptyWithTwoAside.usableAside = emptyWithTwoAside.keptHoldingMore[0].path;
    DbRecoveryReport emptyAtRisk;
    emptyAtRisk.databaseMissing = true;
    emptyAtRisk.unused = {{dbNewPath(), QString(), S::CutOff}, {dbBakPath(), QString(), S::NotDatabase}};
    emptyAtRisk.notSeparated = dbBakPath();
    // A journal not proven to be the database's own, kept aside; and one that could not
    // be, which stops the start.
    DbRecoveryReport foreignJournal;
    foreignJournal.foreignJournal = {DB_Path() + QStringLiteral("-journal"),
                                     DB_Path() + QStringLiteral("-journal") + stamp, S::NotDatabase};
    // The same, its file named: the copy of the database kept with a journal that carries
    // no first page, or a file of the folder that carries the journal's mark.
    DbRecoveryReport foreignJournalNamed = foreignJournal;
    foreignJournalNamed.foreignJournal.owner = DB_Path() + QStringLiteral(".unused-20261215-093013");
    DbRecoveryReport foreignJournalLeft;
    foreignJournalLeft.foreignJournal = {DB_Path() + QStringLiteral("-journal"), QString(), S::NotDatabase};
    // A journal beside the backup that is not the backup's own, kept aside naming the file
    // of the folder it belongs to.
    DbRecoveryReport backupJournal;
    backupJournal.backupJournal = {dbBakPath() + QStringLiteral("-journal"),
                                   dbBakPath() + QStringLiteral("-journal") + stamp, S::NotDatabase};
    backupJournal.backupJournal.owner = DB_Path() + QStringLiteral(".unused-20261215-093013");
    // The same where no file of the folder carries it: no steps.
    DbRecoveryReport backupJournalGone = backupJournal;
    backupJournalGone.backupJournal.owner.clear();

    // A database that was there, kept aside as unusable before the restore.
    DbRecoveryReport fromBackupUnusable = fromBackup;
    fromBackupUnusable.unused.push_back({DB_Path(), DB_Path() + stamp, S::Damaged});

    std::vector<std::pair<QString, StartNotice>> boxes;
    int i = 0;
    for (const auto* r : {&fromCopy, &fromBackup, &empty, &emptyWithAside, &emptyAtRisk, &fromBackupBesideKept,
                          &fromBackupBesideLess, &emptyWithTwoAside, &foreignJournal, &foreignJournalNamed, &foreignJournalLeft,
                          &backupJournal, &backupJournalGone, &fromBackupUnusable})
        for (const StartNotice& n : recoveryNotices(*r, true))
            boxes.push_back({QStringLiteral("start_notice_%1").arg(++i), n});
    // As a start that stops before its exit shows them.
    for (const StartNotice& n : recoveryNotices(emptyAtRisk, false))
        if (!n.ifStartStops.isEmpty())
            boxes.push_back({QStringLiteral("start_notice_%1").arg(++i), n.shownAs(false)});

    using F = DbFileFault;
    const std::vector<std::pair<const char*, FailedStartFacts>> starts = {
        {"damaged_good_backup", Facts(F::Io, true, S::NotDatabase, S::Complete)},
        {"damaged_damaged_backup", Facts(F::Io, true, S::Damaged, S::CutOff)},
        {"wrong_key", Facts(F::Io, true, S::WrongKey, S::WrongKey)},
        {"read_only", Facts(F::ReadOnly, true, S::Complete, S::Missing)},
        {"read_only_folder", Facts(F::Io, false, S::Complete, S::Complete)},
        {"in_use", Facts(F::Busy, true, S::Complete, S::Complete)},
        {"disk_full", Facts(F::Full, true, S::Complete, S::Complete)},
        {"no_key", Facts(F::Io, true, S::NotDatabaseOrKeyMissing, S::NotDatabaseOrKeyMissing)},
    };
    FailedStartFacts keyAside = Facts(F::Io, true, S::WrongKey, S::WrongKey);
    keyAside.usableAside = dbBakPath() + QStringLiteral(".unused-20261201-080000");
    FailedStartFacts leftForKey = Facts(F::None, true, S::Missing, S::Missing);
    leftForKey.leftForKey = {{dbNewPath(), QString(), S::CutOff}, {dbBakPath(), QString(), S::NotDatabaseOrKeyMissing}};
    FailedStartFacts leftWithAside = leftForKey;
    leftWithAside.usableAside = keyAside.usableAside;
    FailedStartFacts otherUser = Facts(F::ReadOnly, true, S::Complete, S::Complete);
    otherUser.databaseOwner = QStringLiteral("nobody");
    // A damaged database whose backup is advised, beside kept files that hold more than
    // the backup: one that holds all of it, or else what to enter again.
    FailedStartFacts besideKept = Facts(F::Io, true, S::Damaged, S::Complete);
    besideKept.keptBesideBackup = fromBackupBesideKept.keptHoldingMore;
    FailedStartFacts besideLess = besideKept;
    besideLess.keptBesideBackup[0].holdsAll = false;
    // The same beside the complete compaction copy of an exit cut off after writing it:
    // the copy put in place (the later state of the backup, with kept files beside it),
    // the copy named beside the backup with what to enter again, and the copy with no
    // usable backup.
    DbKeptFile copyLeft{dbNewPath(), {true, 2138, 2138, 40, 15, {}}, {true, {2138}, {{2139, 5}}, 2138, {}, {}}, true};
    FailedStartFacts copyAfter = besideKept;
    copyAfter.copyLeft = copyLeft;
    copyAfter.copyAfterBackup = true;
    FailedStartFacts copyBeside = besideLess;
    copyBeside.copyLeft = copyLeft;
    copyBeside.copyLeft->holdsAll = false;
    copyBeside.copyLeft->databaseLacks = lacksComing;
    FailedStartFacts copyNoBackup = Facts(F::Io, true, S::Damaged, S::CutOff);
    copyNoBackup.copyLeft = copyLeft;
    boxes.push_back({QStringLiteral("start_failed_copy_after_backup"), failedStartNotice(StartStep::Open, copyAfter)});
    boxes.push_back({QStringLiteral("start_failed_copy_beside_backup"), failedStartNotice(StartStep::Open, copyBeside)});
    boxes.push_back({QStringLiteral("start_failed_copy_no_backup"), failedStartNotice(StartStep::Schema, copyNoBackup)});
    // Predictions of drawn draws alone: nothing to enter again, beside the backup and the
    // compaction copy.
    const DbLacks pastOnly{true, {}, {{2136, 33}, {2138, 7}}, 2138, {}, {}};
    FailedStartFacts besidePast = besideLess;
    besidePast.keptBesideBackup[0].databaseLacks = pastOnly;
    FailedStartFacts copyPast = copyBeside;
    copyPast.copyLeft->databaseLacks = pastOnly;
    boxes.push_back({QStringLiteral("start_failed_beside_past"), failedStartNotice(StartStep::Open, besidePast)});
    boxes.push_back({QStringLiteral("start_failed_copy_past"), failedStartNotice(StartStep::Open, copyPast)});
    // Seven draws both hold otherwise, more than a box shows with both versions.
    std::vector<DbDrawVersions> otherwise;
    for (int k = 0; k < 7; ++k)
        otherwise.push_back({2130 + k,
                             {QStringLiteral("2026-08-%1").arg(10 + k), {3, 11, 19, 27, 35, 43}, 7, QStringLiteral("B")},
                             {QStringLiteral("2026-08-%1").arg(10 + k), {3, 11, 19, 27, 35, 42}, 17, QStringLiteral("J")}});
    FailedStartFacts besideOtherwise = besideLess;
    besideOtherwise.keptBesideBackup[0].databaseLacks.differing = otherwise;
    // Two kept files beside a damaged database whose backup ends at 2137: the first holds
    // 2139 and the predictions of 2140, the second only predictions of 2139, which must go
    // in after 2138 and before the first file's 2139 (listed first, under their own file).
    FailedStartFacts besideOrdered = besideLess;
    besideOrdered.keptBesideBackup[0].databaseLacks = {true, {2139}, {{2140, 3}}, 2139, {}, {}, 2137};
    besideOrdered.keptBesideBackup[0].databaseLacks.coming = {
        {2140, QStringLiteral("01-10-20-30-40-43")}, {2140, QStringLiteral("02-11-21-31-41-43")},
        {2140, QStringLiteral("03-12-22-32-42-43")}};
    besideOrdered.keptBesideBackup[1].databaseLacks = {true, {}, {{2139, 2}}, 2137, {}, {}, 2137};
    besideOrdered.keptBesideBackup[1].databaseLacks.coming = {{2139, QStringLiteral("04-13-23-33-39-42")},
                                                              {2139, QStringLiteral("05-14-24-34-38-41")}};
    boxes.push_back({QStringLiteral("start_failed_beside_ordered"), failedStartNotice(StartStep::Open, besideOrdered)});
    // The first holds 2138, 2139 and the predictions of 2140, the second a prediction of
    // 2139 (and its own 2138, which the first names): the steps of the two files
    // interleave, beside the backup and after a restore.
    FailedStartFacts besideInterleaved = besideOrdered;
    besideInterleaved.keptBesideBackup[0].databaseLacks.draws = {2138, 2139};
    besideInterleaved.keptBesideBackup[1].databaseLacks.draws = {2138};
    besideInterleaved.keptBesideBackup[1].databaseLacks.lastDrawn = 2138;
    boxes.push_back({QStringLiteral("start_failed_beside_interleaved"), failedStartNotice(StartStep::Open, besideInterleaved)});
    DbRecoveryReport fromBackupInterleaved = fromBackupBesideLess;
    fromBackupInterleaved.keptHoldingMore = besideInterleaved.keptBesideBackup;
    for (const StartNotice& n : recoveryNotices(fromBackupInterleaved, true))
        boxes.push_back({QStringLiteral("start_notice_interleaved"), n});
    // The first kept file holds all of the backup, but put in its place it would make the
    // second file's predictions of 2138 a past draw's: the backup advised, the lists in
    // order; beside the backup and after a restore.
    FailedStartFacts besideKeptForOthers = besideKept;
    besideKeptForOthers.keptBesideBackup[0].holdsAll = false;
    besideKeptForOthers.keptBesideBackup[0].keptForOthers = true;
    besideKeptForOthers.keptBesideBackup[1].databaseLacks = {true, {}, {{2138, 2}}, 2137, {}, {}, 2137};
    besideKeptForOthers.keptBesideBackup[1].databaseLacks.coming = {{2138, QStringLiteral("04-13-23-33-39-42")},
                                                                    {2138, QStringLiteral("05-14-24-34-38-41")}};
    boxes.push_back(
        {QStringLiteral("start_failed_beside_kept_for_others"), failedStartNotice(StartStep::Open, besideKeptForOthers)});
    DbRecoveryReport fromBackupKeptForOthers = fromBackupBesideLess;
    fromBackupKeptForOthers.keptHoldingMore = besideKeptForOthers.keptBesideBackup;
    for (const StartNotice& n : recoveryNotices(fromBackupKeptForOthers, true))
        boxes.push_back({QStringLiteral("start_notice_kept_for_others"), n});
    // Another program's unfinished write whose way back is half done: the step left.
    boxes.push_back({QStringLiteral("start_failed_half_write_journal_left"),
                     halfWriteJournalLeftNotice(DbHalfWrite{DB_Path() + QStringLiteral("-journal") + stamp,
                                                            DB_Path() + stamp, DbHalfWrite::WayBack::JournalLeft})});
    boxes.push_back({QStringLiteral("start_failed_beside_kept"), failedStartNotice(StartStep::Open, besideKept)});
    boxes.push_back({QStringLiteral("start_failed_beside_less"), failedStartNotice(StartStep::Open, besideLess)});
    boxes.push_back({QStringLiteral("start_failed_beside_otherwise"), failedStartNotice(StartStep::Open, besideOtherwise)});
    FailedStartFacts copyOtherwise = copyBeside;
    copyOtherwise.copyLeft->databaseLacks.differing = otherwise;
    boxes.push_back({QStringLiteral("start_failed_copy_otherwise"), failedStartNotice(StartStep::Open, copyOtherwise)});
    boxes.push_back({QStringLiteral("start_failed_key_aside"), failedStartNotice(StartStep::Open, keyAside)});
    boxes.push_back({QStringLiteral("start_failed_other_user"), failedStartNotice(StartStep::Statistics, otherUser)});
    boxes.push_back({QStringLiteral("start_failed_left_for_key"), failedStartNotice(StartStep::Restore, leftForKey)});
    boxes.push_back({QStringLiteral("start_failed_left_aside"), failedStartNotice(StartStep::Restore, leftWithAside)});
    boxes.push_back({QStringLiteral("start_failed_backup_journal_left"),
                     journalLeftNotice(dbBakPath() + QStringLiteral("-journal"))});
    boxes.push_back({QStringLiteral("start_failed_pair_not_recorded"),
                     journalLeftNotice(DB_Path() + QStringLiteral("-journal"),
                                       QFileInfo(DB_Path()).absolutePath() + QStringLiteral("/Ruzi_Tessen.journals"))});
    boxes.push_back({QStringLiteral("start_failed_link_not_separated"),
                     linkNotSeparatedNotice(DB_Path() + QStringLiteral(".unused-20260815-093000"))});
    boxes.push_back({QStringLiteral("start_failed_kept_not_separated"),
                     keptNotSeparatedNotice(DB_Path() + QStringLiteral(".unused-20260815-093000"))});
    for (StartStep step : steps)
        for (const auto& [name, facts] : starts)
            boxes.push_back({QStringLiteral("start_failed_%1").arg(QLatin1String(name)), failedStartNotice(step, facts)});

    RotationResult keptAside;
    keptAside.ok = true;
    keptAside.backupKeptAside = dbBakPath() + stamp;
    keptAside.backupState = S::CutOff;
    RotationResult notKeptAside;
    notKeptAside.backupNotKeptAside = dbBakPath();
    notKeptAside.backupState = S::WrongKey;
    RotationResult newerKeptAside;
    newerKeptAside.ok = true;
    newerKeptAside.backupHoldsMore = true;
    newerKeptAside.backupKeptAside = dbBakPath() + stamp;
    // A backup put in place while the program ran, with what each file holds and what
    // the kept one lacks: past draws' predictions, and the coming draw's with their numbers.
    RotationResult newerHolding = newerKeptAside;
    newerHolding.backupHolds = {true, 2137, 2137, 40, 12, {}};
    newerHolding.databaseHolds = {true, 2138, 2101, 0, 9, {}};
    newerHolding.databaseLacks = {true, {2101, 2102, 2103, 2120, 2121, 2137}, {{2137, 12}, {2139, 40}}, 2138, {}, {}};
    for (int k = 0; k < 40; ++k)
        newerHolding.databaseLacks.coming.emplace_back(
            2139, QStringLiteral("%1-%2-20-30-40-43").arg(k / 10 + 1, 2, 10, QLatin1Char('0')).arg(k % 10 + 10));
    // The same when the kept file holds everything the database holds: the two steps.
    RotationResult newerHoldingAll = newerHolding;
    newerHoldingAll.backupHoldsAll = true;
    // A full disk at an exit over such a backup.
    RotationResult fullOverOlder = newerHolding;
    fullOverOlder.ok = false;
    fullOverOlder.backupKeptAside.clear();
    fullOverOlder.fault = DbFileFault::Full;
    fullOverOlder.failedIn = QFileInfo(DB_Path()).absolutePath();
    fullOverOlder.backupUnchanged = true;
    // The same with draws held otherwise.
    RotationResult fullOverOtherwise = fullOverOlder;
    fullOverOtherwise.databaseLacks.differing = otherwise;
    RotationResult fullOverPast = fullOverOlder;
    fullOverPast.databaseLacks = pastOnly;
    RotationResult newerNotKeptAside;
    newerNotKeptAside.backupHoldsMore = true;
    newerNotKeptAside.backupNotKeptAside = dbBakPath();
    RotationResult fullDisk;
    fullDisk.fault = DbFileFault::Full;
    fullDisk.failedIn = QFileInfo(DB_Path()).absolutePath();
    fullDisk.backupUnchanged = true;
    RotationResult placed;
    placed.fault = DbFileFault::Io;
    placed.failedIn = QFileInfo(DB_Path()).absolutePath();
    placed.backupPlaced = true;
    // The exits that keep everything as it was: a database that holds another program's
    // unfinished write, one that fails the integrity check, a backup another program holds.
    RotationResult halfWrite;
    halfWrite.halfWrite = DbHalfWrite{DB_Path() + QStringLiteral("-journal") + stamp, DB_Path() + stamp};
    halfWrite.backupUnchanged = true;
    RotationResult damaged;
    damaged.databaseDamaged = true;
    damaged.backupUnchanged = true;
    // The same with what the file the steps put in place lacks (draws, the coming draw's
    // predictions, past ones and draws held otherwise), and without a backup.
    RotationResult halfWriteListed = halfWrite;
    halfWriteListed.putBackLacks = lacksComing;
    halfWriteListed.putBackLacks.predictions.insert(halfWriteListed.putBackLacks.predictions.begin(), {2136, 12});
    halfWriteListed.putBackLacks.differing = {otherwise[0]};
    halfWriteListed.backupUnchanged = false;
    RotationResult damagedListed = damaged;
    damagedListed.putBackLacks = halfWriteListed.putBackLacks;
    damagedListed.putBackLacks.differing = otherwise;
    RotationResult damagedAlone = damaged;
    damagedAlone.backupUnchanged = false;
    RotationResult held;
    held.backupHeld = dbBakPath();
    held.backupState = S::InUse;
    RotationResult journalBeside;
    journalBeside.backupHeld = dbBakPath();
    journalBeside.backupState = S::JournalBeside;
    // The same with the way back half done: the step left, or the journal no longer
    // undoing the write (the backup's steps; without a backup, the journal to delete).
    RotationResult halfWriteJournalLeft = halfWrite;
    halfWriteJournalLeft.halfWrite->way = DbHalfWrite::WayBack::JournalLeft;
    RotationResult halfWriteLost = halfWrite;
    halfWriteLost.halfWrite->way = DbHalfWrite::WayBack::Lost;
    halfWriteLost.putBackLacks = lacksComing;
    RotationResult halfWriteLostAlone = halfWriteLost;
    halfWriteLostAlone.backupUnchanged = false;
    halfWriteLostAlone.putBackLacks = DbLacks();
    i = 0;
    for (const auto* r : {&keptAside, &notKeptAside, &newerKeptAside, &newerHolding, &newerHoldingAll,
                          &newerNotKeptAside, &fullDisk, &fullOverOlder, &fullOverOtherwise, &fullOverPast, &placed,
                          &halfWrite, &damaged, &halfWriteListed, &damagedListed, &damagedAlone, &held, &journalBeside,
                          &halfWriteJournalLeft, &halfWriteLost, &halfWriteLostAlone})
        for (const StartNotice& n : rotationNotices(*r))
            boxes.push_back({QStringLiteral("exit_notice_%1").arg(++i), n});
    boxes.push_back({QStringLiteral("exit_notice_in_use"), databaseInUseAtExitNotice(true)});
    boxes.push_back({QStringLiteral("exit_notice_in_use_after_check"), databaseInUseAtExitNotice(true, true)});
    boxes.push_back({QStringLiteral("exit_notice_list_held"), listHeldAtExitNotice(true, true)});
    boxes.push_back({QStringLiteral("exit_notice_no_backup"), noBackupAfterFailedStoreNotice(true)});
    boxes.push_back({QStringLiteral("exit_notice_no_backup_held"), noBackupAfterFailedStoreNotice(true, true)});
    boxes.push_back({QStringLiteral("start_notice_copy_not_compared"), copyNotComparedNotice(dbNewPath(), true)});
    // The start's judgement: the compaction copy of a cut-off exit and the backup kept
    // aside, one that could not be, and one told again after its advice was followed.
    DbJudged copyKept;
    copyKept.from = dbNewPath();
    copyKept.keptAs = dbNewPath() + stamp;
    copyKept.holds = {true, 2138, 2138, 5, 40, {}};
    copyKept.databaseHolds = {true, 2137, 2137, 5, 38, {}};
    copyKept.databaseLacks = {true, {2138}, {{2139, 5}}, 2138, {}, {}};
    copyKept.holdsAll = true;
    DbJudged backupKept = copyKept;
    backupKept.from = dbBakPath();
    backupKept.keptAs = dbBakPath() + stamp;
    backupKept.holdsAll = false;
    backupKept.databaseLacks = newerHolding.databaseLacks;
    DbJudged notKept = backupKept;
    notKept.keptAs.clear();
    DbJudged copyNotKept = copyKept;
    copyNotKept.keptAs.clear();
    // A kept file that holds draws otherwise beside all the rest it lacks, and one that
    // holds only a draw otherwise.
    DbJudged keptOtherwise = backupKept;
    keptOtherwise.databaseLacks.differing = otherwise;
    DbJudged onlyOtherwise = backupKept;
    onlyOtherwise.databaseLacks = {true, {}, {}, 2138, {}, {otherwise[0]}};
    // Past predictions alone; and the last draws with the next draw's predictions, to be
    // entered in that order.
    DbJudged onlyPast = backupKept;
    onlyPast.databaseLacks = pastOnly;
    DbJudged drawsThenComing = backupKept;
    drawsThenComing.databaseLacks = {true, {2137, 2138}, {{2136, 12}, {2139, 40}}, 2138,
                                     newerHolding.databaseLacks.coming, {}};
    // A draw the database deleted after the two files parted, which the kept file has
    // corrected since: its version shown, beside draws to enter again.
    DbJudged deletedChanged = backupKept;
    deletedChanged.databaseLacks = {true, {2138}, {}, 2138, {}, {}};
    deletedChanged.databaseLacks.deletedChanged = {{2136, otherwise[0].file}};
    // The predictions of the draw after a draw the database deleted: they wait in the kept
    // file until that draw is entered again.
    DbJudged waitingForDeleted = backupKept;
    waitingForDeleted.databaseLacks = {true, {}, {{2139, 3}}, 2138, {}, {}, 2137};
    waitingForDeleted.databaseLacks.coming = {{2139, QStringLiteral("01-10-20-30-40-43")},
                                              {2139, QStringLiteral("02-11-21-31-41-43")},
                                              {2139, QStringLiteral("03-12-22-32-42-43")}};
    waitingForDeleted.databaseLacks.deleted = {2138};
    waitingForDeleted.lacksHistory = true;
    // A kept file with as many rows as another program's may leave: 1,001 past draws'
    // predictions, 1,001 draws apart from each other, and a dozen draws the database
    // deleted that the file holds otherwise: each list bounded, the box on the screen.
    DbJudged manyRows = backupKept;
    manyRows.databaseLacks = {true, {}, {}, 4000, {}, {}, 3999};
    manyRows.lacksHistory = true;
    for (qint64 d = 1; d <= 1001; ++d) {
        manyRows.databaseLacks.predictions.emplace_back(d, 1);
        manyRows.databaseLacks.draws.push_back(1000 + 2 * d);
    }
    for (qint64 d = 3001; d <= 3012; ++d)
        manyRows.databaseLacks.deletedChanged.emplace_back(d, otherwise[0].file);
    for (const StartNotice& n : judgementNotices({copyKept, backupKept, notKept, copyNotKept, keptOtherwise,
                                                  onlyOtherwise, onlyPast, drawsThenComing, deletedChanged,
                                                  waitingForDeleted, manyRows}))
        boxes.push_back({QStringLiteral("judged_notice_%1").arg(++i), n});
    for (const StartNotice& n : judgementNotices({notKept}))
        boxes.push_back({QStringLiteral("judged_notice_%1").arg(++i), n.shownAs(false)});
    DbUntold untold;
    untold.exit = newerHolding;
    DbJudged followed = copyKept;
    followed.databaseLacks = {true, {}, {}, 2138, {}, {}};
    untold.judged = {followed};
    for (const StartNotice& n : untoldNotices(untold))
        boxes.push_back({QStringLiteral("untold_notice_%1").arg(++i), n});
    // A restore told again: as worked out again, with the kept files beside it; and once
    // another file was put in the database's place, what the database is now.
    DbUntold restoreAgain;
    restoreAgain.restore = fromBackupBesideKept;
    restoreAgain.restore.unused = fromBackup.unused;
    for (const StartNotice& n : untoldNotices(restoreAgain))
        boxes.push_back({QStringLiteral("untold_notice_%1").arg(++i), n});
    DbUntold restoreReplaced = restoreAgain;
    restoreReplaced.restore.changedSinceRestore = DbHoldings{true, 2139, 2139, 40, 14, {}};
    restoreReplaced.restore.keptHoldingMore.erase(restoreReplaced.restore.keptHoldingMore.begin());
    restoreReplaced.restore.keptHeldNow = {dbBakPath() + stamp, dbNewPath() + stamp};
    for (const StartNotice& n : untoldNotices(restoreReplaced))
        boxes.push_back({QStringLiteral("untold_notice_%1").arg(++i), n});
    const QString linked = QStringLiteral("/media/ruzi/外付けディスク/ルジ鉄扇/Ruzi_Tessen.mdb");
    boxes.push_back({QStringLiteral("start_failed_missing_link"), missingLinkTargetNotice(linked, false)});
    boxes.push_back({QStringLiteral("start_failed_missing_link_good_backup"), missingLinkTargetNotice(linked, true)});
    // A note of the untold that the key of now does not open, kept aside.
    const QString unread = dbUntoldPath() + QStringLiteral(".unread-20261215-093012");
    boxes.push_back({QStringLiteral("start_notice_untold_unread"), untoldUnreadNotice({unread, true})});
    boxes.push_back({QStringLiteral("start_notice_untold_unread_plain"), untoldUnreadNotice({unread, false})});
    return boxes;
}

}  // namespace ruzi::test
