/*
 * Keeps the state of every condition control as a vector by Ctl, with one entry per member, sized
 * from Condition_Defs. The accessors turn the window's member numbers into offsets, and settings()
 * walks Condition_Keys to build the key/value pairs that the close writes.
 */
#include "condition_model/condition_set.h"

#include "platform/vb_value.h"

namespace ruzi {

ConditionSet::ConditionSet() : states_(static_cast<size_t>(kCtlCount))
{
    for (const CtlDef& d : Condition_Defs()) {
        auto& members = states_[static_cast<size_t>(d.ctl)];
        members.resize(static_cast<size_t>(d.memberCount()));
        if (d.kind == CtlKind::Options)
            members[0].position = 1;
    }
}

const ControlState& ConditionSet::at(Ctl c, int member) const
{
    const CtlDef& d = Def(c);
    // The offset is member minus first: cmb5Ren_Kurai members 1 to 3 map to offsets 0 to 2. A
    // single control always uses offset 0.
    return states_[static_cast<size_t>(c)][static_cast<size_t>(d.isArray() ? member - d.first : 0)];
}

ControlState& ConditionSet::at(Ctl c, int member)
{
    const CtlDef& d = Def(c);
    return states_[static_cast<size_t>(c)][static_cast<size_t>(d.isArray() ? member - d.first : 0)];
}

double ConditionSet::value(Ctl c, int member) const { return Val(text(c, member)); }

void ConditionSet::setSelection(Ctl c, int member, int position, const QString& text)
{
    ControlState& s = at(c, member);
    s.position = position;
    s.text = text;
}

Ctl ConditionSet::conditionBox(int condition)
{
    // The first Check row of that condition in table order is taken, for example chk5Ren ahead of
    // chk5Ren_Kumi.
    for (const CtlDef& d : Condition_Defs())
        if (d.cond == condition && d.kind == CtlKind::Check)
            return d.ctl;
    return Ctl::None;
}

bool ConditionSet::isOn(int condition) const
{
    const Ctl box = conditionBox(condition);
    return box != Ctl::None && checked(box);
}

QString positionItemPattern(const QString& item)
{
    // The padded pattern fills the first 13 characters, so removing the blanks leaves "[1,3,5]".
    QString t = item.left(13);
    t.remove(QLatin1Char(' '));
    return t;
}

QString ConditionSet::positionPattern(Ctl c, int member) const
{
    return positionItemPattern(text(c, member));
}

QStringList ConditionSet::positionPatterns(Ctl c) const
{
    QStringList out;
    for (int m = 1; m <= 3; ++m)
        if (const QString p = positionPattern(c, m); !p.isEmpty())
            out << p;
    return out;
}

QString ConditionSet::listPattern(Ctl c) const { return text(c).left(6).trimmed(); }

std::array<int, 6> ConditionSet::previousNumbers() const
{
    std::array<int, 6> no{};
    for (int k = 1; k <= 6; ++k)
        no[static_cast<size_t>(k - 1)] = static_cast<int>(value(Ctl::chk20Wa1No, k));
    return no;
}

std::vector<std::pair<QString, QString>> ConditionSet::settings() const
{
    std::vector<std::pair<QString, QString>> out;
    for (const ConditionKey& k : Condition_Keys()) {
        const ControlState& s = at(k.ctl, k.member);
        // position is passed twice because Stored_Text reads it as a list position or as an option
        // member, depending on the stored form.
        out.emplace_back(k.key, Stored_Text(Def(k.ctl).stored, s.checked, s.position, s.text, s.position));
    }
    return out;
}

bool operator==(const ControlState& a, const ControlState& b)
{
    return a.checked == b.checked && a.position == b.position && a.text == b.text;
}

bool operator==(const ConditionSet& a, const ConditionSet& b) { return a.states_ == b.states_; }

}  // namespace ruzi
