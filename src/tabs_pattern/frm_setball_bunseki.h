#pragma once
// frmSetBall_Bunseki: the ten counts of Q_past_data_Next_SetBall as ten bars "A" to "J"
// standing on the header grid msgGraph, each with its count above it; a bar of count 0
// stays hidden. The caption names the chosen set ball.
#include "tabs_pattern/setball_bunseki_rows.h"

#include <QDialog>
#include <array>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace ruzi {

class FlexGrid;

class FrmSetBallBunseki : public QDialog {
    Q_OBJECT
public:
    explicit FrmSetBallBunseki(const QString& chosenSetBall, QWidget* parent = nullptr);

    // frmSetBall_Bunseki_Form_Load: false when the window is not to be shown (no database,
    // or no row: "対象の分析データは存在しません!").
    bool Form_Load();
    void cmdEnd_Click() { close(); }

    QTabWidget* sstGraph = nullptr;
    std::array<QFrame*, 10> picGraph2{};   // the bars "A" .. "J"
    std::array<QLabel*, 10> lblGraph2{};   // the counts over them
    FlexGrid* msgGraph = nullptr;
    QPushButton* cmdEnd = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    void SetBall_Bunseki_Title_Set();
    bool SetBall_Bunseki_Graph_Disp(const SetBallTally& tally);
    QString chosen_;
};

// Opens the window modally; nothing when it refuses to load.
void showSetBallBunseki(const QString& chosenSetBall, QWidget* parent);

}  // namespace ruzi

namespace ruzi {

// What the set-ball button needs of the main window.
struct SetBallHost {
    FlexGrid* msgSetBall = nullptr;
    FlexGrid* msgData = nullptr;        // the draw list: column 0 "1234回", column 46 the set ball
    QWidget* mainWindow = nullptr;
    std::function<bool()> dataRedisp;   // Data_Redisp
};

// frmMain_cmdSetBall_Analyse_MouseUp: checks the grid and SetBall_Row, reloads the draw
// list, tallies it, replaces Q_past_data_Next_SetBall and shows the window. The chosen
// letter is read from the remembered row SetBall_Row.
void runSetBallAnalyse(const SetBallHost& host);

}  // namespace ruzi
