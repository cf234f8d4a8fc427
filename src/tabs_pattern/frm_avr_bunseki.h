#pragma once
// frmAVR_Bunseki: how often each average 3 to 40 occurs among the draws the extraction
// has just written into AVR_Bunseki, as 38 bars standing on the header grid msgGraph,
// each with its count above it; an average that does not occur has neither bar nor
// count. The caption and the legend name the kind and value the extraction followed.
// CSV出力 writes the 38 averages with their counts.
#include "tabs_pattern/avr_bunseki_rows.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace ruzi {

class FlexGrid;

class FrmAVRBunseki : public QDialog {
    Q_OBJECT
public:
    explicit FrmAVRBunseki(const AvrBunsekiChoice& choice, QWidget* parent = nullptr);

    // frmAVR_Bunseki_Form_Load: false when the window is not to be shown (no database,
    // or AVR_Bunseki empty: "対象の分析データは存在しません!").
    bool Form_Load();
    void cmdOut_Click();
    void cmdEnd_Click() { close(); }

    QTabWidget* sstGraph = nullptr;
    QLabel* Label11 = nullptr;              // frame of the legend
    QLabel* Label8 = nullptr;               // the legend
    std::array<QFrame*, 38> picGraph2{};    // bar i for the average i + 3 (index 0 = average 3)
    std::array<QLabel*, 38> lblGraph2{};    // the counts over them
    FlexGrid* msgGraph = nullptr;
    QPushButton* cmdOut = nullptr;
    QPushButton* cmdEnd = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    void AVR_Bunseki_Title_Set();
    bool AVR_Bunseki_Graph_Disp();
    AvrBunsekiChoice choice_;
    std::int32_t graphRowCnt_ = 0;  // row counter of msgGraph, the window's own
};

// Opens frmAVR_Bunseki modally over `parent` for `choice`; returns when it has closed, or
// at once when it refused to open (its message has been shown). The caller refills
// AVR_Bunseki first.
void showAvrBunseki(const AvrBunsekiChoice& choice, QWidget* parent);

}  // namespace ruzi
