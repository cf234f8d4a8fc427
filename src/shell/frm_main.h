#pragma once
// The main window frmMain: the program's home. Its load carries out the program's
// start-up and its unload the shut-down. It is a host: every tab and panel is a class of
// its own subsystem (listed once in frm_main.cpp) that registers its rebuild fills, its
// wheel-guarded combo boxes and its settings through MainPanel, and the window only
// creates the panels and loops over them.
#include "core/busy_window.h"
#include "history/stats_rebuild.h"
#include "shell/start_notices.h"
#include "shell/status_panel.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTimer;

namespace ruzi {

class CMouseWheel;
class DrawListPanel;
class MainFocusHelp;
class MainPanel;
class PeriodFrame;
class ResultPanel;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // frmMain_Form_Load: the start-up steps in order. False when the next draw number,
    // the saved predictions or the statistics could not be loaded (the failing step has
    // shown its message); the shut-down has then run, and the caller ends the program.
    bool Form_Load();
    bool isLoaded() const { return loaded_; }

    // The statistics rebuild for the period the period frame chooses.
    bool Past_Data_Syukei();
    // The fills the rebuild runs after its queries and tables, in their fixed order.
    RebuildFills& rebuildFills() { return rebuildFills_; }
    // Next draw number, past records and prediction list from the database (after an
    // import, a hand entry or a deletion of old records too). False after a failure
    // (shown); callers then close the window.
    bool Result_Disp();

    // Keeps the wheel away from the window's combo boxes; Reset lets go of them. Both run
    // again around every modal dialog that has hooked combo boxes of its own.
    void Mouse_Wheel_Set();
    void Mouse_Wheel_Reset();

    // frmMain_Form_Unload: settings, the prediction list stored under Now_Time, the
    // compaction with its backup. False when the window must stay open (storing the
    // predictions failed; they are still in the list).
    bool Form_Unload();
    // What the last Form_Unload did: whether it stored the prediction list (a list that
    // does not hold the predictions of Now_Time is never stored) and made the backup.
    struct UnloadOutcome {
        bool listStored = false;
        bool backupMade = false;
    };
    UnloadOutcome unloadOutcome() const { return unloadOutcome_; }
    // Ends the program after a box that said so ("…プログラムを終了します！"): the window
    // closes with its unload, which asks nothing more (a store or a backup that cannot be
    // done is told, never asked about).
    void endAsTold();
    // The exit's save of the prediction list under Now_Time, before new draws are written:
    // false after its messages (the list stays as it is). Nothing is stored, and
    // the result is true, when the last Result_Disp failed. The save's own level of the
    // busy state ends with it; a caller's level holds the window on.
    bool storePredictions();
    // The user changed the prediction list: it replaces the stored predictions of Now_Time
    // at once, as the exit stores it, so that no way the program ends loses it. A failure
    // is told with the exit's box; the list stays, and the next change or the exit stores
    // it. Nothing is stored before the load is done, after the unload, or while the list
    // does not hold the predictions of Now_Time.
    void storeListChange();
    // The desktop saves its session (the first step of a logout, or a checkpoint): the
    // settings that the unload writes, and the prediction list stored as at a change of the
    // list. Nothing else: no window closes, nothing is compacted, the program goes on.
    // Nothing before the load is done or after the unload; nor while a handler lets events
    // in (its own store or the exit's stores the list). Its boxes are its caller's to show.
    void storeForSession();

    // Handlers of the top row that this window owns.
    void cmdURL_Click();
    void cmdHelp_MouseUp();
    void cmdDataOut_Click();
    void Timer1_Timer();

    // --- Controls other parts of the program reach ---
    // Top row. cmdInport and cmdIN belong to the draw-data maintenance, which connects them.
    QPushButton* cmdInport = nullptr;  // 最新データ取込
    QPushButton* cmdIN = nullptr;      // 当籤データ更新
    QPushButton* cmdURL = nullptr;     // ルジ鉄扇庵
    QPushButton* cmdDataOut = nullptr; // 当籤データ出力
    QPushButton* cmdHelp = nullptr;    // ヘルプ
    QPushButton* cmdEnd = nullptr;     // 終了
    // The scrolling message band: an empty strip the message band fills (picMSG).
    QFrame* picMSG = nullptr;
    PeriodFrame* fraTime = nullptr;
    // Tab controls of the statistics; their pages are the panels of the table.
    QTabWidget* patternTabs = nullptr;  // 平均値, 奇偶, ｴﾘｱ, ｾｯﾄ球
    QTabWidget* sstAVR_Graph = nullptr; // 平均値グラフ
    QTabWidget* sstNo = nullptr;        // 数字, 和1 .. 和４
    QTabWidget* sstAisyo = nullptr;     // 相性, 下１桁
    // The analysis graph's place, with its title and the blinking busy label.
    QWidget* graphSlot = nullptr;
    QLabel* lblTitle = nullptr;         // 出現回数
    QLabel* lblAnalyse = nullptr;       // 分析中...
    QTimer* Timer1 = nullptr;           // 500 ms, blinks lblAnalyse while enabled
    // The number-group controls' place and the co-appearance bars' place above the list.
    QWidget* selectionSlot = nullptr;
    QWidget* barsSlot = nullptr;
    // The draw list's tab control and the draw list.
    QTabWidget* sstData = nullptr;
    DrawListPanel* drawList = nullptr;
    // Prediction list lstResult and past records msgResult.
    ResultPanel* results = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    StatusPanel* statusPanel = nullptr; // the first panel: the focus help, one line high

    // What other parts of the program supply. `connectConfirm` shows the confirmation
    // window for opening the author's web page (cmdURL while "Connect" is "0");
    // `dataExportShow` shows the data-table export window modally (cmdDataOut).
    std::function<void()> connectConfirm;
    std::function<void()> dataExportShow;
    // Shows the average analysis window frmAVR_Bunseki modally over AVR_Bunseki; the
    // extraction 抽出 (cmdSel) calls it once the draw list is reduced.
    std::function<void()> showAvrBunseki;

    // Analyse_Graph(kind, value) of the analysis graph, for the statistics tabs' picks;
    // set when the graph is created. False when it failed (it has reported).
    std::function<bool(const QString& kind, const QString& value)> analyseGraph;

    // The panels of the table, in order (placeholders are not among them).
    const std::vector<MainPanel*>& panels() const { return panels_; }

signals:
    // The number groups have been restored or cleared for Now_Time (start-up step 13);
    // the number-group controls show the mode now.
    void numberGroupsRestored();
    // Start-up step 18: the message band fetches and shows its message file.
    void messageBandRequested();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Activate();
    QWidget* buildTopRow();
    QWidget* buildStatistics();
    void createPanels();
    // A start that stopped at `step` (its own message shown), having met `fault`: the
    // shut-down runs as at any exit without the save and the compaction, and the box of
    // the failed start says what would help.
    bool failLoad(StartStep step, DbFileFault fault);
    // Opens (and brings up to date) the database files, telling the user what the repair
    // of the files did; false after a failure, which has been reported.
    bool openDatabaseFiles();
    // Shows the boxes of the start's repair or judgement at once and clears the note of
    // what is still to be told; but where a box says what this session's exit will do
    // (StartNotice::ifStartStops), it and every box after it wait until the start knows
    // whether it goes on to its exit (tellHeldNotices).
    void tellStartNotices(const std::vector<StartNotice>& notices);
    // Shows the boxes held back, as the start that goes on (`startGoesOn`) or stops before
    // its exit tells them, in their order, then clears the note.
    void tellHeldNotices(bool startGoesOn);
    void Busy(bool on);
    // Failed: the list is not stored (its boxes said why); EndedUnstored: the same, after
    // the user chose to end without it where the box said that no backup is made.
    enum class SaveOutcome { Stored, Failed, KeepOpen, EndedUnstored };
    // When the list is stored: at the exit, which may stay open after a failure; at an end
    // the system asked for, which never stays open; before new draws move Now_Time; or at
    // a change of the list, after which the window stays as it is.
    enum class SaveMoment { Exit, SystemEnd, ExitNoStay, Change };
    SaveOutcome savePredictions(SaveMoment moment);
    void saveMainSettings();
    // An end the system asked for could not store the list: the combinations it did not
    // store are told (unstoredAtEndNotice), all of them written into a file where there
    // are more than the box lists.
    void tellUnstoredAtEnd();
    std::vector<QComboBox*> Wheel_Combos() const;

    BusySwitch busy_{this};
    bool loadStarted_ = false;  // Form_Load ran: only then is there anything to shut down
    bool loaded_ = false;
    bool unloaded_ = false;
    // The start could not keep aside a compaction copy that the exit would delete: the
    // session compacts nothing.
    bool rotateAtExit_ = true;
    bool endingAsTold_ = false;  // see endAsTold
    std::vector<StartNotice> heldNotices_;  // see tellStartNotices
    UnloadOutcome unloadOutcome_;
    RebuildFills rebuildFills_;
    std::vector<MainPanel*> panels_;
    std::vector<std::unique_ptr<CMouseWheel>> clsMouseWheel_;
    MainFocusHelp* focusHelp_ = nullptr;
};

}  // namespace ruzi
