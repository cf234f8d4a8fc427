#pragma once
// The compatibility tab of the main window (frmMain, tab 相性 of sstAisyo): the four base
// lists cmbAisyo(1) to cmbAisyo(4) (one number, a pair one, two or three apart), the
// partner kinds optAisyo, the grid msgAisyo of the partners drawn with the base and how
// often, and the CSV export cmdAisyo_Out.
//
// At most one base list holds a base; choosing a base in one list sets the other three
// back to their caption item. Choosing a list's caption item changes nothing else.
#include "tabs_number/number_sql.h"
#include "tabs_number/number_tab_base.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace ruzi {

class AisyoTab : public NumberTabBase {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "相性";

    explicit AisyoTab(StatTabContext ctx, QWidget* parent = nullptr);

    // Aisyo_Disp in its place of the rebuild. There a missing base is no failure: the
    // grid is left empty and the rebuild goes on.
    void registerFills(RebuildFills& fills) override;
    std::vector<QComboBox*> wheelCombos() const override;

    // The chosen optAisyo index: 0 単, 1 連, 2 1飛, 3 2飛.
    int partnerKind() const;
    // The base the lists show now, with Aisyo_Syu updated to the list that holds it;
    // invalid when none holds one.
    AisyoBase findBase() const;

    // Rebuilds the compatibility queries for the base and partner kind and refills
    // msgAisyo (hidden when there is no partner); no row chosen afterwards (Aisyo_Row -1,
    // Aisyo_Col 2, Aisyo_Sort 4). Without a base: a message and false, or, for the
    // rebuild (`inRebuild`), an empty grid and true. False after a database failure.
    bool Aisyo_Disp(bool inRebuild = false);
    void optAisyo_Click();
    void cmbAisyo_Click(int index);
    void cmdAisyo_Out_Click();

    std::array<QComboBox*, 5> cmbAisyo{};  // indexes 1 to 4
    std::array<QRadioButton*, 4> optAisyo{};
    FlexGrid* msgAisyo = nullptr;
    QPushButton* cmdAisyo_Out = nullptr;

private:
    // msgAisyo's pick: Aisyo_Syu from the lists; refused while no base was ever found.
    bool pickBaseCheck();
    void clearGrid();

    QButtonGroup* group_ = nullptr;
};

}  // namespace ruzi
