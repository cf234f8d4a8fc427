#pragma once
// The average tab of the main window (frmMain, tab 平均値): the average grid msgAVR with
// its three range buttons (their drill-downs come with the analysis windows) and the
// average trend graph beside it.
#include "tabs_pattern/stat_tab_base.h"

class QPushButton;

namespace ruzi {

class AvrTrendGraph;
class FlexGrid;

class AvrTab : public StatTabBase {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "平均値";

    explicit AvrTab(StatTabContext ctx, QWidget* parent = nullptr);

    // AVR_Disp and AVR_Graph_Draw in their places of the rebuild.
    void registerFills(RebuildFills& fills) override;

    // Refills msgAVR from Q_past_data_AVR, most frequent first; the current cell ends at
    // row 1, column 0. False after a database failure (shown).
    bool AVR_Disp();
    // Draws the trend of the period's averages, marking the average in msgAVR's current
    // cell while a row counts as picked (AVR_Row not -1). True also for a period without
    // draws; false after a database failure (shown), with the graph unchanged.
    bool AVR_Graph_Draw();

    FlexGrid* msgAVR = nullptr;
    QPushButton* cmdAVR_Pattern = nullptr;   // 奇偶
    QPushButton* cmdAVR_APattern = nullptr;  // ｴﾘｱ
    QPushButton* cmdAVR_OUT = nullptr;       // 数字
    AvrTrendGraph* graph = nullptr;
};

}  // namespace ruzi
