// From a run to the past records: セット in the result window adds to the prediction
// list, the exit stores the list, the next start shows it again, and once the predicted
// draw is in the history the records show among the past records with their hits.
#include "generator/prediction_run.h"
#include "platform/flex_grid.h"
#include "results/frm_no_disp.h"
#include "shell/shell_test.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace ruzi::test {
namespace {

NumberMask Mask(std::initializer_list<int> numbers)
{
    NumberMask m = 0;
    for (int n : numbers)
        m |= NumberMask{1} << n;
    return m;
}

using ResultRoundTrip = ShellTest;

TEST_F(ResultRoundTrip, SetPredictionsAreStoredAtExitAndBecomePastRecordsWithTheirHits)
{
    load(SmallHistory());  // the next draw is 106
    insertStoredPredictions(106, {"10-20-30-40-41-42"});
    {
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        // A run left three survivors; the user sets the first and the last.
        const std::vector<NumberMask> survivors{Mask({1, 2, 3, 4, 5, 6}), Mask({6, 7, 8, 9, 10, 11}),
                                                Mask({6, 7, 20, 24, 35, 43})};
        QTimer::singleShot(0, [] {
            auto* dlg = qobject_cast<frmNo_Disp*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->setChecked(0, true);
            dlg->setChecked(2, true);
            dlg->cmdSet->click();
            dlg->cmdEnd->click();
        });
        Open_frmNo_Disp(survivors, Survivor_Count_Text(3), w.results, &w);
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_EQ(w.results->items(),
                  QStringList({"01-02-03-04-05-06", "06-07-20-24-35-43", "10-20-30-40-41-42"}));
        ASSERT_TRUE(closeWindow());
    }
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:06-07-20-24-35-43", "3:10-20-30-40-41-42"}));

    // The next start shows them as the coming draw's predictions.
    {
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        EXPECT_EQ(w.results->items(),
                  QStringList({"01-02-03-04-05-06", "06-07-20-24-35-43", "10-20-30-40-41-42"}));
        EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("3組"));
        ASSERT_TRUE(closeWindow());
    }

    // Draw 106 arrives: 6 7 8 24 35 36, bonus 43.
    auto draws = SmallHistory();
    draws.push_back(MakeDraw(106, "2020-02-10", {6, 7, 8, 24, 35, 36}, 43, "A"));
    load(draws);
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(w.results->items().isEmpty());
    EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第107回"));
    FlexGrid& g = *w.results->msgResult;
    ASSERT_EQ(g.rows(), 4);
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(g.textMatrix(r, 0), QStringLiteral("106回"));
    EXPECT_EQ(g.textMatrix(2, 1), QStringLiteral("06"));
    // 06 07 24 35 drawn (red), 43 the bonus (blue), 20 not drawn.
    const VbColor red = 0x0000FF, blue = 0xFF0000;
    EXPECT_EQ(g.cellForeColorAt(2, 1), red);
    EXPECT_EQ(g.cellForeColorAt(2, 2), red);
    EXPECT_EQ(g.cellForeColorAt(2, 3), vbWindowText);
    EXPECT_EQ(g.cellForeColorAt(2, 4), red);
    EXPECT_EQ(g.cellForeColorAt(2, 5), red);
    EXPECT_EQ(g.cellForeColorAt(2, 6), blue);
    EXPECT_EQ(g.cellForeColorAt(1, 6), red);  // 01-02-03-04-05-06: only 6
    EXPECT_EQ(g.cellForeColorAt(1, 1), vbWindowText);
}

}  // namespace
}  // namespace ruzi::test
