/*
 * Shows the ten counts of the set ball that followed the chosen one as bars labelled "A" to "J".
 * The bars stand on a one-row header grid, and each count is written above its bar. The
 * runSetBallAnalyse function is the entry point. It reads the chosen letter from the remembered
 * row, reloads the draw list and builds the follow-up tally from the list's set-ball column and
 * its newest draw number. It then opens the window, whose Form_Load reads the tally back and
 * either refuses with a message or lays out the bars. Every coordinate is written in twips and
 * converted once by twips().
 */
#include "tabs_pattern/frm_setball_bunseki.h"

#include "core/busy_window.h"
#include "core/grid/grid_col_def.h"
#include "core/grid/grid_helpers.h"
#include "platform/fit_marks.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "core/globals.h"
#include "platform/window_fit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace ruzi {

namespace {
// Integer division by 15 turns twips into pixels. For example, kGridTop 2650 becomes 176 and a bar
// width of 400 becomes 26, so rounding can drop up to 14 twips per value.
QRect twips(int l, int t, int w, int h) { return {l / 15, t / 15, w / 15, h / 15}; }
// Bar i starts at 300 + i*800 twips. The tenth bar spans 7500 to 7900, which stays inside the
// 8295-twip window. The 800-twip step matches the 800-twip width given to each letter column in
// SetBall_Bunseki_Title_Set.
constexpr int kBarLeft = 300, kBarTop = 300, kBarWidth = 400, kBarHeight = 2350, kStep = 800;
constexpr int kLabelTop = 100, kLabelHeight = 195;
constexpr int kGridTop = 2650;
}  // namespace

FrmSetBallBunseki::FrmSetBallBunseki(const QString& chosenSetBall, QWidget* parent)
    : QDialog(parent), chosen_(chosenSetBall)
{
    setObjectName(QStringLiteral("frmSetBall_Bunseki"));
    setWindowTitle(QStringLiteral("分析"));
    setFixedSize(8295 / 15, 3975 / 15);
    dropMaximizeButton(this);
    sstGraph = new QTabWidget(this);
    sstGraph->setGeometry(twips(0, 0, 8295, 3105));
    sstGraph->setFocusPolicy(Qt::NoFocus);
    // The tab control is the backdrop the bars and the grid stand on.
    MarkIntendedOverlay(sstGraph);
    // Every bar starts with zero height and hidden. SetBall_Bunseki_Graph_Disp later sizes and
    // shows only the bars whose height is not 0.
    for (size_t i = 0; i < 10; ++i) {
        const int left = kBarLeft + static_cast<int>(i) * kStep;
        auto* bar = new QFrame(this);
        bar->setObjectName(QStringLiteral("picGraph2(%1)").arg(i + 1));
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setAutoFillBackground(true);
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, QColor(0x00, 0x00, 0xFF));  // QBColor(9), light blue
        bar->setPalette(p);
        bar->setGeometry(twips(left, kBarTop, kBarWidth, 0));
        bar->hide();
        MarkIntendedOverlay(bar);  // stands on the grid's upper edge
        picGraph2[i] = bar;
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblGraph2(%1)").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(twips(left, kLabelTop, kBarWidth, kLabelHeight));
        label->hide();
        lblGraph2[i] = label;
    }
    msgGraph = new FlexGrid(this);
    msgGraph->setObjectName(QStringLiteral("msgGraph"));
    msgGraph->setGeometry(twips(100, kGridTop, 8050, 375));
    msgGraph->setFocusPolicy(Qt::NoFocus);
    MarkShowsAllData(msgGraph);
    cmdEnd = new QPushButton(QStringLiteral("閉じる"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setGeometry(twips(6400, 3240, 1695, 375));
    cmdEnd->setAutoDefault(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setGeometry(twips(0, 3720, 8295, 255));
    connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
}

void FrmSetBallBunseki::SetBall_Bunseki_Title_Set()
{
    // Column 0 gets no title and zero width. Columns 1 to 10 get the letters from char 64+c: c=1
    // gives 'A' and c=10 gives 'J'.
    SetBall_Bunseki_Col_Def[0] = {QString(), false, 1, 0};
    for (size_t c = 1; c <= 10; ++c)
        SetBall_Bunseki_Col_Def[c] = {QString(QChar(static_cast<char16_t>(64 + c))), true, 4, 800};
}

bool FrmSetBallBunseki::Form_Load()
{
    // The caption is set before the read, so it already names the chosen set ball when the tally
    // turns out empty.
    setWindowTitle(QStringLiteral("【次回セット球出現回数】  ") + chosen_);
    SetBallTally tally{};
    bool found = false;
    // A failed read returns false without the empty-data message; only a successful read with no
    // row shows it.
    if (!readSetBallNext(tally, found))
        return false;
    if (!found) {
        MsgBox(QStringLiteral("対象の分析データは存在しません!"), vbExclamation,
               QStringLiteral("分析データ表示不可"));
        return false;
    }
    SetBall_Bunseki_Title_Set();
    SetBall_Bunseki_Graph_Disp(tally);
    return true;
}

bool FrmSetBallBunseki::SetBall_Bunseki_Graph_Disp(const SetBallTally& tally)
{
    // Grid_Init sizes the grid for SetBall_Bunseki_Row_Cnt rows, and setRows(1) then cuts it back
    // to the letter row.
    Grid_Init(*msgGraph, SetBall_Bunseki_Col_Def, 0, SetBall_Bunseki_Row_Cnt);
    msgGraph->setTextMatrix(0, 0, QString());
    msgGraph->setRows(1);  // the label row alone: the grid is the bars' scale
    msgGraph->setVisible(true);
    const std::array<int, 10> heights = setBallBarHeights(tally);
    for (size_t i = 0; i < 10; ++i) {
        if (heights[i] == 0) {
            picGraph2[i]->hide();
            lblGraph2[i]->hide();
            continue;
        }
        const int left = kBarLeft + static_cast<int>(i) * kStep;
        // Each bar's top is kGridTop - height + 30, so its bottom always sits 30 twips below the
        // grid's top edge. For example, a height of 1000 gives a top of 1680 and a bottom of 2680
        // twips.
        picGraph2[i]->setGeometry(twips(left, kGridTop - heights[i] + 30, kBarWidth, heights[i]));
        picGraph2[i]->show();
        lblGraph2[i]->setText(QString::number(tally[i]));
        lblGraph2[i]->show();
    }
    return true;
}

void showSetBallBunseki(const QString& chosenSetBall, QWidget* parent)
{
    // The dialog lives on the stack, and exec() holds this function until the window closes.
    FrmSetBallBunseki w(chosenSetBall, parent);
    if (!w.Form_Load())
        return;
    w.exec();
}

void runSetBallAnalyse(const SetBallHost& host)
{
    if (!host.msgSetBall || !host.msgData)
        return;
    FlexGrid& grid = *host.msgSetBall;
    // A hidden set-ball grid clears Bunseki_Target and stops before any check or message.
    if (!grid.isVisible()) {
        Bunseki_Target.clear();
        return;
    }
    if (SetBall_Row == -1) {
        MsgBox(QStringLiteral("対象セット球を設定してください！"), vbExclamation, QStringLiteral("セット球未指定"));
        return;
    }
    // A remembered row outside 1..rows-1 leaves the chosen letter empty; it does not stop the run.
    const QString chosen = SetBall_Row > 0 && SetBall_Row < grid.rows() ? grid.textMatrix(SetBall_Row, 0) : QString();
    bool built = false;
    {
        // The busy window lives only inside this block, so it is gone before the result window
        // opens.
        BusyWindow busy(host.mainWindow);
        if (host.dataRedisp)
            host.dataRedisp();
        const FlexGrid& list = *host.msgData;
        std::vector<QString> balls;
        // The set ball of each draw comes from column 46, starting at row 1 so that the heading
        // row is skipped.
        for (int r = 1; r < list.rows(); ++r)
            balls.push_back(list.textMatrix(r, 46));
        QString newest = list.rows() > 1 ? list.textMatrix(1, 0) : QString();
        // The draw number in row 1 carries one trailing character, which chop(1) drops. For
        // example, "1234回" becomes "1234". An empty list leaves "", which fails toLongLong, so
        // nothing is built and no window opens.
        newest.chop(1);  // "1234回"
        bool ok = false;
        const long long newestNo = newest.toLongLong(&ok);
        built = ok && buildSetBallNext(setBallNextTally(balls, chosen), newestNo);
    }
    if (built)
        showSetBallBunseki(chosen, host.mainWindow);
    // Focus returns to the grid on every path past the row check, whether or not the window was
    // shown.
    grid.setFocus();
}

}  // namespace ruzi
