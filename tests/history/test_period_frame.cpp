// The period frame: each real choice rebuilds once, busy; lists, remembered values and the
// controls of other tabs follow the kind.
#include "history/period_frame.h"
#include "history/stats_rebuild.h"
#include "history_test.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ruzi::test {
namespace {

// Puts a PeriodFrame beside one push button and one radio button registered as kind controls, and
// replaces its rebuild and colouring hooks with counters, so each test can count rebuilds and see
// which controls follow the period kind.
class PeriodFrameTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        auto draws = SmallHistory();
        // Two more draws with the average 18 (as 104): the most frequent average.
        draws.push_back(MakeDraw(106, "2020-02-10", {1, 2, 3, 30, 35, 40}, 9, "E"));
        // Sums 111 and 110 over six truncate to 18, as 104's 113 does, so 18 holds three draws
        // while every other average holds one.
        draws.push_back(MakeDraw(107, "2020-02-13", {5, 10, 15, 20, 25, 35}, 9, "E"));
        load(draws);
        // Frame, button and option are children of host, so resetting host in TearDown deletes all
        // of them.
        host = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(host.get());
        frame = new PeriodFrame(host.get());
        button = new QPushButton(host.get());
        option = new QRadioButton(host.get());
        layout->addWidget(frame);
        layout->addWidget(button);
        layout->addWidget(option);
        // Registered controls follow the kind: the tests below expect the button disabled and the
        // option hidden under month-week and average, and both back under all draws.
        frame->addKindButton(button);
        frame->addKindOption(option);
        // Counts each rebuild and records the period it saw, then runs the real aggregation so
        // Q_past_data follows the choice; setting rebuildResult to false makes the hook report
        // failure even when the aggregation succeeds.
        frame->rebuild = [this] {
            ++rebuilds;
            periods.push_back(frame->period());
            return Past_Data_Syukei(frame->period(), {}) && rebuildResult;
        };
        // Counted only after a rebuild that succeeded: two rebuilds give two, a failed one gives
        // none.
        frame->selNoColor = [this] { ++coloured; };
        host->show();
        // Builds the saved queries once for the default period, because the frame itself rebuilds
        // nothing until a choice is made.
        ASSERT_TRUE(Period_Queries_Build({}));
    }
    void TearDown() override
    {
        // The widgets go first, while the base fixture still holds what it set up.
        host.reset();
        HistoryTest::TearDown();
    }
    // Number of draws in the period that was rebuilt last.
    qint64 periodDraws() { return scalar(QStringLiteral("SELECT COUNT(*) FROM Q_past_data")); }

    std::unique_ptr<QWidget> host;
    PeriodFrame* frame = nullptr;
    QPushButton* button = nullptr;
    QRadioButton* option = nullptr;
    int rebuilds = 0;
    int coloured = 0;
    bool rebuildResult = true;
    std::vector<PeriodChoice> periods;
};

TEST_F(PeriodFrameTest, StartsWithAllDrawsAndTheListsHidden)
{
    EXPECT_TRUE(frame->optTime[0]->isChecked());
    // The list holds 128 entries with 9999 selected, the same value period() reports as recent
    // under all draws.
    EXPECT_EQ(frame->cmbTime->count(), 128);
    EXPECT_EQ(frame->cmbTime->currentText(), QStringLiteral("9999"));
    EXPECT_EQ(frame->cmbTime->itemText(100), QStringLiteral("105"));
    EXPECT_EQ(frame->cmbTime->itemText(120), QStringLiteral("300"));
    EXPECT_EQ(frame->cmbMM->itemText(0), QStringLiteral(" 1"));
    EXPECT_EQ(frame->cmbMM->itemText(11), QStringLiteral("12"));
    EXPECT_EQ(frame->cmbWeek->itemText(0), QStringLiteral("全"));
    EXPECT_EQ(frame->cmbAVR->count(), 38);
    for (QWidget* w : {static_cast<QWidget*>(frame->cmbTime), static_cast<QWidget*>(frame->lblTime),
                       static_cast<QWidget*>(frame->cmbMM), static_cast<QWidget*>(frame->cmbWeek),
                       static_cast<QWidget*>(frame->lblWeek), static_cast<QWidget*>(frame->cmbAVR)})
        EXPECT_FALSE(w->isVisible());
    // Building the frame makes no rebuild, and none of the value lists shows under all draws.
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(frame->period().kind, PeriodKind::All);
    EXPECT_EQ(frame->period().recent, 9999);
}

TEST_F(PeriodFrameTest, RecentDrawsRebuildOnlyWhenTheValueChanges)
{
    // Choosing the kind rebuilds once with the default of 10; setting the same value again changes
    // nothing, while a new value rebuilds and is kept in Last_Time.
    frame->optTime[1]->setChecked(true);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(frame->cmbTime->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(frame->cmbTime->isVisible());
    EXPECT_EQ(periods.back().recent, 10);
    frame->cmbTime->setCurrentText(QStringLiteral("10"));
    EXPECT_EQ(rebuilds, 1);
    frame->cmbTime->setCurrentText(QStringLiteral("3"));
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(frame->Last_Time, 3);
    EXPECT_EQ(periodDraws(), 3);
    EXPECT_EQ(coloured, 2);
    // Busy around each rebuild, enabled afterwards.
    EXPECT_EQ(ui().pointerHistory, (std::vector<int>{11, 0, 11, 0}));
    EXPECT_TRUE(host->isEnabled());
}

TEST_F(PeriodFrameTest, MonthAndWeekStartAtJanuaryAllWeeksAndDisableTheWholeHistoryControls)
{
    // Both lists start at index 0, January and all weeks, which holds the four January draws 101
    // to 104.
    frame->optTime[2]->setChecked(true);
    EXPECT_EQ(rebuilds, 1);
    EXPECT_EQ(frame->cmbMM->currentText(), QStringLiteral(" 1"));
    EXPECT_EQ(frame->cmbWeek->currentText(), QStringLiteral("全"));
    EXPECT_EQ(periodDraws(), 4);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(option->isVisible());
    EXPECT_FALSE(frame->cmbTime->isVisible());
    EXPECT_TRUE(frame->cmbWeek->isVisible());

    frame->cmbWeek->setCurrentIndex(2);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(periodDraws(), 1);
    // Reselecting the current week fires no change, so there is no rebuild.
    frame->cmbWeek->setCurrentIndex(2);
    EXPECT_EQ(rebuilds, 2);
    frame->cmbWeek->setCurrentIndex(0);
    EXPECT_EQ(rebuilds, 3);
    EXPECT_EQ(periods.back().week, 0);
    EXPECT_EQ(periodDraws(), 4);

    // A month and week without draws: an empty period, and the program goes on.
    frame->cmbMM->setCurrentIndex(2);
    // Index 2 of cmbMM is March and index 3 of cmbWeek is week 3; each change rebuilds on its own,
    // giving two more rebuilds.
    frame->cmbWeek->setCurrentIndex(3);
    EXPECT_EQ(rebuilds, 5);
    EXPECT_EQ(periodDraws(), 0);
    EXPECT_TRUE(host->isVisible());

    frame->optTime[0]->setChecked(true);
    EXPECT_EQ(rebuilds, 6);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(option->isVisible());
    // Back to all draws: the five of SmallHistory plus 106 and 107.
    EXPECT_EQ(periodDraws(), 7);
}

TEST_F(PeriodFrameTest, AverageStartsAtTheMostFrequentAverageAndRefusesOneWithoutDraws)
{
    frame->optTime[1]->setChecked(true);
    ASSERT_EQ(rebuilds, 1);
    // Switching from recent to average is one more rebuild, at the average held by most draws.
    frame->optTime[3]->setChecked(true);
    EXPECT_EQ(rebuilds, 2);
    EXPECT_EQ(frame->cmbAVR->currentText(), QStringLiteral("18"));
    EXPECT_EQ(frame->Last_AVR, 18);
    EXPECT_EQ(periodDraws(), 3);  // 104, 106, 107
    EXPECT_FALSE(button->isEnabled());

    // No draw has the average 40, so the frame shows the message, rebuilds nothing and puts the
    // list back to 18.
    frame->cmbAVR->setCurrentText(QStringLiteral("40"));
    EXPECT_EQ(rebuilds, 2);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("該当データはありません！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("データなし"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_EQ(frame->cmbAVR->currentText(), QStringLiteral("18"));

    // Only 103 has the average 23 (141 over six, truncated).
    frame->cmbAVR->setCurrentText(QStringLiteral("23"));
    EXPECT_EQ(rebuilds, 3);
    EXPECT_EQ(periodDraws(), 1);
}

TEST_F(PeriodFrameTest, AFailedRebuildClosesTheWindow)
{
    // The hook now fails: the window is hidden rather than disabled, the pointer is back to 0 and
    // nothing is coloured.
    rebuildResult = false;
    frame->optTime[1]->setChecked(true);
    EXPECT_EQ(coloured, 0);
    EXPECT_FALSE(host->isVisible());
    EXPECT_TRUE(host->isEnabled());
    EXPECT_EQ(ui().pointer, 0);
}

}  // namespace
}  // namespace ruzi::test
