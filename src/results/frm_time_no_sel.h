#pragma once
// frmTime_No_Sel: asks up to which draw the stored predictions of old draws are to be
// deleted (過去記録削除対象回数指定). It returns through Dlg_OK (true after 決定 with an
// accepted number) and Del_Time_No. A number at or beyond the coming draw (Now_Time)
// is refused, so the predictions being made are never among the deleted.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ruzi {

class frmTime_No_Sel : public QDialog {
    Q_OBJECT
public:
    explicit frmTime_No_Sel(QWidget* parent = nullptr);

    // Caption; Dlg_OK false.
    void Form_Load();
    // 決定: checks the number; a refusal shows its message (入力データエラー) and gives
    // the box the focus again. An accepted one sets Del_Time_No and Dlg_OK and closes.
    void cmdOK_Click();
    // 中止: closes with Dlg_OK left false.
    void cmdCan_Click();

    QLabel* lblQuestion = nullptr;  // 何回以前の過去記録を削除しますか？
    QLabel* lblTime_No = nullptr;   // 第　　　回以前
    QLineEdit* txtTime_No = nullptr;
    QPushButton* cmdOK = nullptr;   // 決定
    QPushButton* cmdCan = nullptr;  // 中止
};

}  // namespace ruzi
