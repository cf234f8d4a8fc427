#pragma once
// The average tab of the main window (frmMain, tab 平均値): the average grid msgAVR with
// its three range drill-down buttons and the average trend graph beside it.
#include "tabs_pattern/drill_sql.h"
#include "tabs_pattern/stat_tab_base.h"

class QPushButton;

namespace ruzi {

class frmMain;
class AvrTrendGraph;
class FlexGrid;

class AvrTab : public StatTabBase {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "平均値";

    explicit AvrTab(StatTabContext ctx, QWidget* parent = nullptr);
    // On the main window, with its context (shell/stat_tab_host.cpp).
    AvrTab(frmMain& host, QWidget* parent);

    // AVR_Disp and AVR_Graph_Draw in their places of the rebuild.
    void registerFills(RebuildFills& fills) override;

    // Refills msgAVR from Q_past_data_AVR, most frequent first; the current cell ends at
    // row 1, column 0. False after a database failure (shown).
    bool AVR_Disp();
    // Draws the trend of the period's averages, marking the average in msgAVR's current
    // cell while a row counts as picked (AVR_Row not -1). True also for a period without
    // draws; false after a database failure (shown), with the graph unchanged.
    bool AVR_Graph_Draw();

    // The range drill-down of 奇偶 ("AVR_Pattern"), ｴﾘｱ ("AVR_APattern") or 数字
    // ("AVR_No"), started by a mouse release on its button.
    void drillDown(DrillKind kind);

    // Mouse_Wheel_Reset and Mouse_Wheel_Set of the main window, after the range dialog.
    std::function<void()> wheelRehook;

    FlexGrid* msgAVR = nullptr;
    QPushButton* cmdAVR_Pattern = nullptr;   // 奇偶
    QPushButton* cmdAVR_APattern = nullptr;  // ｴﾘｱ
    QPushButton* cmdAVR_OUT = nullptr;       // 数字
    AvrTrendGraph* graph = nullptr;
};

}  // namespace ruzi
