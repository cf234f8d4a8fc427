/*
 * Builds the area tab: a filter list above the area grid, three drill-down buttons and a CSV
 * button. APattern_Last holds the filter text the grid was last filled with. The list's change
 * handler compares against it, and restoreSettings sets it before selecting, so a restored choice
 * refills nothing. APattern_Disp fills through the shared stat-grid fill and resets the pick and
 * sort state. The drill-downs hand the grid and the window's redisplay hook to runDrillDown.
 */
#include "tabs_pattern/apattern_tab.h"

#include "core/busy_window.h"
#include "core/globals.h"
#include "platform/flex_grid.h"
#include "platform/vb_value.h"
#include "tabs_pattern/frm_drill_result.h"
#include "tabs_pattern/pattern_csv.h"
#include "tabs_pattern/pattern_sql.h"
#include "tabs_pattern/tabs_pattern_keys.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ruzi {

APatternTab::APatternTab(StatTabContext ctx, QWidget* parent) : StatTabBase(std::move(ctx), parent)
{
    setObjectName(QStringLiteral("APatternTab"));
    cmbAPattern = new QComboBox(this);
    cmbAPattern->setObjectName(QStringLiteral("cmbAPattern"));
    cmbAPattern->setEditable(false);
    {
        const QSignalBlocker block(cmbAPattern);
        cmbAPattern->addItems(apatternItems());
    }
    // The first item is taken as the applied filter, so a later change is compared against it.
    APattern_Last = cmbAPattern->currentText();
    msgAPattern = makeGrid("msgAPattern", 1860, patternGridTip());
    cmdAPattern_Analyse = makeButton("cmdAPattern_Analyse", QStringLiteral("次回"),
                                     QStringLiteral("指定エリアの次回のデータを表示します"));
    cmdPattern = makeButton("cmdPattern", QStringLiteral("奇偶"),
                            QStringLiteral("指定エリアパターンの奇数偶数パターンを表示します"));
    cmdAPattern_AVR = makeButton("cmdAPattern_AVR", QStringLiteral("平均"),
                                 QStringLiteral("指定エリアパターンの平均値を表示します"));
    cmdAPattern_Out = makeButton("cmdAPattern_Out", QStringLiteral("CSV"),
                                 QStringLiteral("エリアパターン出現回数をCSV出力します"));

    auto* left = new QVBoxLayout;
    left->addWidget(cmbAPattern);
    left->addWidget(msgAPattern, 1);
    auto* right = new QVBoxLayout;
    // The three drill-down buttons stack at the top; the stretch pushes the CSV button to the
    // bottom.
    for (QPushButton* b : {cmdAPattern_Analyse, cmdPattern, cmdAPattern_AVR})
        right->addWidget(b);
    right->addStretch(1);
    right->addWidget(cmdAPattern_Out);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addLayout(left);
    row->addLayout(right);
    row->addStretch(1);

    connect(cmbAPattern, &QComboBox::currentIndexChanged, this, [this] { cmbAPattern_Click(); });
    connect(cmdAPattern_Out, &QPushButton::clicked, this, [this] { cmdAPattern_Out_Click(); });
    onMouseRelease(cmdAPattern_Analyse, [this] { drillDown(DrillKind::APattern); });
    onMouseRelease(cmdPattern, [this] { drillDown(DrillKind::APattern_Pattern); });
    onMouseRelease(cmdAPattern_AVR, [this] { drillDown(DrillKind::APattern_AVR); });
    bindStatGrid(*msgAPattern, StatGrid::APattern, gridHooks());
}

void APatternTab::registerFills(RebuildFills& fills)
{
    fills.set(FillStep::APattern_Disp, [this] { return APattern_Disp(); });
}

std::vector<QComboBox*> APatternTab::wheelCombos() const { return {cmbAPattern}; }

void APatternTab::restoreSettings()
{
    const double n = Val(INI_Read(Ini_File, APattern_Listindex_Key));
    int index = 0;
    // A hand-edited index outside the list falls back to the default.
    if (n >= 0 && n < cmbAPattern->count() && n == static_cast<int>(n))
        index = static_cast<int>(n);
    // The applied text is set first, so the selection refills nothing here: the grid is
    // filled by the first rebuild, when its query exists.
    APattern_Last = cmbAPattern->itemText(index);
    cmbAPattern->setCurrentIndex(index);
}

void APatternTab::saveSettings()
{
    INI_Write(Ini_File, APattern_Listindex_Key, QString::number(cmbAPattern->currentIndex()));
}

bool APatternTab::APattern_Disp()
{
    if (!fillGrid(*msgAPattern, StatGrid::APattern, APattern_Col_Def, APattern_Row_Cnt,
                  apatternFilter(cmbAPattern->currentIndex()), true))
        return false;
    // The pick is cleared to -1 and the sort state goes back to its fill values, so a pick or sort
    // made before the refill does not carry over.
    APattern_Row = -1;
    APattern_Col = 2;
    APattern_Sort = 4;
    msgAPattern->setVisible(true);
    return true;
}

void APatternTab::cmbAPattern_Click()
{
    // APattern_Last is updated before the refill, so reselecting the same item after a failed
    // refill does not try it again.
    if (cmbAPattern->currentText() == APattern_Last)
        return;
    APattern_Last = cmbAPattern->currentText();
    {
        // The window's data redisplay and the grid refill run under one busy window; the grid gets
        // the focus after the hourglass ends.
        BusyWindow busy(this);
        if (ctx_.dataRedisp)
            ctx_.dataRedisp();
        APattern_Disp();
    }
    focusGrid(*msgAPattern);
}

void APatternTab::drillDown(DrillKind kind)
{
    DrillHost host;
    host.grid = msgAPattern;
    host.mainWindow = window();
    host.dataRedisp = ctx_.dataRedisp;
    runDrillDown(kind, host);
}

void APatternTab::cmdAPattern_Out_Click()
{
    const int index = cmbAPattern->currentIndex();
    exportGrid(*msgAPattern, StatGrid::APattern, apatternFilter(index),
               apatternCsvTitle(kikanTitle(), apatternFilter(index).isEmpty() ? QString() : cmbAPattern->currentText()));
}

}  // namespace ruzi
