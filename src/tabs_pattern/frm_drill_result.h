#pragma once
// frmAPattern_Bunseki: the tally a drill-down has just built (Q_past_data_Next_APattern_Sum),
// one row per value with its count, titled after the kind and the chosen value or range.
// A header click sorts (value column as text, count numerically; left ascending, any other
// button descending) and selects the first row; a row click only selects the row. CSV出力
// writes the tally in the order of the last sort.
#include "tabs_pattern/drill_sql.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>

class QPushButton;
class QStatusBar;

namespace ruzi {

class FlexGrid;

class FrmAPatternBunseki : public QDialog {
    Q_OBJECT
public:
    // `value`: the chosen pattern (pattern kinds); the range kinds read AVR_S and AVR_E.
    FrmAPatternBunseki(DrillKind kind, const QString& value, QWidget* parent = nullptr);

    // frmAPattern_Bunseki_Form_Load: reads the tally. False when the window is not to be
    // shown (no database, or an empty tally: "対象の分析データは存在しません!").
    bool Form_Load();

    void msgAPattern_MouseUp(int button, int shift, int x, int y);
    void cmdOut_Click();
    void cmdEnd_Click() { close(); }

    FlexGrid* msgAPattern = nullptr;
    QPushButton* cmdOut = nullptr;
    QPushButton* cmdEnd = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    // Sort state: column sorted last (2 count, 0 value) and its sort code.
    std::int16_t APattern_Bunseki_Col = 2;
    std::int16_t APattern_Bunseki_Sort = 4;

private:
    DrillKind kind_;
    QString value_;
};

// Opens the window modally for the kind of Bunseki_Syu; nothing when it refuses to load.
void showDrillResult(DrillKind kind, const QString& value, QWidget* parent);

}  // namespace ruzi

namespace ruzi {

// What a drill-down button needs of the main window.
struct DrillHost {
    FlexGrid* grid = nullptr;                 // msgPattern, msgAPattern or msgAVR
    QWidget* mainWindow = nullptr;            // disabled while the views are rebuilt
    std::function<bool()> dataRedisp;         // Data_Redisp: the draw list shows the whole period again
    std::function<void()> wheelRehook;        // Mouse_Wheel_Reset, then Mouse_Wheel_Set
    std::function<std::optional<QString>()> chosenAvr;  // msgAVR's text in row AVR_Row, none when no row
};

// The mouse-up handler of the nine drill-down buttons (frmMain_cmdPattern_Analyse_MouseUp
// and its kin): checks the grid and the chosen row (or asks the range in frmAVR_Sel),
// rebuilds the kind's views, sets Bunseki_Syu and shows the result window, then gives the
// focus back to the grid. The value is read from the grid's remembered row (Pattern_Row,
// APattern_Row), not from wherever the keyboard has left the current cell.
void runDrillDown(DrillKind kind, const DrillHost& host);

}  // namespace ruzi
