/*
 * Factories for the number tabs, each built on statTabContext of the main window. makeAnalyseGraph
 * finds the NoTab and AvrTab among the panels already made and wires the graph to them through
 * lambdas. It then registers the graph's period options and makes the graph the host's
 * analyseGraph.
 */
#include "shell/number_tab_host.h"

#include "tabs_number/aisyo_tab.h"
#include "tabs_number/analyse_graph.h"
#include "tabs_number/no_tab.h"
#include "tabs_number/shimo_tab.h"
#include "tabs_number/wa_tab.h"
#include "tabs_pattern/avr_tab.h"

#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "platform/flex_grid.h"
#include "shell/frm_main.h"
#include "shell/stat_tab_host.h"

#include <QRadioButton>

namespace ruzi {

QWidget* makeNoTab(frmMain& host, QWidget* parent) { return new NoTab(statTabContext(host), parent); }

QWidget* makeAisyoTab(frmMain& host, QWidget* parent) { return new AisyoTab(statTabContext(host), parent); }

QWidget* makeShimoTab(frmMain& host, QWidget* parent) { return new ShimoTab(statTabContext(host), parent); }

QWidget* makeAnalyseGraph(frmMain& host, QWidget* parent)
{
    AnalyseGraphHost h;
    NoTab* noTab = nullptr;
    AvrTab* avrTab = nullptr;
    // When several panels match, the last one found is used; a missing tab leaves its hooks unset.
    for (MainPanel* p : host.panels()) {
        if (auto* t = dynamic_cast<NoTab*>(p))
            noTab = t;
        if (auto* t = dynamic_cast<AvrTab*>(p))
            avrTab = t;
    }
    if (noTab) {
        h.msgNo = noTab->msgNo;
        h.noKind = [noTab] { return noTab->kind(); };
    }
    if (avrTab)
        h.avrTop = [grid = avrTab->msgAVR] { return grid->rows() > 1 ? grid->textMatrix(1, 0) : QString(); };
    // These lambdas hold the host by reference, so the host must outlive the graph.
    h.periodKind = [&host] { return static_cast<int>(host.fraTime->period().kind); };
    h.dataRedisp = [&host] { return host.drawList->Data_Redisp(); };
    h.wheelRehook = [&host] {
        host.Mouse_Wheel_Reset();
        host.Mouse_Wheel_Set();
    };
    h.lblTitle = host.lblTitle;
    h.lblAnalyse = host.lblAnalyse;
    h.Timer1 = host.Timer1;
    auto* graph = new AnalyseGraphPanel(std::move(h), parent);
    // 平均間隔 to ２週連続 only for the whole-history periods.
    for (int i = 2; i <= 5; ++i)
        host.fraTime->addKindOption(graph->optAnalyse[static_cast<size_t>(i)]);
    host.analyseGraph = [graph](const QString& kind, const QString& value) { return graph->Analyse_Graph(kind, value); };
    return graph;
}

template <int K>
QWidget* makeWaTab(frmMain& host, QWidget* parent)
{
    return new WaTab(K, statTabContext(host), parent);
}

// Explicit instantiations let the template declared in the header link for K from 1 to 4.
template QWidget* makeWaTab<1>(frmMain&, QWidget*);
template QWidget* makeWaTab<2>(frmMain&, QWidget*);
template QWidget* makeWaTab<3>(frmMain&, QWidget*);
template QWidget* makeWaTab<4>(frmMain&, QWidget*);

}  // namespace ruzi
