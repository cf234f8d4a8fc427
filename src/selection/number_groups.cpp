/*
 * Keeps the five number groups (six picks, axis, linked, other, excluded) in the global 1-based
 * tables Sel_No_TBL to Sel_No_TBL4 with their counts, and the mode in Sel_No_Syu, behind the
 * single NumberGroups that numberGroups() returns. A header click flows through mark, which folds
 * a number's memberships into one background plus a linked flag. Add_Decision or Remove_Decision
 * then turn that mark into either a refusal or a list of steps, and apply carries the steps out.
 * Whole-group changes go through clear, replace and reset, and replace passes every snapshot
 * through Sanitize first. headerClick, clear, replace and setMode emit changed once per change;
 * the sorts do not emit.
 */
#include "selection/number_groups.h"

#include "core/grid/grid_helpers.h"
#include "platform/vb_value.h"

#include <algorithm>

namespace ruzi {

namespace {

// Listed in the order Index gives, so snapshot and replace line each group up with its slot in
// Snapshot::groups.
constexpr std::array<NoGroup, 5> kAllGroups{NoGroup::Six, NoGroup::Axis, NoGroup::Linked,
                                            NoGroup::Other, NoGroup::Excluded};

size_t Index(NoGroup g)
{
    switch (g) {
    case NoGroup::Six: return 0;
    case NoGroup::Axis: return 1;
    case NoGroup::Linked: return 2;
    case NoGroup::Other: return 3;
    case NoGroup::Excluded: return 4;
    }
    return 0;
}

ClickDecision Refuse(Refusal r) { return {r, {}}; }
ClickDecision Add(NoGroup g) { return {Refusal::None, {{true, g}}}; }
ClickDecision Drop(NoGroup g) { return {Refusal::None, {{false, g}}}; }
ClickDecision Nothing() { return {}; }

}  // namespace

QString Refusal_Text(Refusal r)
{
    switch (r) {
    case Refusal::None: return {};
    case Refusal::AxisFull: return QStringLiteral("軸数字は３個までしか選択できません！");
    case Refusal::ExcludedFull: return QStringLiteral("削除数字は３０個までしか選択できません！");
    case Refusal::SixFull: return QStringLiteral("既に６個の数字が選択されています！");
    case Refusal::AlreadyAxis: return QStringLiteral("既に軸数字として選択されています！");
    case Refusal::AlreadyAxisLinked: return QStringLiteral("既に軸・連数字として選択されています！");
    case Refusal::AlreadyOther: return QStringLiteral("既にその他数字として選択されています！");
    case Refusal::AlreadyOtherLinked: return QStringLiteral("既にその他・連数字として選択されています！");
    case Refusal::AlreadyLinked: return QStringLiteral("既に連数字として選択されています！");
    case Refusal::AlreadyExcluded: return QStringLiteral("既に削除数字として選択されています！");
    case Refusal::AlreadyChosen: return QStringLiteral("既に選択されています！");
    case Refusal::NothingToRemove: return QStringLiteral("まだ選択されていないので解除できません！");
    }
    return {};
}

NumberGroups::NumberGroups(QObject* parent) : QObject(parent) {}

// Created on the first call as a function-local static and shared by every later caller.
NumberGroups& numberGroups()
{
    static NumberGroups groups;
    return groups;
}

// --- mode code ---

int NumberGroups::First_Digit(int code)
{
    // Digits of the code's decimal text; e.g. 53 gives 5 here and 3 in Last_Digit, while 3 gives 3
    // from both.
    const QString t = Format(code, QStringLiteral("0"));
    return t.isEmpty() ? 0 : t.front().digitValue();
}

int NumberGroups::Last_Digit(int code)
{
    const QString t = Format(code, QStringLiteral("0"));
    return t.isEmpty() ? 0 : t.back().digitValue();
}

bool NumberGroups::Valid_Mode(int code) { return (code >= 1 && code <= 4) || (code >= 51 && code <= 54); }

void NumberGroups::setMode(int code)
{
    // Emits only on a real change, so setting the mode already in force sends no changed signal.
    if (Sel_No_Syu == code)
        return;
    Sel_No_Syu = static_cast<std::int16_t>(code);
    emit changed();
}

// --- reading ---

NumberGroup& NumberGroups::Tbl(NoGroup g)
{
    switch (g) {
    case NoGroup::Six: return Sel_No_TBL;
    case NoGroup::Axis: return Sel_No_TBL1;
    case NoGroup::Linked: return Sel_No_TBL2;
    case NoGroup::Other: return Sel_No_TBL3;
    case NoGroup::Excluded: return Sel_No_TBL4;
    }
    return Sel_No_TBL;
}

std::int16_t& NumberGroups::Cnt(NoGroup g)
{
    switch (g) {
    case NoGroup::Six: return Sel_No_Cnt;
    case NoGroup::Axis: return Sel_No_Cnt1;
    case NoGroup::Linked: return Sel_No_Cnt2;
    case NoGroup::Other: return Sel_No_Cnt3;
    case NoGroup::Excluded: return Sel_No_Cnt4;
    }
    return Sel_No_Cnt;
}

const NumberGroup& NumberGroups::Table(NoGroup g) { return Tbl(g); }
int NumberGroups::Count(NoGroup g) { return Cnt(g); }

// Scans slots 1 up to the count, capped at the last slot so that a count larger than the table
// never reads past its end.
bool NumberGroups::Contains(NoGroup g, int number)
{
    const NumberGroup& t = Tbl(g);
    const int n = std::min<int>(Cnt(g), static_cast<int>(t.size()) - 1);
    for (int i = 1; i <= n; ++i)
        if (t[static_cast<size_t>(i)] == number)
            return true;
    return false;
}

std::vector<int> NumberGroups::Numbers(NoGroup g)
{
    const NumberGroup& t = Tbl(g);
    const int n = std::min<int>(Cnt(g), static_cast<int>(t.size()) - 1);
    std::vector<int> out;
    for (int i = 1; i <= n; ++i)
        out.push_back(t[static_cast<size_t>(i)]);
    return out;
}

// In the six display only the six picks show. Otherwise other overrides axis when a number is in
// both, and linked is kept as a separate flag. Excluded overrides every background in both
// displays; e.g. a number in both other and excluded marks as Excluded.
HeaderMark NumberGroups::Mark(int number, bool sixDisplay)
{
    HeaderMark m;
    if (sixDisplay) {
        if (Contains(NoGroup::Six, number))
            m.back = HeaderBack::Six;
    } else {
        if (Contains(NoGroup::Axis, number))
            m.back = HeaderBack::Axis;
        if (Contains(NoGroup::Other, number))
            m.back = HeaderBack::Other;
        m.linked = Contains(NoGroup::Linked, number);
    }
    if (Contains(NoGroup::Excluded, number))
        m.back = HeaderBack::Excluded;
    return m;
}

HeaderMark NumberGroups::mark(int number) const { return Mark(number, sixDisplay()); }

// Counts the numbers from 1 to 43 whose condition-display mark is axis, other or linked; a linked
// number counts even when its background is Excluded.
int NumberGroups::Candidate_Count()
{
    int count = 0;
    for (int n = 1; n <= 43; ++n) {
        const HeaderMark m = Mark(n, false);
        if (m.back == HeaderBack::Axis || m.back == HeaderBack::Other || m.linked)
            ++count;
    }
    return count;
}

// --- the click tables ---

ClickDecision NumberGroups::Add_Decision(int activeGroup, HeaderMark mark, GroupCounts counts)
{
    // activeGroup 1 to 5 selects axis, linked, other, six or excluded; any other value does
    // nothing.
    const bool linked = mark.linked;
    switch (activeGroup) {
    case 1:  // axis
        // The full check comes first, so with the axis group full even a click that would only
        // drop a linked flag is refused.
        if (counts.axis >= kAxisMax)
            return Refuse(Refusal::AxisFull);
        switch (mark.back) {
        // Axis plus linked drops linked and leaves the number axis only; a number that is linked
        // only is refused rather than made axis.
        case HeaderBack::Axis: return linked ? Drop(NoGroup::Linked) : Refuse(Refusal::AlreadyAxis);
        case HeaderBack::Other:
            return Refuse(linked ? Refusal::AlreadyOtherLinked : Refusal::AlreadyOther);
        case HeaderBack::Excluded: return Refuse(Refusal::AlreadyExcluded);
        default: return linked ? Refuse(Refusal::AlreadyLinked) : Add(NoGroup::Axis);
        }
    case 2:  // linked
        switch (mark.back) {
        // An axis number that is also linked loses axis and stays linked; an axis number not yet
        // linked is refused, while an other number gains linked alongside other.
        case HeaderBack::Axis: return linked ? Drop(NoGroup::Axis) : Refuse(Refusal::AlreadyAxis);
        case HeaderBack::Other: return linked ? Drop(NoGroup::Other) : Add(NoGroup::Linked);
        case HeaderBack::Excluded: return Refuse(Refusal::AlreadyExcluded);
        default: return linked ? Refuse(Refusal::AlreadyLinked) : Add(NoGroup::Linked);
        }
    case 3:  // other
        switch (mark.back) {
        case HeaderBack::Axis:
            return Refuse(linked ? Refusal::AlreadyAxisLinked : Refusal::AlreadyAxis);
        // A linked-only number has background None, so it is added to other and keeps its linked
        // flag.
        case HeaderBack::Other: return linked ? Drop(NoGroup::Linked) : Refuse(Refusal::AlreadyOther);
        case HeaderBack::Excluded: return Refuse(Refusal::AlreadyExcluded);
        case HeaderBack::None: return Add(NoGroup::Other);
        case HeaderBack::Six: return Nothing();
        }
        return Nothing();
    case 4:  // six direct picks
        // Exclusion and an existing pick are checked before the count, so their messages take
        // precedence over SixFull.
        if (mark.back == HeaderBack::Excluded)
            return Refuse(Refusal::AlreadyExcluded);
        if (mark.back == HeaderBack::Six)
            return Refuse(Refusal::AlreadyChosen);
        if (counts.six >= kSixMax)
            return Refuse(Refusal::SixFull);
        return Add(NoGroup::Six);
    case 5:  // excluded
        if (counts.excluded >= kExcludedMax)
            return Refuse(Refusal::ExcludedFull);
        if (mark.back != HeaderBack::None)
            return Refuse(Refusal::AlreadyChosen);
        return linked ? Refuse(Refusal::AlreadyLinked) : Add(NoGroup::Excluded);
    default:
        return Nothing();
    }
}

// Undoes what the mark shows: an axis or other number that is also linked loses both memberships
// in one click, a linked-only number loses linked, and an unmarked number is refused.
ClickDecision NumberGroups::Remove_Decision(HeaderMark mark)
{
    switch (mark.back) {
    case HeaderBack::Six: return Drop(NoGroup::Six);
    case HeaderBack::Axis:
        if (mark.linked)
            return {Refusal::None, {{false, NoGroup::Axis}, {false, NoGroup::Linked}}};
        return Drop(NoGroup::Axis);
    case HeaderBack::Other:
        if (mark.linked)
            return {Refusal::None, {{false, NoGroup::Linked}, {false, NoGroup::Other}}};
        return Drop(NoGroup::Other);
    case HeaderBack::Excluded: return Drop(NoGroup::Excluded);
    case HeaderBack::None: break;
    }
    return mark.linked ? Drop(NoGroup::Linked) : Refuse(Refusal::NothingToRemove);
}

void NumberGroups::apply(const GroupStep& step, int number)
{
    NumberGroup& t = Tbl(step.group);
    std::int16_t& c = Cnt(step.group);
    if (step.add) {
        if (Contains(step.group, number))
            return;
        // Trims the table to slot 0 plus the counted slots so the push lands right after them;
        // e.g. count 2 with five slots shrinks to three slots, and the number goes into slot 3
        // with count 3.
        t.resize(static_cast<size_t>(c) + 1);
        t.push_back(static_cast<std::int16_t>(number));
        ++c;
    } else {
        Sel_No_Del(t, c, static_cast<std::int16_t>(number));
    }
}

NumberGroups::ClickResult NumberGroups::headerClick(int number, bool left)
{
    ClickResult result;
    if (number < 1 || number > 43)
        return result;
    const HeaderMark m = mark(number);
    // A left click adds through the active group; any other click removes according to the mark.
    const ClickDecision d =
        left ? Add_Decision(activeGroup(), m, {Sel_No_Cnt, Sel_No_Cnt1, Sel_No_Cnt4}) : Remove_Decision(m);
    result.refusal = d.refusal;
    // A refused or empty decision changes nothing and emits nothing.
    if (d.refusal != Refusal::None || d.steps.empty())
        return result;
    for (const GroupStep& s : d.steps) {
        apply(s, number);
        if (s.group == NoGroup::Six)
            result.sixChanged = true;
    }
    // Emitted once per click, even when two steps ran.
    result.changed = true;
    emit changed();
    return result;
}

// --- whole-group changes ---

void NumberGroups::clear(bool all)
{
    // The six picks are always cleared, and all also clears axis, linked and other; the excluded
    // group is never cleared here.
    Sel_No_TBL = NumberGroup{0};
    Sel_No_Cnt = 0;
    if (all) {
        for (NoGroup g : {NoGroup::Axis, NoGroup::Linked, NoGroup::Other}) {
            Tbl(g) = NumberGroup{0};
            Cnt(g) = 0;
        }
    }
    emit changed();
}

NumberGroups::Snapshot NumberGroups::snapshot() const
{
    Snapshot s;
    s.mode = Sel_No_Syu;
    for (NoGroup g : kAllGroups)
        s.groups[Index(g)] = Numbers(g);
    return s;
}

NumberGroups::Snapshot NumberGroups::Sanitize(const Snapshot& in)
{
    Snapshot s;
    s.mode = Valid_Mode(in.mode) ? in.mode : 4;
    // Linked and other may hold all 43 numbers; the other three groups use their maximums.
    const std::array<int, 5> limit{kSixMax, kAxisMax, 43, 43, kExcludedMax};
    std::array<std::array<bool, 44>, 5> has{};
    for (size_t gi = 0; gi < 5; ++gi) {
        for (int n : in.groups[gi]) {
            // Out-of-range and repeated numbers are skipped; once a group reaches its cap, the
            // rest of its input is dropped, so the earliest entries are kept.
            if (n < 1 || n > 43 || has[gi][static_cast<size_t>(n)])
                continue;
            if (static_cast<int>(s.groups[gi].size()) >= limit[gi])
                break;
            has[gi][static_cast<size_t>(n)] = true;
            s.groups[gi].push_back(n);
        }
    }
    // A number may be linked and also axis or other; the rest of the groups exclude one
    // another. The earlier group keeps a number claimed twice: excluded first, then the
    // six picks, axis, other.
    auto dropFrom = [&](size_t gi, size_t other) {
        // After removing every number that is also in group other, has is rebuilt for gi so that
        // later passes see the trimmed group.
        auto& v = s.groups[gi];
        v.erase(std::remove_if(v.begin(), v.end(),
                               [&](int n) { return has[other][static_cast<size_t>(n)]; }),
                v.end());
        for (int n = 1; n <= 43; ++n)
            has[gi][static_cast<size_t>(n)] = false;
        for (int n : v)
            has[gi][static_cast<size_t>(n)] = true;
    };
    for (size_t gi : {size_t{0}, size_t{1}, size_t{2}, size_t{3}})
        dropFrom(gi, 4);          // excluded wins over every other group
    for (size_t gi : {size_t{1}, size_t{2}, size_t{3}})
        dropFrom(gi, 0);          // six picks win over the condition groups
    // E.g. six {5}, axis {5,7}, other {7,9} ends as axis {7} and other {9}.
    dropFrom(3, 1);               // axis wins over other
    return s;
}

void NumberGroups::replace(const Snapshot& in)
{
    const Snapshot s = Sanitize(in);
    // Set directly rather than through setMode, so the single changed signal below covers both
    // mode and groups.
    Sel_No_Syu = static_cast<std::int16_t>(s.mode);
    for (NoGroup g : kAllGroups) {
        NumberGroup t{0};
        for (int n : s.groups[Index(g)])
            t.push_back(static_cast<std::int16_t>(n));
        // Each table is rebuilt with slot 0 first, so its count is its size minus one.
        Cnt(g) = static_cast<std::int16_t>(t.size() - 1);
        Tbl(g) = std::move(t);
    }
    emit changed();
}

void NumberGroups::sortSix()
{
    // Only slots 1 up to the count are sorted; slot 0 and any slots past the count stay in place.
    const int n = std::min<int>(Sel_No_Cnt, static_cast<int>(Sel_No_TBL.size()) - 1);
    if (n > 1)
        std::sort(Sel_No_TBL.begin() + 1, Sel_No_TBL.begin() + 1 + n);
}

void NumberGroups::sortConditionGroups()
{
    for (NoGroup g : {NoGroup::Axis, NoGroup::Linked, NoGroup::Other, NoGroup::Excluded}) {
        NumberGroup& t = Tbl(g);
        const int n = std::min<int>(Cnt(g), static_cast<int>(t.size()) - 1);
        if (n > 1)
            std::sort(t.begin() + 1, t.begin() + 1 + n);
    }
}

// Empties all five groups; the mode is Snapshot's default when that is valid, and 4 otherwise
// through Sanitize.
void NumberGroups::reset() { replace(Snapshot{}); }

// --- texts ---

QString NumberGroups::Six_Kumi_Key()
{
    QStringList parts;
    // Each pick as two digits, joined by hyphens; e.g. 3, 15, 27 gives 03-15-27.
    for (int n : Numbers(NoGroup::Six))
        parts << Format(n, QStringLiteral("00"));
    return parts.join(QLatin1Char('-'));
}

QString NumberGroups::Pattern_Text(const QString& dispArea)
{
    QString text;
    // In the Pattern area an odd pick gives ■ and an even one □; elsewhere a pick gives its tens
    // digit, e.g. 7 gives 0 and 23 gives 2.
    for (int n : Numbers(NoGroup::Six)) {
        if (n == 0)
            continue;
        if (dispArea == QLatin1String("Pattern"))
            text += n % 2 == 1 ? QStringLiteral("■") : QStringLiteral("□");
        else
            text += Format(n / 10, QStringLiteral("0"));
    }
    return text;
}

double NumberGroups::Combination_Count(int picked)
{
    // The product from 43-k down to 38 has 6-k factors and is divided by (6-k)!; e.g. k=4 gives
    // 39×38/2 = 741, k=0 gives 6,096,454 and k=6 gives 1.
    const int k = std::clamp(picked, 0, 6);
    double v = 1;
    for (int f = 43 - k; f >= 38; --f)
        v *= f;
    for (int d = 6 - k; d >= 1; --d)
        v /= d;
    return v;
}

}  // namespace ruzi
