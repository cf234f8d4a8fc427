/*
 * The set-ball tab fills msgSetBall from the set-ball count query with no filter, and places the
 * current cell at row 1, column 0. The rebuild's SetBall_Disp step calls this fill. The 次回 button
 * acts on mouse release and hands the grid, the draw list, the main window and the redisplay
 * callback to runSetBallAnalyse. The CSV button exports the same unfiltered query under the
 * period's title.
 */
#include "tabs_pattern/set_ball_tab.h"

#include "core/globals.h"
#include "platform/flex_grid.h"
#include "tabs_pattern/frm_setball_bunseki.h"
#include "tabs_pattern/pattern_csv.h"
#include "tabs_pattern/pattern_sql.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruzi {

SetBallTab::SetBallTab(StatTabContext ctx, QWidget* parent) : StatTabBase(std::move(ctx), parent)
{
    setObjectName(QStringLiteral("SetBallTab"));
    msgSetBall = makeGrid("msgSetBall", 1860, patternGridTip());
    cmdSetBall_Analyse = makeButton("cmdSetBall_Analyse", QStringLiteral("次回"),
                                    QStringLiteral("指定セット球の次回のデータを表示します"));
    cmdSetBall_Out = makeButton("cmdSetBall_Out", QStringLiteral("CSV"),
                                QStringLiteral("セット球パターン出現回数をCSV出力します"));
    auto* right = new QVBoxLayout;
    right->addWidget(cmdSetBall_Analyse);
    right->addStretch(1);
    right->addWidget(cmdSetBall_Out);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(msgSetBall);
    row->addLayout(right);
    row->addStretch(1);

    connect(cmdSetBall_Out, &QPushButton::clicked, this, [this] { cmdSetBall_Out_Click(); });
    bindStatGrid(*msgSetBall, StatGrid::SetBall, gridHooks());
    onMouseRelease(cmdSetBall_Analyse, [this] { cmdSetBall_Analyse_MouseUp(); });
}

void SetBallTab::registerFills(RebuildFills& fills)
{
    fills.set(FillStep::SetBall_Disp, [this] { return SetBall_Disp(); });
}

bool SetBallTab::SetBall_Disp()
{
    if (!fillGrid(*msgSetBall, StatGrid::SetBall, SetBall_Col_Def, SetBall_Row_Cnt, QString()))
        return false;
    // After the fill, the current cell is placed on the first data row and the value column.
    msgSetBall->setRow(1);
    msgSetBall->setCol(0);
    msgSetBall->setVisible(true);
    return true;
}

void SetBallTab::cmdSetBall_Analyse_MouseUp()
{
    // The braces fill SetBallHost in field order: msgSetBall, msgData, mainWindow, dataRedisp.
    runSetBallAnalyse({msgSetBall, msgData, window(), ctx_.dataRedisp});
}

void SetBallTab::cmdSetBall_Out_Click()
{
    // This tab has no filter, so both the export and its title carry no filter text.
    exportGrid(*msgSetBall, StatGrid::SetBall, QString(), setBallCsvTitle(kikanTitle()));
}

}  // namespace ruzi
