#pragma once
// The area tab of the main window (frmMain, tab ｴﾘｱ): the area grid msgAPattern, its
// filter cmbAPattern (a leading or contained run of tens digits), the drill-down buttons
// (次回, 奇偶, 平均) and the CSV export.
#include "tabs_pattern/drill_sql.h"
#include "tabs_pattern/stat_tab_base.h"

class QComboBox;
class QPushButton;

namespace ruzi {

class frmMain;
class FlexGrid;

class APatternTab : public StatTabBase {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "ｴﾘｱ";

    explicit APatternTab(StatTabContext ctx, QWidget* parent = nullptr);
    // On the main window, with its context (shell/stat_tab_host.cpp).
    APatternTab(frmMain& host, QWidget* parent);

    void registerFills(RebuildFills& fills) override;
    std::vector<QComboBox*> wheelCombos() const override;
    // "APattern_Listindex" selects the filter item; the selection refills nothing (the
    // first rebuild fills the grid with it).
    void restoreSettings() override;
    // "APattern_Listindex" receives the filter's list index.
    void saveSettings() override;

    // Refills msgAPattern from Q_past_data_APattern with the area filter, most frequent
    // first, showing the grid from its first row on, and resets its sort state to
    // (-1, 2, 4). False after a database failure.
    bool APattern_Disp();
    void cmbAPattern_Click();
    void cmdAPattern_Out_Click();
    // The drill-down of 次回 ("APattern"), 奇偶 ("APattern_Pattern") or 平均
    // ("APattern_AVR"), started by a mouse release on its button.
    void drillDown(DrillKind kind);

    FlexGrid* msgAPattern = nullptr;
    QComboBox* cmbAPattern = nullptr;
    QPushButton* cmdAPattern_Analyse = nullptr;  // 次回
    QPushButton* cmdPattern = nullptr;           // 奇偶
    QPushButton* cmdAPattern_AVR = nullptr;      // 平均
    QPushButton* cmdAPattern_Out = nullptr;      // CSV

    // The area text msgAPattern was last filtered with.
    QString APattern_Last;
};

}  // namespace ruzi
