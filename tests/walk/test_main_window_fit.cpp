// How the main window uses its room: it opens within a 1366×768 screen, a taller window
// gives the draw list the extra height and a wider one gives the statistics row the extra
// width, the message band spans the window, the analysis graph stands right above the
// selection row, and hiding analysis options moves none of the others.
#include "walk/walk_fixture.h"

#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"
#include "shell/frm_main.h"
#include "support/window_fit_check.h"
#include "tabs_number/aisyo_tab.h"
#include "tabs_number/analyse_graph.h"
#include "tabs_number/no_tab.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ruzi::test {
namespace {

// Fixture shared by the four tests. It opens a main window on a generated history of 2000 draws,
// in the font set below, and finds the analysis graph panel among the window's panels.
class MainWindowFit : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The application font is saved before it is replaced, and TearDown restores it after the
        // shell is torn down, so later tests measure text in the font they expect.
        savedFont_ = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
        load(GenerateHistory(2000));  // counts of four digits, as in the public history
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        // Pending layout and show events run here, so the sizes the tests read are the settled
        // ones.
        QApplication::processEvents();
        main = &w;
        // If several panels cast to AnalyseGraphPanel, the last one is kept. The assertion below
        // stops the test when none does.
        for (MainPanel* p : w.panels())
            if (auto* g = dynamic_cast<AnalyseGraphPanel*>(p))
                graph = g;
        ASSERT_NE(graph, nullptr);
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        QApplication::setFont(savedFont_);
    }
    // Resizes, then pumps events, so geometry read right afterwards reflects the new size and not
    // the old layout.
    void resizeTo(int w, int h)
    {
        main->resize(w, h);
        QApplication::processEvents();
    }
    // Gives the widget's rectangle in its top-level window's coordinates: its origin is mapped up
    // through its parents, and its own size is kept. This lets controls under different parents be
    // compared.
    static QRect inWindow(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

    frmMain* main = nullptr;
    AnalyseGraphPanel* graph = nullptr;
    QFont savedFont_;
};

TEST_F(MainWindowFit, OpensWithinTheSmallestScreenAndGivesExtraRoomToListAndStatistics)
{
    // The frame size is the window with its title bar and border, as EstimatedFrameSize reckons
    // it. It must fit within kFitScreenArea, and the window must not have opened below its own
    // minimum size hint.
    const QSize frame = EstimatedFrameSize(main);
    EXPECT_LE(frame.width(), kFitScreenArea.width());
    EXPECT_LE(frame.height(), kFitScreenArea.height());
    EXPECT_LE(main->minimumSizeHint().width(), main->width());
    EXPECT_LE(main->minimumSizeHint().height(), main->height());

    const int listHeight = main->drawList->msgData->height();
    const int statsHeight = main->sstNo->height();
    const int noWidth = main->sstNo->width() + main->patternTabs->width() + main->sstAisyo->width() +
                        main->sstAVR_Graph->width();
    // Worked case: the window grows 300 px wider and 200 px taller. The draw list must take all
    // 200 px of the extra height, the number tabs none of it, and the four tab controls of the
    // statistics row together at least 280 of the 300 px.
    resizeTo(main->width() + 300, main->height() + 200);
    EXPECT_EQ(main->drawList->msgData->height(), listHeight + 200);
    EXPECT_EQ(main->sstNo->height(), statsHeight);
    EXPECT_GE(main->sstNo->width() + main->patternTabs->width() + main->sstAisyo->width() +
                  main->sstAVR_Graph->width(),
              noWidth + 280);
}

TEST_F(MainWindowFit, MessageBandSpansTheWindowAndTheGraphStandsOnTheSelectionRow)
{
    // Checked at the opening width and again 250 px wider, so a band or graph that keeps a fixed
    // width or place fails at one of the two.
    for (int width : {main->width(), main->width() + 250}) {
        resizeTo(width, main->height());
        const QRect band = inWindow(main->picMSG);
        const QRect central = main->centralWidget()->geometry();
        // The 8 px of slack against the central widget's width allows for layout margins.
        EXPECT_GE(band.width(), central.width() - 8) << "window width " << width;
        // This is the distance from the graph slot's bottom edge to the selection slot's top edge.
        // At most 6 px means the graph sits right above the row.
        const int gap = inWindow(main->selectionSlot).top() - inWindow(main->graphSlot).bottom();
        EXPECT_LE(gap, 6) << "window width " << width;
    }
}

TEST_F(MainWindowFit, HiddenAnalysisOptionsLeaveTheOthersInPlace)
{
    std::vector<QPoint> before;
    // The top-left corner of every option is recorded by index, so each one can be compared after
    // two are hidden.
    for (QRadioButton* b : graph->optAnalyse)
        before.push_back(inWindow(b).topLeft());
    const QPoint kurai = inWindow(graph->cmdKurai).topLeft();
    // If the layout closed the gap left by the first two options, the rest would shift. The loop
    // starting at index 2 checks that they stay put.
    graph->optAnalyse[0]->hide();
    graph->optAnalyse[1]->hide();
    QApplication::processEvents();
    for (size_t i = 2; i < graph->optAnalyse.size(); ++i)
        EXPECT_EQ(inWindow(graph->optAnalyse[i]).topLeft(), before[i]) << "option " << i;
    EXPECT_EQ(inWindow(graph->cmdKurai).topLeft(), kurai);
    // Once shown again, every option, including the two that were hidden, must be back at its
    // first place.
    graph->optAnalyse[0]->show();
    graph->optAnalyse[1]->show();
    QApplication::processEvents();
    for (size_t i = 0; i < graph->optAnalyse.size(); ++i)
        EXPECT_EQ(inWindow(graph->optAnalyse[i]).topLeft(), before[i]) << "option " << i;
}

TEST_F(MainWindowFit, EveryKindOfTheNumberAndCompatibilityTabsFits)
{
    // The number and compatibility tabs are looked up by class among the panels. Both must be
    // found before their options can be clicked.
    NoTab* no = nullptr;
    AisyoTab* aisyo = nullptr;
    for (MainPanel* p : main->panels()) {
        if (auto* t = dynamic_cast<NoTab*>(p))
            no = t;
        if (auto* t = dynamic_cast<AisyoTab*>(p))
            aisyo = t;
    }
    ASSERT_NE(no, nullptr);
    ASSERT_NE(aisyo, nullptr);
    // Each tab is brought to the front so that the fit check sees the controls each kind shows.
    main->sstNo->setCurrentWidget(no);
    main->sstAisyo->setCurrentWidget(aisyo);
    // Each kind is clicked in turn and the whole window is checked after each click. A failure
    // names the kind and lists every problem reported.
    for (QRadioButton* kind : no->optNo) {
        kind->click();
        QApplication::processEvents();
        const QStringList p = WindowFitProblems(main);
        EXPECT_TRUE(p.isEmpty()) << kind->text().toStdString() << ":\n" << p.join(QLatin1Char('\n')).toStdString();
    }
    for (QRadioButton* kind : aisyo->optAisyo) {
        kind->click();
        QApplication::processEvents();
        const QStringList p = WindowFitProblems(main);
        EXPECT_TRUE(p.isEmpty()) << kind->text().toStdString() << ":\n" << p.join(QLatin1Char('\n')).toStdString();
    }
}

}  // namespace
}  // namespace ruzi::test
