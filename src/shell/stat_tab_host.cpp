/*
 * Builds a StatTabContext whose callbacks reach into the main window (draw-list redisplay, graph
 * analysis hook, status panel, period title) and gives each statistics tab a constructor from
 * frmMain that delegates to its context constructor, then hooks the tab into the period frame and
 * window.
 */
#include "shell/stat_tab_host.h"

#include "core/grid/grid_helpers.h"
#include "history/draw_list_panel.h"
#include "history/kikan_title.h"
#include "history/period_frame.h"
#include "shell/frm_main.h"
#include "tabs_pattern/apattern_tab.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/avr_trend_graph.h"
#include "tabs_pattern/pattern_tab.h"
#include "tabs_pattern/set_ball_tab.h"

#include <QLabel>
#include <QPushButton>

namespace ruzi {

StatTabContext statTabContext(frmMain& host)
{
    StatTabContext c;
    // Every callback captures `host` by reference, so the context must not outlive the main
    // window.
    c.dataRedisp = [&host] { return host.drawList->Data_Redisp(); };
    c.analyseGraph = [&host](const QString& kind, const QString& value) {
        // With no analyseGraph hook set, the callback answers true.
        return host.analyseGraph ? host.analyseGraph(kind, value) : true;
    };
    c.statusText = [&host](const QString& text) { host.statusPanel->setText(text); };
    c.kikanTitle = [&host] { return Kikan_Title(periodTexts(*host.fraTime)); };
    return c;
}

QWidget* avrTrendGraphPage(frmMain& host, QWidget*)
{
    // The first AvrTab among the panels wins; with none, the result is nullptr.
    for (MainPanel* p : host.panels())
        if (auto* avr = dynamic_cast<AvrTab*>(p))
            return avr->graph;
    return nullptr;
}

AvrTab::AvrTab(frmMain& host, QWidget* parent) : AvrTab(statTabContext(host), parent)
{
    // The top row of this grid, picked: the period frame presets its average list from
    // it, and the start-up ends with it.
    host.fraTime->avrRowSelect = [this] { Grid_Row_Select(*msgAVR, 1); };
    // The wheel handling is reset before it is set again.
    wheelRehook = [&host] {
        host.Mouse_Wheel_Reset();
        host.Mouse_Wheel_Set();
    };
}

PatternTab::PatternTab(frmMain& host, QWidget* parent) : PatternTab(statTabContext(host), parent)
{
    for (QPushButton* b : {cmdPattern_Analyse, cmdAPattern})
        host.fraTime->addKindButton(b);
}

APatternTab::APatternTab(frmMain& host, QWidget* parent) : APatternTab(statTabContext(host), parent)
{
    for (QPushButton* b : {cmdAPattern_Analyse, cmdPattern})
        host.fraTime->addKindButton(b);
}

SetBallTab::SetBallTab(frmMain& host, QWidget* parent) : SetBallTab(statTabContext(host), parent)
{
    host.fraTime->addKindButton(cmdSetBall_Analyse);
    // The tab takes the draw list's grid pointer rather than its own.
    msgData = host.drawList->msgData;
}

}  // namespace ruzi
