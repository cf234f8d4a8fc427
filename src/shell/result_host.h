#pragma once
// The prediction list and past records in the main window: the panel in its place, with
// its hooks connected to the number-group controls and the average trend graph.
class QWidget;

namespace ruzi {

class frmMain;
class frmNo_Sel;
class ResultPanel;

QWidget* makeResultPanel(frmMain& host, QWidget* parent);

// The condition window's result window: shown by its run and by 再表示 with the run's
// survivors, セット into `results`, and 条件csv出力 describing the conditions and number
// groups the run was started with.
void connectResultWindow(frmNo_Sel& conditions, ResultPanel* results);

}  // namespace ruzi
