// frmNo_Sel: the fit of the old arrangement to our font and controls. The captions with
// blanks for a list or a text box are cut around them, the lists get room for the items
// they are filled with at the first show, and the rows stand tight enough for the window
// to fit a laptop screen.
#include "condition_model/condition_rows.h"
#include "conditions/frm_no_sel.h"
#include "platform/form_fit.h"

#include <QComboBox>

namespace ruzi {

namespace {

// The widest item a list filled from the period can hold.
QStringList Read_Item_Samples(Items items)
{
    switch (items) {
    case Items::Positions:
        return {Kurai_Item(QStringLiteral("[1,2,3,4,5,6]"), 99999)};
    case Items::APatterns:
        return {Pattern_Item(QStringLiteral("444444"), 9999999), Pattern_Item(QStringLiteral("000000"), 9999999)};
    case Items::Patterns:
        return {Pattern_Item(QStringLiteral("■■■■■■"), 9999999), Pattern_Item(QStringLiteral("□□□□□□"), 9999999)};
    default:
        return {};
    }
}

}  // namespace

void frmNo_Sel::fitControls()
{
    for (const CtlDef& d : Condition_Defs()) {
        if (d.kind != CtlKind::Combo)
            continue;
        for (int m : Members(d.ctl)) {
            const QStringList fixed = Fixed_Items(d.ctl, m);
            setFitSamples(widget(d.ctl, m), fixed.isEmpty() ? Read_Item_Samples(d.items) : fixed);
        }
    }
    // The previous draw's numbers and the starts of classes c and d come at the first show.
    for (int i = 1; i <= 6; ++i)
        setFitSamples(widget(Ctl::chk20Wa1No, i), {QStringLiteral("43")});
    for (Ctl c : {Ctl::lbl17KankakuCS, Ctl::lbl17KankakuDS})
        setFitSamples(widget(c), {QStringLiteral("101")});

    const std::pair<Ctl, std::vector<Ctl>> sentences[] = {
        {Ctl::chk2Ren, {Ctl::cmb2Ren}},
        {Ctl::chk3Past, {Ctl::txt3Past, Ctl::cmb3Past}},
        {Ctl::chk4Ren, {Ctl::cmb4Ren}},
        {Ctl::chk10APattern, {Ctl::txt10APattern}},
        {Ctl::chk13Pattern, {Ctl::txt13Pattern}},
        {Ctl::chk19Sel, {Ctl::cmb19Sel_Cnt}},
        {Ctl::chk26Susa, {Ctl::cmb26Susa}},
        {Ctl::lbl17KankakuC, {Ctl::lbl17KankakuCS}},
        {Ctl::lbl17KankakuD, {Ctl::lbl17KankakuDS}},
    };
    for (const auto& [host, insets] : sentences) {
        std::vector<QWidget*> boxes;
        for (Ctl c : insets)
            boxes.push_back(widget(c));
        splitCaptionAtInsets(widget(host), boxes);
    }
    // Rows of 20 pixels become rows of what a check box or a list needs (19), touching, so
    // that the thirty-four rows of the right half and the buttons fit a laptop screen.
    FitOptions options;
    options.scaleY = 0.8;
    options.gapY = 0;
    options.margin = 4;
    fitForm(this, options);
}

}  // namespace ruzi
