#pragma once
// frmNo_Disp (予想数字): the result window of a prediction run. It lists every survivor
// (lstNo, a view over a SurvivorListModel, so hundreds of thousands of them show at once),
// lets the user check some or all of them and adds the checked ones to the main window's
// prediction list with セット. Above 32767 survivors the list is shown only: the check
// marks, 全件選択, 全件選択解除 and セット are refused.
#include "generator/prediction_run.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QListView;
class QPushButton;

namespace ruzi {

class ResultPanel;
class SurvivorListModel;

class frmNo_Disp : public QDialog {
    Q_OBJECT
public:
    // The most survivors the window lets the user select and set.
    static constexpr std::int32_t kSelectableMax = 32767;

    // `survivors`: the last run's survivors (the condition window's lstNo);
    // `countCaption`: the condition window's lblCNT_O; `results`: the main window's
    // prediction list (nullptr: セット adds nowhere).
    frmNo_Disp(const std::vector<NumberMask>& survivors, const QString& countCaption, ResultPanel* results,
               QWidget* parent = nullptr);
    ~frmNo_Disp() override;

    // Fills the list (all unchecked), lblCNT_O; lblCNT_S empty.
    void Form_Load(const std::vector<NumberMask>& survivors, const QString& countCaption);
    void cmdAll_Sel_Click();
    void cmdAll_Reset_Click();
    // Adds the checked survivors, in list order, to the prediction list; one that it
    // holds already asks whether to skip it (OK) or stop here (Cancel).
    void cmdSet_Click();
    // 条件csv出力: runs `exportConditions`.
    void cmdExport_Click();
    void cmdEnd_Click();

    // The survivors in list order and their check marks.
    const std::vector<NumberMask>& survivors() const;
    std::vector<bool> checkedSurvivors() const;
    bool isChecked(int row) const;
    void setChecked(int row, bool on);
    SurvivorListModel* model() const { return model_; }

    // The condition summary export (condition settings and every survivor), given this
    // window for its list, its check marks and as the window to disable while it writes.
    std::function<void(frmNo_Disp&)> exportConditions;

    QListView* lstNo = nullptr;
    QPushButton* cmdAll_Sel = nullptr;    // 全件選択
    QPushButton* cmdAll_Reset = nullptr;  // 全件選択解除
    QPushButton* cmdSet = nullptr;        // セット
    QPushButton* cmdExport = nullptr;     // 条件csv出力
    QPushButton* cmdEnd = nullptr;        // 閉じる
    QLabel* lblCNT_O = nullptr;           // 予想組み合わせ数：n組
    QLabel* lblCNT_S = nullptr;           // 選択組み合わせ数：n組

private:
    // The survivor count (Yoso_Kumi_Cnt) is above the limit: shows the refusal.
    bool overLimit() const;
    void allChecked(bool on);

    SurvivorListModel* model_ = nullptr;
    ResultPanel* results_ = nullptr;
};

// Shows the result window modally over `parent` for the survivors of the last run.
void Open_frmNo_Disp(const std::vector<NumberMask>& survivors, const QString& countCaption, ResultPanel* results,
                     QWidget* parent, std::function<void(frmNo_Disp&)> exportConditions = {});

}  // namespace ruzi
