// frmMain's start-up (frmMain_Form_Load) and shut-down (frmMain_Form_Unload).
#include "shell/frm_main.h"

#include "core/db/db_access.h"
#include "core/db/db_busy_told.h"
#include "core/db/db_files.h"
#include "core/db/db_half_write.h"
#include "core/db/db_journal.h"
#include "core/db/db_judgement.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_schema.h"
#include "core/db/db_untold.h"
#include "core/db/db_untold_boxes.h"
#include "core/db/db_write_lock.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/draw_list_panel.h"
#include "history/main_panel.h"
#include "history/period_frame.h"
#include "platform/atomic_file.h"
#include "platform/file_causes.h"
#include "platform/ui_service.h"
#include "platform/unattended_end.h"
#include "results/result_panel.h"
#include "results/result_store.h"
#include "selection/selection_keys.h"
#include "shell/group_restore.h"
#include "shell/shell_keys.h"
#include "shell/start_notices.h"
#include "shell/untold_boxes.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRadioButton>
#include <algorithm>
#include <optional>
#include <utility>

namespace ruzi {

namespace {

// What a failed store's box adds: the list stays as shown (when it holds any), and, after
// a change that another program kept waiting, when it is stored.
const QString kListStaysText = QStringLiteral("\n予想数字は画面に残っています！");
const QString kListStoredLaterText =
    QStringLiteral("\nほかのプログラムがデータベースを使い終わった後、次に予想数字を変えるか終了すると、予想数字を保存します。");

QString Caption()
{
    return kAppTitle + QStringLiteral(" Ver ") + QString::number(kVersionMajor) + QLatin1Char('.') +
           QStringLiteral("%1").arg(kVersionMinor, 2, 10, QLatin1Char('0'));
}

// The outcome of one step of the start: a failure carries the fault of the file that
// the step itself met, never one left from an earlier step.
struct StepResult {
    bool ok = false;
    DbFileFault fault = DbFileFault::None;
};

template <class Step>
StepResult RunStep(Step&& step)
{
    DbFaultWatch watch;
    const bool ok = step();
    return {ok, ok ? DbFileFault::None : watch.fault()};
}

// A failed start: the database it could not read is not compacted into the backup, so
// the last good backup stays as it was. The box names the step, the cause found and what
// would help, whether or not there is a backup.
void ReportFailedStart(StartStep step, DbFileFault fault)
{
    showStartNotice(failedStartNotice(step, examineFailedStart(fault)));
}

}  // namespace

void frmMain::Busy(bool on)
{
    busy_.set(on);
}

bool frmMain::Form_Load()
{
    if (loaded_)
        return true;
    loadStarted_ = true;
    // Busy while loading. The database files come first: a file left by an exit that
    // was cut off is put back, a missing one is created, an older one brought up to date.
    Busy(true);
    if (!openDatabaseFiles())
        return false;
    // The analysis graph answers clicks; the combo boxes take the wheel; the presets below
    // run no click handlers; every statistics grid starts with its default sort.
    Data_Change = true;
    Mouse_Wheel_Set();
    Click_Skip = true;
    Sort_State_Reset();
    // The pattern column of the draw list; a value neither column knows gives the
    // default, so one of the two always shows.
    Disp_Area = INI_Read(Ini_File, Disp_Area_Key);
    if (Disp_Area != QLatin1String("Pattern") && Disp_Area != QLatin1String("APattern"))
        Disp_Area = Disp_Area_Key.defaultValue();
    drawList->optDisp_Area[Disp_Area == QLatin1String("Pattern") ? 0 : 1]->setChecked(true);
    // The caption with the version.
    setWindowTitle(Caption());
    // The panels lay out their graphs, fill their lists and restore their settings.
    for (MainPanel* p : panels_)
        p->restoreSettings();
    // Clicks count again; every grid gets its columns.
    Click_Skip = false;
    Grid_Title_Set(Disp_Area, true);
    // Next draw number and saved predictions.
    const StepResult predictions = RunStep([this] { return Result_Disp(); });
    if (!predictions.ok)
        return failLoad(StartStep::Predictions, predictions.fault);
    // Number groups made for the coming draw, and the mode they show.
    restoreNumberGroups(Now_Time);
    emit numberGroupsRestored();
    // Statistics of the period.
    const StepResult statistics = RunStep([this] { return Past_Data_Syukei(); });
    if (!statistics.ok)
        return failLoad(StartStep::Statistics, statistics.fault);
    // The start goes on to its exit: what a box held back says of that exit holds.
    tellHeldNotices(true);
    // The draw list's header colours and the message band, still under the load's busy
    // state (the rebuild's own level nests inside it); then the window takes input.
    if (drawList->selNoColor)
        drawList->selNoColor();
    emit messageBandRequested();
    Busy(false);
    // The first row of the average grid is selected.
    if (fraTime->avrRowSelect)
        fraTime->avrRowSelect();
    loaded_ = true;
    return true;
}

bool frmMain::openDatabaseFiles()
{
    // A note of what was left untold that the key of now does not open is told once it is
    // kept aside: where a file step's write kept it aside, whatever follows; where it was
    // left in place, once the key has opened the database (a mistyped key leaves it for a
    // start with the right one).
    const auto tellKeptUnread = [](bool keyOpensDatabase) {
        for (const DbUntoldUnread& unread : dbUntoldKeptUnread(keyOpensDatabase))
            showStartNotice(untoldUnreadNotice(unread));
    };
    // The boxes that an end the system asked for did not show, read before the file steps
    // replace the note they are kept in.
    const std::vector<UnshownBox> unshown = dbUntoldBoxes();
    // The start's file steps in their one order (the database layer's table): the
    // told-again boxes shown at their step, what was done reported for the boxes below.
    DbRecoveryReport report = dbPrepareAtStart([](const DbUntold& untold) {
        for (const StartNotice& n : untoldNotices(untold))
            showStartNotice(n);
    });
    for (const UnshownBox& b : unshown)
        tellUntoldBox(b);  // told, with its icon, no question; out of the note once answered
    if (!report.linkNotSeparated.isEmpty()) {
        // Whatever opened the database through the link would write into that file.
        Busy(false);
        unloaded_ = true;
        tellKeptUnread(false);
        showStartNotice(linkNotSeparatedNotice(report.linkNotSeparated));
        return false;
    }
    if (!report.notSeparatedFromKept.isEmpty()) {
        // The same for a second name (ln) of a kept file.
        Busy(false);
        unloaded_ = true;
        tellKeptUnread(false);
        showStartNotice(keptNotSeparatedNotice(report.notSeparatedFromKept));
        return false;
    }
    if (report.journalStopsStart()) {
        // Left beside the database, the engine would play it: nothing opens the file.
        Busy(false);
        unloaded_ = true;
        tellKeptUnread(false);
        if (report.journalLeftForKey) {
            // Under a key that opens neither page 1, the start stops as at a wrong key.
            FailedStartFacts facts;
            facts.database = *report.journalLeftForKey;
            facts.backup = dbCheckFile(dbBakPath());
            if (facts.backup != DbFileState::Complete)
                facts.usableAside = dbUsableKeptAside();
            showStartNotice(failedStartNotice(StartStep::Open, facts));
        } else {
            const DbRecoveryReport::Unused& left =
                report.foreignJournal.to.isEmpty() && !report.foreignJournal.from.isEmpty() ? report.foreignJournal
                                                                                             : report.backupJournal;
            showStartNotice(journalLeftNotice(left.from, left.notRecorded));
        }
        return false;
    }
    // Nothing is made in the place of a file a link leads to but that is missing, nor under
    // a key that opened none of the files found: the start stops and says why.
    std::optional<StartNotice> stop;
    if (!report.restoreFailed.isEmpty()) {
        // A complete file that could not be put in place (a full disk) keeps its name:
        // the next start, with the cause lifted, restores from it.
        for (const StartNotice& n : recoveryNotices(report, false))
            showStartNotice(n.shownAs(false));
        FailedStartFacts facts = examineFailedStart(report.restoreFault);
        facts.database = DbFileState::Missing;
        stop = failedStartNotice(StartStep::Restore, facts);
    } else if (!report.missingLinkTarget.isEmpty()) {
        stop = missingLinkTargetNotice(report.missingLinkTarget, dbCheckFile(dbBakPath()) == DbFileState::Complete);
    } else if (!report.leftForKey.empty()) {
        FailedStartFacts facts;
        facts.database = DbFileState::Missing;
        facts.backup = DbFileState::Missing;
        facts.leftForKey = report.leftForKey;
        facts.usableAside = report.usableAside;
        facts.keptAside = report.keptHoldingMore;
        stop = failedStartNotice(StartStep::Restore, facts);
    } else if (report.halfWriteHalfDone && report.halfWriteHalfDone->way == DbHalfWrite::WayBack::JournalLeft) {
        // Another program's write whose way back is half done: any write would undo it.
        stop = halfWriteJournalLeftNotice(*report.halfWriteHalfDone);
    }
    if (stop) {
        Busy(false);
        unloaded_ = true;
        tellKeptUnread(false);
        showStartNotice(*stop);
        return false;
    }
    const StepResult made = RunStep([] { return DB_Ensure_Created(); });
    rotateAtExit_ = !report.copyAtRisk();
    tellStartNotices(recoveryNotices(report, made.ok && report.databaseMissing));  // the restore is told
    StartStep failed = StartStep::Create;
    StepResult step = made;
    if (step.ok) {
        failed = StartStep::Open;
        step = RunStep([] {
            DbConnection cn;
            return connectOrReport(cn);
        });
    }
    tellKeptUnread(step.ok);
    if (step.ok) {
        failed = StartStep::Schema;
        step = RunStep([] { return upgradeDbSchema(); });
    }
    if (step.ok) {
        // Every file that the exit would replace or remove and that is outside the
        // database's history is judged before anything is changed, and the user told at
        // once of any kept aside.
        const DbStartJudgement judged = dbJudgeAtStart();
        if (judged.copyAtRisk)
            rotateAtExit_ = false;
        std::vector<StartNotice> notices = judgementNotices(judged.kept);
        if (!judged.copyNotCompared.isEmpty())
            notices.push_back(copyNotComparedNotice(judged.copyNotCompared, judged.copyNotComparedHeld));
        tellStartNotices(notices);
        return true;
    }
    // Nothing is loaded yet: no setting to write back, no database to compact.
    Busy(false);
    unloaded_ = true;
    tellHeldNotices(false);
    ReportFailedStart(failed, step.fault);
    return false;
}

void frmMain::tellStartNotices(const std::vector<StartNotice>& notices)
{
    const bool aboutTheExit = std::any_of(notices.begin(), notices.end(),
                                          [](const StartNotice& n) { return !n.ifStartStops.isEmpty(); });
    if (aboutTheExit || !heldNotices_.empty()) {
        heldNotices_.insert(heldNotices_.end(), notices.begin(), notices.end());
        return;
    }
    for (const StartNotice& n : notices)
        showStartNotice(n);
    dbClearUntold();
}

void frmMain::tellHeldNotices(bool startGoesOn)
{
    if (heldNotices_.empty())
        return;
    const std::vector<StartNotice> held = std::exchange(heldNotices_, {});
    for (const StartNotice& n : held)
        showStartNotice(n.shownAs(startGoesOn));
    dbClearUntold();
}

bool frmMain::failLoad(StartStep step, DbFileFault fault)
{
    // The failing step has shown its message. The shut-down runs as at any exit, but
    // stores no predictions (the start changed none) and compacts nothing (loaded_ is
    // false), so nothing keeps the window open.
    Busy(false);
    Form_Unload();
    unloaded_ = true;
    tellHeldNotices(false);
    ReportFailedStart(step, fault);
    return false;
}

void frmMain::saveMainSettings()
{
    INI_Write(Ini_File, Connect_Key, Connect);
    if (results->resultLoaded())
        INI_Write(Ini_File, Now_Time_Key, QString::number(Now_Time));
    INI_Write(Ini_File, Disp_Area_Key, Disp_Area);
    for (MainPanel* p : panels_)
        p->saveSettings();
}

frmMain::SaveOutcome frmMain::savePredictions(SaveMoment moment)
{
    const QStringList items = results->items();
    // Only an empty list can be let go after a failure: there is nothing in it to lose.
    // After a change the window stays open in any case, with the list, and the boxes
    // say so as the exit's do.
    const bool mayStayOpen = moment != SaveMoment::ExitNoStay && moment != SaveMoment::SystemEnd;
    const SaveOutcome failed = mayStayOpen && !items.isEmpty() ? SaveOutcome::KeepOpen : SaveOutcome::Failed;
    const bool atExit = moment == SaveMoment::Exit || moment == SaveMoment::SystemEnd;
    // Another program held the database past the wait at the exit: nothing is stored,
    // compacted or backed up, and the window stays open with the list unless the user
    // ends without it. An end the system asked for waits for no answer: it says what it
    // did not do.
    const auto heldAtExit = [&] {
        Busy(false);
        if (moment == SaveMoment::SystemEnd) {
            showStartNotice(noBackupAfterFailedStoreNotice(QFileInfo::exists(dbBakPath()), true));
            return SaveOutcome::EndedUnstored;
        }
        const StartNotice asked = listHeldAtExitNotice(!items.isEmpty(), QFileInfo::exists(dbBakPath()));
        return MsgBox(asked.text, asked.style, asked.title) == vbYes ? SaveOutcome::EndedUnstored
                                                                     : SaveOutcome::KeepOpen;
    };
    DbConnection cn;
    DbFaultWatch connecting;
    if (!DB_Connect(cn, DB_Path())) {
        // A connection opened anew reads the file: another program's lock outlasted it.
        if (atExit && connecting.fault() == DbFileFault::Busy)
            return heldAtExit();
        DB_Connect_Error();
        // The database is gone or does not open (its boxes said which file): the user
        // may put it back and close again, or end without saving the list.
        if (failed == SaveOutcome::KeepOpen && moment == SaveMoment::Exit &&
            MsgBox(QStringLiteral("予想数字を保存できません！データベースを元に戻してからもう一度終了すると保存します！\n"
                                  "保存せずに終了しますか？"),
                   vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("予想数字保存エラー")) == vbYes)
            return SaveOutcome::Failed;
        return failed;
    }
    Busy(true);
    QString lastStatement;
    DbFaultWatch watch;
    bool stored = false;
    bool held = false;
    {
        DbFullDiskNamesFolder named;  // the drive to make room on
        // The exit's store asks for the write lock at its start, so that another program's
        // hold is waited for as every statement of the exit waits; held past that, nothing
        // is stored and the user is asked (below).
        std::optional<DbWriteLock> lock;
        if (atExit)
            lock.emplace(cn);
        held = lock && lock->state() == DbWriteLock::State::Held;
        if (!held) {
            stored = replaceResultData(cn, Now_Time, items, lastStatement);
            if (lock && stored) {
                const DbWriteLock::Commit committed = lock->commit(QStringLiteral("予想数字の保存"));
                held = committed == DbWriteLock::Commit::Held;
                stored = committed == DbWriteLock::Commit::Done;
            }
        }
    }
    cn.close();
    if (stored) {
        results->listStored(items);
        return SaveOutcome::Stored;
    }
    Busy(false);
    if (held)
        return heldAtExit();
    // Before new draws are written, another program's hold is told by the caller's one box,
    // which names what it did not do (the draw not entered, not deleted, not imported).
    if (watch.fault() == DbFileFault::Busy && DbBusyToldByCaller::active())
        return failed;
    QString text = QStringLiteral("予想数字の保存に失敗しました！");
    // Another program held the database past the wait at a change: the list stays as
    // shown, and the next change or 終了 stores all of it (each store replaces the
    // draw's stored predictions whole).
    if (moment == SaveMoment::Change && watch.fault() == DbFileFault::Busy)
        text += (items.isEmpty() ? QString() : kListStaysText) + kListStoredLaterText;
    // No room on the database's drive: the window stays open with the list, and the
    // next 終了 with room stores it.
    else if (failed == SaveOutcome::KeepOpen && watch.fault() == DbFileFault::Full)
        text += QStringLiteral("\nディスクの空き容量が足りません！\n") + QDir::toNativeSeparators(dbFileFolder()) +
                kListStaysText + QStringLiteral("\n空きを作ってからもう一度終了すると、予想数字を保存します。");
    // The same where the folder of the database takes no journal: made writable, the
    // next 終了 stores the list.
    else if (const QString folder = dbFileFolder(); failed == SaveOutcome::KeepOpen && !folderTakesNewFiles(folder))
        text += QLatin1Char('\n') + dbFolderNotWritableText(folder) + QLatin1Char('\n') +
                QDir::toNativeSeparators(folder) +
                kListStaysText +
                QStringLiteral("\nこのフォルダに書き込めるようにしてからもう一度終了すると、予想数字を保存します。");
    MsgBox(text, vbExclamation, QStringLiteral("予想数字保存エラー"));
    // The insert last built, where the database refused a statement of the store; none
    // when the list was empty or the save failed before it, nor when the file was at
    // fault (another program's hold, a reader keeping the commit waiting, a read-only
    // file, a full disk): the statement is not to blame, and its box said the cause.
    if (!lastStatement.isEmpty() && watch.fault() == DbFileFault::None)
        MsgBox(lastStatement, vbOKOnly, kAppTitle);
    return failed;
}

bool frmMain::storePredictions()
{
    // As at exit: after a failed Result_Disp the list does not hold the predictions of
    // Now_Time.
    if (!results->resultLoaded())
        return true;
    const bool held = busy_.isOn();
    if (savePredictions(SaveMoment::ExitNoStay) != SaveOutcome::Stored)
        return false;
    // The save's level of the busy state ends; a caller's own level holds the window on.
    if (!held)
        Busy(false);
    return true;
}

void frmMain::storeListChange()
{
    if (!loaded_ || unloaded_ || !results->resultLoaded())
        return;
    // A window over this one whose button changed the list (the result window's セット)
    // takes no click while the store lets events in.
    std::optional<BusyWindow> holdTop;
    if (QWidget* top = QApplication::activeModalWidget(); top && top != this)
        holdTop.emplace(top);
    const bool held = busy_.isOn();
    const SaveOutcome saved = savePredictions(SaveMoment::Change);
    // The save's level of the busy state ends (a failure has ended it already).
    if (saved == SaveOutcome::Stored && !held)
        Busy(false);
}

void frmMain::tellUnstoredAtEnd()
{
    const ResultPanel::Unstored u = results->unstored();
    if (u.empty())
        return;
    QString file;
    bool written = false;
    if (u.added.size() > kUnstoredListed || u.removed.size() > kUnstoredListed) {
        file = QFileInfo(dbUntoldPath()).absolutePath() + QStringLiteral("/Ruzi_Tessen_unstored-") +
               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".txt");
        // The owner's alone, as the predictions in the database are.
        written = Write_File_Atomic(file, unstoredFileText(Now_Time, u.added, u.removed),
                                    int(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                      .ok();
    }
    showStartNotice(unstoredAtEndNotice(Now_Time, u.added, u.removed, file, written));
}

void frmMain::storeForSession()
{
    if (!loaded_ || unloaded_ || eventsPumping())
        return;
    saveMainSettings();
    storeListChange();
}

bool frmMain::Form_Unload()
{
    if (unloaded_ || !loadStarted_)
        return true;
    // The wheel hooks are released and the view settings written.
    Mouse_Wheel_Reset();
    saveMainSettings();
    // The prediction list replaces the stored predictions of Now_Time. A start that
    // stopped part-way changed none, and after a failed Result_Disp the list does not
    // hold them: the stored ones stay. A failure keeps the window open while the list
    // holds predictions; nothing is compacted after one.
    SaveOutcome saved = SaveOutcome::Stored;
    // An end the system asked for cannot wait for the user: it never stays open.
    // An end the window told of asks nothing either: a store that fails is told.
    if (loaded_ && results->resultLoaded())
        saved = savePredictions(unattendedEnd()   ? SaveMoment::SystemEnd
                                : endingAsTold_ ? SaveMoment::ExitNoStay
                                                : SaveMoment::Exit);
    if (saved == SaveOutcome::KeepOpen) {
        Mouse_Wheel_Set();
        return false;
    }
    unloadOutcome_ = {loaded_ && results->resultLoaded() && saved == SaveOutcome::Stored, false};
    // The exit ends without its compaction and backup: a box says so, where the boxes of
    // the store did not.
    if (saved == SaveOutcome::Failed && loaded_ && rotateAtExit_)
        showStartNotice(noBackupAfterFailedStoreNotice(QFileInfo::exists(dbBakPath())));
    // Nobody saw the list that the end could not store: the next start names it.
    if (unattendedEnd() && loaded_ && results->resultLoaded() && saved != SaveOutcome::Stored)
        tellUnstoredAtEnd();
    // Compaction with the one-generation backup, only after a start that loaded
    // everything: a database the start could not read never replaces the backup.
    if (saved == SaveOutcome::Stored && loaded_ && rotateAtExit_) {
        const RotationResult rotated = compactAndRotate();
        // Another program kept the integrity check waiting: the window stays open, as
        // after a failed store, unless the user ends without the backup.
        if (rotated.databaseInUse && endingAsTold_) {
            // The end was told: it goes on without the backup and says so.
            showStartNotice(databaseInUseAtExitNotice(rotated.backupUnchanged, rotated.inUseAfterCheck, false));
        } else if (rotated.databaseInUse) {
            const StartNotice asked = databaseInUseAtExitNotice(rotated.backupUnchanged, rotated.inUseAfterCheck);
            if (MsgBox(asked.text, asked.style, asked.title) != vbYes) {
                Busy(false);
                Mouse_Wheel_Set();
                return false;
            }
        }
        unloadOutcome_.backupMade = rotated.ok;
        for (const StartNotice& n : rotationNotices(rotated))
            showStartNotice(n);
        dbClearUntold();  // the backup kept aside is told
    }
    Busy(false);
    unloaded_ = true;
    return true;
}

}  // namespace ruzi
