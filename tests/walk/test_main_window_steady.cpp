// The main window holds still: whatever the data (empty or full past records), the period
// (全回数 against 直近 10), the kind of the number tab or the focus help, every visible
// control keeps its place and size in the window, on every tab page and while the draw
// list fills, and the window keeps one minimum size and its size. The status bar stays
// one line high; a help text too long for it is cut there and shown whole in its tool tip.
#include "walk/walk_fixture.h"

#include "core/db/db_access.h"
#include "core/grid/grid_helpers.h"
#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "platform/fit_marks.h"
#include "platform/flex_grid.h"
#include "results/result_panel.h"
#include "shell/frm_main.h"
#include "shell/status_panel.h"
#include "support/control_places.h"
#include "tabs_number/no_tab.h"
#include "tabs_pattern/avr_tab.h"

#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include <functional>

namespace ruzi::test {
namespace {

// Controls whose drawing is the data: the co-appearance bars with their counts, the
// scrolling text of the message band. The number grid's width follows its kind; its place
// does not.
PlaceRule MainWindowRule(const QWidget* w)
{
    const QString name = w->objectName();
    if (IsIntendedOverlay(w) || name.startsWith(QLatin1String("picGraph_")) ||
        name.startsWith(QLatin1String("lblGraph_")))
        return PlaceRule::Free;
    if (name == QLatin1String("msgNo"))
        return PlaceRule::SizeFollows;
    return PlaceRule::Steady;
}

class MainWindowSteady : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        savedFont_ = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));  // as the program sets it
        load(GenerateHistory(2000));
        // Past records of the two latest draws, with hits.
        insertStoredPredictions(2000, {"01-02-03-04-05-06", "10-20-30-40-41-42", "07-08-09-11-12-13"});
        insertStoredPredictions(1999, {"01-12-23-34-38-43", "05-15-25-35-36-37"});
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        QApplication::processEvents();
        main = &w;
        for (MainPanel* p : w.panels()) {
            if (auto* t = dynamic_cast<NoTab*>(p))
                no = t;
            if (auto* t = dynamic_cast<AvrTab*>(p))
                avr = t;
        }
        ASSERT_NE(no, nullptr);
        ASSERT_NE(avr, nullptr);
        ASSERT_TRUE(w.results->msgResult->isVisible() || w.results->sstResult->currentIndex() == 0);
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        QApplication::setFont(savedFont_);
    }
    ControlPlaces places() { return ControlPlacesOnEveryTab(main, MainWindowRule); }
    static void emptyPastRecords()
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data"), QStringLiteral("fixture")));
    }
    // A new main window on the same database, at the size it opens with.
    void reopen()
    {
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        QApplication::processEvents();
        main = &w;
        no = nullptr;
        avr = nullptr;
    }
    static void settle() { QApplication::processEvents(); }

    frmMain* main = nullptr;
    NoTab* no = nullptr;
    AvrTab* avr = nullptr;
    QFont savedFont_;
};

TEST_F(MainWindowSteady, NoControlMovesWhateverThePeriodTheKindTheHelpOrThePastRecords)
{
    const ControlPlaces full = places();
    ASSERT_GT(full.rects.size(), 100);
    ASSERT_TRUE(full.unsteady.isEmpty()) << full.unsteady.join(QLatin1Char('\n')).toStdString();

    struct State {
        const char* name;
        std::function<void()> enter;
    };
    const std::vector<State> states{
        {"period 直近 10", [&] { main->fraTime->optTime[1]->click(); }},
        {"period 全回数 again", [&] { main->fraTime->optTime[0]->click(); }},
        {"number kind 連", [&] { no->optNo[1]->click(); }},
        {"number kind 連-1飛", [&] { no->optNo[4]->click(); }},
        {"number kind 素数", [&] { no->optNo[8]->click(); }},
        {"number kind 単 again", [&] { no->optNo[0]->click(); }},
        {"focus on the average grid",
         [&] {
             main->patternTabs->setCurrentIndex(0);
             avr->msgAVR->setFocus(Qt::OtherFocusReason);
         }},
        {"a past record selected",
         [&] {
             main->results->sstResult->setCurrentIndex(1);
             Grid_Row_Select(*main->results->msgResult, 2);
         }},
        {"past records emptied",
         [&] {
             emptyPastRecords();
             ASSERT_TRUE(main->Result_Disp());
             ASSERT_TRUE(main->results->msgResult->isHidden());
         }},
        {"started with no past records",
         [&] {
             ASSERT_TRUE(closeWindow());
             reopen();
             ASSERT_TRUE(main->results->msgResult->isHidden());
         }},
    };
    for (const State& s : states) {
        s.enter();
        settle();
        const QStringList moved = MovedControls(full, places());
        EXPECT_TRUE(moved.isEmpty()) << s.name << ": " << moved.size() << " change(s)\n  "
                                     << moved.join(QStringLiteral("\n  ")).toStdString();
    }
}

// The grids keep their room while they fill: sampled from the message pump the fill runs,
// with the draw list hidden mid-fill, no control stands elsewhere or takes another size.
TEST_F(MainWindowSteady, NoControlMovesWhileTheDrawListFills)
{
    const ControlPlaces full = places();
    QStringList moved;
    bool sampledMidFill = false;
    QTimer sampler;
    sampler.setInterval(0);
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        if (!main->drawList->msgData->isHidden())
            return;
        sampledMidFill = true;
        for (const QString& m : MovedControls(full, ControlPlacesNow(main, MainWindowRule)))
            if (!moved.contains(m))
                moved << m;
    });
    sampler.start();
    main->fraTime->optTime[1]->click();  // 直近 10
    main->fraTime->optTime[0]->click();  // 全回数: 2000 rows
    main->drawList->cmdDisp->click();    // 全表示: written and painted again
    sampler.stop();
    ASSERT_TRUE(sampledMidFill);
    EXPECT_TRUE(moved.isEmpty()) << moved.size() << " change(s)\n  "
                                 << moved.join(QStringLiteral("\n  ")).toStdString();
}

TEST_F(MainWindowSteady, TheStatusBarStaysOneLineAndALongHelpShowsWholeInItsToolTip)
{
    StatusPanel* panel = main->statusPanel;
    const int barHeight = main->StatusBar1->height();
    const int listHeight = main->drawList->height();
    main->patternTabs->setCurrentIndex(0);
    avr->msgAVR->setFocus(Qt::OtherFocusReason);
    settle();
    // The text stays as it is, with its line break; the panel shows it on one line.
    ASSERT_TRUE(panel->text().endsWith(QStringLiteral("切り捨て\n)")));
    EXPECT_EQ(main->StatusBar1->height(), barHeight);
    EXPECT_EQ(main->drawList->height(), listHeight);
    EXPECT_FALSE(panel->shownText().contains(QLatin1Char('\n')));
    EXPECT_TRUE(panel->shownText().endsWith(QStringLiteral("切り捨て )")));
    EXPECT_TRUE(panel->tipText().isEmpty());

    // A narrow window cuts the help and gives it whole in the tool tip.
    main->resize(main->minimumSizeHint());
    panel->setMaximumWidth(300);
    settle();
    EXPECT_EQ(main->StatusBar1->height(), barHeight);
    EXPECT_TRUE(panel->shownText().endsWith(QStringLiteral("…")));
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(panel->shownText()), panel->contentsRect().width());
    EXPECT_EQ(panel->tipText(), panel->text());
}

}  // namespace
}  // namespace ruzi::test
