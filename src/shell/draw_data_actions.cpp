#include "shell/draw_data_actions.h"

#include "core/db/db_access.h"
#include "core/draw_data_state.h"
#include "core/globals.h"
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

// The import's failure message; a bad line of the file is named on a second line.
void ImportFailed(const QString& badLine)
{
    QString text = QStringLiteral("最新データの取り込みに失敗しました！");
    if (!badLine.isEmpty())
        text += QLatin1Char('\n') + badLine;
    MsgBox(text, vbExclamation, QStringLiteral("ファイル取込エラー"));
}

}  // namespace

DrawDataActions::DrawDataActions(QWidget* mainWindow) : QObject(mainWindow), main_(mainWindow), busy_(mainWindow) {}

void DrawDataActions::Busy(bool busy)
{
    busy_.set(busy);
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

DrawDataActions::Reload DrawDataActions::Reload_After_Change()
{
    // The prediction list is stored under the draw it was made for before Result_Disp
    // moves Now_Time on and reads the list again: once that draw is in the history, the
    // predictions show among the past records with their hits.
    if (storePredictions && !storePredictions())
        return Reload::NotStored;
    if (resultDisp && !resultDisp())
        return Reload::Failed;
    Check_New_Draw();
    if (pastDataSyukei && !pastDataSyukei())
        return Reload::Failed;
    if (selNoColor)
        selNoColor();
    return Reload::Done;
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
    ImportFailure failure;
    ImportCounts counts;
    bool ok = file.open(QIODevice::ReadOnly);
    if (!ok)
        failure.reason = file.errorString();
    else
        ok = Inport_Data_Csv(cn, file.readAll(), &counts, &failure, [] { DoEvents(); });
    file.close();
    cn.close();
    if (!ok) {
        qCWarning(lcImport) << "data.csv not imported:" << failure.reason;
        Busy(false);
        ImportFailed(failure.badLine);
        return;
    }
    qCInfo(lcImport) << "data.csv imported:" << counts.added << "new draws," << counts.replaced
                     << "rewritten";
    const Reload reload = Reload_After_Change();
    Busy(false);
    // A list that could not be stored stays, with the window open on it (the save has
    // said so); the new draws are stored and show at the next reload.
    if (reload == Reload::Failed && closeMain)
        closeMain();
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
    Busy(true);
    const Reload reload = Reload_After_Change();
    Busy(false);
    if (reload == Reload::Failed && closeMain)
        closeMain();
}

}  // namespace ruzi
