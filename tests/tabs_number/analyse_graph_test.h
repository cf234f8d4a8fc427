/*
 * Builds a window with the average and number tabs side by side above the analysis graph panel.
 * The stat-tab context and the graph host are wired to lambdas that count redisplays, wheel
 * rehooks and dialog openings. The position dialog is replaced by one that writes the fixture's
 * chosen values into the Sel_Kurai globals. All three panels register their fills into one
 * RebuildFills, so rebuild() runs the same fills a full rebuild runs. The helpers read the graph's
 * bars by number, from 1 to 43.
 */
#pragma once
// The analysis graph beside the average and number tabs on a fresh database, with the
// fills registered as the main window registers them.
#include "../history/history_test.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/stats_rebuild.h"
#include "platform/flex_grid.h"
#include "tabs_number/analyse_graph.h"
#include "tabs_number/analyse_graph_state.h"
#include "tabs_number/no_tab.h"
#include "tabs_pattern/avr_tab.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace ruzi::test {

class AnalyseGraphTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        // Sorting state is shared between tests, so it is reset here. Data_Change starts set
        // because option clicks redraw the graph only while it is set.
        Sort_State_Reset();
        Data_Change = true;
        Sel_Kurai_Pos.clear();
        Sel_Kurai_No.clear();
        Sel_Kurai_Disp.clear();
        Grid_Title_Set(QStringLiteral("Pattern"), true);
        window = std::make_unique<QWidget>();
        window->resize(1300, 700);
        auto* layout = new QVBoxLayout(window.get());
        auto* tabs = new QHBoxLayout;
        StatTabContext ctx;
        // Every redisplay request is counted in redisps and reported as successful.
        ctx.dataRedisp = [this] {
            ++redisps;
            return true;
        };
        // The lambda reads graph only when it is called, so it reaches the panel that is created
        // further down.
        ctx.analyseGraph = [this](const QString& kind, const QString& value) {
            return graph->Analyse_Graph(kind, value);
        };
        avr = new AvrTab(ctx, window.get());
        no = new NoTab(ctx, window.get());
        tabs->addWidget(avr);
        tabs->addWidget(no);
        layout->addLayout(tabs);
        AnalyseGraphHost h;
        h.msgNo = no->msgNo;
        // These lambdas read members at call time, so a test can change periodKind or the dialog
        // values after SetUp.
        h.noKind = [this] { return no->kind(); };
        h.periodKind = [this] { return periodKind; };
        h.dataRedisp = ctx.dataRedisp;
        h.avrTop = [this] { return avr->msgAVR->textMatrix(1, 0); };
        h.wheelRehook = [this] { ++rehooks; };
        // Stands in for the position dialog: it counts the opening, copies dialogPos, dialogNo and
        // dialogDisp into the Sel_Kurai globals, and reports the dialog as accepted.
        h.kuraiDialog = [this] {
            ++dialogs;
            Sel_Kurai_Pos = dialogPos;
            Sel_Kurai_No = dialogNo;
            Sel_Kurai_Disp = dialogDisp;
            return true;
        };
        graph = new AnalyseGraphPanel(std::move(h), window.get());
        layout->addWidget(graph);
        // The graph's header reads avrTop, the first cell of the average grid, so that grid must
        // hold data after a rebuild.
        avr->registerFills(fills);
        no->registerFills(fills);
        graph->registerFills(fills);
    }
    void TearDown() override
    {
        // The window and its child panels are destroyed before the shared state and HistoryTest's
        // database are torn down.
        window.reset();
        Sort_State_Reset();
        Data_Change = false;
        HistoryTest::TearDown();
    }
    bool rebuild(const PeriodChoice& period = {}) { return Past_Data_Syukei(period, fills); }

    // The caption of number n's label, or "" when the label is hidden.
    QString label(int n) const
    {
        // Number n lives at index n-1, so label(1) reads bars()[0].
        const GraphBar& b = graph->bars->bars()[static_cast<size_t>(n - 1)];
        return b.labelVisible ? b.caption : QString();
    }
    const GraphBar& bar(int n) const { return graph->bars->bars()[static_cast<size_t>(n - 1)]; }
    // Counts only the bars that are drawn; a label may still show where no bar is drawn.
    int visibleBars() const
    {
        int n = 0;
        for (const GraphBar& b : graph->bars->bars())
            n += b.barVisible ? 1 : 0;
        return n;
    }

    std::unique_ptr<QWidget> window;
    AvrTab* avr = nullptr;
    NoTab* no = nullptr;
    AnalyseGraphPanel* graph = nullptr;
    RebuildFills fills;
    int redisps = 0;
    int rehooks = 0;
    int dialogs = 0;
    int periodKind = 0;
    QString dialogPos = QStringLiteral("1"), dialogNo = QStringLiteral("1"), dialogDisp = QStringLiteral("2");
};

}  // namespace ruzi::test
