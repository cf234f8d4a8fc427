#include "shell/draw_data_actions.h"

#include "core/db/db_access.h"
#include "core/db/db_busy_told.h"
#include "core/db/db_busy_wait.h"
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

// 最新データ取込 that another program's hold kept from the database past the wait (at the
// store of the prediction list before it or at the draws' write): nothing was imported.
QString importNotDoneWhileHeldText()
{
    return QStringLiteral("データベースをほかのプログラムが使用中のため、最新データを取り込めませんでした！"
                          "当選データは何も変えていません。\nそのプログラムがデータベースを使い終わってから、"
                          "もう一度「最新データ取込」を押して下さい。");
}

QString screenNotUpdatedWhileHeldText(bool listLoaded)
{
    return QStringLiteral("当選データの変更はデータベースに保存済みです！\n"
                          "データベースをほかのプログラムが使用中のため、画面を更新できませんでした！") +
           (listLoaded ? QString() : QStringLiteral("\n画面を更新するまで、予想数字は変更できません。")) +
           QStringLiteral("\nそのプログラムがデータベースを使い終わってから「はい」を押すと、画面を更新します。"
                          "「いいえ」のときは、あとで「当籤データ更新」を押して「終了」すると更新します。\n"
                          "画面を更新しますか？");
}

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
    // the new draws are kept. The end asks nothing more.
    MsgBox(QStringLiteral("画面を更新できなかったため、プログラムを終了します！\n当選データの変更はデータベースに保存"
                          "済みです！次回の起動時に読み込みます。\n") +
               QDir::toNativeSeparators(DB_Path()),
           vbExclamation, QStringLiteral("プログラム終了"));
    if (closeMain)
        closeMain();
}

DrawDataActions::Reload DrawDataActions::Reload_After_Change()
{
    // Another program's hold is told once, by the caller, for the whole update.
    DbBusyToldByCaller told;
    const auto failed = [&told] { return told.held() ? Reload::Held : Reload::Failed; };
    // A list stored before the history moved on is read again for the new next draw: once
    // its own draw is in the history, its predictions show among the past records with
    // their hits. Any other change left the next draw number where it was, and the list
    // keeps what was added since the last store.
    if (listToLoad_ != ListLoad::None) {
        const std::function<bool()>& reload = listToLoad_ == ListLoad::New ? resultDisp : resultReload;
        if (reload && !reload())
            return failed();
        listToLoad_ = ListLoad::None;
        Check_New_Draw();
    }
    if (pastDataSyukei && !pastDataSyukei())
        return failed();
    if (selNoColor)
        selNoColor();
    return Reload::Done;
}

void DrawDataActions::updateAfterChange()
{
    for (;;) {
        Busy(true);
        const Reload reload = Reload_After_Change();
        Busy(false);
        if (reload == Reload::Done) {
            updatePending_ = false;
            return;
        }
        if (reload == Reload::Failed) {
            closeAfterFailedReload();
            return;
        }
        // Held: the window stays as it was, and the update runs again when the user says
        // the other program has finished, or at the next close of 当選データ更新.
        updatePending_ = true;
        const bool listLoaded = listToLoad_ != ListLoad::New;
        if (MsgBox(screenNotUpdatedWhileHeldText(listLoaded), vbYesNo | vbExclamation | vbDefaultButton2,
                   QStringLiteral("画面更新エラー")) != vbYes)
            return;
        dbBusyNextAction();  // the answer is the user's next action: its wait is whole
    }
}

void DrawDataActions::noteChange()
{
    // A new next draw needs the whole list read; a change that kept it needs the list's
    // records read again, unless a whole read is still owed.
    if (nextDrawMoved_)
        listToLoad_ = ListLoad::New;
    else if (listToLoad_ == ListLoad::None)
        listToLoad_ = ListLoad::Keep;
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
    // Another program's hold past the wait, at the store of the prediction list or at the
    // draws' write, is told in one box that says nothing was imported.
    bool listStored = true;
    bool held = false;
    {
        DbBusyToldByCaller told;
        if (ok && !storeListBefore(moves))
            listStored = false;
        else if (ok)
            ok = importDraws(cn, draws, &counts, &failure, [] { DoEvents(); });
        held = told.held();
    }
    cn.close();
    if (!listStored || !ok) {
        Busy(false);
        if (held) {
            qCWarning(lcImport) << "data.csv not imported: another program holds the database";
            MsgBox(importNotDoneWhileHeldText(), vbExclamation, QStringLiteral("ＤＢ使用中エラー"));
        } else if (listStored) {
            qCWarning(lcImport) << "data.csv not imported:" << failure.reason;
            ImportFailed(failure.badLine);
        }
        // else the save has said why; the history stays as it was.
        return;
    }
    qCInfo(lcImport) << "data.csv imported:" << counts.added << "new draws," << counts.replaced
                     << "rewritten";
    noteChange();
    updateAfterChange();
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
    const bool changed = Data_Change;
    Data_Change = true;
    if (changed)
        noteChange();
    // An update that another program kept from the window runs at this close too.
    if (changed || updatePending_)
        updateAfterChange();
}

}  // namespace ruzi
