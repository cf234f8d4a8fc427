#pragma once
// ConditionSet: the values of every control of the thirty conditions of frmNo_Sel, as
// plain data. The window reads it from its controls in one place
// (frmNo_Sel::conditionSet()); the pre-run checks, the combination filter, the condition
// summary and the settings written at close all work from it, so none of them needs the
// window.
//
// Controls are named by `Ctl` (condition_defs.h); an array member by its index as the
// window numbers it (chk6Sosu_Cnt 0..6, cmb5Ren_Kurai 1..3, cmb19Sel 1..6, ...). A single
// control takes member -1 (the default argument).
//
// What a control holds:
//   check box  checked(c, m)          ticked or not
//              text(c, m)             caption (chk20Wa1No 1..6: the previous draw's numbers)
//   list       position(c, m)         selected position, -1 none; 0 is the first item
//              text(c, m)             text of the selected item ("" none or the empty item)
//              value(c, m)            Val of that text (0 for "")
//   text box   text(c)                its text as typed, unchecked
//   options    option(c)              1 or 2, the chosen member (1 入れる / AND)
//   label      text(c)                caption (lbl17KankakuCS, lbl17KankakuDS, lbl17KankakuDE)
//
// Helpers for the filter and the summary: positionPattern() takes a position item back to
// its pattern text ("[1,3,5]"), listPattern() the pattern of cmb9APattern / cmb12Pattern,
// isOn() the condition's own box.
#include "condition_model/condition_defs.h"

#include <QString>
#include <QStringList>
#include <array>
#include <utility>
#include <vector>

namespace ruzi {

struct ControlState {
    bool checked = false;  // check box
    int position = -1;     // list: selected position; options: chosen member 1 or 2
    QString text;          // list: selected item's text; text box: text; label, check box: caption
};

class ConditionSet {
public:
    // Every control as the window creates it: boxes unticked, lists without a selection,
    // texts empty, member 1 of each option pair chosen.
    ConditionSet();

    const ControlState& at(Ctl c, int member = -1) const;
    ControlState& at(Ctl c, int member = -1);

    bool checked(Ctl c, int member = -1) const { return at(c, member).checked; }
    int position(Ctl c, int member = -1) const { return at(c, member).position; }
    QString text(Ctl c, int member = -1) const { return at(c, member).text; }
    double value(Ctl c, int member = -1) const;
    int option(Ctl c) const { return at(c).position; }

    void setChecked(Ctl c, int member, bool on) { at(c, member).checked = on; }
    void setChecked(Ctl c, bool on) { at(c).checked = on; }
    // A list's selection: its position and the text of that item.
    void setSelection(Ctl c, int member, int position, const QString& text);
    void setText(Ctl c, const QString& text) { at(c).text = text; }
    void setOption(Ctl c, int member) { at(c).position = member; }

    // The condition's own box (chk1Past for 1, ... chk30set3 for 30) is ticked.
    bool isOn(int condition) const;
    // The box of condition `condition`.
    static Ctl conditionBox(int condition);

    // Pattern text of a chosen position item of a position list ("[1,3,5]"), read whole
    // (positionItemPattern); "" when nothing or the empty item is chosen.
    QString positionPattern(Ctl c, int member) const;
    // The non-empty pattern texts of members 1 to 3 of a position list, in member order.
    QStringList positionPatterns(Ctl c) const;
    // Pattern of the chosen item of cmb9APattern / cmb12Pattern: its first six characters;
    // "" when nothing or the empty item is chosen.
    QString listPattern(Ctl c) const;

    // The six numbers of the newest draw of the period, from the captions of chk20Wa1No
    // 1 to 6 (0 where a caption is empty).
    std::array<int, 6> previousNumbers() const;

    // Every condition key with its value, in the order and forms of the close.
    std::vector<std::pair<QString, QString>> settings() const;

    friend bool operator==(const ConditionSet& a, const ConditionSet& b);

private:
    std::vector<std::vector<ControlState>> states_;  // by Ctl, then member - first
};

bool operator==(const ControlState& a, const ControlState& b);

// The pattern text of a position-list item: the pattern is padded to 13 characters and
// followed by its count ("[1,3,5]        12回"), so the first 13 characters with the blanks
// removed; a six-position pattern "[1,2,3,4,5,6]" fills all 13. "" for the empty item.
QString positionItemPattern(const QString& item);

}  // namespace ruzi
