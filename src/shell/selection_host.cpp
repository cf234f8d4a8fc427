/*
 * Creates the number-group panel, puts its co-appearance bars into the host's barsSlot layout and
 * attaches the draw list. It then connects the panel's hooks to the result panel, the condition
 * window, the wheel hooks, the restored groups and the average trend graph.
 */
#include "shell/selection_host.h"

#include "conditions/frm_no_sel.h"
#include "core/globals.h"
#include "results/result_panel.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/frm_main.h"
#include "shell/result_host.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/avr_trend_graph.h"

#include <QLayout>
#include <QListWidget>

namespace ruzi {

QWidget* makeSelectionPanel(frmMain& host, QWidget* parent)
{
    auto* panel = new SelectionPanel(parent);
    // barsSlot must already have a layout; otherwise layout() is null.
    host.barsSlot->layout()->addWidget(panel->coGraph());
    panel->attachDrawList(host.drawList);
    // Now_Time is read at each call, so the panel always sees the current value.
    panel->nowTime = [] { return Now_Time; };
    // 予想: the condition window, modal over the main window.
    panel->conditionWindowShow = [&host] {
        // The result window is connected anew each time the condition window opens, using
        // host.results at that moment.
        Open_frmNo_Sel(&host, [&host](frmNo_Sel& f) { connectResultWindow(f, host.results); });
    };
    // セット: the prediction list keeps each combination once, in ascending text order.
    panel->predictionAdd = [&host](const QString& key) {
        ResultPanel* results = host.results;
        if (!results)
            return false;
        // A duplicate key is not added and makes the hook return false; the count is shown in
        // either case.
        const bool known = results->items().contains(key);
        if (!known)
            results->addPrediction(key);
        results->showCount();
        return !known;
    };
    // With no result panel, changes are treated as taken.
    panel->listTakesChanges = [&host] { return !host.results || host.results->takesChanges(); };
    panel->focusResultList = [&host] {
        if (host.results)
            host.results->lstResult->setFocus();
    };
    QObject::connect(panel, &SelectionPanel::modalDialogClosed, &host, [&host] {
        host.Mouse_Wheel_Reset();
        host.Mouse_Wheel_Set();
        if (host.results)
            host.results->showCount();
    });
    QObject::connect(&host, &frmMain::numberGroupsRestored, panel, [panel] { panel->Groups_Show(); });
    // The six picks' average is marked as a band over the average trend graph.
    for (MainPanel* p : host.panels())
        if (auto* avr = dynamic_cast<AvrTab*>(p))
            QObject::connect(panel, &SelectionPanel::avrBandRedraw, avr->graph, [graph = avr->graph](int average) {
                graph->drawBand(average >= 0 ? std::optional<int>(average) : std::nullopt);
            });
    return panel;
}

}  // namespace ruzi
