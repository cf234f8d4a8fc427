#pragma once
// frmIn ("当選データ更新"): hand entry of a draw by its draw number. Enter in the draw
// number box looks the draw up; a new draw is added with 登録, a stored one replaced
// with 更新 or deleted with 削除. Each store is committed at once and sets Data_Change;
// the window may change several draws before 終了 closes it.
#include <QDialog>

#include <array>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ruzi {

class DatePicker;
class EnterKeyMover;
class FocusTextSelector;
enum class EntryField;
struct DrawEntryInput;

class frmIn : public QDialog {
    Q_OBJECT
public:
    explicit frmIn(QWidget* parent = nullptr);

    // True in the edit state (a draw number has been accepted).
    bool editing() const { return editing_; }
    // The number of a new draw whose numbers are typed but not 登録ed; 0 when none.
    qint64 typedUnstoredDraw() const;
    // True when the entered draw may be stored; otherwise a message has been shown and
    // the focus is on the offending field.
    bool Input_Check();

    QLabel* Label8 = nullptr;
    QLineEdit* txtTime_No = nullptr;
    QLabel* lblMSG = nullptr;
    QLabel* lblYMD = nullptr;
    QFrame* lblYMDw = nullptr;  // the bordered box around its caption
    DatePicker* dtpYMD = nullptr;
    QLabel* lblTNo = nullptr;
    QFrame* lblTNow = nullptr;  // the bordered box around its caption
    std::array<QLineEdit*, 6> txtTNo{};  // txtTNo(1) .. txtTNo(6)
    QLabel* lblTNoB = nullptr;
    QFrame* lblTNoBw = nullptr;  // the bordered box around its caption
    QLineEdit* txtTNoB = nullptr;
    QLabel* lblSetBall = nullptr;
    QFrame* lblSetBallw = nullptr;  // the bordered box around its caption
    QLineEdit* txtSetBall = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdEnd = nullptr;

    // Runs before 登録 or 更新 (`deleting` false) or 削除 (true) writes draw `timeNo`.
    // False leaves the history as it is and the window in its edit state; the hook has
    // said why.
    std::function<bool(qint64 timeNo, bool deleting)> beforeDrawWrite;

public slots:
    void Form_Load();
    void txtTime_No_KeyDown();
    void cmdOK_Click();
    void cmdDel_Click();
    void cmdEnd_Click();

private:
    void Edit_State(bool editing);
    QWidget* fieldWidget(EntryField f) const;
    DrawEntryInput entryInput() const;

    bool editing_ = false;
    qint64 timeNo_ = 0;
    QList<QWidget*> editWidgets_;
};

}  // namespace ruzi
