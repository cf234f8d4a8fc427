#pragma once
// The number-group controls in the main window: the panel in its place, the
// co-appearance bars above the draw list's grid, and the panel's hooks connected to the
// window (prediction list, wheel hooks, the restored groups).
class QWidget;

namespace ruzi {

class frmMain;

QWidget* makeSelectionPanel(frmMain& host, QWidget* parent);

}  // namespace ruzi
