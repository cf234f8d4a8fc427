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

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <optional>
#include <vector>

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

bool DrawDataActions::storeListBefore(bool movesNextDraw, QWidget* busyOver)
{
    if (!movesNextDraw || nextDrawMoved_)
        return true;
    if (storePredictions) {
        std::optional<BusyWindow> busy;
        if (busyOver)
            busy.emplace(busyOver);
        if (!storePredictions())
            return false;
    }
    nextDrawMoved_ = true;
    return true;
}

void DrawDataActions::closeAfterFailedReload()
{
    // The failing step has named its cause; this box says that the program ends and that
    // the new draws are kept.
    MsgBox(QStringLiteral("画面を更新できなかったため、プログラムを終了します！\n当選データの変更はデータベースに保存"
                          "済みです！次回の起動時に読み込みます。\n") +
               QDir::toNativeSeparators(DB_Path()),
           vbExclamation, QStringLiteral("プログラム終了"));
    if (closeMain)
        closeMain();
}

DrawDataActions::Reload DrawDataActions::Reload_After_Change()
{
    // A list stored before the history moved on is read again for the new next draw: once
    // its own draw is in the history, its predictions show among the past records with
    // their hits. Any other change left the next draw number where it was, and the list
    // keeps what was added since the last store.
    const std::function<bool()>& reload = nextDrawMoved_ ? resultDisp : resultReload;
    if (reload && !reload())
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
    std::vector<DrawValues> draws;
    bool ok = file.open(QIODevice::ReadOnly);
    if (!ok)
        failure.reason = file.errorString();
    else if (!Read_Data_Csv(file.readAll(), &draws, &failure.badLine)) {
        ok = false;
        failure.reason = failure.badLine;
    }
    file.close();
    nextDrawMoved_ = false;
    const qint64 now = nowTime ? nowTime() : 0;
    const bool moves = std::any_of(draws.begin(), draws.end(), [now](const DrawValues& d) { return d.timeNo >= now; });
    if (ok && !storeListBefore(moves)) {
        // The save has said why; the history stays as it was.
        cn.close();
        Busy(false);
        return;
    }
    if (ok)
        ok = importDraws(cn, draws, &counts, &failure, [] { DoEvents(); });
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
    if (reload == Reload::Failed)
        closeAfterFailedReload();
}

void DrawDataActions::frmMain_cmdIN_Click()
{
    Data_Change = false;
    nextDrawMoved_ = false;
    {
        frmIn dlg(main_);
        // A draw at or past the coming one, or the deletion of the newest, moves the next
        // draw number.
        dlg.beforeDrawWrite = [this, &dlg](qint64 timeNo, bool deleting) {
            const qint64 now = nowTime ? nowTime() : 0;
            return storeListBefore(deleting ? timeNo >= now - 1 : timeNo >= now, &dlg);
        };
        showModal(dlg);
    }
    if (!Data_Change) {
        Data_Change = true;
        return;
    }
    Busy(true);
    const Reload reload = Reload_After_Change();
    Busy(false);
    if (reload == Reload::Failed)
        closeAfterFailedReload();
}

}  // namespace ruzi
