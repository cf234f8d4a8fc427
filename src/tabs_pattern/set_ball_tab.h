#pragma once
// The set-ball tab of the main window (frmMain, tab ｾｯﾄ球): the set-ball grid msgSetBall,
// its 次回 button (the next draws' set balls) and the CSV export.
#include "tabs_pattern/stat_tab_base.h"

class QPushButton;

namespace ruzi {

class frmMain;
class FlexGrid;

class SetBallTab : public StatTabBase {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "ｾｯﾄ球";

    explicit SetBallTab(StatTabContext ctx, QWidget* parent = nullptr);
    // On the main window, with its context (shell/stat_tab_host.cpp).
    SetBallTab(frmMain& host, QWidget* parent);

    void registerFills(RebuildFills& fills) override;

    // Refills msgSetBall from Q_past_data_SetBall, most used first; the current cell ends
    // at row 1, column 0. False after a database failure (shown).
    bool SetBall_Disp();
    void cmdSetBall_Out_Click();
    // 次回, on a mouse release: the set balls that followed the chosen one in the draw
    // list, in frmSetBall_Bunseki.
    void cmdSetBall_Analyse_MouseUp();

    // The main window's draw list, whose rows the 次回 analysis walks.
    FlexGrid* msgData = nullptr;

    FlexGrid* msgSetBall = nullptr;
    QPushButton* cmdSetBall_Analyse = nullptr;  // 次回
    QPushButton* cmdSetBall_Out = nullptr;      // CSV
};

}  // namespace ruzi
