/*
 * Builds the average tab: the grid msgAVR, its three drill-down buttons and the trend graph beside
 * them. The grid's hooks and the rebuild's AVR_Graph_Draw step both redraw the trend, and each
 * button's mouse release starts its drill-down through drillDown. AVR_Graph_Draw reads the
 * period's averages and passes them to the graph with the average of the grid's current cell as
 * the mark.
 */
#include "tabs_pattern/avr_tab.h"

#include "core/globals.h"
#include "platform/flex_grid.h"
#include "platform/vb_value.h"
#include "tabs_pattern/avr_trend_graph.h"
#include "tabs_pattern/frm_drill_result.h"
#include "tabs_pattern/pattern_sql.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruzi {

AvrTab::AvrTab(StatTabContext ctx, QWidget* parent) : StatTabBase(std::move(ctx), parent)
{
    setObjectName(QStringLiteral("AvrTab"));
    msgAVR = makeGrid("msgAVR", 1400, avrGridTip());
    cmdAVR_Pattern = makeButton("cmdAVR_Pattern", QStringLiteral("奇偶"),
                                QStringLiteral("指定平均値の奇数偶数パターンを表示します"));
    cmdAVR_APattern = makeButton("cmdAVR_APattern", QStringLiteral("ｴﾘｱ"),
                                 QStringLiteral("指定平均値のエリアパターンを表示します"));
    cmdAVR_OUT = makeButton("cmdAVR_OUT", QStringLiteral("数字"),
                            QStringLiteral("指定平均値の数字別出現回数を表示します"));
    graph = new AvrTrendGraph(this);

    auto* left = new QVBoxLayout;
    left->addWidget(msgAVR, 1);
    auto* buttons = new QHBoxLayout;
    // The three buttons sit side by side under the grid, each 34 wide.
    for (QPushButton* b : {cmdAVR_Pattern, cmdAVR_APattern, cmdAVR_OUT}) {
        b->setFixedWidth(34);
        buttons->addWidget(b);
    }
    left->addLayout(buttons);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addLayout(left);
    // The graph is aligned to the top and the stretch after it keeps grid and graph on the left.
    row->addWidget(graph, 0, Qt::AlignTop);
    row->addStretch(1);

    // The grid's hooks get AVR_Graph_Draw as their redraw step, so the trend follows the grid.
    bindStatGrid(*msgAVR, StatGrid::AVR, gridHooks([this] { return AVR_Graph_Draw(); }));
    onMouseRelease(cmdAVR_Pattern, [this] { drillDown(DrillKind::AVR_Pattern); });
    onMouseRelease(cmdAVR_APattern, [this] { drillDown(DrillKind::AVR_APattern); });
    onMouseRelease(cmdAVR_OUT, [this] { drillDown(DrillKind::AVR_No); });
}

void AvrTab::registerFills(RebuildFills& fills)
{
    // Both fills run at their FillStep places in the rebuild; this only registers them.
    fills.set(FillStep::AVR_Disp, [this] { return AVR_Disp(); });
    fills.set(FillStep::AVR_Graph_Draw, [this] { return AVR_Graph_Draw(); });
}

bool AvrTab::AVR_Disp()
{
    // After a failed fill the grid is neither repositioned nor shown.
    if (!fillGrid(*msgAVR, StatGrid::AVR, AVR_Col_Def, AVR_Row_Cnt, QString()))
        return false;
    // Row 1 is the first row below the header row 0.
    msgAVR->setRow(1);
    msgAVR->setCol(0);
    msgAVR->setVisible(true);
    return true;
}

void AvrTab::drillDown(DrillKind kind)
{
    DrillHost host;
    host.grid = msgAVR;
    host.mainWindow = window();
    host.dataRedisp = ctx_.dataRedisp;
    host.wheelRehook = wheelRehook;
    // Evaluated when the drill-down asks for it, so it reads AVR_Row at that time; -1, the header
    // row 0 and rows past the end give no value.
    host.chosenAvr = [this]() -> std::optional<QString> {
        if (AVR_Row < 1 || AVR_Row >= msgAVR->rows())
            return std::nullopt;
        return msgAVR->textMatrix(AVR_Row, 0);
    };
    runDrillDown(kind, host);
}

bool AvrTab::AVR_Graph_Draw()
{
    std::vector<int> avrs;
    // On a failed read the graph is left as it was, since drawTrend is not reached.
    if (!readAvrGraph(avrs))
        return false;
    std::optional<int> mark;
    // AVR_Row -1 means no row is picked, so the trend is drawn without a mark.
    if (AVR_Row != -1)
        mark = static_cast<int>(Val(msgAVR->text()));
    graph->drawTrend(std::move(avrs), mark);
    return true;
}

}  // namespace ruzi
