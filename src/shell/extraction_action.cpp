/*
 * Runs the extraction of the draw list for the statistics row chosen last. Bunseki_Target names a
 * grid kind. frmMain_cmdSel_Click finds that grid through the statGrid callback and takes the
 * chosen row's text plus any kind-specific choices. It then redraws the full list, decides which
 * rows stay, refills the average analysis, and only after that marks and drops rows and shows the
 * analysis window. connectExtraction creates the action as a child of the main window and fills
 * its callbacks by scanning the host's panels for each tab type.
 */
#include "shell/extraction_action.h"

#include "core/busy_window.h"
#include "core/db/db_access.h"
#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "history/extraction_sql.h"
#include "history/extraction_walks.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "shell/frm_main.h"
#include "tabs_number/aisyo_tab.h"
#include "tabs_number/no_tab.h"
#include "tabs_number/shimo_tab.h"
#include "tabs_number/wa_tab.h"
#include "tabs_pattern/apattern_tab.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/pattern_tab.h"
#include "tabs_pattern/set_ball_tab.h"

#include <QPushButton>
#include <optional>

namespace ruzi {

namespace {

// Compares Bunseki_Target with every definition's target in turn; an unknown or empty target gives
// nullopt, and the click then does nothing.
std::optional<StatGrid> TargetGrid(const QString& target)
{
    for (int i = 0; i < kStatGridCount; ++i) {
        const auto g = static_cast<StatGrid>(i);
        if (target == QString::fromUtf8(statGridDef(g).target))
            return g;
    }
    return std::nullopt;
}

// Wa3 is not among these, so for it no database query fills choice.hits.
bool IsWa(StatGrid g) { return g == StatGrid::Wa || g == StatGrid::Wa2 || g == StatGrid::Wa4; }

}  // namespace

ExtractionAction::ExtractionAction(DrawListPanel* list, QObject* parent) : QObject(parent), list_(list) {}

void ExtractionAction::frmMain_cmdSel_Click()
{
    const std::optional<StatGrid> kind = TargetGrid(Bunseki_Target);
    if (!kind)
        return;
    const StatGridDef& def = statGridDef(*kind);
    FlexGrid* grid = statGrid ? statGrid(*kind) : nullptr;
    // def.row points at the row last chosen in that kind's grid.
    const int row = *def.row;
    // A grid on a tab that is not shown still counts: only a grid hidden by its owner
    // (while it is filled, or with nothing to show) has no usable row.
    if (!grid || grid->isHidden() || row < 1 || row >= grid->rows() ||
        (*kind != StatGrid::Aisyo && grid->textMatrix(row, 1) == QStringLiteral("0回"))) {
        // With the target cleared, later clicks also do nothing until a row is chosen again.
        Bunseki_Target.clear();
        return;
    }

    ExtractionChoice choice;
    choice.kind = *kind;
    choice.text = grid->textMatrix(row, 0);
    if (*kind == StatGrid::No && noKind)
        choice.noKind = noKind();
    if (*kind == StatGrid::Aisyo) {
        const auto base = aisyoBase ? aisyoBase() : std::pair<int, int>{0, 0};
        // A first value of 0 means no compatibility base; unlike the unusable-row case,
        // Bunseki_Target is kept.
        if (base.first == 0) {
            MsgBox(QStringLiteral("相性元の数字が選択されていません!"), vbExclamation,
                   QStringLiteral("数字別相性表示エラー"));
            return;
        }
        choice.baseKind = base.first;
        choice.baseA = base.second;
        choice.partnerKind = aisyoPartnerKind ? aisyoPartnerKind() : 0;
    }

    {
        // The busy window lives only until this block closes, so it is gone before showAvrBunseki
        // opens its window.
        BusyWindow busy(list_);
        // Every draw of the period again, in its plain colours.
        std::vector<DrawListRow> rows;
        // The decision below is computed over these freshly read rows of the whole period.
        if (!list_->Data_Redisp(rows))
            return;
        if (IsWa(*kind)) {
            DbConnection cn;
            if (!connectOrReport(cn) || !waHitDraws(cn, *kind, choice.text, choice.hits))
                return;
        }
        // The list is changed only after the averages are stored; a failed refill leaves every row
        // in place.
        const ExtractionDecision decision = decideExtraction(rows, choice);
        if (!refillAvrBunseki(avrBunsekiValues(rows, decision, *kind)))
            return;  // the list stays whole
        list_->markExtraction(decision);
        list_->Sel_Row_Del(decision.marks);
        list_->msgData->setVisible(true);
    }
    if (showAvrBunseki)
        showAvrBunseki();

    // The analysis window may have changed the chosen kind's grid; the one now chosen
    // gets the focus.
    if (const std::optional<StatGrid> now = TargetGrid(Bunseki_Target)) {
        FlexGrid* g = statGrid ? statGrid(*now) : nullptr;
        if (g && g->isVisible())
            g->setFocus(Qt::OtherFocusReason);
    }
}

ExtractionAction* connectExtraction(frmMain& host)
{
    // Parented to the host, so the host deletes it.
    auto* action = new ExtractionAction(host.drawList, &host);
    const std::vector<MainPanel*>& panels = host.panels();
    // The panel list is copied into the lambda; each call scans it for the tab type of `kind` and
    // gives nullptr when none is found.
    action->statGrid = [panels](StatGrid kind) -> FlexGrid* {
        for (MainPanel* p : panels) {
            switch (kind) {
            case StatGrid::AVR:
                if (auto* t = dynamic_cast<AvrTab*>(p))
                    return t->msgAVR;
                break;
            case StatGrid::Pattern:
                if (auto* t = dynamic_cast<PatternTab*>(p))
                    return t->msgPattern;
                break;
            case StatGrid::APattern:
                if (auto* t = dynamic_cast<APatternTab*>(p))
                    return t->msgAPattern;
                break;
            case StatGrid::SetBall:
                if (auto* t = dynamic_cast<SetBallTab*>(p))
                    return t->msgSetBall;
                break;
            case StatGrid::No:
                if (auto* t = dynamic_cast<NoTab*>(p))
                    return t->msgNo;
                break;
            case StatGrid::Aisyo:
                if (auto* t = dynamic_cast<AisyoTab*>(p))
                    return t->msgAisyo;
                break;
            case StatGrid::Shimo:
                if (auto* t = dynamic_cast<ShimoTab*>(p))
                    return t->msgShimo;
                break;
            case StatGrid::Wa:
            case StatGrid::Wa2:
            case StatGrid::Wa3:
            case StatGrid::Wa4:
                // Several WaTab panels share the type, so which() picks one: Wa needs 1, and each
                // other Wa kind needs its enum distance from Wa plus one.
                if (auto* t = dynamic_cast<WaTab*>(p))
                    if (t->which() == static_cast<int>(kind) - static_cast<int>(StatGrid::Wa) + 1)
                        return t->msgWa;
                break;
            }
        }
        return nullptr;
    };
    // These tabs are looked up once, at connect time; if several exist the last one wins, and when
    // one is missing its lambdas give 0.
    NoTab* no = nullptr;
    AisyoTab* aisyo = nullptr;
    for (MainPanel* p : panels) {
        if (auto* t = dynamic_cast<NoTab*>(p))
            no = t;
        if (auto* t = dynamic_cast<AisyoTab*>(p))
            aisyo = t;
    }
    action->noKind = [no] { return no ? no->kind() : 0; };
    action->aisyoPartnerKind = [aisyo] { return aisyo ? aisyo->partnerKind() : 0; };
    action->aisyoBase = [aisyo] {
        if (!aisyo)
            return std::pair<int, int>{0, 0};
        const AisyoBase base = aisyo->findBase();
        // An invalid base becomes {0, 0}, which the click reads as no base chosen.
        return base.valid() ? std::pair<int, int>{base.syu, base.a} : std::pair<int, int>{0, 0};
    };
    // host.showAvrBunseki is read at each call, so a function assigned after connecting still
    // runs.
    action->showAvrBunseki = [&host] {
        if (host.showAvrBunseki)
            host.showAvrBunseki();
    };
    // The action is the context object, so the connection ends when the action is destroyed.
    QObject::connect(host.drawList->cmdSel, &QPushButton::clicked, action,
                     &ExtractionAction::frmMain_cmdSel_Click);
    return action;
}

}  // namespace ruzi
