#pragma once
// The four sum tabs of the main window (frmMain, tabs 和1 to 和４ of sstNo), one class for
// the family: the grid msgWa (和1: a number of the draw before that is the sum of two
// numbers of a draw), msgWa2 (和2: the sum of two numbers of the draw before is a number
// of the draw), msgWa3 (和3: the sum of two numbers of a draw is one of its numbers) or
// msgWa4 (和4: the difference of two numbers of the draw before is a number of the draw),
// and its CSV button cmdWa_Out .. cmdWa4_Out.
#include "tabs_number/number_tab_base.h"

class QPushButton;

namespace ruzi {

class WaTab : public NumberTabBase {
    Q_OBJECT
public:
    // `k` 1 to 4: 和1 to 和4.
    WaTab(int k, StatTabContext ctx, QWidget* parent = nullptr);
    static QString caption(int k);

    void registerFills(RebuildFills& fills) override;

    int which() const { return k_; }
    // Wa_Disp .. Wa4_Disp: refills the grid from Q_Wa_Cnt_Data_Sum .. Q_Wa4_Cnt_Data_Sum,
    // most frequent first. False after a database failure (shown).
    bool Wa_Disp();
    // 和1: the pairs behind the picked value (refused with a message unless a row of
    // msgWa with a value is the last pick). 和2 to 和4: the whole table in the grid's order.
    void cmdWa_Out_Click();

    FlexGrid* msgWa = nullptr;
    QPushButton* cmdWa_Out = nullptr;

private:
    int k_;
};

}  // namespace ruzi
