// The analysis graph on the main window's side: what a rebuild draws, each kind's bars,
// the options and their guards, clicks on the graph's header and the busy label.
#include "analyse_graph_test.h"
#include "support/grid_click.h"
#include "core/grid/grid_helpers.h"
#include "tabs_number/analyse_graph_sql.h"
#include "support/framed_grab.h"
#include "support/bar_label_check.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QThread>

namespace ruzi::test {
namespace {

// Four draws around 5-7: the bonus 6 in the middle (matches 1飛), 6 among the six (does
// not), 6 absent (matches), and one without 5 or 7.
std::vector<DrawRecord> BonusHistory()
{
    return {
        MakeDraw(201, "2021-01-04", {5, 7, 10, 20, 30, 40}, 6, "A"),
        MakeDraw(202, "2021-01-07", {5, 6, 7, 20, 30, 41}, 1, "B"),
        MakeDraw(203, "2021-01-11", {5, 7, 11, 21, 31, 42}, 1, "A"),
        MakeDraw(204, "2021-01-14", {1, 2, 3, 4, 8, 9}, 5, "C"),
    };
}

// Ten draws; 7 in four of them.
std::vector<DrawRecord> TenDrawHistory()
{
    std::vector<DrawRecord> out;
    for (int i = 0; i < 10; ++i) {
        // Draw i holds 10+i, then 21 to 24, then 7 in the four oldest draws (300 to 303) or 30+i
        // otherwise. Every bonus is 43.
        std::array<int, 6> no{10 + i, 21, 22, 23, 24, i < 4 ? 7 : 30 + i};
        // All draws share one date, so only the draw number orders them.
        out.push_back(MakeDraw(300 + i, "2021-02-01", no, 43, "A"));
    }
    return out;
}

TEST_F(AnalyseGraphTest, RebuildOnTheRealHistoryDrawsTheTopAverage)
{
    const auto draws = publicHistory();
    ASSERT_FALSE(draws.empty());
    load(draws);
    ASSERT_TRUE(rebuild());

    const QString top = avr->msgAVR->textMatrix(1, 0);
    // Column 0 holds the header text, and columns 1 to 43 belong to the numbers.
    EXPECT_EQ(graph->msgGraph->cols(), 44);
    EXPECT_EQ(graph->bars->bars().size(), 43u);
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("出現回数"));
    EXPECT_FALSE(graph->lblTitle->isHidden());
    EXPECT_EQ(graph->msgGraph->textMatrix(0, 0), QStringLiteral("平均値：") + top);
    EXPECT_FALSE(graph->msgGraph->isHidden());
    EXPECT_TRUE(graph->lblAnalyse->isHidden());
    EXPECT_FALSE(graph->Timer1->isActive());
    EXPECT_TRUE(graph->optAnalyse[0]->isChecked());
    EXPECT_TRUE(graph->optAnalyse[0]->isHidden());
    EXPECT_TRUE(Data_Change);

    // Every label is the number of draws of that average holding the number.
    std::array<int, 44> expected{};
    // A draw counts when its truncated average matches the top row of the average grid; for
    // example, a sum of 131 gives 21.
    for (const DrawRecord& d : draws) {
        int total = 0;
        for (int n : d.no)
            total += n;
        if (QString::number(total / 6) == top)
            for (int n : d.no)
                ++expected[static_cast<size_t>(n)];
    }
    int tallest = 0, largest = 0;
    for (int n = 1; n <= 43; ++n) {
        // A count of zero shows as a hidden label, which label() returns as "".
        EXPECT_EQ(label(n), expected[static_cast<size_t>(n)] ? QString::number(expected[static_cast<size_t>(n)]) : QString())
            << n;
        tallest = std::max(tallest, bar(n).height);
        largest = std::max(largest, expected[static_cast<size_t>(n)]);
        EXPECT_EQ(bar(n).color, QBColor(9));
    }
    // Bars are scaled so that the largest count reaches kGraphBarMax, and every number with that
    // count does too.
    EXPECT_EQ(tallest, kGraphBarMax);
    for (int n = 1; n <= 43; ++n) {
        if (expected[static_cast<size_t>(n)] == largest) {
            EXPECT_EQ(bar(n).height, kGraphBarMax) << n;
        }
    }
}

// Values of three digits (a number's count over a long history) read apart, each over its
// number's column of the header grid.
TEST_F(AnalyseGraphTest, ThreeDigitValuesReadApartOverTheirColumns)
{
    GraphBars bars{};
    for (int i = 0; i < kGraphNumbers; ++i) {
        GraphBar& b = bars[static_cast<size_t>(i)];
        b.barVisible = true;
        // Heights fall between 500 and 799, and captions between 280 and 339, all three digits.
        b.height = 500 + (i * 53) % 300;
        b.labelVisible = true;
        b.caption = QString::number(280 + (i * 37) % 60);
    }
    // A four-digit caption is the widest label the check must still fit into its column.
    bars[7].caption = QStringLiteral("1048");
    bars[8].barVisible = false;  // an interval of 0: its label "0" alone
    bars[8].caption = QStringLiteral("0");
    graph->bars->setFont(QFont(QStringLiteral("IPAPGothic"), 9));  // the program's font
    graph->bars->setBars(bars);
    const QFont font = graph->bars->labelFont();
    std::vector<ShownCount> row;
    // Column widths scaled down by 15 are compared with labelRect. x starts at the right edge of
    // column 0 and then walks each number's column.
    int x = graph->msgGraph->colWidth(0) / 15;
    for (int i = 0; i < kGraphNumbers; ++i) {
        const QRect r = graph->bars->labelRect(i);
        row.push_back({r, bars[static_cast<size_t>(i)].caption, font});
        const int w = graph->msgGraph->colWidth(i + 1) / 15;
        EXPECT_GE(r.left(), x) << i;
        EXPECT_LE(r.right(), x + w - 1) << i;
        x += w;
    }
    // An empty string means no two neighbouring labels touch.
    EXPECT_EQ(CountsRunTogether(row), QString());
}

TEST_F(AnalyseGraphTest, SkippedNumberMayBeTheBonusButNotAmongTheSix)
{
    load(BonusHistory());
    ASSERT_TRUE(rebuild());
    // Checking 1飛 refills the number grid and then graphs its first row.
    no->optNo[2]->setChecked(true);  // 1飛: refills and draws its top row
    ASSERT_EQ(no->msgNo->textMatrix(1, 0), QStringLiteral("5-7"));
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("当回出現回数"));
    EXPECT_EQ(graph->msgGraph->textMatrix(0, 0), QStringLiteral("5-7"));
    // 5 and 7 stand next to each other in 201 and 203. In 202 the 6 between them breaks the pair,
    // so 202's 41 stays unlabelled while 201's 10 and 203's 11 count once each.
    EXPECT_EQ(label(5), QStringLiteral("2"));  // draws 201 and 203
    EXPECT_EQ(label(7), QStringLiteral("2"));
    EXPECT_EQ(label(10), QStringLiteral("1"));
    EXPECT_EQ(label(11), QStringLiteral("1"));
    EXPECT_EQ(label(6), QString());   // the bonus of 201 is not drawn
    EXPECT_EQ(label(41), QString());  // 202 holds 6 among its six
    EXPECT_EQ(bar(5).height, kGraphBarMax);
    EXPECT_EQ(bar(10).height, 400);
    // A pair kind marks no header cell and offers neither 当回数字 nor 次回数字.
    for (int n = 1; n <= 43; ++n)
        EXPECT_EQ(graph->msgGraph->cellBackColorAt(0, n), kGraphHeadBack) << n;
    EXPECT_TRUE(graph->optAnalyse[0]->isHidden());
    EXPECT_TRUE(graph->optAnalyse[1]->isHidden());
}

TEST_F(AnalyseGraphTest, PatternValueMatchingNoDrawShowsAnEmptyGraph)
{
    load(BonusHistory());
    ASSERT_TRUE(rebuild());
    // No draw in BonusHistory uses set ball J.
    ASSERT_TRUE(graph->Analyse_Graph(QStringLiteral("SetBall"), QStringLiteral("J")));
    EXPECT_EQ(visibleBars(), 0);
    for (int n = 1; n <= 43; ++n)
        EXPECT_EQ(label(n), QString());
    EXPECT_EQ(graph->msgGraph->textMatrix(0, 0), QStringLiteral("セット球：J"));
    EXPECT_FALSE(graph->msgGraph->isHidden());
    EXPECT_TRUE(graph->optAnalyse[0]->isChecked());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Q_past_data_Graph")), 0);
}

TEST_F(AnalyseGraphTest, SingleNumberMarksItsHeaderCellAndNextDrawTurnsItOrange)
{
    load(BonusHistory());
    ASSERT_TRUE(rebuild());
    // setChecked(true) on a radio button that is already checked emits nothing, so the test moves
    // away and back to force the redraw.
    no->optNo[1]->setChecked(true);
    no->optNo[0]->setChecked(true);  // back to 単: draws the top row
    const QString top = no->msgNo->textMatrix(1, 0);
    const int n = top.toInt();
    EXPECT_FALSE(graph->optAnalyse[0]->isHidden());
    EXPECT_FALSE(graph->optAnalyse[1]->isHidden());
    EXPECT_EQ(graph->msgGraph->cellBackColorAt(0, n), QBColor(9));
    EXPECT_EQ(graph->msgGraph->cellForeColorAt(0, n), QBColor(15));

    // 次回数字 of 5: 5 is in 201, 202 and 203, so 202, 203 and 204 are counted.
    for (int r = 1; r < no->msgNo->rows(); ++r)
        if (no->msgNo->textMatrix(r, 0) == QStringLiteral("5"))
            no->msgNo->setRow(r);
    no->msgNo->setCol(0);
    // The draws after 201 and 202 are 202 and 203, which both hold 5, so 5 counts 2. The draw
    // after 203 is 204, which holds 1, so 1 counts 1. 40 is in none of them.
    graph->optAnalyse[1]->setChecked(true);
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("次回出現回数"));
    EXPECT_EQ(graph->msgGraph->textMatrix(0, 0), QStringLiteral("5"));
    EXPECT_EQ(graph->msgGraph->cellBackColorAt(0, 5), kGraphNextMark);
    EXPECT_EQ(graph->msgGraph->cellForeColorAt(0, 5), QBColor(15));
    for (int i = 1; i <= 43; ++i) {
        if (bar(i).barVisible) {
            EXPECT_EQ(bar(i).color, kGraphNextMark);
        }
    }
    EXPECT_EQ(label(5), QStringLiteral("2"));
    EXPECT_EQ(label(1), QStringLiteral("1"));
    EXPECT_EQ(label(40), QString());
}

TEST_F(AnalyseGraphTest, OptionSetByTheRunItselfStartsNoSecondRun)
{
    load(BonusHistory());
    ASSERT_TRUE(rebuild());
    const int before = redisps;
    // A redraw goes through dataRedisp exactly once.
    graph->optAnalyse[2]->setChecked(true);
    EXPECT_EQ(redisps, before + 1);
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("平均間隔"));
    EXPECT_TRUE(graph->optAnalyse[0]->isHidden());

    // The number kind selects 当回数字 while it runs: that selection draws nothing more.
    no->msgNo->setRow(1);
    no->msgNo->setCol(0);
    // This run checks optAnalyse[0] itself. redisps staying the same shows that this check started
    // no second run.
    ASSERT_TRUE(graph->Analyse_Graph(QStringLiteral("No"), no->msgNo->text()));
    EXPECT_TRUE(graph->optAnalyse[0]->isChecked());
    EXPECT_EQ(redisps, before + 1);
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("当回出現回数"));
    EXPECT_FALSE(graph->running());
}

TEST_F(AnalyseGraphTest, OptionClickWhileDataChangeIsClearedOnlyMovesTheMark)
{
    load(BonusHistory());
    ASSERT_TRUE(rebuild());
    // With Data_Change cleared, the option click only moves the check mark; the graph keeps its
    // earlier kind.
    Data_Change = false;
    const int before = redisps;
    graph->optAnalyse[3]->setChecked(true);
    EXPECT_EQ(redisps, before);
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("出現回数"));
    EXPECT_TRUE(graph->optAnalyse[3]->isChecked());
}

TEST_F(AnalyseGraphTest, AverageIntervalOfTenDraws)
{
    load(TenDrawHistory());
    ASSERT_TRUE(rebuild());
    graph->optAnalyse[2]->setChecked(true);
    EXPECT_EQ(label(7), QStringLiteral("3"));   // 10 / 4 = 2.5
    EXPECT_EQ(label(21), QStringLiteral("1"));  // every draw
    // Each of 10 to 19 is drawn once in ten draws, so its interval of 10 is the largest.
    EXPECT_EQ(label(10), QStringLiteral("10"));
    EXPECT_EQ(bar(10).height, kGraphBarMax);
    EXPECT_EQ(label(1), QStringLiteral("0"));   // never drawn: "0" and no bar
    EXPECT_FALSE(bar(1).barVisible);
    EXPECT_EQ(label(43), QStringLiteral("0"));  // the bonus of every draw

    // 7 last appears in draw 303, and draws 304 to 309 follow it, which gives 6. 19 is in the
    // newest draw, 309, which gives 0.
    graph->optAnalyse[3]->setChecked(true);  // 直近間隔: 7 is in the four oldest
    EXPECT_EQ(label(7), QStringLiteral("6"));
    EXPECT_EQ(label(19), QStringLiteral("0"));
    graph->optAnalyse[4]->setChecked(true);  // 最長間隔
    EXPECT_EQ(label(7), QStringLiteral("6"));
    // 1 is never drawn, so its longest gap is all ten draws.
    EXPECT_EQ(label(1), QStringLiteral("10"));
    graph->optAnalyse[5]->setChecked(true);  // ２週以上連続
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("２週以上連続"));
    // 7 in four draws in a row and 21 in all ten each form one run. 10 appears only once, so it
    // forms none.
    EXPECT_EQ(label(7), QStringLiteral("1"));
    EXPECT_EQ(label(21), QStringLiteral("1"));
    EXPECT_EQ(label(10), QStringLiteral("0"));
}

TEST_F(AnalyseGraphTest, WalksUseThePeriodsDraws)
{
    load(TenDrawHistory());
    // Recent 3 keeps only the draws 307 to 309, listed newest first.
    ASSERT_TRUE(rebuild(PeriodChoice{PeriodKind::Recent, 3}));
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    std::vector<WalkDraw> draws;
    ASSERT_TRUE(graphPeriodDraws(cn, draws));
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].timeNo, 309);
    EXPECT_EQ(draws[2].timeNo, 307);
    graph->optAnalyse[3]->setChecked(true);
    // 7 is absent from 307 to 309, so its interval spans the whole period of 3.
    EXPECT_EQ(label(7), QStringLiteral("3"));  // not in the three newest
    EXPECT_EQ(label(43), QStringLiteral("3"));  // the bonus is never drawn
}

TEST_F(AnalyseGraphTest, EmptyHistoryGivesAnEmptyGraph)
{
    load({});
    ASSERT_TRUE(rebuild());
    // Kinds 1 to 6 all succeed on an empty history, with no bars and no message.
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(graph->Analyse_Graph(QString::number(k), QStringLiteral("5"), QStringLiteral("1"),
                                         QStringLiteral("1"), QStringLiteral("2")))
            << k;
        EXPECT_EQ(visibleBars(), 0) << k;
    }
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(AnalyseGraphTest, AFailedQueryStopsTheBusyLabelAndLeavesTheGraphHidden)
{
    load(BonusHistory());
    ASSERT_TRUE(rebuild());
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        // Without the Q_past_data view, the query of each kind fails.
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP VIEW Q_past_data"), QString()));
    }
    // Data_Change is cleared to check that a failed run does not set it again.
    Data_Change = false;
    for (const char* kind : {"AVR", "2", "3", "6"}) {
        ui().messages.clear();
        EXPECT_FALSE(graph->Analyse_Graph(QString::fromLatin1(kind), QStringLiteral("21"), QStringLiteral("1"),
                                          QStringLiteral("5"), QStringLiteral("2")))
            << kind;
        EXPECT_FALSE(ui().messages.empty()) << kind;  // the database layer's message
        EXPECT_FALSE(graph->Timer1->isActive());
        EXPECT_TRUE(graph->lblAnalyse->isHidden());
        EXPECT_TRUE(graph->msgGraph->isHidden());
        EXPECT_TRUE(graph->lblTitle->isHidden());
        EXPECT_FALSE(Data_Change);
        EXPECT_FALSE(graph->running());
    }
}

TEST_F(AnalyseGraphTest, PositionKindOpensTheDialogEveryTime)
{
    load(BonusHistory());
    ASSERT_TRUE(rebuild());
    dialogPos = QStringLiteral("1");
    dialogNo = QStringLiteral("5");
    dialogDisp = QStringLiteral("2");
    // Position 1 holds 5 in 201, 202 and 203. Their second numbers are 7, 6 and 7, so 7 counts 2
    // and 6 counts 1.
    graph->optAnalyse[6]->setChecked(true);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(rehooks, 1);
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("第1位が5の時"));
    EXPECT_EQ(graph->msgGraph->textMatrix(0, 0), QStringLiteral("第2位の数字"));
    EXPECT_EQ(label(5), QStringLiteral("3"));  // 201, 202 and 203 start with 5
    EXPECT_EQ(bar(5).height, kGraphBarMax);
    EXPECT_EQ(bar(5).color, QBColor(9));
    EXPECT_EQ(label(7), QStringLiteral("2"));
    EXPECT_EQ(label(6), QStringLiteral("1"));
    EXPECT_EQ(bar(7).color, QBColor(10));
    EXPECT_EQ(graph->msgGraph->cellBackColorAt(0, 5), QBColor(9));
    EXPECT_EQ(graph->msgGraph->cellForeColorAt(0, 5), QBColor(15));
    EXPECT_TRUE(graph->optAnalyse[0]->isHidden());
    EXPECT_TRUE(graph->optAnalyse[1]->isHidden());
    EXPECT_EQ(scalar(QStringLiteral("SELECT wCnt FROM Q_Kurai_Data WHERE Su = 7")), 2);

    // No draw has 43 first, so the graph is left with no bars and no labels.
    dialogNo = QStringLiteral("43");  // never first: N = 0
    graph->cmdKurai->click();
    EXPECT_EQ(dialogs, 2);
    EXPECT_EQ(visibleBars(), 0);
    for (int n = 1; n <= 43; ++n)
        EXPECT_EQ(label(n), QString());
}

TEST_F(AnalyseGraphTest, ClickOnTheGraphHeaderPicksTheNumbersRow)
{
    load(BonusHistory());
    ASSERT_TRUE(rebuild());
    window->show();
    no->optNo[1]->setChecked(true);
    no->optNo[0]->setChecked(true);
    ASSERT_FALSE(graph->optAnalyse[1]->isHidden());
    int row7 = -1;
    for (int r = 1; r < no->msgNo->rows(); ++r)
        if (no->msgNo->textMatrix(r, 0) == QStringLiteral("7"))
            row7 = r;
    ASSERT_GT(row7, 0);
    // A different row is selected first, so the click has to move the selection to 7's row.
    Grid_Row_Select(*no->msgNo, static_cast<std::int16_t>(row7 == 1 ? 2 : 1));

    // 7 is drawn in 201, 202 and 203, which gives label 3.
    ClickCell(*graph->msgGraph, 0, 7);
    EXPECT_EQ(no->msgNo->row(), row7);
    EXPECT_EQ(graph->msgGraph->textMatrix(0, 0), QStringLiteral("7"));
    EXPECT_EQ(graph->msgGraph->cellBackColorAt(0, 7), QBColor(9));
    EXPECT_EQ(label(7), QStringLiteral("3"));

    // A number with no row (never drawn) draws nothing and keeps the current row.
    ClickCell(*graph->msgGraph, 0, 43);
    EXPECT_EQ(no->msgNo->row(), row7);
    EXPECT_EQ(graph->msgGraph->textMatrix(0, 0), QStringLiteral("7"));
    // Right button and column 0 change nothing.
    ClickCell(*graph->msgGraph, 0, 5, Qt::RightButton);
    ClickCell(*graph->msgGraph, 0, 0);
    EXPECT_EQ(no->msgNo->row(), row7);
    EXPECT_EQ(graph->msgGraph->textMatrix(0, 0), QStringLiteral("7"));

    // After an interval kind the clicks do nothing.
    graph->optAnalyse[2]->setChecked(true);
    ClickCell(*graph->msgGraph, 0, 5);
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("平均間隔"));
}

TEST_F(AnalyseGraphTest, BusyLabelBlinksDuringALongRun)
{
    load(publicHistory());
    ASSERT_TRUE(rebuild());
    window->show();
    bool seen = false;
    const QString shots = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    // onYield runs during the walk. It checks once, while the busy label shows and its timer runs,
    // that the graph itself is hidden.
    graph->onYield = [&] {
        if (seen)
            return;
        if (!graph->lblAnalyse->isHidden() && graph->Timer1->isActive()) {
            seen = true;
            EXPECT_TRUE(graph->msgGraph->isHidden());
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                // Taken within the walk itself: the window paints into the picture at once.
                const QPixmap busy = window->grab();
                EXPECT_EQ(EmptyPictureReason(busy.toImage()), QString());
                busy.save(shots + QStringLiteral("/analyse_graph_busy.png"));
            }
            return;
        }
        // Sleeping 1 ms on each yield lets the blink timer fire before the walk ends.
        QThread::msleep(1);  // a slow machine: the walk outlasts a blink
    };
    no->msgNo->setRow(1);
    no->msgNo->setCol(0);
    ASSERT_TRUE(graph->Analyse_Graph(QStringLiteral("1"), no->msgNo->text()));
    EXPECT_TRUE(seen);
    // Once the run ends, the busy label is hidden, its timer is stopped and the graph shows again.
    EXPECT_TRUE(graph->lblAnalyse->isHidden());
    EXPECT_FALSE(graph->Timer1->isActive());
    EXPECT_FALSE(graph->msgGraph->isHidden());
    EXPECT_EQ(graph->lblTitle->text(), QStringLiteral("次回出現回数"));
    if (!shots.isEmpty()) {
        EXPECT_TRUE(SavePicture(window.get(), shots + QStringLiteral("/analyse_graph_done.png")));
    }
}

}  // namespace
}  // namespace ruzi::test
