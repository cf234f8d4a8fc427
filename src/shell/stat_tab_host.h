#pragma once
// The statistics tabs on the main window: the context they get from it (the draw list's
// Data_Redisp, the status panel, Kikan_Title of the period frame, the analysis graph's
// Analyse_Graph), for the tabs' constructors that the main window's panel table calls.
#include "history/stat_tab_context.h"

class QWidget;

namespace ruzi {

class frmMain;

StatTabContext statTabContext(frmMain& host);
// The page "平均値グラフ" of the main window's tab control sstAVR_Graph: the trend graph of
// the average tab, which must already be among the host's panels.
QWidget* avrTrendGraphPage(frmMain& host, QWidget* parent);

}  // namespace ruzi
