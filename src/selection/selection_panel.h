#pragma once
// The number-group controls of the main window (frmMain): the mode options optSel(1..6)
// 軸 連 他 ６ 削 自, the buttons cmdSet (セット / 予想), cmdClear (クリア), cmdCall (呼) and
// cmdAnalysis (分析), the combination count lblCnt, the candidate counter lblCnt2, the
// pattern lblPattern and the average lblAVR of the six picks; the co-appearance graph
// above the draw list (picGraph/lblGraph, placed by the host); and the header clicks of
// the draw list msgData (frmMain_msgData_MouseUp) with the header colouring Sel_No_Color.
//
// The groups themselves live in NumberGroups; the header colours and labels follow its
// changed() signal.
#include "core/busy_window.h"
#include "history/main_panel.h"
#include "selection/number_groups.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

namespace ruzi {

class CoGraphPanel;
class DrawListPanel;
class FlexGrid;

class SelectionPanel : public QWidget, public MainPanel {
    Q_OBJECT
public:
    explicit SelectionPanel(QWidget* parent = nullptr);
    ~SelectionPanel() override;

    // Takes over the draw list's header: its colouring, its clicks and the hiding of
    // the bars when the list is filled. The bars go right above the list's grid unless
    // the host has placed them.
    void attachDrawList(DrawListPanel* list);
    // The co-appearance graph.
    CoGraphPanel* coGraph() const { return coGraph_; }

    // MainPanel
    void registerFills(RebuildFills& fills) override;
    // Writes the groups in force, so that a restart for the same next draw shows them.
    void saveSettings() override;

    // The start-up restore, once the next draw number is known: the groups made for
    // `nowTime` come back, else every group starts empty in the six-number mode.
    void restoreGroups(std::int32_t nowTime);
    // The groups have been set from outside (the start-up restore): the option of the
    // mode, the display and the header colours follow them.
    void Groups_Show();

    // --- what other windows connect ---
    // 予想, after its checks: shows the condition window frmNo_Sel modally. Unset: 予想
    // stops after its checks.
    std::function<void()> conditionWindowShow;
    // セット: adds the combination (Kumi_Key) to the prediction list lstResult unless it
    // holds it, and refreshes the count label lblResult_CNT either way; false when the
    // list already held it.
    std::function<bool(const QString& kumiKey)> predictionAdd;
    // Whether the prediction list takes a change now; false after a box saying why.
    std::function<bool()> listTakesChanges;
    // The next draw number (Now_Time), which the analysis reads.
    std::function<std::int32_t()> nowTime;
    // Gives the prediction list lstResult the focus (the analysis after a cancelled save).
    std::function<void()> focusResultList;

    // --- procedures of the main window ---
    void frmMain_msgData_MouseUp(int button);
    void Sel_No_Color();
    void Sel_Clear(const QString& mode);
    bool No_Graph_Draw();
    void Sel_Pattern_Disp();
    void frmMain_optSel_Click(int index);
    void frmMain_cmdClear_Click();
    void frmMain_cmdSet_Click();
    void frmMain_cmdCall_Click();
    // 分析: the candidate analysis CSV in a condition mode, the selection analysis window
    // in the six-number mode.
    void frmMain_cmdAnalysis_Click();

    // A new draw has arrived (import, hand entry): every group, the excluded numbers
    // too, is emptied and the six-number display shown; the rebuild that follows draws
    // the graph.
    void New_Draw_Reset();
    // A combination of the prediction list becomes the six direct picks: the six-number
    // mode (leaving a condition mode saves its groups first), the excluded numbers
    // emptied, the graph redrawn. False when the graph could not be drawn (shown).
    bool Prediction_Load(const QString& kumiKey);

    std::array<QRadioButton*, 7> optSel{};  // 1..6
    QPushButton* cmdSet = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdCall = nullptr;
    QPushButton* cmdAnalysis = nullptr;
    QLabel* lblCnt = nullptr;
    QLabel* lblCnt2 = nullptr;
    QLabel* lblPattern = nullptr;
    QLabel* lblAVR = nullptr;

signals:
    // The condition window or the 自 dialog has closed: the main window hooks its combo
    // boxes' wheel again (Mouse_Wheel_Reset, Mouse_Wheel_Set) and refreshes the
    // prediction count.
    void modalDialogClosed();
    // The band at the top of the average trend graph picAVR_Graph is to be redrawn:
    // with a marker from the newest draw's average to `average` (1 to 43), or without
    // one when `average` is -1.
    void avrBandRedraw(int average);

private:
    // The six-number display (lblCnt, lblPattern, lblAVR, セット) or the condition
    // display (lblCnt2, 予想).
    void Display_Set(bool six);
    // Selects the option of the mode code in force without running its handler.
    void Mode_Option_Select(int index);
    void Six_Display_Switch();
    void Condition_Display_Switch(int index);
    // 自: frmAPattern_Sel and its rules, working on this panel's groups and display.
    void Auto_Candidate_Set();
    // A level of the main window's busy state, with the hourglass (Busy_Begin) or without
    // (windowOff, a change of display); Busy_End and windowOn give back the last one taken.
    // The last level given back returns the focus to the control that had it (the button
    // or option pressed), else to the first of the tab order.
    void Busy_Begin();
    void Busy_End();
    void windowOff();
    void windowOn();
    void Graph_Place();

    NumberGroups& groups_;
    QPointer<CoGraphPanel> coGraph_;
    QPointer<DrawListPanel> drawList_;
    std::vector<std::unique_ptr<BusySwitch>> busyLevels_;  // the levels taken, innermost last
};

}  // namespace ruzi
