#pragma once
// The last-digit tab of the main window (frmMain, tab 下１桁 of sstAisyo): the grid
// msgShimo of the draws in which two or more numbers end in each digit, and the CSV
// export cmdShimo_Out of the sets of numbers with the chosen digit.
#include "tabs_number/number_tab_base.h"

class QPushButton;

namespace ruzi {

class ShimoTab : public NumberTabBase {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "下１桁";

    explicit ShimoTab(StatTabContext ctx, QWidget* parent = nullptr);

    void registerFills(RebuildFills& fills) override;

    // Refills msgShimo from Shimo_Cnt_Data, most frequent digit first (ten rows).
    // False after a database failure (shown).
    bool Shimo_Disp();
    // Refused with a message unless a row of msgShimo is the last pick.
    void cmdShimo_Out_Click();

    FlexGrid* msgShimo = nullptr;
    QPushButton* cmdShimo_Out = nullptr;
};

}  // namespace ruzi
