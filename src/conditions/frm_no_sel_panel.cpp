// frmNo_Sel: the condition panel. A control that others depend on shows the first level
// below it while it is on and passes on to the handlers of that level; off, it hides its
// whole branch. Hiding never changes a value. The dependencies are the parent column of
// the condition table; conditions 8, 9, 11/12 and 17 add their own work here.
#include "conditions/conditions_sql.h"
#include "conditions/frm_no_sel.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace ruzi {

namespace {

// The members of `child` that hang under member `member` of `parent`.
std::vector<int> ChildMembers(Ctl parent, int member, Ctl child)
{
    if (Def(child).isArray() && Def(parent).isArray())
        return {member};
    return Members(child);
}

}  // namespace

void frmNo_Sel::Click(Ctl c, int member)
{
    switch (c) {
    case Ctl::chk8APattern:
        chk8APattern_Click();
        return;
    case Ctl::chk9APattern:
        chk9APattern_Click();
        return;
    case Ctl::cmb8APattern:
        cmb8APattern_Click();
        return;
    case Ctl::chk11Ods:
        showHide(c, member);
        chk11Ods_Cnt_Click();
        return;
    case Ctl::chk11Ods_Cnt:
        chk11Ods_Cnt_Click();
        return;
    case Ctl::cmb17KankakuBE:
        Kankaku_End_Click(c, Ctl::lbl17KankakuCS, KankakuBE_Old);
        return;
    case Ctl::cmb17KankakuCE:
        Kankaku_End_Click(c, Ctl::lbl17KankakuDS, KankakuCE_Old);
        return;
    default:
        if (Has_Children(c))
            showHide(c, member);
        return;
    }
}

bool frmNo_Sel::decides(Ctl c, int member) const
{
    if (Def(c).kind == CtlKind::Options)
        return option(c, 1)->isChecked();
    return check(c, member)->isChecked();
}

void frmNo_Sel::Ctl_Show(Ctl c, int member, bool shown)
{
    if (!(Def(c).flags & kNeverShown))
        widget(c, member)->setVisible(shown);
}

void frmNo_Sel::showHide(Ctl c, int member)
{
    const int m = Def(c).isArray() ? member : -1;
    if (!decides(c, m)) {
        hideSubtree(c, m);
        return;
    }
    for (Ctl child : Children(c))
        for (int cm : ChildMembers(c, m, child))
            Ctl_Show(child, cm, true);
    for (Ctl child : Children(c))
        if (Has_Children(child))
            for (int cm : ChildMembers(c, m, child))
                Click(child, cm);
}

void frmNo_Sel::hideSubtree(Ctl c, int member)
{
    for (Ctl child : Children(c))
        for (int cm : ChildMembers(c, member, child)) {
            Ctl_Show(child, cm, false);
            hideSubtree(child, cm);
        }
}

void frmNo_Sel::chk8APattern_Click()
{
    showHide(Ctl::chk8APattern, -1);
    // Condition 9 never stays on without condition 8.
    if (!check(Ctl::chk8APattern)->isChecked())
        check(Ctl::chk9APattern)->setChecked(false);
}

void frmNo_Sel::chk9APattern_Click()
{
    if (Restore_Flg)
        return;
    QComboBox* list = combo(Ctl::cmb9APattern);
    if (!check(Ctl::chk9APattern)->isChecked()) {
        list->hide();
        Refill(list, {QString()}, 0);
        return;
    }
    list->show();
    if (!check(Ctl::chk8APattern)->isChecked()) {
        MsgBox(QStringLiteral("8.エリアパターン指定1が指定されていないので、9.エリアパターン指定2は指定できません！"),
               vbExclamation, QStringLiteral("入力データエラー"));
        check(Ctl::chk9APattern)->setChecked(false);
        check(Ctl::chk8APattern)->setFocus();
        return;
    }
    QStringList items;
    if (Read_APattern_Items(combo(Ctl::cmb8APattern)->currentText(), items))
        Refill(list, items, -1);
}

void frmNo_Sel::cmb8APattern_Click()
{
    const QString text = combo(Ctl::cmb8APattern)->currentText();
    if (text == Old_APattern1)
        return;
    Old_APattern1 = text;
    QStringList items;
    if (Read_APattern_Items(text, items))
        Refill(combo(Ctl::cmb9APattern), items, -1);
}

void frmNo_Sel::chk11Ods_Cnt_Click()
{
    std::vector<int> counts;
    if (check(Ctl::chk11Ods)->isChecked()) {
        for (int i = 0; i <= 6; ++i)
            if (check(Ctl::chk11Ods_Cnt, i)->isChecked())
                counts.push_back(i);
        if (static_cast<int>(counts.size()) == Old_Ods_Cnt)
            return;
        Old_Ods_Cnt = static_cast<std::int16_t>(counts.size());
    } else {
        Old_Ods_Cnt = 0;
    }
    QStringList items;
    if (!Read_Pattern_Items(counts, items))
        return;
    QComboBox* list = combo(Ctl::cmb12Pattern);
    // The visibility pass after the restore refills the list of a condition 11 that is
    // off; the pattern the restore chose in the same list stays chosen.
    int select = -1;
    if (Restore_Flg) {
        QStringList before;
        for (int i = 0; i < list->count(); ++i)
            before << list->itemText(i);
        if (before == items)
            select = list->currentIndex();
    }
    Refill(list, items, select);
}

void frmNo_Sel::Kankaku_End_Click(Ctl end, Ctl startLabel, std::int16_t& old)
{
    const double v = Val(combo(end)->currentText());
    if (v == old)
        return;
    label(startLabel)->setText(NumberText(v + 1));
    old = static_cast<std::int16_t>(v);
}

void frmNo_Sel::Refill(QComboBox* combo, const QStringList& items, int select)
{
    // Filling a list chooses nothing and raises nothing; `select` is chosen quietly too.
    const QSignalBlocker quiet(combo);
    combo->clear();
    combo->addItems(items);
    combo->setCurrentIndex(select);
}

}  // namespace ruzi
