/*
 * Sets up the four pattern tabs (average, odd/even, area and set-ball) for tests, on a context
 * whose callbacks record what the tabs ask for. Redisplay and graph requests are appended to
 * calls, status text is kept in status, and the period title is answered from kikan. Each tab is
 * added to a QTabWidget host and registers its fills. rebuild then passes those fills to
 * Past_Data_Syukei with the chosen period. Sort state is reset both before the tabs are built and
 * after the host is destroyed, so no test inherits another's sort.
 */
#pragma once
// The four pattern tabs on a fresh database, with their fills registered in a rebuild
// as the main window registers them, and a context that records what they ask of it.
#include "../history/history_test.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/stats_rebuild.h"
#include "platform/flex_grid.h"
#include "tabs_pattern/apattern_tab.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/avr_trend_graph.h"
#include "tabs_pattern/pattern_tab.h"
#include "tabs_pattern/set_ball_tab.h"

#include <QStringList>
#include <QTabWidget>
#include <memory>

namespace ruzi::test {

class PatternTabsTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        Sort_State_Reset();
        Grid_Title_Set(QStringLiteral("Pattern"), true);
        StatTabContext ctx;
        ctx.dataRedisp = [this] {
            calls << QStringLiteral("redisp");
            return true;
        };
        ctx.analyseGraph = [this](const QString& kind, const QString& value) {
            calls << QStringLiteral("graph:") + kind + QLatin1Char(':') + value;
            return true;
        };
        ctx.statusText = [this](const QString& t) { status = t; };
        ctx.kikanTitle = [this] { return kikan; };
        host = std::make_unique<QTabWidget>();
        host->resize(700, 500);
        avr = new AvrTab(ctx);
        pattern = new PatternTab(ctx);
        apattern = new APatternTab(ctx);
        setBall = new SetBallTab(ctx);
        host->addTab(avr, QString::fromUtf8(AvrTab::kCaption));
        host->addTab(pattern, QString::fromUtf8(PatternTab::kCaption));
        host->addTab(apattern, QString::fromUtf8(APatternTab::kCaption));
        host->addTab(setBall, QString::fromUtf8(SetBallTab::kCaption));
        // The fills must be registered here, before any rebuild, or the rebuild would not refresh
        // the tabs.
        for (MainPanel* p : panels())
            p->registerFills(fills);
    }
    void TearDown() override
    {
        // The host owns the tabs, so resetting it destroys them before the sort state and the
        // database are torn down.
        host.reset();
        Sort_State_Reset();
        HistoryTest::TearDown();
    }
    std::vector<MainPanel*> panels() const { return {avr, pattern, apattern, setBall}; }
    bool rebuild(const PeriodChoice& period = {}) { return Past_Data_Syukei(period, fills); }

    // Reads a column from row 1 down, skipping the header row.
    static QStringList column(const FlexGrid& g, int c)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << g.textMatrix(r, c);
        return out;
    }

    std::unique_ptr<QTabWidget> host;
    AvrTab* avr = nullptr;
    PatternTab* pattern = nullptr;
    APatternTab* apattern = nullptr;
    SetBallTab* setBall = nullptr;
    RebuildFills fills;
    QStringList calls;
    QString status;
    // This is the period title the tabs get through kikanTitle; tests may replace it before a
    // rebuild.
    QString kikan = QStringLiteral("全回数分");
};

}  // namespace ruzi::test
