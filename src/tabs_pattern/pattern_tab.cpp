/*
 * The odd/even tab fills msgPattern from the pattern count query, filtered by the odd-count combo.
 * It refills the grid when the combo's text changes and saves or restores the combo's choice in
 * the INI file. It passes its three drill-down buttons and its CSV button on to the shared
 * drill-down and export code. Ods_Cnt_Last holds the text that was last applied. It keeps
 * programmatic selections, such as the one in restoreSettings, from setting off a refill.
 * Pattern_Disp is registered as the Pattern_Disp step of the rebuild and resets the grid's
 * remembered row and sort state each time it runs.
 */
#include "tabs_pattern/pattern_tab.h"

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

PatternTab::PatternTab(StatTabContext ctx, QWidget* parent) : StatTabBase(std::move(ctx), parent)
{
    setObjectName(QStringLiteral("PatternTab"));
    cmbOds_Cnt = new QComboBox(this);
    cmbOds_Cnt->setObjectName(QStringLiteral("cmbOds_Cnt"));
    cmbOds_Cnt->setEditable(false);
    {
        // Signals are blocked so that adding the items, which selects "全", does not run
        // cmbOds_Cnt_Click before the grid exists.
        const QSignalBlocker block(cmbOds_Cnt);
        cmbOds_Cnt->addItems(odsCntItems());
    }
    // Starting from "全" makes the first real change of the filter the first one that refills.
    Ods_Cnt_Last = cmbOds_Cnt->currentText();
    msgPattern = makeGrid("msgPattern", 1920, patternGridTip());
    cmdPattern_Analyse = makeButton("cmdPattern_Analyse", QStringLiteral("次回"),
                                    QStringLiteral("指定奇数偶数パターンの次回のデータを表示します"));
    cmdAPattern = makeButton("cmdAPattern", QStringLiteral("ｴﾘｱ"),
                             QStringLiteral("指定奇数偶数パターンのエリアパターンを表示します"));
    cmdPattern_AVR = makeButton("cmdPattern_AVR", QStringLiteral("平均"),
                                QStringLiteral("指定奇数偶数パターンの平均値を表示します"));
    cmdPattern_OUT = makeButton("cmdPattern_OUT", QStringLiteral("CSV"),
                                QStringLiteral("奇数偶数パターン出現回数をCSV出力します"));

    auto* left = new QVBoxLayout;
    left->addWidget(cmbOds_Cnt);
    left->addWidget(msgPattern, 1);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : {cmdPattern_Analyse, cmdAPattern, cmdPattern_AVR})
        right->addWidget(b);
    right->addStretch(1);
    right->addWidget(cmdPattern_OUT);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addLayout(left);
    row->addLayout(right);
    row->addStretch(1);

    connect(cmbOds_Cnt, &QComboBox::currentIndexChanged, this, [this] { cmbOds_Cnt_Click(); });
    connect(cmdPattern_OUT, &QPushButton::clicked, this, [this] { cmdPattern_OUT_Click(); });
    // The drill-down buttons act on mouse release rather than on clicked, following the mouse-up
    // handlers they stand for.
    onMouseRelease(cmdPattern_Analyse, [this] { drillDown(DrillKind::Pattern); });
    onMouseRelease(cmdAPattern, [this] { drillDown(DrillKind::Pattern_APattern); });
    onMouseRelease(cmdPattern_AVR, [this] { drillDown(DrillKind::Pattern_AVR); });
    bindStatGrid(*msgPattern, StatGrid::Pattern, gridHooks());
}

void PatternTab::registerFills(RebuildFills& fills)
{
    fills.set(FillStep::Pattern_Disp, [this] { return Pattern_Disp(); });
}

std::vector<QComboBox*> PatternTab::wheelCombos() const { return {cmbOds_Cnt}; }

void PatternTab::restoreSettings()
{
    const QString stored = INI_Read(Ini_File, Ods_Cnt_Key);
    int index = 0;
    if (stored != QStringLiteral("全")) {
        // For example, "3" gives index 3, while "0", "7" or "3.5" keep index 0.
        const double n = Val(stored);
        // A hand-edited value no item holds falls back to the default.
        if (n >= 1 && n <= 6 && n == static_cast<int>(n))
            index = static_cast<int>(n);
    }
    // Ods_Cnt_Last is set before the selection changes, so the currentIndexChanged signal that
    // follows finds the same text and refills nothing.
    Ods_Cnt_Last = cmbOds_Cnt->itemText(index);
    cmbOds_Cnt->setCurrentIndex(index);
}

void PatternTab::saveSettings() { INI_Write(Ini_File, Ods_Cnt_Key, cmbOds_Cnt->currentText()); }

bool PatternTab::Pattern_Disp()
{
    if (!fillGrid(*msgPattern, StatGrid::Pattern, Pattern_Col_Def, Pattern_Row_Cnt,
                  odsCntFilter(cmbOds_Cnt->currentIndex())))
        return false;
    // A row of -1 makes a later drill-down ask for a row first. Column 2 with code 4 matches the
    // grid's order of most frequent first.
    Pattern_Row = -1;
    Pattern_Col = 2;
    Pattern_Sort = 4;
    msgPattern->setVisible(true);
    return true;
}

void PatternTab::cmbOds_Cnt_Click()
{
    // Choosing the item that is already applied does nothing.
    if (cmbOds_Cnt->currentText() == Ods_Cnt_Last)
        return;
    Ods_Cnt_Last = cmbOds_Cnt->currentText();
    {
        BusyWindow busy(this);
        if (ctx_.dataRedisp)
            ctx_.dataRedisp();
        // The results of dataRedisp and Pattern_Disp are not checked; focus goes back to the grid
        // either way.
        Pattern_Disp();
    }
    focusGrid(*msgPattern);
}

void PatternTab::drillDown(DrillKind kind)
{
    DrillHost host;
    host.grid = msgPattern;
    // Only grid, mainWindow and dataRedisp are filled in; wheelRehook and chosenAvr stay empty.
    host.mainWindow = window();
    host.dataRedisp = ctx_.dataRedisp;
    runDrillDown(kind, host);
}

void PatternTab::cmdPattern_OUT_Click()
{
    const int index = cmbOds_Cnt->currentIndex();
    // The combo text goes into the title only when a filter applies, meaning index 1 to 6. "全"
    // gives the plain title.
    exportGrid(*msgPattern, StatGrid::Pattern, odsCntFilter(index),
               patternCsvTitle(kikanTitle(), odsCntFilter(index).isEmpty() ? QString() : cmbOds_Cnt->currentText()));
}

}  // namespace ruzi
