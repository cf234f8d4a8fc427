// The handlers of the prediction list lstResult, its menu and 削除, and of the
// past-records tab (row highlight, deletion of old records).
#include "results/result_panel.h"

#include "core/db/db_access.h"
#include "core/globals.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"
#include "results/result_state.h"
#include "results/result_store.h"

#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <vector>

namespace ruzi {

void ResultPanel::busyBegin()
{
    busy_.set(true);
}

void ResultPanel::busyEnd()
{
    busy_.set(false);
}

void ResultPanel::frmMain_sstResult_Click(int /*previousTab*/)
{
    if (sstResult->currentIndex() == 0)
        lstResult->setFocus();
    else
        msgResult->setFocus();  // a grid that cannot take the focus is left alone
}

void ResultPanel::frmMain_lstResult_MouseUp(int button, int /*shift*/, int x, int y)
{
    // Disabling the window takes the focus from the list, and with it the current item:
    // read it first.
    QListWidgetItem* current = lstResult->currentRow() >= 0 ? lstResult->currentItem() : nullptr;
    const QString key = current ? current->text() : QString();
    busyBegin();
    if (lstResult->count() == 0 || !current) {
        busyEnd();
        return;
    }
    if (button == 2) {
        busyEnd();
        mnuMain->exec(lstResult->viewport()->mapToGlobal(QPoint(x, y)));
        return;
    }
    if (predictionLoad)
        predictionLoad(key);
    busyEnd();
}

void ResultPanel::frmMain_mnuCheck_Click(int index)
{
    const Qt::CheckState state = index == 0 ? Qt::Checked : Qt::Unchecked;
    lstResult->setUpdatesEnabled(false);
    for (int i = 0; i < lstResult->count(); ++i)
        lstResult->item(i)->setCheckState(state);
    lstResult->setUpdatesEnabled(true);
}

void ResultPanel::frmMain_cmdDel_Click()
{
    if (!takesChanges())
        return;
    bool removed = false;
    lstResult->setUpdatesEnabled(false);
    for (int i = lstResult->count() - 1; i >= 0; --i) {
        if (lstResult->item(i)->checkState() == Qt::Checked) {
            delete lstResult->takeItem(i);
            removed = true;
        }
    }
    lstResult->setUpdatesEnabled(true);
    if (!removed) {
        MsgBox(QStringLiteral("削除対象データが未チェックです！"), vbExclamation, QStringLiteral("削除データなし"));
        return;
    }
    showCount();
    changed();
    busyBegin();
    if (Sel_No_Syu == 4) {
        if (selClear)
            selClear();
        if (noGraphDraw && !noGraphDraw()) {
            busyEnd();
            return;
        }
    }
    DbConnection cn;
    if (!connectOrReport(cn)) {
        busyEnd();
        return;
    }
    const bool drawn = !avrGraphDraw || avrGraphDraw();
    cn.close();
    busyEnd();
    if (drawn)
        lstResult->setFocus();
}

void ResultPanel::frmMain_msgResult_MouseUp(int /*button*/, int /*shift*/, int /*x*/, int /*y*/)
{
    busyBegin();
    const int row = msgResult->mouseRow();
    if (row >= 1)
        Grid_Row_Select(*msgResult, static_cast<std::int16_t>(row));
    busyEnd();
}

void ResultPanel::frmMain_cmdResult_Del_Click()
{
    Dlg_OK = false;
    Del_Time_No = 0;
    if (oldRecordsDialog)
        oldRecordsDialog();
    if (!Dlg_OK)
        return;
    DbConnection cn;
    if (!connectOrReport(cn))
        return;
    busyBegin();
    if (!deleteResultsUpTo(cn, Del_Time_No)) {
        cn.close();
        busyEnd();
        return;
    }
    cn.close();
    // The coming draw's records are never among the deleted, so the list, with what was
    // added since the start and not yet stored, stays as it is.
    const bool shown = reloadKeepingList();
    busyEnd();
    if (shown)
        msgResult->setFocus();
}

}  // namespace ruzi
