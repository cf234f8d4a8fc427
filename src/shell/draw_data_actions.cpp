#include "shell/draw_data_actions.h"

#include "core/db/db_access.h"
#include "core/draw_data_state.h"
#include "core/globals.h"
#include "core/window_focus.h"
#include "platform/ini_keys.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"
#include "selection/selection_keys.h"
#include "shell/data_server.h"
#include "shell/draw_import.h"
#include "shell/frm_connect.h"
#include "shell/frm_in.h"
#include "shell/shell_data_keys.h"

#include <QFile>
#include <QLoggingCategory>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcImport, "ruzi.shell.import")

void ImportFailed()
{
    MsgBox(QStringLiteral("最新データの取り込みに失敗しました！"), vbExclamation,
           QStringLiteral("ファイル取込エラー"));
}

}  // namespace

DrawDataActions::DrawDataActions(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow) {}

void DrawDataActions::Busy(bool busy)
{
    SetMousePointer(busy ? vbHourglass : vbDefault);
    if (main_) {
        if (busy && main_->isEnabled())
            busyFocus_ = main_->focusWidget();
        main_->setEnabled(!busy);
        if (!busy)
            Focus_Rest(main_, busyFocus_);
    }
    if (busy)
        DoEventsNow();
}

bool DrawDataActions::Check_New_Draw()
{
    const qint64 now = nowTime ? nowTime() : 0;
    const auto stored = static_cast<qint64>(Val(INI_Read(Ini_File, Now_Time_Key)));
    if (stored == now)
        return false;
    INI_Write(Ini_File, Now_Time_Key, QString::number(now));
    emit newDrawArrived();
    return true;
}

bool DrawDataActions::Reload_After_Change()
{
    if (resultDisp && !resultDisp())
        return false;
    Check_New_Draw();
    if (pastDataSyukei && !pastDataSyukei())
        return false;
    if (selNoColor)
        selNoColor();
    return true;
}

void DrawDataActions::frmMain_cmdInport_Click()
{
    Connect_Mode = QStringLiteral("Inport");
    Dlg_OK = false;
    {
        frmConnect dlg(main_);
        showModal(dlg);
    }
    if (!Dlg_OK)
        return;
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        DB_Connect_Error();
        return;
    }
    Busy(true);
    if (!FTP_File_Get(QStringLiteral("data.csv"))) {
        cn.close();
        Busy(false);
        return;
    }
    QFile file(Data_Folder() + QStringLiteral("data.csv"));
    QString why;
    ImportCounts counts;
    bool ok = file.open(QIODevice::ReadOnly);
    if (!ok)
        why = file.errorString();
    else
        ok = Inport_Data_Csv(cn, file.readAll(), &counts, &why, [] { DoEvents(); });
    file.close();
    cn.close();
    if (!ok) {
        qCWarning(lcImport) << "data.csv not imported:" << why;
        Busy(false);
        ImportFailed();
        return;
    }
    qCInfo(lcImport) << "data.csv imported:" << counts.added << "new draws," << counts.replaced
                     << "rewritten";
    if (!Reload_After_Change()) {
        Busy(false);
        if (closeMain)
            closeMain();
        return;
    }
    Busy(false);
}

void DrawDataActions::frmMain_cmdIN_Click()
{
    Data_Change = false;
    {
        frmIn dlg(main_);
        showModal(dlg);
    }
    if (!Data_Change) {
        Data_Change = true;
        return;
    }
    SetMousePointer(vbHourglass);  // the main window stays enabled
    const bool ok = Reload_After_Change();
    SetMousePointer(vbDefault);
    if (!ok && closeMain)
        closeMain();
}

}  // namespace ruzi
