#include "shell/result_host.h"

#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"
#include "results/result_panel.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/frm_main.h"
#include "tabs_pattern/avr_tab.h"

#include <QTabWidget>

namespace ruzi {

QWidget* makeResultPanel(frmMain& host, QWidget* parent)
{
    auto* results = new ResultPanel(parent);
    host.results = results;
    // The panels made before this one: the number-group controls and the average tab.
    SelectionPanel* selection = nullptr;
    AvrTab* avr = nullptr;
    for (MainPanel* p : host.panels()) {
        if (auto* s = dynamic_cast<SelectionPanel*>(p))
            selection = s;
        if (auto* a = dynamic_cast<AvrTab*>(p))
            avr = a;
    }
    // A click on a prediction: its six numbers become the direct picks, shown over the
    // draw list from its header row.
    results->predictionLoad = [&host, selection](const QString& key) {
        if (host.drawList && host.drawList->msgData)
            host.drawList->msgData->setRow(0);
        const bool drawn = selection ? selection->Prediction_Load(key) : true;
        if (host.sstData)
            host.sstData->setVisible(true);
        return drawn;
    };
    if (selection) {
        results->selClear = [selection] { selection->Sel_Clear(QString()); };
        results->noGraphDraw = [selection] { return selection->No_Graph_Draw(); };
    }
    if (avr)
        results->avrGraphDraw = [avr] { return avr->AVR_Graph_Draw(); };
    return results;
}

}  // namespace ruzi
