#pragma once
// The results corner of the main window frmMain: the tab control sstResult with the
// prediction list lstResult (tab "予想数字") and the past-records grid msgResult (tab
// "過去記録"), their labels and buttons, the list's popup menu mnuMain and their
// handlers. Result_Disp loads both from the stored predictions; every change the user
// makes to the list (an addition, 削除) is handed at once to `listChanged`, which stores
// it as the coming draw's predictions.
//
// The list holds each Kumi_Key once, in ascending text order, each with a check box. A
// check mark only marks an item for 削除 and the check-all menu.
#include "core/busy_window.h"
#include "core/grid/grid_col_def.h"
#include "history/main_panel.h"
#include "platform/vb_color.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;

namespace ruzi {

class FlexGrid;

class ResultPanel : public QWidget, public MainPanel {
    Q_OBJECT
public:
    explicit ResultPanel(QWidget* parent = nullptr);

    // Works out Now_Time, replaces the saved queries over result_data, shows in msgResult
    // the predictions for earlier draws (hits in red, bonus hits in blue, the rows of
    // each draw on one background; read as they come into view, see PastRecordRows) and
    // fills lstResult with those for Now_Time. False after a
    // database failure (shown); the list and labels then keep their contents.
    bool Result_Disp();
    // Result_Disp for a change that leaves the next draw number where it is (old records
    // deleted, a draw before the newest changed): the prediction list keeps its items,
    // those not yet stored too, and stays loaded whether the rest loads or not. A list
    // not loaded has nothing to keep: it is read whole, as Result_Disp reads it.
    bool reloadKeepingList();
    // Whether the last Result_Disp succeeded: only then does the list hold the
    // predictions of Now_Time, and only then does the exit store it.
    bool resultLoaded() const { return resultLoaded_; }
    // Whether the user may change the list: only while it holds the predictions of
    // Now_Time. A list that could not be read for a new next draw (another program held
    // the database past the wait after new draws were stored) shows the draw before, whose
    // predictions are stored already: a change would be stored nowhere, so it is refused
    // with a box that says why and how the window is updated.
    bool takesChanges() const;
    // lblResult_CNT: the number of items formatted "#,##0" followed by "組".
    void showCount();
    // The items of lstResult in list order (ascending text).
    QStringList items() const;
    // The list was stored as `stored`: they are the predictions of Now_Time now.
    void listStored(const QStringList& stored) { storedItems_ = stored; }
    // What the list holds that was not stored (added, in list order) and what it no
    // longer holds that is stored (removed, ascending), against the last load or store.
    struct Unstored {
        QStringList added;
        QStringList removed;
        bool empty() const { return added.isEmpty() && removed.isEmpty(); }
    };
    Unstored unstored() const;
    // Adds a Kumi_Key, unchecked, in its sorted place, then calls `listChanged`. The
    // caller has made sure the list does not hold it yet. The count label is left alone.
    void addPrediction(const QString& kumiKey);
    // Adds many Kumi_Keys at once, as addPrediction does one by one: each unchecked in
    // its sorted place, the items already listed keeping their places and check marks;
    // then calls `listChanged` once. The keys may come in any order; the list takes them
    // as a few blocks instead of one insertion per key.
    void addPredictions(QStringList kumiKeys);

    // --- handlers ---
    // Tab change: the list or the past-records grid gets the focus.
    void frmMain_sstResult_Click(int previousTab);
    // Mouse button released on the list (1 left, 2 right, 4 middle; x, y in the list's
    // viewport). Right: the popup menu; other buttons: the current item becomes the six
    // direct picks. Nothing without a current item.
    void frmMain_lstResult_MouseUp(int button, int shift, int x, int y);
    // 0: every item checked; any other index: every item unchecked.
    void frmMain_mnuCheck_Click(int index);
    // 削除: removes the checked items and hands the list to `listChanged`, then redraws
    // the selection display (six-number mode) and the average trend graph.
    void frmMain_cmdDel_Click();
    // Mouse button released on the past records: a data row is highlighted whole.
    void frmMain_msgResult_MouseUp(int button, int shift, int x, int y);
    // 削除 of the tab 過去記録: asks for a draw number and deletes the stored predictions
    // of every draw up to it, then rebuilds the past records. The prediction list keeps
    // its items, those not yet stored too (the coming draw's records are never deleted).
    void frmMain_cmdResult_Del_Click();

    // --- what the main window supplies (unset: skipped, counted as success) ---
    // The list was changed by the user (items added or taken out): it is stored as the
    // coming draw's predictions. A load of the list from the database is no change.
    std::function<void()> listChanged;
    // The item becomes the six direct picks in six-number mode and the selection
    // display is redrawn; false when the redraw failed (shown).
    std::function<bool(const QString& kumiKey)> predictionLoad;
    // Sel_Clear with an empty mode text: the six direct picks are emptied.
    std::function<void()> selClear;
    // No_Graph_Draw: the selection display; false after a failure (shown).
    std::function<bool()> noGraphDraw;
    // AVR_Graph_Draw: the average trend graph; false after a failure (shown).
    std::function<bool()> avrGraphDraw;
    // Shows the old-records dialog modally; it leaves Dlg_OK and Del_Time_No. Set by the
    // panel to frmTime_No_Sel; tests may replace it.
    std::function<void()> oldRecordsDialog;

    QTabWidget* sstResult = nullptr;
    // Tab "予想数字".
    QListWidget* lstResult = nullptr;
    QLabel* lblResult_Title = nullptr;
    QLabel* lblResult_CNT = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdResult_OUT = nullptr;
    QPushButton* cmdNo = nullptr;
    // Popup menu "チェック" with 全てチェック(&S) and 全て未チェック(&R).
    QMenu* mnuMain = nullptr;
    std::array<QAction*, 2> mnuCheck{};
    // Tab "過去記録".
    FlexGrid* msgResult = nullptr;
    QPushButton* cmdResult_Out2 = nullptr;
    QPushButton* cmdResult_Del = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Result_Disp; with `keepList` the prediction list keeps its items.
    bool loadResults(bool keepList);
    // addPredictions without the change notice.
    void insertSorted(QStringList kumiKeys);
    void changed();
    void busyBegin();
    void busyEnd();

    BusySwitch busy_{this};
    bool resultLoaded_ = false;
    QStringList storedItems_;  // the predictions of Now_Time as last loaded or stored
    bool readFailed_ = false;  // the last whole read of the list failed: it takes no change
    int shownTab_ = 0;  // the tab of sstResult in front before the last change
};

}  // namespace ruzi
