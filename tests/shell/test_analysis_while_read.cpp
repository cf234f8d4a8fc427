// The analysis the main window reads for the user (the analysis graph of a picked row,
// the set-ball 次回 window, a drill-down's result window, the 和１ export) while another
// program reads the database, as a database browser's open transaction or a backup
// copying the file does, or holds its write lock: the views these build are the window's
// own reading, so they wait for no one, show no box, write nothing of the file, and show
// exactly what they show with the database to themselves.
#include "shell_test.h"

#include "core/db/db_busy_wait.h"
#include "core/db/db_handle.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "support/grid_click.h"
#include "support/mouse_click.h"
#include "support/other_program_hold.h"
#include "support/wait_until.h"
#include "tabs_number/analyse_graph.h"
#include "tabs_number/wa_tab.h"
#include "tabs_pattern/frm_drill_result.h"
#include "tabs_pattern/pattern_tab.h"
#include "tabs_pattern/set_ball_tab.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

namespace ruzi::test {
namespace {

class AnalysisWhileRead : public ShellTest {
protected:
    void TearDown() override
    {
        SetDbBusyTimeoutForTest(0);
        ShellTest::TearDown();
    }
    template <typename Tab>
    static Tab* panel(frmMain& w, std::function<bool(Tab&)> which = {})
    {
        for (MainPanel* p : w.panels())
            if (auto* t = dynamic_cast<Tab*>(p); t && (!which || which(*t)))
                return t;
        return nullptr;
    }
    // A real press of `b`, one action of its own as the event loop makes it.
    static void press(QPushButton* b)
    {
        dbBusyNextAction();
        ClickAt(b);
    }
    static void pickRow(FlexGrid& g, int row)
    {
        dbBusyNextAction();
        ClickCell(g, row, 0);
    }
    // What the analysis graph shows: its header and each number's bar.
    static QStringList graphShown(frmMain& w)
    {
        AnalyseGraphPanel* graph = panel<AnalyseGraphPanel>(w);
        QStringList out{graph->msgGraph->textMatrix(0, 0)};
        for (const GraphBar& b : graph->bars->bars())
            out << QStringLiteral("%1:%2:%3").arg(b.barVisible).arg(b.height).arg(b.caption);
        return out;
    }
    // Every cell of a modal window's grids, read as it shows, then the window closed.
    static QStringList modalShown(const std::function<void()>& open)
    {
        QStringList seen;
        const WhenModalShows read([&](QWidget* m) {
            seen << m->windowTitle();
            for (FlexGrid* g : m->findChildren<FlexGrid*>())
                for (int r = 0; r < g->rows(); ++r)
                    for (int c = 0; c < g->cols(); ++c)
                        seen << g->textMatrix(r, c);
            for (QLabel* l : m->findChildren<QLabel*>())
                if (l->isVisible() && l->objectName().startsWith(QLatin1String("lblGraph2")))
                    seen << l->objectName() + QLatin1Char('=') + l->text();
            m->close();
        });
        open();
        EXPECT_TRUE(read.acted()) << "the window did not show";
        return seen;
    }
    QString outPath() const { return App_Path + QStringLiteral("wa1.csv"); }

    // Everything the four analyses show, in the order a user reads them: two rows of the
    // odd/even grid drawn in the graph, a drill-down of the second, the set-ball 次回 of
    // two set balls, the 和１ export of the first row.
    QStringList everyAnalysis(frmMain& w)
    {
        QStringList shown;
        auto* pattern = panel<PatternTab>(w);
        auto* setBall = panel<SetBallTab>(w);
        auto* wa1 = panel<WaTab>(w, [](WaTab& t) { return t.which() == 1; });
        EXPECT_TRUE(pattern && setBall && wa1);
        if (!pattern || !setBall || !wa1)
            return shown;
        w.patternTabs->setCurrentWidget(pattern);
        EXPECT_GE(pattern->msgPattern->rows(), 4);
        for (int row : {1, 2}) {
            pickRow(*pattern->msgPattern, row);
            shown << graphShown(w);
        }
        shown << modalShown([&] { press(pattern->cmdPattern_Analyse); });
        w.patternTabs->setCurrentWidget(setBall);
        EXPECT_GE(setBall->msgSetBall->rows(), 4);
        for (int row : {1, 2}) {
            pickRow(*setBall->msgSetBall, row);
            shown << graphShown(w);
            shown << modalShown([&] { press(setBall->cmdSetBall_Analyse); });
        }
        w.sstNo->setCurrentWidget(wa1);
        pickRow(*wa1->msgWa, 1);
        QFile::remove(outPath());
        ui().savePaths.push_back(outPath());
        press(wa1->cmdWa_Out);
        shown << QString::fromUtf8(readFile(outPath()));
        return shown;
    }
    // The same analyses for the third rows and the 和１ export of the second.
    void elsewhere(frmMain& w)
    {
        auto* pattern = panel<PatternTab>(w);
        auto* setBall = panel<SetBallTab>(w);
        auto* wa1 = panel<WaTab>(w, [](WaTab& t) { return t.which() == 1; });
        w.patternTabs->setCurrentWidget(pattern);
        pickRow(*pattern->msgPattern, 3);
        modalShown([&] { press(pattern->cmdPattern_Analyse); });
        w.patternTabs->setCurrentWidget(setBall);
        pickRow(*setBall->msgSetBall, 3);
        modalShown([&] { press(setBall->cmdSetBall_Analyse); });
        w.sstNo->setCurrentWidget(wa1);
        ASSERT_GE(wa1->msgWa->rows(), 3);
        pickRow(*wa1->msgWa, 2);
        ui().savePaths.push_back(outPath());
        press(wa1->cmdWa_Out);
    }
    qint64 viewsInTheFile()
    {
        return scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'view'"));
    }
};

TEST_F(AnalysisWhileRead, EachAnalysisShowsWhatItShowsAloneAndWaitsForNoOtherProgramThatLetsItRead)
{
    for (const OtherProgramHoldKind& h : {kReader, kReaderKeyed, kWriteLock}) {
        SCOPED_TRACE(h.what);
        frmMain& w = openFreshFolder(h.keyed, {});
        const qint64 views = viewsInTheFile();
        // Alone with the database first: what each analysis shows.
        const QStringList alone = everyAnalysis(w);
        ASSERT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_FALSE(alone.last().isEmpty()) << "the 和１ export wrote nothing";
        // Each analysis once more for other rows, so that each below builds its views anew.
        elsewhere(w);
        ASSERT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();

        SetDbBusyTimeoutForTest(60000);  // a wait would be long and show as begun
        OtherProgramHold other(DB_Path(), h.key());
        ASSERT_TRUE(other.hold(h.sql));
        const qint64 before = dbBusyWaitsBegunForTest();
        EXPECT_EQ(everyAnalysis(w), alone);
        EXPECT_EQ(dbBusyWaitsBegunForTest(), before) << "an analysis waited for the other program";
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(ui().pointer, int(vbDefault));
        other.release();
        SetDbBusyTimeoutForTest(0);
        EXPECT_EQ(viewsInTheFile(), views) << "an analysis wrote a view into the file";
        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
}

}  // namespace
}  // namespace ruzi::test
