// The selection analysis window of the six-number mode: its rows for the picks, the
// interval and set lines, セット only for six picks, and the hand-over to the prediction.
#include "selection_test.h"

#include "history/stats_rebuild.h"
#include "selection/analysis_rows.h"
#include "selection/draw_list_draw.h"
#include "selection/frm_analysis.h"
#include "platform/flex_grid.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace ruzi::test {
namespace {

// Draw 103 of AnalysisHistory, the newest draw that the rows compare against.
const std::array<int, 6> kNewest{2, 3, 13, 20, 33, 43};

// Builds the period from AnalysisHistory, giving each draw its time number, numbers and their
// mask.
PeriodHistory Period()
{
    std::vector<PeriodDraw> draws;
    for (const DrawRecord& d : AnalysisHistory())
        draws.push_back({static_cast<int>(d.timeNo), d.no, maskOf(d.no)});
    return PeriodHistory(std::move(draws));
}

TEST(SelectionAnalysisRowsTest, EveryRowOfSixPicks)
{
    const PeriodHistory h = Period();
    const std::vector<int> picks{1, 2, 3, 5, 7, 9};
    // 104 is the draw after the newest one, 103.
    const SelectionAnalysisRows r = selectionAnalysisRows(picks, kNewest, &h, 104);
    EXPECT_EQ(r.caption, QStringLiteral("第104回　組み合わせ分析"));
    EXPECT_TRUE(r.okEnabled);
    // Each Kurai row gives the 1-based positions of its numbers in the sorted picks: the primes 2,
    // 3, 5, 7 are picks 2 to 5. 和２ is 2+3 of the newest draw, 和４ holds its differences 3−2 and
    // 20−13, and スライド holds the newest numbers ±1 that are also picks.
    const std::vector<std::pair<QString, const char*>> rows{
        {r.kumi, "[01-02-03-05-07-09]"},
        {r.sosu, "[02,03,05,07]"}, {r.sosuKurai, "[2,3,4,5]"},
        {r.kisu, "[01,03,05,07,09]"}, {r.kisuKurai, "[1,3,4,5,6]"},
        {r.shimo, ""}, {r.shimoKurai, ""},
        {r.ren, "[01-02-03]"}, {r.renKurai, "[1,2,3]"},
        {r.tobi1, "[03-05-07-09]"}, {r.tobi1Kurai, "[3,4,5,6]"},
        {r.tobi2, ""}, {r.tobi2Kurai, ""},
        {r.baisu, "[01,02]"}, {r.baisuKurai, "[1,2]"},
        {r.zengo, ""}, {r.zengoKurai, ""},
        {r.cyokuzen, "[02,03]"}, {r.cyokuzenKurai, "[2,3]"},
        {r.slide, "[01,02,03]"}, {r.slideKurai, "[1,2,3]"},
        {r.wa1, "[01,02]"}, {r.wa1Kurai, "[1,2]"},
        {r.wa2, "[05]"}, {r.wa2Kurai, "[4]"},
        {r.wa3, "[03,05,07,09]"}, {r.wa3Kurai, "[3,4,5,6]"},
        {r.wa4, "[01,07]"}, {r.wa4Kurai, "[1,5]"},
        {r.kankaku, "01(1)-02(0)-03(0)-05()-07()-09()"},
    };
    // In kankaku, 2 and 3 were drawn in 103 (0) and 1 last in 102 (1), while 5, 7 and 9 never
    // appear in the period and keep empty brackets.
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].first, QString::fromUtf8(rows[i].second)) << "row " << i;
    // Six picks give all C(6,3) = 20 three-number sets, in ascending order.
    ASSERT_EQ(r.set3.size(), 20);
    EXPECT_EQ(r.set3[0], QStringLiteral("　01,02,03 :    2"));
    EXPECT_EQ(r.set3[19], QStringLiteral("　05,07,09 :    1"));
}

TEST(SelectionAnalysisRowsTest, SetLinesMarkTheNewestDrawAndShortSelectionsHaveFew)
{
    const PeriodHistory h = Period();
    const std::vector<int> three{2, 3, 13};
    const SelectionAnalysisRows r = selectionAnalysisRows(three, kNewest, &h, 104);
    EXPECT_FALSE(r.okEnabled);
    // The set drawn in 103 is marked ● while the next draw is 104.
    EXPECT_EQ(r.set3, QStringList{QStringLiteral("●02,03,13 :    3")});
    // One seen from a later next draw is no longer marked.
    EXPECT_EQ(selectionAnalysisRows(three, kNewest, &h, 105).set3,
              QStringList{QStringLiteral("　02,03,13 :    3")});
    const std::vector<int> two{2, 3};
    // Two picks make no three-number set.
    EXPECT_TRUE(selectionAnalysisRows(two, kNewest, &h, 104).set3.isEmpty());
    // Without the period the interval and the sets stay empty; the rest is filled.
    const SelectionAnalysisRows noPeriod = selectionAnalysisRows(three, kNewest, nullptr, 104);
    EXPECT_EQ(noPeriod.kankaku, QString());
    EXPECT_TRUE(noPeriod.set3.isEmpty());
    EXPECT_EQ(noPeriod.cyokuzen, QStringLiteral("[02,03,13]"));
}

TEST(DrawListDrawTest, TheFirstRowsNumbersWithoutTheBonusMark)
{
    // Column n+1 holds number n's cell and column 0 the draw's name.
    FlexGrid grid;
    grid.setCols(49);
    grid.setRows(1);
    // Row 0 is the header, so a grid with no data row gives no draw.
    EXPECT_EQ(drawListFirstDraw(grid), std::nullopt);  // header only
    grid.setRows(3);
    for (int n : {3, 11, 18, 25, 32, 40})
        grid.setTextMatrix(1, n + 1, QString::number(n));
    // Number 2's cell holds the bonus mark instead of a number and is skipped, which leaves the
    // six numbers.
    grid.setTextMatrix(1, 2 + 1, QStringLiteral("◎"));
    grid.setTextMatrix(1, 0, QStringLiteral("1234回"));
    grid.setTextMatrix(2, 2, QStringLiteral("1"));  // the second row is not read
    EXPECT_EQ(drawListFirstDraw(grid), (std::array<int, 6>{3, 11, 18, 25, 32, 40}));
}

class FrmAnalysisTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        load(AnalysisHistory());
        ASSERT_TRUE(Period_Queries_Build({}));
        host.drawListDraw = kNewest;
        host.nowTime = 104;
        // Counts the hand-over to the prediction that a confirmed セット makes.
        host.cmdSetClick = [this] { ++setClicks; };
    }
    // Runs the handler; `act` gets the open window (nullptr when none opened).
    void run(const std::function<void(frmAnalysis*)>& act)
    {
        // Records whether the timer already fired inside the window's modal loop. If it did not,
        // no window opened, and processEvents runs it with nullptr before act goes out of scope.
        bool acted = false;
        QTimer::singleShot(0, [&] {
            acted = true;
            act(qobject_cast<frmAnalysis*>(QApplication::activeModalWidget()));
        });
        frmMain_cmdAnalysis_Click(host);
        if (!acted) {
            QApplication::processEvents();
        }
    }
    AnalysisHost host;
    int setClicks = 0;
};

TEST_F(FrmAnalysisTest, SetWithSixPicksHandsThemToThePrediction)
{
    SetGroup(Sel_No_TBL, Sel_No_Cnt, {1, 2, 3, 5, 7, 9});
    QString caption, kankaku, sets;
    // The values are copied out inside act because the window closes on the click.
    run([&](frmAnalysis* f) {
        ASSERT_NE(f, nullptr);
        caption = f->windowTitle();
        kankaku = f->lblKankaku->text();
        sets = f->txt3set->toPlainText();
        EXPECT_EQ(f->lblRen->text(), QStringLiteral("[01-02-03]"));
        EXPECT_EQ(f->lbl1Tobi_Kurai->text(), QStringLiteral("[3,4,5,6]"));
        EXPECT_TRUE(f->cmdOK->isEnabled());
        f->cmdOK->click();
    });
    EXPECT_EQ(caption, QStringLiteral("第104回　組み合わせ分析"));
    EXPECT_EQ(kankaku, QStringLiteral("01(1)-02(0)-03(0)-05()-07()-09()"));
    EXPECT_TRUE(sets.startsWith(QStringLiteral("　01,02,03 :    2\n　01,02,05 :    1\n")));
    // セット sets Dlg_OK and calls the host's set hook once.
    EXPECT_TRUE(Dlg_OK);
    EXPECT_EQ(setClicks, 1);
}

TEST_F(FrmAnalysisTest, FewerPicksDisableSetAndClosingTakesNothingOver)
{
    SetGroup(Sel_No_TBL, Sel_No_Cnt, {2, 3, 13});
    run([&](frmAnalysis* f) {
        ASSERT_NE(f, nullptr);
        EXPECT_FALSE(f->cmdOK->isEnabled());
        // Three picks give the one set line, marked because it was drawn in 103.
        EXPECT_EQ(f->txt3set->toPlainText(), QStringLiteral("●02,03,13 :    3"));
        f->cmdCan->click();
    });
    EXPECT_FALSE(Dlg_OK);
    EXPECT_EQ(setClicks, 0);
}

TEST_F(FrmAnalysisTest, NoPickOpensNothingAndAnEmptyDrawListIsRefused)
{
    // With no pick nothing opens and nothing is reported.
    run([&](frmAnalysis* f) { EXPECT_EQ(f, nullptr); });
    EXPECT_TRUE(ui().messages.empty());

    SetGroup(Sel_No_TBL, Sel_No_Cnt, {2, 3, 13});
    // With picks but an empty draw list the analysis is refused with a message instead.
    host.drawListDraw.reset();
    run([&](frmAnalysis* f) { EXPECT_EQ(f, nullptr); });
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("分析不可"));
    EXPECT_EQ(setClicks, 0);
}

}  // namespace
}  // namespace ruzi::test
