#pragma once
// The automatic candidate setting: the option 自 of the main window's selection modes.
// The dialog frmAPattern_Sel ("その他候補数字自動設定") lets the user tick the rules that
// collect numbers from the previous draw; when confirmed, the main window saves its groups,
// empties them, puts the collected numbers into the other group and switches to mode 3.
#include "selection/auto_candidates.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QPushButton;

namespace ruzi {

// The main window's parts the 自 option works on.
struct AutoSetHost {
    QWidget* mainWindow = nullptr;            // parent of the dialog
    std::function<void()> wheelRehook;        // Mouse_Wheel_Reset, then Mouse_Wheel_Set
    // Cancelled: with Click_Skip set, choose again the option of the mode in force (the
    // first digit of Sel_No_Syu; optSel(5) for 51 to 54), then clear Click_Skip.
    std::function<void()> modeOptionRestore;
    std::function<void()> groupsSave;         // the groups under the S_Sel_No_* keys, mode code in force
    std::function<void()> selClearAll;        // Sel_Clear("All")
    // Confirmed and collected (Sel_No_Syu is 3 already): with Click_Skip set choose optSel(3),
    // Sel_No_Color, caption cmdSet "予想", hide lblCnt, show lblCnt2, clear Click_Skip.
    std::function<void()> otherModeEnter;
    std::function<void()> mainWindowClose;    // after a database failure
};

// frmMain_optSel_Click with index 6.
void frmMain_optSel_Click_Auto(const AutoSetHost& host);

class frmAPattern_Sel : public QDialog {
    Q_OBJECT
public:
    explicit frmAPattern_Sel(QWidget* parent = nullptr);
    // False when the load stopped (no database, no draw in the period): the dialog is not
    // to be shown and counts as cancelled.
    bool loaded() const { return loaded_; }

    void chkWa1_Click();
    void chkArea_Click();
    void cmdOK_Click();
    void cmdCan_Click();

    QCheckBox *chkPast = nullptr, *chkSlide = nullptr, *chkWa1 = nullptr, *chkWa2 = nullptr;
    QCheckBox *chkWa3 = nullptr, *chkWa4 = nullptr, *chkArea = nullptr;
    std::array<QCheckBox*, 7> chkWa1No{};   // 1..6, captioned with the previous draw
    std::array<QCheckBox*, 6> chkAreaNo{};  // 1..5, captioned "0" to "4"
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCan = nullptr;

private:
    void Form_Load();
    AutoRules boxes() const;

    bool loaded_ = false;
};

// Shown instead of the dialog when the draw list's period holds no draw.
void showAutoSetNoDrawError();

}  // namespace ruzi
