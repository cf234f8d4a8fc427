// frmMain's start-up (frmMain_Form_Load) and shut-down (frmMain_Form_Unload).
#include "shell/frm_main.h"

#include "core/db/db_access.h"
#include "core/db/db_rotation.h"
#include "core/db/db_schema.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/draw_list_panel.h"
#include "history/main_panel.h"
#include "history/period_frame.h"
#include "platform/ui_service.h"
#include "results/result_panel.h"
#include "results/result_store.h"
#include "selection/selection_keys.h"
#include "shell/group_restore.h"
#include "shell/shell_keys.h"
#include "shell/start_notices.h"

#include <QDir>
#include <QFileInfo>
#include <QRadioButton>

namespace ruzi {

namespace {

QString Caption()
{
    return kAppTitle + QStringLiteral(" Ver ") + QString::number(kVersionMajor) + QLatin1Char('.') +
           QStringLiteral("%1").arg(kVersionMinor, 2, 10, QLatin1Char('0'));
}

// A failed start: the database it could not read is not compacted into the backup, so
// the last good backup stays as it was, for the user to put back. `fault` is the file's
// fault that the failing step met, if any.
void ReportFailedStart(StartStep step, DbFileFault fault)
{
    const bool exists = QFileInfo(dbBakPath()).isFile();
    if (auto notice = failedStartNotice(step, fault, exists, exists && dbBackupUsable()))
        showStartNotice(*notice);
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
    // 1. Busy while loading. The database files come first: a file left by an exit that
    // was cut off is put back, a missing one is created, an older one brought up to date.
    Busy(true);
    if (!openDatabaseFiles())
        return false;
    // 2-5.
    Data_Change = true;
    Mouse_Wheel_Set();
    Click_Skip = true;
    Sort_State_Reset();
    // 6. The pattern column of the draw list; a value neither column knows gives the
    // default, so one of the two always shows.
    Disp_Area = INI_Read(Ini_File, Disp_Area_Key);
    if (Disp_Area != QLatin1String("Pattern") && Disp_Area != QLatin1String("APattern"))
        Disp_Area = Disp_Area_Key.defaultValue();
    drawList->optDisp_Area[Disp_Area == QLatin1String("Pattern") ? 0 : 1]->setChecked(true);
    // 7.
    setWindowTitle(Caption());
    // 8-9. The panels lay out their graphs, fill their lists and restore their settings.
    for (MainPanel* p : panels_)
        p->restoreSettings();
    // 10-11.
    Click_Skip = false;
    Grid_Title_Set(Disp_Area, true);
    // 12. Next draw number and saved predictions.
    if (!Result_Disp())
        return failLoad(StartStep::Predictions);
    // 13-14. Number groups made for the coming draw, and the mode they show.
    restoreNumberGroups(Now_Time);
    emit numberGroupsRestored();
    // 15. Statistics of the period.
    if (!Past_Data_Syukei())
        return failLoad(StartStep::Statistics);
    // 16-19.
    Busy(true);
    if (drawList->selNoColor)
        drawList->selNoColor();
    emit messageBandRequested();
    Busy(false);
    // 20.
    if (fraTime->avrRowSelect)
        fraTime->avrRowSelect();
    loaded_ = true;
    return true;
}

bool frmMain::openDatabaseFiles()
{
    DbResetLastFileFault();
    DbRecoveryReport report;
    recoverDatabaseFiles(&report);
    const bool made = DB_Ensure_Created();
    rotateAtExit_ = !report.backupAtRisk();
    for (const StartNotice& n : recoveryNotices(report, made && report.databaseMissing))
        showStartNotice(n);
    StartStep failed = StartStep::Create;
    bool ok = made;
    if (ok) {
        DbConnection cn;
        ok = connectOrReport(cn);
        failed = StartStep::Open;
    }
    if (ok) {
        ok = upgradeDbSchema();
        failed = StartStep::Schema;
    }
    if (ok)
        return true;
    // Nothing is loaded yet: no setting to write back, no database to compact.
    Busy(false);
    unloaded_ = true;
    ReportFailedStart(failed, DbLastFileFault());
    return false;
}

bool frmMain::failLoad(StartStep step)
{
    // The failing step has shown its message. The shut-down runs as at any exit, but
    // compacts nothing (loaded_ is false); the prediction list holds at most what is
    // stored, so nothing keeps the window open.
    const DbFileFault fault = DbLastFileFault();
    Busy(false);
    Form_Unload();
    unloaded_ = true;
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

frmMain::SaveOutcome frmMain::savePredictions(bool mayStayOpen)
{
    const QStringList items = results->items();
    // Only an empty list can be let go after a failure: there is nothing in it to lose.
    const SaveOutcome failed = mayStayOpen && !items.isEmpty() ? SaveOutcome::KeepOpen : SaveOutcome::Failed;
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        DB_Connect_Error();
        return failed;
    }
    Busy(true);
    QString lastStatement;
    const bool stored = replaceResultData(cn, Now_Time, items, lastStatement);
    cn.close();
    if (stored)
        return SaveOutcome::Stored;
    Busy(false);
    MsgBox(QStringLiteral("予想数字の保存に失敗しました！"), vbExclamation, QStringLiteral("予想数字保存エラー"));
    // The insert last built; none when the list was empty or the save failed before it.
    if (!lastStatement.isEmpty())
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
    if (savePredictions(true) != SaveOutcome::Stored)
        return false;
    // The save's level of the busy state ends; a caller's own level holds the window on.
    if (!held)
        Busy(false);
    return true;
}

bool frmMain::Form_Unload()
{
    if (unloaded_ || !loadStarted_)
        return true;
    // 1-2.
    Mouse_Wheel_Reset();
    saveMainSettings();
    // 3-8. The prediction list replaces the stored predictions of Now_Time, unless the
    // last load failed and the list does not hold them. A failure keeps the window open
    // while the list holds predictions; nothing is compacted after one.
    SaveOutcome saved = SaveOutcome::Stored;
    if (results->resultLoaded())
        saved = savePredictions(loaded_);
    if (saved == SaveOutcome::KeepOpen) {
        Mouse_Wheel_Set();
        return false;
    }
    // 9. Compaction with the one-generation backup, only after a start that loaded
    // everything: a database the start could not read never replaces the backup.
    if (saved == SaveOutcome::Stored && loaded_ && rotateAtExit_ && !compactAndRotate())
        MsgBox(QStringLiteral("最適化に失敗しました！"), vbExclamation, QStringLiteral("最適化エラー"));
    Busy(false);
    unloaded_ = true;
    return true;
}

}  // namespace ruzi
