// frmNo_Sel: the prediction run behind 予想スタート (frmNo_Sel_cmdGO_Click), with
// キャンセル, 再表示 and the blink of the busy label.
//
// The run checks the settings, freezes the window, reads the draws of the period once,
// counts what the number groups allow, then enumerates and filters every combination
// without touching the window or the database per combination. The message pump runs
// from the generator's progress callback (at most every ~20 ms); the cancel flag is read
// after every combination.
#include "conditions/conditions_sql.h"
#include "conditions/frm_no_sel.h"
#include "core/globals.h"
#include "generator/pre_run_checks.h"
#include "generator/run_context.h"
#include "platform/ui_service.h"
#include "results/result_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace ruzi {

namespace {

constexpr std::int64_t kDisplayOnlyAbove = 32767;

void showRunFailure(const CheckFailure& f) { MsgBox(f.message, vbExclamation, f.title); }

}  // namespace

void frmNo_Sel::frmNo_Sel_cmdGO_Click()
{
    if (running_ || !ready_)
        return;
    const ConditionSet set = conditionSet();
    const CandidateGroups groups = runCandidateGroups();

    // Step 1: the field checks, before anything changes.
    if (const auto f = Field_Checks(set, groups)) {
        showRunFailure(*f);
        runFocus(f->focus, f->member);
        return;
    }

    // Step 2: freeze.
    runFreeze();

    // Step 3: the draws of the period, and the recent-draw lists. A failed read closes the
    // window (the database layer has shown why).
    std::vector<RunDraw> draws;
    if (!readRunDraws(draws)) {
        running_ = false;
        done(QDialog::Rejected);
        return;
    }
    recentLists = makeRecentDrawLists(draws, set);

    // Step 4: counts and count checks.
    const RunCounts counts = Count_Run(groups, set.checked(Ctl::chk4Ren));
    if (const auto f = Count_Checks(set, groups, counts, work_.Baisu_Flg, work_.Irekae_Flg)) {
        showRunFailure(*f);
        runUnfreeze();
        return;
    }

    // Step 5: generation. The previous result gives way now.
    lstNo.clear();
    Yoso_Kumi_Cnt = 0;
    Sel_Kumi_Cnt = 0;
    runConditions = set;
    runGroups = groups;
    for (size_t i = 1; i <= 4; ++i)
        runGroupTexts[i] = groupText(static_cast<int>(i));
    DoEventsNow();

    std::array<int, 6> zenkai{};
    for (size_t i = 0; i < 6; ++i)
        zenkai[i] = work_.Zenkai_No[i + 1];
    RunContext ctx = Make_Run_Context(set, runHistory(draws), groups.ren, zenkai, Now_Time);
    RunHooks hooks;
    hooks.cancel = &Cancel_Flg;
    hooks.progress = [](const RunProgress&) { DoEventsNow(); };
    RunResult result = Generate_Prediction(groups, ctx, hooks);

    lstNo = std::move(result.survivors);
    Yoso_Kumi_Cnt = static_cast<std::int64_t>(lstNo.size());
    lblCNT_O->setText(Survivor_Count_Text(Yoso_Kumi_Cnt));

    // A close during the run is キャンセル answered いいえ: no prompt, no result.
    bool showResults = !closeAfterRun_;
    if (showResults && result.cancelled)
        showResults = runCancelPrompt();

    // Step 6: the end of the generation.
    if (showResults) {
        Timer1->stop();
        DoEventsNow();
        lblKumi_Cnt->hide();
        if (Yoso_Kumi_Cnt > kDisplayOnlyAbove)
            MsgBox(QStringLiteral("予想組み合わせ数が32767を超えたので、組み合わせの表示のみします。選択・セット・条件csv出力はできません！"),
                   vbExclamation, QStringLiteral("予想組合せ数オーバー"));
        if (Yoso_Kumi_Cnt == 0)
            MsgBox(QStringLiteral("この条件で選択される組み合わせはありません！"), vbExclamation,
                   QStringLiteral("選択組み合わせなし"));
        else if (showResultWindow)
            showResultWindow();
    }

    // Step 7: unfreeze.
    runUnfreeze();
}

void frmNo_Sel::frmNo_Sel_cmdCan_Click() { Cancel_Flg = true; }

void frmNo_Sel::frmNo_Sel_cmdReDisp_Click()
{
    if (running_)
        return;
    if (showResultWindow)
        showResultWindow();
}

bool frmNo_Sel::runCancelPrompt()
{
    return MsgBox(QStringLiteral("途中までの組み合わせを表示しますか？"), vbYesNo | vbQuestion | vbDefaultButton2,
                  QStringLiteral("予想中断確認")) == vbYes;
}

void frmNo_Sel::runFreeze()
{
    running_ = true;
    closeAfterRun_ = false;
    lblKumi_Cnt->setText(QStringLiteral("組合せ計算中..."));
    lblKumi_Cnt->show();
    cmdCan->show();
    // キャンセル stands in the place of 閉じる and is the one control that works during the
    // run: it takes the focus, so that the keyboard can stop the run.
    cmdCan->setFocus(Qt::OtherFocusReason);
    cmdEnd->hide();
    cmdGO->hide();
    cmdReDisp->hide();
    Cancel_Flg = false;
    Timer1->start();
    setRunControlsEnabled(false);
}

void frmNo_Sel::runUnfreeze()
{
    Timer1->stop();
    lblKumi_Cnt->hide();
    setRunControlsEnabled(true);
    cmdEnd->show();
    cmdGO->show();
    // The focus goes back to 予想スタート, which started the run.
    if (focusWidget() == cmdCan || !focusWidget())
        cmdGO->setFocus(Qt::OtherFocusReason);
    cmdCan->hide();
    cmdReDisp->setVisible(Yoso_Kumi_Cnt != 0);
    running_ = false;
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        done(QDialog::Rejected);
    }
}

void frmNo_Sel::setRunControlsEnabled(bool enabled)
{
    // Every condition control; the option pairs through their frames. Labels, the group
    // texts and the hidden lists stay as they are.
    for (const CtlDef& d : Condition_Defs()) {
        if (d.kind == CtlKind::Label)
            continue;
        for (int m : Members(d.ctl))
            if (QWidget* w = widget(d.ctl, m))
                w->setEnabled(enabled);
    }
}

void frmNo_Sel::runFocus(Ctl c, int member)
{
    if (c == Ctl::None)
        return;
    QWidget* w = widget(c, member);
    // A hidden or disabled control cannot take the focus; it stays where it was.
    if (w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus)
        w->setFocus();
}

}  // namespace ruzi
