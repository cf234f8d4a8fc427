#pragma once
// The odd/even tab of the main window (frmMain, tab 奇偶): the odd/even grid msgPattern,
// its odd-count filter cmbOds_Cnt, the drill-down buttons (次回, ｴﾘｱ, 平均) and the CSV
// export.
#include "tabs_pattern/drill_sql.h"
#include "tabs_pattern/stat_tab_base.h"

class QComboBox;
class QPushButton;

namespace ruzi {

class frmMain;
class FlexGrid;

class PatternTab : public StatTabBase {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "奇偶";

    explicit PatternTab(StatTabContext ctx, QWidget* parent = nullptr);
    // On the main window, with its context (shell/stat_tab_host.cpp).
    PatternTab(frmMain& host, QWidget* parent);

    void registerFills(RebuildFills& fills) override;
    std::vector<QComboBox*> wheelCombos() const override;
    // "Ods_Cnt" selects the filter item; the selection refills nothing.
    void restoreSettings() override;
    // "Ods_Cnt" receives the filter's text.
    void saveSettings() override;

    // Refills msgPattern from Q_past_data_Pattern with the odd-count filter, most frequent
    // first, and resets its sort state to (-1, 2, 4). False after a database failure.
    bool Pattern_Disp();
    // The filter's change: refills the draw list and the grid when the text differs from
    // the one applied last.
    void cmbOds_Cnt_Click();
    void cmdPattern_OUT_Click();
    // The drill-down of 次回 ("Pattern"), ｴﾘｱ ("Pattern_APattern") or 平均 ("Pattern_AVR"),
    // started by a mouse release on its button.
    void drillDown(DrillKind kind);

    FlexGrid* msgPattern = nullptr;
    QComboBox* cmbOds_Cnt = nullptr;
    QPushButton* cmdPattern_Analyse = nullptr;  // 次回
    QPushButton* cmdAPattern = nullptr;         // ｴﾘｱ
    QPushButton* cmdPattern_AVR = nullptr;      // 平均
    QPushButton* cmdPattern_OUT = nullptr;      // CSV

    // The odd-count text msgPattern was last filtered with.
    QString Ods_Cnt_Last;
};

}  // namespace ruzi
