/*
 * Builds the compatibility tab: four base lists, four partner-kind buttons, the partner grid and a
 * CSV button. A list choice or a partner-kind toggle first redraws the draw list through the
 * context's dataRedisp and then calls Aisyo_Disp. Aisyo_Disp finds the base, builds the counts,
 * opens Q_past_data_Aisyo_Sum and fills msgAisyo. The globals Aisyo_Syu, Aisyo_Row, Aisyo_Col,
 * Aisyo_Sort and Click_Skip are shared with other code; Aisyo_Col and Aisyo_Sort also set the CSV
 * order.
 */
#include "tabs_number/aisyo_tab.h"

#include "core/busy_window.h"
#include "core/db/db_access.h"
#include "core/globals.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "tabs_number/number_csv.h"
#include "tabs_number/number_rows.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ruzi {

namespace {

// Items of cmbAisyo(k): the caption, then the bases whose first number is 1, 2, ...
QStringList BaseItems(int k)
{
    // k - 1 indexes the captions, so k must be 1 to 4.
    static const char* const captions[] = {"単", "連", "1飛", "2飛"};
    QStringList items{QString::fromUtf8(captions[k - 1])};
    const int gap = k - 1;
    // gap is the distance between a pair's two numbers, and item i is the base that starts at i.
    // For example, k = 1 gives 1 to 43 after the caption, and k = 4 gives 1-4 up to 40-43, which
    // is 41 items with the caption.
    for (int a = 1; a + gap <= 43; ++a)
        items << (gap == 0 ? QString::number(a) : QStringLiteral("%1-%2").arg(a).arg(a + gap));
    return items;
}

// never is passed as Aisyo_Syu == 0 by both callers, that is, no list has held a base since
// findBase last recorded one.
void ShowNoBase(bool never)
{
    if (never)
        MsgBox(QStringLiteral("相性元の数字が選択されていません!"), vbExclamation, QStringLiteral("数字別相性表示エラー"));
    else
        MsgBox(QStringLiteral("数字が選ばれていません！操作をやり直してください。"), vbExclamation,
               QStringLiteral("入力データエラー"));
}

}  // namespace

AisyoTab::AisyoTab(StatTabContext ctx, QWidget* parent) : NumberTabBase(std::move(ctx), parent)
{
    setObjectName(QStringLiteral("AisyoTab"));
    auto* lists = new QGridLayout;
    for (int k = 1; k <= 4; ++k) {
        auto* c = new QComboBox(this);
        c->setObjectName(QStringLiteral("cmbAisyo_%1").arg(k));
        // Blocked so that filling and presetting the list does not run cmbAisyo_Click during
        // construction.
        const QSignalBlocker block(c);
        c->addItems(BaseItems(k));
        // The window starts with the base number 22.
        c->setCurrentIndex(k == 1 ? 22 : 0);
        // Slot 0 of cmbAisyo stays null; the lists are numbered from 1.
        cmbAisyo[static_cast<size_t>(k)] = c;
        lists->addWidget(c, (k - 1) / 2, (k - 1) % 2);
    }
    group_ = new QButtonGroup(this);
    auto* kinds = new QHBoxLayout;
    static const char* const captions[] = {"単", "連", "1飛", "2飛"};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(captions[i]), this);
        b->setObjectName(QStringLiteral("optAisyo_%1").arg(i));
        optAisyo[static_cast<size_t>(i)] = b;
        group_->addButton(b, i);
        kinds->addWidget(b);
    }
    // Checked before idToggled is connected, so construction does not run optAisyo_Click.
    optAisyo[0]->setChecked(true);
    msgAisyo = makeGrid("msgAisyo", 1400, numberGridTip());
    cmdAisyo_Out = makeButton("cmdAisyo_Out", QStringLiteral("CSV"), QStringLiteral("数字別相性をCSV出力します"));

    auto* right = new QVBoxLayout;
    right->addLayout(lists);
    right->addLayout(kinds);
    right->addStretch(1);
    right->addWidget(cmdAisyo_Out, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(msgAisyo);
    row->addLayout(right);
    row->addStretch(1);

    for (int k = 1; k <= 4; ++k)
        connect(cmbAisyo[static_cast<size_t>(k)], &QComboBox::currentIndexChanged, this,
                [this, k] { cmbAisyo_Click(k); });
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            optAisyo_Click();
    });
    connect(cmdAisyo_Out, &QPushButton::clicked, this, [this] { cmdAisyo_Out_Click(); });
    // Picks in the grid are refused by pickBaseCheck while Aisyo_Syu is 0.
    bindStatGrid(*msgAisyo, StatGrid::Aisyo, gridHooks([this] { return pickBaseCheck(); }));
}

void AisyoTab::registerFills(RebuildFills& fills)
{
    fills.set(FillStep::Aisyo_Disp, [this] { return Aisyo_Disp(true); });
}

std::vector<QComboBox*> AisyoTab::wheelCombos() const
{
    return {cmbAisyo[1], cmbAisyo[2], cmbAisyo[3], cmbAisyo[4]};
}

int AisyoTab::partnerKind() const
{
    const int id = group_->checkedId();
    // -1, meaning no button is checked, is treated as 0 (単).
    return id < 0 ? 0 : id;
}

AisyoBase AisyoTab::findBase() const
{
    for (int k = 1; k <= 4; ++k) {
        const int index = cmbAisyo[static_cast<size_t>(k)]->currentIndex();
        if (index > 0) {
            // Records the list number in the global Aisyo_Syu; when no list holds a base, the
            // earlier value is kept.
            Aisyo_Syu = static_cast<std::int16_t>(k);
            return {k, index};
        }
    }
    // A default AisyoBase, which callers test with valid().
    return {};
}

void AisyoTab::clearGrid()
{
    Grid_Init(*msgAisyo, Aisyo_Col_Def, 0, Aisyo_Row_Cnt);
    // The same position reset as after a successful fill, so a later pick starts with no row
    // chosen.
    Aisyo_Row = -1;
    Aisyo_Col = 2;
    Aisyo_Sort = 4;
}

bool AisyoTab::Aisyo_Disp(bool inRebuild)
{
    // Hidden while the grid is rebuilt; it stays hidden when no partner row comes back or a step
    // fails.
    msgAisyo->setVisible(false);
    const AisyoBase base = findBase();
    if (!base.valid()) {
        // A list's caption item may have cleared the base. The rebuild goes on without
        // partners rather than end the program; a click of this tab says why.
        if (inRebuild) {
            clearGrid();
            return true;
        }
        // Aisyo_Syu 0 means no base was ever found, which gives the "not selected" message;
        // otherwise the user is asked to redo the choice.
        ShowNoBase(Aisyo_Syu == 0);
        return false;
    }
    if (!buildAisyoCounts(base, partnerKind()))
        return false;
    Recordset rs;
    if (!openNumberQuery(QStringLiteral("Q_past_data_Aisyo_Sum"), aisyoGridOrder(), rs))
        return false;
    const std::vector<StatGridRow> rows = aisyoGridRows(rs);
    fillStatGrid(*msgAisyo, Aisyo_Col_Def, Aisyo_Row_Cnt, rows);
    if (!rows.empty())
        msgAisyo->setVisible(true);
    Aisyo_Row = -1;
    Aisyo_Col = 2;
    Aisyo_Sort = 4;
    return true;
}

void AisyoTab::optAisyo_Click()
{
    BusyWindow busy(this);
    if (ctx_.dataRedisp)
        ctx_.dataRedisp();
    Aisyo_Row = -1;
    Aisyo_Col = 2;
    Aisyo_Sort = 4;
    Aisyo_Disp();
}

void AisyoTab::cmbAisyo_Click(int index)
{
    // Click_Skip is set while this method resets the lists, so the signals those resets send
    // return here at once.
    if (Click_Skip)
        return;
    QComboBox* chosen = cmbAisyo[static_cast<size_t>(index)];
    const int item = chosen->currentIndex();
    if (item <= 0)
        return;  // the caption item: nothing changes
    Click_Skip = true;
    // Every list, including the chosen one, goes to its caption and then the chosen item is
    // restored. At most one list keeps a base: choosing 1-2 in list 2 sends list 1 from 22 back to
    // its caption.
    for (int k = 1; k <= 4; ++k)
        cmbAisyo[static_cast<size_t>(k)]->setCurrentIndex(0);
    chosen->setCurrentIndex(item);
    Click_Skip = false;
    // Only Aisyo_Row is reset here; Aisyo_Disp resets Aisyo_Col and Aisyo_Sort after a successful
    // fill.
    Aisyo_Row = -1;
    BusyWindow busy(this);
    if (ctx_.dataRedisp)
        ctx_.dataRedisp();
    Aisyo_Disp();
}

bool AisyoTab::pickBaseCheck()
{
    // Called only for its effect on Aisyo_Syu. Once any base has been found, the check passes even
    // if every list has since gone back to its caption.
    findBase();
    if (Aisyo_Syu == 0) {
        ShowNoBase(true);
        return false;
    }
    return true;
}

void AisyoTab::cmdAisyo_Out_Click()
{
    std::array<QString, 4> bases;
    for (int k = 1; k <= 4; ++k) {
        const QComboBox* c = cmbAisyo[static_cast<size_t>(k)];
        // A list on its caption leaves its slot in bases as an empty string.
        if (c->currentIndex() > 0)
            bases[static_cast<size_t>(k - 1)] = c->currentText();
    }
    const QString title = aisyoCsvTitle(kikanTitle(), bases, partnerKind());
    exportCsv(
        *msgAisyo,
        [](Recordset& rs) {
            // Reads Aisyo_Col and Aisyo_Sort when the query opens, so the CSV rows follow the
            // order last set for the grid.
            return openNumberQuery(QStringLiteral("Q_past_data_Aisyo_Sum"), aisyoCsvOrder(Aisyo_Col, Aisyo_Sort), rs);
        },
        [&](CsvWriter& w, Recordset& rs) {
            // The head is written first; && stops at the first write that fails.
            return Aisyo_Out_Head(w, title) &&
                   writeCsvRecords(rs, [&](const Recordset& r) { return Aisyo_Out_Line(w, r); });
        });
}

}  // namespace ruzi
