// The set-ball next-draw window: caption, bars and counts, and the all-zero tally.
#include "../history/history_test.h"
#include "platform/flex_grid.h"
#include "tabs_pattern/frm_setball_bunseki.h"

#include "core/globals.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>

namespace ruzi::test {
namespace {

// Each test runs on the small history, in which draw 105 exists and draw 999 does not.
class FrmSetBallBunsekiTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        load(SmallHistory());
    }
};

TEST_F(FrmSetBallBunsekiTest, BarsStandOnTheGridWithTheirCounts)
{
    // Tally 4 for A and 2 for B; every other ball has 0.
    ASSERT_TRUE(buildSetBallNext({4, 2, 0, 0, 0, 0, 0, 0, 0, 0}, 105));
    FrmSetBallBunseki w(QStringLiteral("B"));
    ASSERT_TRUE(w.Form_Load());
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("【次回セット球出現回数】  B"));
    EXPECT_EQ(w.msgGraph->textMatrix(0, 1), QStringLiteral("A"));
    EXPECT_EQ(w.msgGraph->textMatrix(0, 10), QStringLiteral("J"));
    EXPECT_TRUE(w.picGraph2[0]->isVisible());
    // The largest count gets the full bar of 2350 units, shown as 2350 / 15 pixels; B's count of 2
    // is half of 4, so its bar gets 1175 units, or 1175 / 15 pixels.
    EXPECT_EQ(w.picGraph2[0]->height(), 2350 / 15);
    EXPECT_EQ(w.picGraph2[1]->height(), 1175 / 15);
    // Bars of different heights share one baseline: their bottom edges match.
    EXPECT_EQ(w.picGraph2[0]->geometry().bottom() + 1, w.picGraph2[1]->geometry().bottom() + 1);
    EXPECT_EQ(w.lblGraph2[0]->text(), QStringLiteral("4"));
    EXPECT_EQ(w.lblGraph2[1]->text(), QStringLiteral("2"));
    // A ball with a zero count shows neither its bar nor its count label.
    for (size_t i = 2; i < 10; ++i) {
        EXPECT_FALSE(w.picGraph2[i]->isVisible()) << i;
        EXPECT_FALSE(w.lblGraph2[i]->isVisible()) << i;
    }
}

TEST_F(FrmSetBallBunsekiTest, BallOnlyInTheNewestDrawShowsNoBar)
{
    // An empty tally, as when the chosen ball appears only in the newest draw, shows no bar and
    // raises no message.
    ASSERT_TRUE(buildSetBallNext({}, 105));
    FrmSetBallBunseki w(QStringLiteral("D"));
    ASSERT_TRUE(w.Form_Load());
    w.show();
    for (size_t i = 0; i < 10; ++i)
        EXPECT_FALSE(w.picGraph2[i]->isVisible() || w.lblGraph2[i]->isVisible()) << i;
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(FrmSetBallBunsekiTest, NoRowIsReportedAndTheWindowStaysShut)
{
    // The saved query is built for draw 999, which has no row, so Form_Load reports this and
    // returns false.
    ASSERT_TRUE(buildSetBallNext({1}, 999));
    FrmSetBallBunseki w(QStringLiteral("A"));
    EXPECT_FALSE(w.Form_Load());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("分析データ表示不可"));
}

TEST_F(FrmSetBallBunsekiTest, ButtonTalliesTheDrawListAndOpensTheWindowForTheRememberedRow)
{
    FlexGrid setBallGrid, list;
    setBallGrid.setRows(3);
    setBallGrid.setCols(3);
    setBallGrid.setTextMatrix(1, 0, QStringLiteral("A"));
    setBallGrid.setTextMatrix(2, 0, QStringLiteral("B"));
    setBallGrid.show();
    // The remembered pick is SetBall_Row 1, the row holding A; the caption below expects A, so the
    // window follows SetBall_Row and not the grid's current row.
    setBallGrid.setRow(2);  // the keyboard moved away from the picked row
    const QString newestFirst = QStringLiteral("EAJDAACABA");
    list.setRows(newestFirst.size() + 1);
    list.setCols(47);
    for (int r = 1; r <= newestFirst.size(); ++r) {
        // Draw numbers run from 105 down to 96 (106 - r), newest first, and column 46 holds each
        // draw's set ball.
        list.setTextMatrix(r, 0, QStringLiteral("%1回").arg(106 - r));
        list.setTextMatrix(r, 46, newestFirst.mid(r - 1, 1));
    }
    SetBall_Row = 1;
    QStringList captions;
    // Each modal window that opens has its caption and the height of its picGraph2(1) bar
    // recorded, then is closed so the run can go on.
    const WhenModalShows closeModal([&](QWidget* w) {
        captions << w->windowTitle();
        const auto bars = w->findChildren<QFrame*>(QStringLiteral("picGraph2(1)"));
        if (!bars.isEmpty())
            captions << QString::number(bars[0]->height());
        w->close();
    });
    bool redisp = false;
    // The fourth member is a callback that sets redisp; the run is expected to call it.
    runSetBallAnalyse({&setBallGrid, &list, nullptr, [&] { return redisp = true; }});
    // SetBall_Row is a global, so it is reset before later tests read it.
    SetBall_Row = -1;
    EXPECT_TRUE(redisp);
    // Every ball in the tally has count 1, which is also the maximum, so the bar looked up gets
    // the full 2350 / 15 pixels.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("【次回セット球出現回数】  A"), QString::number(2350 / 15)}));
    SetBallTally t{};
    bool found = false;
    ASSERT_TRUE(readSetBallNext(t, found));
    // Oldest to newest the balls are A B A C A A D J A E, and the draws after each A are B, C, A,
    // D and E: one count for each of A to E.
    EXPECT_EQ(t, (SetBallTally{1, 1, 1, 1, 1, 0, 0, 0, 0, 0}));
}

TEST_F(FrmSetBallBunsekiTest, ButtonWithoutAPickedRowSaysSo)
{
    FlexGrid setBallGrid, list;
    setBallGrid.show();
    // -1 means no set ball has been picked, so the button shows a message and opens no window.
    SetBall_Row = -1;
    runSetBallAnalyse({&setBallGrid, &list, nullptr, {}});
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("対象セット球を設定してください！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("セット球未指定"));
}

}  // namespace
}  // namespace ruzi::test
