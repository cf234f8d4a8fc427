#pragma once
// The position dialog frmKurai_Sel of the per-position analysis (位別出現回数): one
// sentence "at position [cmbKurai1] the number is [cmbKurai2]; count the numbers at
// position [cmbKurai3]" with the button 決定. Opened anew each time; the lists start at
// the stored indexes. 決定 with two equal positions is refused with a message; otherwise
// it stores the indexes and sets Sel_Kurai_Pos, Sel_Kurai_No and Sel_Kurai_Disp. The
// close box cancels: nothing is stored and the three settings stay as the opening read
// them.
#include <QDialog>

#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace ruzi {

class CMouseWheel;

class frmKurai_Sel : public QDialog {
    Q_OBJECT
public:
    explicit frmKurai_Sel(QWidget* parent = nullptr);
    ~frmKurai_Sel() override;

    void cmdOK_Click();

    QLabel* Label1 = nullptr;
    QComboBox* cmbKurai1 = nullptr;  // fixed position
    QComboBox* cmbKurai2 = nullptr;  // fixed number
    QComboBox* cmbKurai3 = nullptr;  // counted position
    QPushButton* cmdOK = nullptr;

private:
    void Form_Load();
    void unhookWheels();

    std::unique_ptr<CMouseWheel> clsMouseWheel11, clsMouseWheel12, clsMouseWheel13;
};

// Shows the dialog modally over `parent`; true when it was confirmed with 決定.
bool Show_frmKurai_Sel(QWidget* parent);

}  // namespace ruzi
