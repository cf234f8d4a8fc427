#pragma once
// frmNo_Sel, the condition window (caption "予想条件設定"): the thirty conditions of the
// prediction, built from the condition table (condition_defs.h). Opened modally by the
// main window's 予想 through Open_frmNo_Sel, created anew at every opening.
//
// On its first show it prepares its lists from the period (previous draw, past draws and
// differences, position patterns, candidate flags) and restores every condition from the
// settings file; a failure there closes it without writing any setting. Its close writes
// every condition and the number groups back (unless the start-up failed) and lets go of
// the wheel hooks of its combo boxes.
#include "condition_model/condition_defs.h"
#include "condition_model/condition_rows.h"
#include "condition_model/condition_set.h"
#include "conditions/no_sel_run_rows.h"
#include "core/busy_window.h"
#include "generator/prediction_run.h"
#include "platform/ini_file.h"

#include <QDialog>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace ruzi {

class CMouseWheel;

class frmNo_Sel : public QDialog {
    Q_OBJECT
public:
    explicit frmNo_Sel(QWidget* parent = nullptr);
    ~frmNo_Sel() override;

    // The caption of the main window's draw count ("1,234回分"); the interval class d
    // ends at its number. Empty: the number of draws the window reads.
    QString selCntCaption;

    // Controls of the condition table. `member` is the array index (-1 single).
    QWidget* widget(Ctl c, int member = -1) const;  // Options: the frame
    QCheckBox* check(Ctl c, int member = -1) const;
    QComboBox* combo(Ctl c, int member = -1) const;
    QLineEdit* textBox(Ctl c) const;
    QLabel* label(Ctl c, int member = -1) const;
    QRadioButton* option(Ctl c, int member) const;  // member 1 or 2

    // Every condition control's value, read in one place.
    ConditionSet conditionSet() const;

    // What the start-up prepared for the run and its filter.
    const std::array<std::int16_t, 15>& sosuNo() const { return Sosu_No; }
    const PastLists& pastLists() const { return past_; }
    const CandidateWork& candidateWork() const { return work_; }

    // The start-up; runs once, on the first show. False when it stopped on a failure (the
    // window is then closed).
    bool Form_Resize();
    bool isReady() const { return ready_; }
    // The combo boxes whose wheel the window holds while open.
    std::vector<QComboBox*> wheelCombos() const;

    // Controls outside the condition table.
    QLabel* lblMSG2 = nullptr;
    QLabel* lblKumi_Cnt = nullptr;
    QTimer* Timer1 = nullptr;
    std::array<QPlainTextEdit*, 5> txtGroup{};  // 1 candidates, 2 axis, 3 linked, 4 excluded
    // The list of group box i (1 to 4) as it reads ("05,12,13"); the box shows it with a
    // line break allowed after every comma only.
    QString groupText(int i) const;
    void setGroupText(int i, const QString& text);
    QPushButton* cmdGO = nullptr;               // 予想スタート (the prediction run)
    QPushButton* cmdEnd = nullptr;              // 閉じる
    QPushButton* cmdCan = nullptr;              // キャンセル, in the place of 閉じる during a run
    QPushButton* cmdReDisp = nullptr;           // 再表示: the survivors of the last run again
    QLabel* lblCNT_O = nullptr;                 // hidden: "予想組み合わせ数：n組"

    // --- The prediction run (frm_no_sel_run.cpp) ---
    // Shows the result window modally over this window and returns when it has closed.
    // Called at the end of a run with survivors and by 再表示; nothing happens while unset.
    std::function<void()> showResultWindow;

    // What the last run that reached its generation left; kept until the next one does.
    std::vector<NumberMask> lstNo;     // the survivors once each, in key order
    std::int64_t Yoso_Kumi_Cnt = 0;    // their count
    ConditionSet runConditions;        // the condition controls as that run read them
    CandidateGroups runGroups;         // axis, linked and other numbers of that run
    std::array<QString, 5> runGroupTexts;  // txtGroup 1 to 4 as shown at that run
    // The recent-draw lists of the last run (conditions 3, 13 and 10), newest first.
    RecentDrawLists recentLists;

    // Set by キャンセル (and by a close during a run); cleared when a run freezes the window.
    std::atomic<bool> Cancel_Flg{false};
    bool isRunning() const { return running_; }

    void frmNo_Sel_cmdGO_Click();
    void frmNo_Sel_cmdCan_Click();
    void frmNo_Sel_cmdReDisp_Click();

    // Panel handlers: each shows or hides what depends on its control.
    void frmNo_Sel_chk5Ren_Click() { Click(Ctl::chk5Ren); }
    void frmNo_Sel_chk5Ren_Kumi_Click() { Click(Ctl::chk5Ren_Kumi); }
    void frmNo_Sel_chk51tobi_Kumi_Click() { Click(Ctl::chk51tobi_Kumi); }
    void frmNo_Sel_chk52tobi_Kumi_Click() { Click(Ctl::chk52tobi_Kumi); }
    void frmNo_Sel_chk5Ren_Kurai_Click() { Click(Ctl::chk5Ren_Kurai); }
    void frmNo_Sel_chk51tobi_Kurai_Click() { Click(Ctl::chk51tobi_Kurai); }
    void frmNo_Sel_chk52tobi_Kurai_Click() { Click(Ctl::chk52tobi_Kurai); }
    void frmNo_Sel_chk6Sosu_Click() { Click(Ctl::chk6Sosu); }
    void frmNo_Sel_chk6Sosu_Kurai_Click() { Click(Ctl::chk6Sosu_Kurai); }
    void frmNo_Sel_chk7AVR_Click() { Click(Ctl::chk7AVR); }
    void frmNo_Sel_chk8APattern_Click() { Click(Ctl::chk8APattern); }
    void frmNo_Sel_cmb8APattern_Click() { Click(Ctl::cmb8APattern); }
    void frmNo_Sel_chk9APattern_Click() { Click(Ctl::chk9APattern); }
    void frmNo_Sel_chk11Ods_Click() { Click(Ctl::chk11Ods); }
    void frmNo_Sel_chk11Ods_Kurai_Click() { Click(Ctl::chk11Ods_Kurai); }
    void frmNo_Sel_chk11Ods_Cnt_Click(int Index) { Click(Ctl::chk11Ods_Cnt, Index); }
    void frmNo_Sel_chk12Pattern_Click() { Click(Ctl::chk12Pattern); }
    void frmNo_Sel_chk14Shimo_Click() { Click(Ctl::chk14Shimo); }
    void frmNo_Sel_chk14Shimo_Kurai_Click() { Click(Ctl::chk14Shimo_Kurai); }
    void frmNo_Sel_chk14Shimo_No_Shitei_Click() { Click(Ctl::chk14Shimo_No_Shitei); }
    void frmNo_Sel_chk15Baisu_Click() { Click(Ctl::chk15Baisu); }
    void frmNo_Sel_chk16Irekae_Click() { Click(Ctl::chk16Irekae); }
    void frmNo_Sel_chk17Kankaku_Click() { Click(Ctl::chk17Kankaku); }
    void frmNo_Sel_chk17KankakuA_Click() { Click(Ctl::chk17KankakuA); }
    void frmNo_Sel_chk17KankakuB_Click() { Click(Ctl::chk17KankakuB); }
    void frmNo_Sel_chk17KankakuC_Click() { Click(Ctl::chk17KankakuC); }
    void frmNo_Sel_chk17KankakuD_Click() { Click(Ctl::chk17KankakuD); }
    void frmNo_Sel_cmb17KankakuBE_Click() { Click(Ctl::cmb17KankakuBE); }
    void frmNo_Sel_cmb17KankakuCE_Click() { Click(Ctl::cmb17KankakuCE); }
    void frmNo_Sel_chk18Slide_Click() { Click(Ctl::chk18Slide); }
    void frmNo_Sel_chk18Slide_Kurai_Click() { Click(Ctl::chk18Slide_Kurai); }
    void frmNo_Sel_chk19Sel_Click() { Click(Ctl::chk19Sel); }
    void frmNo_Sel_chk20Wa1_Click() { Click(Ctl::chk20Wa1); }
    void frmNo_Sel_opt20Wa1_Click(int Index) { Click(Ctl::opt20Wa1, Index); }
    void frmNo_Sel_chk20Wa1No_Shitei_Click() { Click(Ctl::chk20Wa1No_Shitei); }
    void frmNo_Sel_chk20Wa1_Kurai_Click() { Click(Ctl::chk20Wa1_Kurai); }
    void frmNo_Sel_chk21Wa2_Click() { Click(Ctl::chk21Wa2); }
    void frmNo_Sel_opt21Wa2_Click(int Index) { Click(Ctl::opt21Wa2, Index); }
    void frmNo_Sel_chk21Wa2_Kurai_Click() { Click(Ctl::chk21Wa2_Kurai); }
    void frmNo_Sel_chk22Wa3_Click() { Click(Ctl::chk22Wa3); }
    void frmNo_Sel_opt22Wa3_Click(int Index) { Click(Ctl::opt22Wa3, Index); }
    void frmNo_Sel_chk22Wa3_Kurai_Click() { Click(Ctl::chk22Wa3_Kurai); }
    void frmNo_Sel_chk23Wa4_Click() { Click(Ctl::chk23Wa4); }
    void frmNo_Sel_opt23Wa4_Click(int Index) { Click(Ctl::opt23Wa4, Index); }
    void frmNo_Sel_chk23Wa4_Kurai_Click() { Click(Ctl::chk23Wa4_Kurai); }
    void frmNo_Sel_chk27Susa_Shitei_Click() { Click(Ctl::chk27Susa_Shitei); }
    void frmNo_Sel_chk27Susa_Click(int Index) { Click(Ctl::chk27Susa, Index); }
    void frmNo_Sel_chk28Kurai_Shitei_Click() { Click(Ctl::chk28Kurai_Shitei); }
    void frmNo_Sel_chk28Kurai_Click(int Index) { Click(Ctl::chk28Kurai, Index); }
    void frmNo_Sel_Timer1_Timer();

    // The Click of a control or member, as a change of its value raises it.
    void Click(Ctl c, int member = -1);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape closes the window as 閉じる does; nothing closes it while it prepares.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    // Writes the conditions and the number groups (after a complete start-up) and lets go
    // of the wheel hooks. Runs once; says what the write did (Written when nothing was
    // written). A settings file that cannot be written is told by the settings writer.
    IniWriteAll Form_Unload();
    void buildControls();
    void buildTableControl(const CtlDef& d, int member);
    void fitControls();

    // Start-up steps.
    bool Start_Previous_Draws();
    bool Start_Position_Lists();
    void Start_Fixed_Lists();
    void Start_Interval_Lists();
    void Start_Candidates();
    bool Start_Susa_Lists();
    void Restore_Conditions();
    void Closing_Visibility_Pass();

    // Panel rules.
    bool decides(Ctl c, int member) const;
    void showHide(Ctl c, int member);
    void hideSubtree(Ctl c, int member);
    void Ctl_Show(Ctl c, int member, bool shown);
    void chk8APattern_Click();
    void chk9APattern_Click();
    void cmb8APattern_Click();
    void chk11Ods_Cnt_Click();
    void Kankaku_End_Click(Ctl end, Ctl startLabel, std::int16_t& old);
    void Refill(QComboBox* combo, const QStringList& items, int select);

    // Prediction run steps.
    void runFreeze();
    void runUnfreeze();
    void setRunControlsEnabled(bool enabled);
    void runFocus(Ctl c, int member);
    // The cancel prompt: true to show what survived so far (はい).
    bool runCancelPrompt();

    std::vector<std::vector<QWidget*>> widgets_;  // by Ctl, then member - first
    std::vector<std::array<QRadioButton*, 2>> options_;  // by Ctl
    std::vector<std::unique_ptr<CMouseWheel>> clsMouseWheel_;

    std::array<std::int16_t, 15> Sosu_No{};
    PastLists past_;
    CandidateWork work_;
    SixNumbers newest_{};
    int periodDraws_ = 0;
    bool Restore_Flg = false;
    QString Old_APattern1;
    std::int16_t Old_Ods_Cnt = 0;
    std::int16_t KankakuBE_Old = 0;
    std::int16_t KankakuCE_Old = 0;

    bool started_ = false;   // the start-up has begun
    bool restored_ = false;  // the conditions were restored: the close writes them
    bool ready_ = false;
    // The window held while it prepares; the start-up leaves the pointer as it is.
    BusySwitch preparing_{this, BusyPointer::Unchanged};
    bool unloaded_ = false;
    bool writeFailed_ = false;
    bool running_ = false;        // a prediction run is between its freeze and its unfreeze
    bool closeAfterRun_ = false;  // the window was closed during the run
};

// Opens the condition window modally over `parent` with the current number groups; the
// draw count is read from the main window's lblSel_Cnt when `parent` holds one. Returns
// when the window has closed; false when it closed because its start-up failed.
// `prepare` runs on the new window before it is shown (the opener connects the result
// window there).
bool Open_frmNo_Sel(QWidget* parent, const std::function<void(frmNo_Sel&)>& prepare = {});

}  // namespace ruzi
