#pragma once
// The prediction list and past records in the main window: the panel in its place, with
// its hooks connected to the number-group controls and the average trend graph.
class QWidget;

namespace ruzi {

class frmMain;

QWidget* makeResultPanel(frmMain& host, QWidget* parent);

}  // namespace ruzi
