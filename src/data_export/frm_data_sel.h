#pragma once
// frmData_Sel (当籤データ出力指定): the modal dialog in which the user chooses one of the
// sixteen kinds of data table and its parameters, and writes it as a CSV file. Its choice
// and most parameters are kept in the settings file (data_export_keys.h), restored at
// load and saved whenever the window closes (決定, 中止, the close box). The kinds, their
// checks and builders are the registry of export_kinds.h; the dialog reads its controls
// into ExportParams and hands them over.
//
// From the main window it needs only what it reads there: the next draw number, the
// average of the row chosen last in the average grid msgAVR and the caption of the
// draw-count label lblSel_Cnt (DataOutHost).
#include "data_export/export_kinds.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ruzi {

class CMouseWheel;
class FlexGrid;

struct DataOutHost {
    int nowTime = 0;                 // Now_Time: the newest draw number plus 1
    std::optional<QString> avrText;  // column 0 of msgAVR in row AVR_Row; none when no row is chosen
    QString selCntCaption;           // the caption of lblSel_Cnt, such as "1,234回分"
};

// What the dialog reads of the main window: AVR_Row's row of msgAVR (none when AVR_Row is
// not a data row) and the caption of lblSel_Cnt.
DataOutHost Data_Out_Host(const FlexGrid* msgAVR, const QLabel* lblSel_Cnt, int nowTime);

// The main window's cmdDataOut: shows the dialog modally and returns when it has closed.
// The caller hooks the wheel of its own combo boxes again afterwards.
void Open_frmData_Sel(QWidget* mainWindow, const DataOutHost& host);

class frmData_Sel : public QDialog {
    Q_OBJECT
public:
    explicit frmData_Sel(const DataOutHost& host, QWidget* parent = nullptr);
    ~frmData_Sel() override;

    QGroupBox* fraSyu = nullptr;
    std::array<QRadioButton*, 17> optSyu{};     // 1..16
    std::array<QLabel*, 17> optLabel{};         // Label6 "1." .. Label21 "16."
    QLabel* Label5 = nullptr;                   // the red note
    QFrame* fraSel = nullptr;                   // kind 2
    QFrame* fraSel2 = nullptr;                  // kinds 5, 7, 8
    QFrame* fraSel3 = nullptr;                  // kind 6
    QFrame* fraSel4 = nullptr;                  // kind 10
    QFrame* fraSel5 = nullptr;                  // kind 15
    QWidget* paramArea = nullptr;               // holds the panels, as tall as the one shown
    QLineEdit* txtTime_No = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QComboBox*, 11> cmbTime{};       // 1..10: stages A..J
    std::array<QLabel*, 20> Label4{};           // 1..10 stage captions; 12..19 class rows of kind 15
    std::array<QComboBox*, 3> cmbSusa{};        // 1..2
    QLabel* lblSusa = nullptr;
    std::array<QComboBox*, 3> cmbAVR{};         // 1..2
    QLabel* Label3 = nullptr;
    QComboBox* cmbKurai = nullptr;
    QComboBox* cmbNo = nullptr;
    QLabel* Label2 = nullptr;
    std::array<QComboBox*, 4> cmbTimeE{};       // 2..3
    std::array<QLabel*, 5> lblTimeS{};          // 3..4
    std::array<QLabel*, 5> lblTimeE{};          // 4
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCan = nullptr;

    // Form-level data.
    std::array<std::int16_t, 15> Sosu_TBL{};    // 1..14: the primes up to 43
    std::array<QString, 11> Stage_Name;         // 1..10: "A".."J"
    StagePlan stages;                           // Stage_Start, Stage_End, Stage_Total of the last 決定
    int Old_TimeE2 = 0;
    int Old_TimeE3 = 0;

    // The number of the option that is set (1..16).
    int chosenKind() const;
    // The texts of the controls as the builders read them.
    ExportParams params() const;
    QWidget* control(const ControlRef& ref) const;
    QFrame* panel(ExportPanel p) const;
    // How the last 決定 ended (refused, or the builder's result).
    const ExportDispatch& lastDispatch() const { return lastDispatch_; }

public slots:
    void optSyu_Click(int index);
    void cmbTimeE_Click(int index);
    void cmdOK_Click();
    void cmdCan_Click();

protected:
    // Every way of closing ends here: the settings are saved once.
    void done(int r) override;

private:
    void buildControls();
    void fitPanels();
    void fitParamArea();
    void Form_Load();
    void Form_Unload();
    std::vector<QComboBox*> wheelCombos() const;

    DataOutHost host_;
    std::vector<std::unique_ptr<CMouseWheel>> clsMouseWheel_;   // clsMouseWheel61..76
    ExportDispatch lastDispatch_;
    bool unloaded_ = false;
};

}  // namespace ruzi
