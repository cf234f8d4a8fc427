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

}  // namespace ruzi
