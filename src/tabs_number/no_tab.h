#pragma once
// The number tab of the main window (frmMain, tab 数字 of sstNo): the nine kinds optNo in
// the frame fraNo, the grid msgNo of how often each number, run of neighbouring numbers
// or prime set occurred in the period, the total lblG_Cnt and the CSV export cmdNo_Out.
#include "tabs_number/number_tab_base.h"

#include <array>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ruzi {

struct StatGridRow;

class NoTab : public NumberTabBase {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "数字";

    explicit NoTab(StatTabContext ctx, QWidget* parent = nullptr);

    // No_Cnt_Disp in its place of the rebuild.
    void registerFills(RebuildFills& fills) override;

    // The chosen optNo index: 0 単 .. 8 素数.
    int kind() const;

    // Rebuilds the saved queries of the chosen kind and refills msgNo, most frequent
    // first, and lblG_Cnt; no row chosen afterwards (No_Row -1, No_Col 3, No_Sort 4).
    // An empty result leaves msgNo hidden. False after a database failure (shown).
    bool No_Cnt_Disp();
    // A change of kind: refills, picks row 1, reloads the draw list and draws the
    // analysis graph for it.
    void optNo_Click();
    void cmdNo_Out_Click();

    QGroupBox* fraNo = nullptr;
    std::array<QRadioButton*, 9> optNo{};
    FlexGrid* msgNo = nullptr;
    QLabel* lblG_Cntc = nullptr;  // 合計:
    QLabel* lblG_Cnt = nullptr;
    QPushButton* cmdNo_Out = nullptr;

private:
    // Writes `row` as the next row of msgNo by the row-counter protocol.
    void No_Row_Add(std::int32_t& rowPos, const StatGridRow& row);

    QButtonGroup* group_ = nullptr;
};

}  // namespace ruzi
