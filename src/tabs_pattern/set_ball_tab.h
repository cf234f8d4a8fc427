#pragma once
// The set-ball tab of the main window (frmMain, tab ｾｯﾄ球): the set-ball grid msgSetBall,
// its 次回 button (the analysis comes with the analysis windows) and the CSV export.
#include "tabs_pattern/stat_tab_base.h"

class QPushButton;

namespace ruzi {

class FlexGrid;

class SetBallTab : public StatTabBase {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "ｾｯﾄ球";

    explicit SetBallTab(StatTabContext ctx, QWidget* parent = nullptr);

    void registerFills(RebuildFills& fills) override;

    // Refills msgSetBall from Q_past_data_SetBall, most used first; the current cell ends
    // at row 1, column 0. False after a database failure (shown).
    bool SetBall_Disp();
    void cmdSetBall_Out_Click();

    FlexGrid* msgSetBall = nullptr;
    QPushButton* cmdSetBall_Analyse = nullptr;  // 次回
    QPushButton* cmdSetBall_Out = nullptr;      // CSV
};

}  // namespace ruzi
