#pragma once
// The selection analysis: the main window's button 分析 (cmdAnalysis). In a condition
// mode it writes the candidate analysis CSV; in the six-number mode it opens frmAnalysis,
// which shows every attribute of the picks against the draw list's first draw, and whose
// セット takes the picks over as a prediction.
#include "selection/analysis_rows.h"

#include <QDialog>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ruzi {

// What the main window gives the analysis.
struct AnalysisHost {
    QWidget* mainWindow = nullptr;  // its caption titles the save dialog; disabled while writing
    std::optional<std::array<int, 6>> drawListDraw;  // drawListFirstDraw(msgData)
    int nowTime = 0;                // Now_Time
    std::function<void()> focusResultList;  // lstResult gets the focus (a cancelled save)
    std::function<void()> cmdSetClick;      // frmMain_cmdSet_Click (after セット)
};

// The button's handler. In a condition mode (Sel_No_Syu is not 4): the candidate analysis
// CSV through the export frame. In the six-number mode: nothing without picks; otherwise
// frmAnalysis modally, and cmdSetClick when it returns with Dlg_OK set. With no draw in
// the draw list either way is refused with a message.
void frmMain_cmdAnalysis_Click(const AnalysisHost& host);

class frmAnalysis : public QDialog {
    Q_OBJECT
public:
    // Fills every row at once (the load); the history is read from Q_past_data.
    frmAnalysis(const std::optional<std::array<int, 6>>& previous, int nowTime, QWidget* parent = nullptr);

    void cmdOK_Click();   // セット: Dlg_OK and close
    void cmdCan_Click();  // 閉じる: close

    QLabel* lblKumi = nullptr;
    QLabel *lblSosu = nullptr, *lblSosu_Kurai = nullptr;
    QLabel *lblKisu = nullptr, *lblKisu_Kurai = nullptr;
    QLabel *lblShimo = nullptr, *lblShimo_Kurai = nullptr;
    QLabel *lblRen = nullptr, *lblRen_Kurai = nullptr;
    QLabel *lbl1Tobi = nullptr, *lbl1Tobi_Kurai = nullptr;
    QLabel *lbl2Tobi = nullptr, *lbl2Tobi_Kurai = nullptr;
    QLabel *lblBaisu = nullptr, *lblBaisu_Kurai = nullptr;
    QLabel *lblZengo = nullptr, *lblZengo_Kurai = nullptr;
    QLabel *lblCyokuzen = nullptr, *lblCyokuzen_Kurai = nullptr;
    QLabel *lblSlide = nullptr, *lblSlide_Kurai = nullptr;
    QLabel *lblWa1 = nullptr, *lblWa1_Kurai = nullptr;
    QLabel *lblWa2 = nullptr, *lblWa2_Kurai = nullptr;
    QLabel *lblWa3 = nullptr, *lblWa3_Kurai = nullptr;
    QLabel *lblWa4 = nullptr, *lblWa4_Kurai = nullptr;
    QLabel* lblKankaku = nullptr;
    QPlainTextEdit* txt3set = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCan = nullptr;

private:
    void Form_Load(const std::optional<std::array<int, 6>>& previous, int nowTime);
};

// Shown instead of the analysis when the draw list holds no draw.
void showAnalysisNoDrawError();

}  // namespace ruzi
