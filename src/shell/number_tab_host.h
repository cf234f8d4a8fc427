#pragma once
// The number tabs placed in the main window: each gets the window's statistics-tab
// context, and the factories are what the window's panel table names.
class QWidget;

namespace ruzi {

class frmMain;

QWidget* makeNoTab(frmMain& host, QWidget* parent);
QWidget* makeAisyoTab(frmMain& host, QWidget* parent);
QWidget* makeShimoTab(frmMain& host, QWidget* parent);
// 和1 to 和4.
template <int K>
QWidget* makeWaTab(frmMain& host, QWidget* parent);
// The analysis graph in the window's graph place, with its title, busy label and timer;
// it follows the number tab, which must already be among the host's panels, and becomes
// the window's analyseGraph.
QWidget* makeAnalyseGraph(frmMain& host, QWidget* parent);

}  // namespace ruzi
