/*
 * Draws a bar chart of the AVR_Bunseki tallies. The constructor lays out every widget in twips,
 * with 38 hidden, zero-height bars and 38 count labels placed kStep apart. Form_Load sets the
 * caption and legend from the choice, refuses to open when the table holds nothing, and calls
 * AVR_Bunseki_Graph_Disp, which reads the rows, gets their bar heights and shows a bar and a count
 * for each nonzero height. cmdOut_Click reads the rows again and writes them to a CSV file.
 * showAvrBunseki runs the window modally only after Form_Load has succeeded.
 */
#include "tabs_pattern/frm_avr_bunseki.h"

#include "core/busy_window.h"
#include "core/csv/csv_out_frame.h"
#include "core/grid/bar_labels.h"
#include "core/grid/grid_col_def.h"
#include "core/grid/grid_helpers.h"
#include "platform/fit_marks.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "platform/window_fit.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace ruzi {

namespace {
// Converts twips to pixels at 15 twips a pixel, truncating, so the window width 13815 becomes 921.
QRect twips(int l, int t, int w, int h) { return {l / 15, t / 15, w / 15, h / 15}; }
constexpr int kBars = 38;
// Bar i starts at kBarLeft + i * kStep, so bar 0 starts at 3435 and bar 37 at 13425, ending at
// 13575, inside the grid's right edge at 105 + 13550 = 13655. kLabelLeft works out to 3375, so a
// 270-wide label and a 150-wide bar are both centred on 3510 for bar 0.
constexpr int kBarLeft = 3435, kBarWidth = 150, kStep = 270;
// A count stands centred over its bar's column, one step wide, clear of its neighbours.
constexpr int kLabelLeft = kBarLeft - (kStep - kBarWidth) / 2, kLabelWidth = kStep, kLabelHeight = 195;
// The grid's top is the line the bars are measured from: barTop(0) is 1035, and every bar ends
// there.
constexpr int kGridLeft = 105, kGridTop = 1005;
// With the label height, kLabelTop works out to 1035 - 800 - 195 + 30 = 70.
constexpr int kBarArea = 800;
// Every bar stands on one base line just inside the grid's upper edge.
constexpr int barTop(int height) { return kGridTop - height + 30; }
// The counts sit just above the tallest possible bar.
constexpr int kLabelTop = barTop(0) - kBarArea - kLabelHeight + 30;
}  // namespace

FrmAVRBunseki::FrmAVRBunseki(const AvrBunsekiChoice& choice, QWidget* parent) : QDialog(parent), choice_(choice)
{
    setObjectName(QStringLiteral("frmAVR_Bunseki"));
    setWindowTitle(QStringLiteral("分析"));
    // Every bar and label below sits at an absolute twip offset, so the window keeps one size, 921
    // by 139 pixels.
    setFixedSize(13815 / 15, 2085 / 15);
    dropMaximizeButton(this);
    sstGraph = new QTabWidget(this);
    sstGraph->setObjectName(QStringLiteral("sstGraph"));
    sstGraph->setGeometry(twips(0, 0, 13815, 1425));
    sstGraph->setFocusPolicy(Qt::NoFocus);
    // The tab control is the backdrop the legend, the bars and the grid stand on.
    MarkIntendedOverlay(sstGraph);
    Label11 = new QLabel(this);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->setFrameShape(QFrame::Box);
    Label11->setGeometry(twips(100, 100, 3200, 300));
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(twips(200, 180, 3000, 180));
    MarkIntendedOverlay(Label8);  // the legend inside the framed title
    // Each bar starts hidden at zero height on the base line; Graph_Disp later gives it a height
    // and shows it. The object names count from 1 while the array counts from 0.
    for (int i = 0; i < kBars; ++i) {
        auto* bar = new QFrame(this);
        bar->setObjectName(QStringLiteral("picGraph2(%1)").arg(i + 1));
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setAutoFillBackground(true);
        QPalette p = bar->palette();
        p.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));  // &HFF00, green
        bar->setPalette(p);
        bar->setGeometry(twips(kBarLeft + i * kStep, barTop(0), kBarWidth, 0));
        bar->hide();
        MarkIntendedOverlay(bar);  // stands on the grid's upper edge
        picGraph2[static_cast<size_t>(i)] = bar;
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("lblGraph2(%1)").arg(i + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(barLabelFont(label->font(), kLabelWidth / 15));
        label->setGeometry(twips(kLabelLeft + i * kStep, kLabelTop, kLabelWidth, kLabelHeight));
        label->hide();
        lblGraph2[static_cast<size_t>(i)] = label;
    }
    msgGraph = new FlexGrid(this);
    msgGraph->setObjectName(QStringLiteral("msgGraph"));
    msgGraph->setGeometry(twips(kGridLeft, kGridTop, 13550, 375));
    msgGraph->setToolTip(QStringLiteral("平均値＝小数点はすべて切り捨て"));
    msgGraph->setFocusPolicy(Qt::NoFocus);
    MarkShowsAllData(msgGraph);
    cmdOut = new QPushButton(QStringLiteral("CSV出力"), this);
    cmdOut->setObjectName(QStringLiteral("cmdOut"));
    cmdOut->setGeometry(twips(100, 1440, 1695, 375));
    cmdOut->setAutoDefault(false);
    cmdEnd = new QPushButton(QStringLiteral("閉じる"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setGeometry(twips(12000, 1440, 1695, 375));
    cmdEnd->setAutoDefault(false);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setGeometry(twips(0, 1830, 13815, 255));
    setTabOrder(cmdOut, cmdEnd);
    connect(cmdOut, &QPushButton::clicked, this, [this] { cmdOut_Click(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { cmdEnd_Click(); });
}

void FrmAVRBunseki::AVR_Bunseki_Title_Set()
{
    // Column 0 gets its header "平均値" later, in Graph_Disp. Column c from 1 onward is headed c + 2
    // (column 1 "3", column 2 "4"), and each of these is 270 wide, the same step as the bars.
    AVR_Bunseki_Col_Def[0] = {QString(), true, 4, 3220};
    for (size_t c = 1; c < AVR_Bunseki_Col_Def.size(); ++c)
        AVR_Bunseki_Col_Def[c] = {QString::number(c + 2), true, 4, 270};
}

bool FrmAVRBunseki::Form_Load()
{
    setWindowTitle(avrBunsekiCaption(choice_));
    Label8->setText(avrBunsekiLegend(choice_.target));
    // readAvrBunsekiAny reports in `any` whether AVR_Bunseki holds a row. A false return is a
    // failed read, and the window then stays unshown with no message from here.
    bool any = false;
    if (!readAvrBunsekiAny(any))
        return false;
    if (!any) {
        MsgBox(QStringLiteral("対象の分析データは存在しません!"), vbExclamation,
               QStringLiteral("分析データ表示不可"));
        return false;
    }
    AVR_Bunseki_Title_Set();
    // Puts every bar back to the constructor's hidden, zero-height state, so a bar from an earlier
    // display never stays up.
    for (int i = 0; i < kBars; ++i) {
        picGraph2[static_cast<size_t>(i)]->setGeometry(twips(kBarLeft + i * kStep, barTop(0), kBarWidth, 0));
        picGraph2[static_cast<size_t>(i)]->hide();
        lblGraph2[static_cast<size_t>(i)]->hide();
    }
    // The result is not checked: after a failed graph read the window still opens, with the header
    // row and no bars.
    AVR_Bunseki_Graph_Disp();
    return true;
}

bool FrmAVRBunseki::AVR_Bunseki_Graph_Disp()
{
    Grid_Init(*msgGraph, AVR_Bunseki_Col_Def, 0, graphRowCnt_);
    msgGraph->setTextMatrix(0, 0, QStringLiteral("平均値"));
    msgGraph->setRows(1);  // the header row alone: the grid is the bars' scale
    msgGraph->setVisible(true);
    std::vector<AvrBunsekiRow> rows;
    if (!readAvrBunsekiGraph(rows))
        return false;
    // heights[r] belongs to rows[r], and row r is drawn as bar r. Rows past the 38th have no bar
    // and are skipped.
    const std::vector<int> heights = avrBunsekiBarHeights(rows);
    // One font for the counts, small enough for the widest to leave a gap to the next.
    QStringList counts;
    // Only bars that will be shown add their count here, so the count of a hidden bar cannot
    // shrink the shared font.
    for (size_t r = 0; r < rows.size() && r < picGraph2.size(); ++r)
        if (heights[r] != 0)
            counts << QString::number(rows[r].wcnt.toLongLong());
    const QFont countFont = barLabelFont(font(), kLabelWidth / 15, counts);
    for (size_t r = 0; r < rows.size() && r < picGraph2.size(); ++r) {
        QFrame* bar = picGraph2[r];
        QLabel* label = lblGraph2[r];
        if (heights[r] == 0) {
            bar->hide();
            label->hide();
        } else {
            const QString count = QString::number(rows[r].wcnt.toLongLong());
            const int left = kBarLeft + static_cast<int>(r) * kStep;
            // The top is barTop(height) and the bottom stays at 1035; for example, a bar 400 twips
            // tall spans 635 to 1035.
            bar->setGeometry(twips(left, barTop(heights[r]), kBarWidth, heights[r]));
            bar->setToolTip(count);
            bar->show();
            label->setFont(countFont);
            label->setText(count);
            const QRect column = twips(kLabelLeft + static_cast<int>(r) * kStep, kLabelTop, kLabelWidth, kLabelHeight);
            label->setGeometry(
                barLabelRect(countFont, column.left(), column.width(), count, column.top(), column.height()));
            label->setToolTip(count);
            label->show();
        }
        // Lets the window repaint as each bar appears.
        DoEvents();
    }
    return true;
}

void FrmAVRBunseki::cmdOut_Click()
{
    // The caption and the legend are taken before the file dialog and go into the file's head.
    const QString caption = windowTitle();
    const QString legend = Label8->text();
    // The dialog reads caption & "出力ファイル指定".
    const QString path = askCsvFile(caption + QStringLiteral("出力"));
    if (path.isEmpty())
        return;
    // The rows are read afresh rather than taken from the bars, so every row read is written,
    // including averages that have no bar.
    std::vector<AvrBunsekiRow> rows;
    bool read = false;
    {
        // The busy window lasts only for the read and is gone before writing begins.
        BusyWindow busy(this);
        read = readAvrBunsekiGraph(rows);
    }
    // A failed read has shown its message; no file is written.
    if (!read)
        return;
    // The writer stops at the first head or line that fails, because the lambda then returns
    // false.
    writeCsvFile(path, this, [&](CsvWriter& w) {
        if (!AVR_Bunseki_Out_Head(w, caption, legend))
            return false;
        for (const AvrBunsekiRow& r : rows)
            if (!AVR_Bunseki_Out_Line(w, r))
                return false;
        return true;
    });
}

void showAvrBunseki(const AvrBunsekiChoice& choice, QWidget* parent)
{
    FrmAVRBunseki w(choice, parent);
    if (!w.Form_Load())
        return;
    w.exec();
}

}  // namespace ruzi
