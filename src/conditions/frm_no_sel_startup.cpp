// frmNo_Sel: the start-up that runs when the window is first shown (frmNo_Sel_Form_Resize
// of the old window): lists, candidate flags, restore of the conditions, visibility pass.
#include "conditions/conditions_sql.h"
#include "conditions/frm_no_sel.h"
#include "conditions/kuraia_adapter.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

namespace ruzi {

// Runs the start-up only on its first call: started_ is set before any step, so any later call,
// including one made while the steps are still running, returns ready_, which turns true only
// after every step has succeeded. Each failing step closes the window as rejected and returns
// false.
bool frmNo_Sel::Form_Resize()
{
    if (started_)
        return ready_;
    started_ = true;
    const auto fail = [this] {
        done(QDialog::Rejected);
        return false;
    };
    lblMSG2->setText(QStringLiteral("■注意\n     組み合わせ数を32767通り以下になるようにしてください。"));
    DoEvents();
    // Sosu_No is filled before the KuraiA_Data rebuild and the candidate work, because both of
    // them read it.
    Sosu_No = Sosu_No_Table();
    // The previous draws come first because they set newest_ for the candidates and periodDraws_
    // for the interval count caption.
    if (!Start_Previous_Draws())
        return fail();
    if (!Make_KuraiA_Data(Sosu_No)) {
        MsgBox(QStringLiteral("位別属性出現回数テーブル作成エラー！"), vbExclamation,
               QStringLiteral("位別属性出現回数テーブル作成エラー"));
        return fail();
    }
    Start_Fixed_Lists();
    if (!Start_Position_Lists())
        return fail();
    Refill(combo(Ctl::cmb9APattern), {QString()}, -1);
    chk11Ods_Cnt_Click();
    Start_Interval_Lists();
    DoEvents();
    Start_Candidates();
    if (!Start_Susa_Lists())
        return fail();
    // Stored conditions are restored only after every list is filled, since a combo's stored index
    // is judged against its item count.
    Restore_Conditions();
    restored_ = true;
    DoEvents();
    // The check handlers run here with Restore_Flg set; the flag is cleared again just below, once
    // the pass is over.
    Closing_Visibility_Pass();
    Timer1->stop();
    lblKumi_Cnt->hide();
    // The window opens with its first control focused, ready for the keyboard.
    preparing_.set(false);
    Restore_Flg = false;
    ready_ = true;
    return true;
}

// Reads the period's draws newest first, so draws.front() is the newest draw and its six numbers
// become the captions of the six chk20Wa1No boxes. past_ is rebuilt from scratch with every draw.
// Returns false only when the read fails.
bool frmNo_Sel::Start_Previous_Draws()
{
    std::vector<SixNumbers> draws;
    if (!Read_Period_Draws(draws))
        return false;
    // A period without draws leaves the captions and the lists empty.
    periodDraws_ = static_cast<int>(draws.size());
    if (!draws.empty())
        newest_ = draws.front();
    for (int i = 1; i <= 6; ++i)
        check(Ctl::chk20Wa1No, i)->setText(draws.empty() ? QString() : QString::number(newest_[static_cast<size_t>(i - 1)]));
    DoEvents();
    past_.clear();
    for (const SixNumbers& no : draws)
        past_.addDraw(no);
    return true;
}

// Fills each combo of the condition table that has fixed items, member by member; members without
// fixed items keep their lists. The two interval end combos are skipped because
// Start_Interval_Lists fills them and selects their first entry.
void frmNo_Sel::Start_Fixed_Lists()
{
    for (const CtlDef& d : Condition_Defs()) {
        if (d.kind != CtlKind::Combo || d.ctl == Ctl::cmb17KankakuBE || d.ctl == Ctl::cmb17KankakuCE)
            continue;
        for (int m : Members(d.ctl))
            if (const QStringList items = Fixed_Items(d.ctl, m); !items.isEmpty())
                Refill(combo(d.ctl, m), items, -1);
    }
}

bool frmNo_Sel::Start_Position_Lists()
{
    std::array<QStringList, 11> items;
    if (!Read_Position_Items(items))
        return false;
    // Each of the eleven position lists has three members, and each member gets an empty first
    // entry ahead of the items read for it.
    for (size_t i = 0; i < items.size(); ++i)
        for (int m = 1; m <= 3; ++m)
            Refill(combo(Position_List_Defs()[i].list, m), QStringList{QString()} + items[i], -1);
    DoEvents();
    return true;
}

void frmNo_Sel::Start_Interval_Lists()
{
    // Selecting the first ends raises their handlers, which set the starts of c and d.
    for (Ctl end : {Ctl::cmb17KankakuBE, Ctl::cmb17KankakuCE}) {
        Refill(combo(end), Fixed_Items(end), -1);
        combo(end)->setCurrentIndex(0);
    }
    // The caption is selCntCaption when set, else the draw count with "回分". chop(2) drops the last
    // two characters either way: 1234 draws give "1,234回分" and then "1,234".
    QString count = selCntCaption.isEmpty()
                        ? Format(periodDraws_, QStringLiteral("#,##0")) + QStringLiteral("回分")
                        : selCntCaption;
    count.chop(2);
    label(Ctl::lbl17KankakuDE)->setText(count);
}

void frmNo_Sel::Start_Candidates()
{
    work_ = Candidate_Work_Make(Sosu_No, newest_);
    for (int i = 1; i <= 4; ++i)
        setGroupText(i, work_.txtGroup[static_cast<size_t>(i)]);
    DoEvents();
}

bool frmNo_Sel::Start_Susa_Lists()
{
    DoEvents();
    std::vector<SixNumbers> rows;
    // Read_Susa_Rows runs only after Build_Susa_Table succeeds. Its rows are added to past_ after
    // the draws, and past_ is sorted once all of them are in.
    if (!Build_Susa_Table() || !Read_Susa_Rows(rows))
        return false;
    for (const SixNumbers& sa : rows)
        past_.addSusa(sa);
    past_.sort();
    return true;
}

void frmNo_Sel::Restore_Conditions()
{
    for (const ConditionKey& k : Condition_Keys()) {
        const CtlDef& d = Def(k.ctl);
        if (d.restore != Restore::None) {
            const QString def = QString::fromUtf8(d.def);
            const QString stored = INI_Read(Ini_File, k.key, def);
            QComboBox* list = d.kind == CtlKind::Combo ? combo(k.ctl, k.member) : nullptr;
            // Restore_Value decides from the stored text, the list's item count (0 for anything
            // but a combo) and the default. Only a Set result touches a control.
            const RestoreResult r = Restore_Value(d.restore, stored, list ? list->count() : 0, def);
            if (r.action == RestoreResult::Set) {
                switch (d.kind) {
                case CtlKind::Check:
                    // A restored check box is only ever checked here, never cleared.
                    check(k.ctl, k.member)->setChecked(true);
                    break;
                case CtlKind::Combo:
                    list->setCurrentIndex(r.value);
                    break;
                case CtlKind::Text:
                    textBox(k.ctl)->setText(r.text);
                    break;
                case CtlKind::Options:
                    option(k.ctl, r.value)->setChecked(true);
                    break;
                case CtlKind::Label:
                    break;
                }
            }
        }
        // Conditions 9 and 12 take their stored position in the list as their handlers
        // leave it for the restored conditions 8 and 11.
        if (k.ctl == Ctl::chk9APattern)
            frmNo_Sel_chk9APattern_Click();
        else if (k.ctl == Ctl::chk12Pattern)
            frmNo_Sel_chk11Ods_Cnt_Click(0);
    }
    DoEvents();
}

void frmNo_Sel::Closing_Visibility_Pass()
{
    Restore_Flg = true;
    frmNo_Sel_chk5Ren_Click();
    frmNo_Sel_chk6Sosu_Click();
    frmNo_Sel_chk7AVR_Click();
    frmNo_Sel_chk8APattern_Click();
    frmNo_Sel_chk11Ods_Click();
    frmNo_Sel_chk12Pattern_Click();
    frmNo_Sel_chk14Shimo_Click();
    frmNo_Sel_chk15Baisu_Click();
    frmNo_Sel_chk16Irekae_Click();
    frmNo_Sel_chk17Kankaku_Click();
    frmNo_Sel_chk18Slide_Click();
    frmNo_Sel_chk19Sel_Click();
    frmNo_Sel_chk20Wa1_Click();
    frmNo_Sel_chk21Wa2_Click();
    frmNo_Sel_chk22Wa3_Click();
    frmNo_Sel_chk23Wa4_Click();
    frmNo_Sel_chk27Susa_Shitei_Click();
    frmNo_Sel_chk28Kurai_Shitei_Click();
}

}  // namespace ruzi
