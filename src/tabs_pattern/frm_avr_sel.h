#pragma once
// frmAVR_Sel: the range of draw averages (3 to 40) the three average drill-downs tally.
// Opens preset to the average of the row chosen in msgAVR (both lists at it); 決定 stores
// AVR_S and AVR_E and sets Dlg_OK, refusing an end below the start; 中止 leaves both and
// Dlg_OK as the opener left them. Enter moves to the next control; the wheel over a list
// changes nothing.
#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace ruzi {

class CMouseWheel;

// The value of the preset: the text of msgAVR's column 0 in row AVR_Row, none when no row
// is chosen (the lists then open at "3").
class FrmAVRSel : public QDialog {
    Q_OBJECT
public:
    explicit FrmAVRSel(std::optional<QString> chosenAvr, QWidget* parent = nullptr);
    ~FrmAVRSel() override;

    void cmdOK_Click();
    void cmdCan_Click();

    QLabel* Label1 = nullptr;
    QComboBox* cmbAVRS = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cmbAVRE = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCan = nullptr;

private:
    void Form_Load(const std::optional<QString>& chosenAvr);
    void Form_Unload();
    CMouseWheel* clsMouseWheel11 = nullptr;
    CMouseWheel* clsMouseWheel12 = nullptr;
};

// The list index for an average text: the first item of equal numeric value, else the
// last item ("40"); none gives index 0 ("3").
int avrSelPresetIndex(const std::optional<QString>& chosenAvr);

}  // namespace ruzi
