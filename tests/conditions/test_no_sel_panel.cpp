// The condition panel: which controls each condition shows, the refills of the pattern
// lists of conditions 9 and 12 and the interval starts of condition 17.
#include "conditions/no_sel_test.h"

#include <set>
#include <tuple>

namespace ruzi::test {
namespace {

using NoSelPanel = NoSelTest;

// A control paired with one of its members. The std::tie ordering lets it sit in a std::set, and
// operator== is what the set comparison in the panel test uses on elements.
struct Member {
    Ctl ctl;
    int member;
    bool operator<(const Member& o) const { return std::tie(ctl, member) < std::tie(o.ctl, o.member); }
    bool operator==(const Member& o) const { return ctl == o.ctl && member == o.member; }
};

// The shown controls of a condition, the box itself left out.
std::set<Member> Shown(frmNo_Sel& frm, int condition)
{
    // Walks every condition definition, skipping the condition's own box and the entries whose
    // parent is Ctl::None, and collects each member that is not hidden. QWidget::isHidden reflects
    // only an explicit hide, so the result does not depend on whether the window itself is on
    // screen.
    std::set<Member> out;
    const Ctl box = ConditionSet::conditionBox(condition);
    for (const CtlDef& d : Condition_Defs())
        if (d.cond == condition && d.ctl != box && d.parent != Ctl::None)
            for (int m : Members(d.ctl))
                if (!frm.widget(d.ctl, m)->isHidden())
                    out.insert({d.ctl, m});
    return out;
}

// An empty member list stands for every member of the control. For example, {Ctl::cmb27SusaS, {6}}
// yields the single entry {cmb27SusaS, 6}, while {Ctl::chk27Susa, {}} yields all members of
// chk27Susa.
std::set<Member> Expand(std::initializer_list<std::pair<Ctl, std::vector<int>>> list)
{
    std::set<Member> out;
    for (const auto& [c, members] : list)
        for (int m : members.empty() ? Members(c) : members)
            out.insert({c, m});
    return out;
}

// One panel scenario. Ticks are applied first and in order, then options, then unticks, so a case
// can tick a sub-branch before its parent, or untick a parent after its branches are ticked.
struct PanelCase {
    const char* name;
    int condition;
    std::vector<std::pair<Ctl, int>> ticks;   // ticked in this order (member -1 single)
    std::vector<std::pair<Ctl, int>> options; // option pair, member chosen after the ticks
    // The exact set Shown must return. Missing entries and extra entries both fail.
    std::set<Member> shown;
    // Defaults to empty so that most cases can leave it out of their aggregate initialiser.
    std::vector<std::pair<Ctl, int>> unticks = {};  // unticked last
};

TEST_F(NoSelPanel, EachConditionShowsExactlyItsTickedBranches)
{
    // Some cases tick a branch before its switch, as in "5 with only the 1-apart count", to show
    // that visibility follows the final tick state and not the order of clicks. "5 unticked hides
    // all" and "21 left out" expect an empty set even though sub-checks stay ticked. "20 left out"
    // shows that choosing option member 2 hides everything but the option pair.
    const PanelCase cases[] = {
        {"5 with only the 1-apart count", 5, {{Ctl::chk51tobi_Kumi, -1}, {Ctl::chk5Ren, -1}}, {},
         Expand({{Ctl::chk5Ren_Kumi, {}}, {Ctl::chk51tobi_Kumi, {}}, {Ctl::chk52tobi_Kumi, {}}, {Ctl::chk5Jyogai, {}},
                 {Ctl::chk51tobi_Kumisu, {}}, {Ctl::chk51tobi_Kurai, {}}})},
        {"5 down to the positions", 5,
         {{Ctl::chk5Ren, -1}, {Ctl::chk5Ren_Kumi, -1}, {Ctl::chk5Ren_Kurai, -1}, {Ctl::chk52tobi_Kumi, -1},
          {Ctl::chk52tobi_Kurai, -1}},
         {},
         Expand({{Ctl::chk5Ren_Kumi, {}}, {Ctl::chk51tobi_Kumi, {}}, {Ctl::chk52tobi_Kumi, {}}, {Ctl::chk5Jyogai, {}},
                 {Ctl::chk5Ren_Kumisu, {}}, {Ctl::chk5Ren_Kurai, {}}, {Ctl::cmb5Ren_Kurai, {}}}),
         {{Ctl::chk52tobi_Kumi, -1}}},
        {"5 unticked hides all", 5, {{Ctl::chk5Ren, -1}, {Ctl::chk5Ren_Kumi, -1}, {Ctl::chk5Ren_Kurai, -1}}, {}, {},
         {{Ctl::chk5Ren, -1}}},
        {"6", 6, {{Ctl::chk6Sosu, -1}}, {}, Expand({{Ctl::chk6Sosu_Cnt, {}}, {Ctl::chk6Sosu_Kurai, {}}})},
        {"7", 7, {{Ctl::chk7AVR, -1}}, {}, Expand({{Ctl::cmb7AVRS, {}}, {Ctl::lbl7AVR, {}}, {Ctl::cmb7AVRE, {}}})},
        {"8", 8, {{Ctl::chk8APattern, -1}}, {}, Expand({{Ctl::cmb8APattern, {}}})},
        {"11 with positions", 11, {{Ctl::chk11Ods_Kurai, -1}, {Ctl::chk11Ods, -1}}, {},
         Expand({{Ctl::chk11Ods_Cnt, {}}, {Ctl::chk11Ods_Kurai, {}}, {Ctl::cmb11Ods_Kurai, {}}})},
        {"12", 12, {{Ctl::chk12Pattern, -1}}, {}, Expand({{Ctl::cmb12Pattern, {}}})},
        {"14 with the digit choice", 14, {{Ctl::chk14Shimo, -1}, {Ctl::chk14Shimo_No_Shitei, -1}}, {},
         Expand({{Ctl::chk14Shimo_Kumisu, {}}, {Ctl::chk14Shimo_Kurai, {}}, {Ctl::chk14Shimo_No_Shitei, {}},
                 {Ctl::opt14Shimo_No_Shitei, {}}, {Ctl::chk14Shimo_No, {}}})},
        {"15", 15, {{Ctl::chk15Baisu, -1}}, {}, Expand({{Ctl::opt15Baisu, {}}})},
        {"16", 16, {{Ctl::chk16Irekae, -1}}, {}, Expand({{Ctl::opt16Irekae, {}}})},
        {"17 with class b counted", 17, {{Ctl::chk17KankakuB, -1}, {Ctl::chk17Kankaku, -1}}, {},
         Expand({{Ctl::lbl17KankakuA, {}}, {Ctl::lbl17KankakuB, {}}, {Ctl::lbl17KankakuC, {}}, {Ctl::lbl17KankakuD, {}},
                 {Ctl::lbl17KankakuCS, {}}, {Ctl::lbl17KankakuDS, {}}, {Ctl::cmb17KankakuBE, {}},
                 {Ctl::cmb17KankakuCE, {}}, {Ctl::chk17KankakuA, {}}, {Ctl::chk17KankakuB, {}},
                 {Ctl::chk17KankakuC, {}}, {Ctl::chk17KankakuD, {}}, {Ctl::chk17KankakuB_Cnt, {}}})},
        {"18", 18, {{Ctl::chk18Slide, -1}, {Ctl::chk18Slide_Kurai, -1}}, {},
         Expand({{Ctl::chk18Slide_Cnt, {}}, {Ctl::chk18Slide_Kurai, {}}, {Ctl::cmb18Slide_Kurai, {}}})},
        {"19", 19, {{Ctl::chk19Sel, -1}}, {}, Expand({{Ctl::cmb19Sel, {}}})},
        {"20 put in", 20, {{Ctl::chk20Wa1No_Shitei, -1}, {Ctl::chk20Wa1, -1}}, {},
         Expand({{Ctl::opt20Wa1, {}}, {Ctl::chk20Wa1No_Shitei, {}}, {Ctl::chk20Wa1No, {}}, {Ctl::opt20Wa1_Syu, {}},
                 {Ctl::chk20Wa1_Kurai, {}}})},
        {"20 left out", 20, {{Ctl::chk20Wa1No_Shitei, -1}, {Ctl::chk20Wa1, -1}}, {{Ctl::opt20Wa1, 2}},
         Expand({{Ctl::opt20Wa1, {}}})},
        {"21 left out", 21, {{Ctl::chk21Wa2_Kurai, -1}}, {{Ctl::opt21Wa2, 2}}, {}},
        {"22 put in", 22, {{Ctl::chk22Wa3, -1}, {Ctl::chk22Wa3_Kurai, -1}}, {},
         Expand({{Ctl::opt22Wa3, {}}, {Ctl::chk22Wa3_Kurai, {}}, {Ctl::cmb22Wa3_Kurai, {}}})},
        {"27 with the span only", 27, {{Ctl::chk27Susa, 6}, {Ctl::chk27Susa_Shitei, -1}}, {},
         Expand({{Ctl::chk27Susa, {}}, {Ctl::cmb27SusaS, {6}}, {Ctl::lbl27Susa, {6}}, {Ctl::cmb27SusaE, {6}}})},
        {"28 with positions 2 and 5", 28, {{Ctl::chk28Kurai_Shitei, -1}, {Ctl::chk28Kurai, 2}, {Ctl::chk28Kurai, 5}}, {},
         Expand({{Ctl::chk28Kurai, {}}, {Ctl::cmb28KuraiS, {2, 5}}, {Ctl::cmb28KuraiE, {2, 5}}, {Ctl::cmb28Kurai1, {2, 5}},
                 {Ctl::cmb28Kurai2, {2, 5}}, {Ctl::cmb28Kurai3, {2, 5}}, {Ctl::lbl28Kurai1, {2, 5}},
                 {Ctl::lbl28Kurai2, {2, 5}}})},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens its own window, so ticks from an earlier case do not reach the next one.
        auto frm = open();
        ASSERT_TRUE(frm->isReady());
        for (const auto& [ctl, m] : c.ticks)
            frm->check(ctl, m)->setChecked(true);
        for (const auto& [ctl, m] : c.options)
            frm->option(ctl, m)->setChecked(true);
        for (const auto& [ctl, m] : c.unticks)
            frm->check(ctl, m)->setChecked(false);
        // The whole-set comparison fails once. The two loops below then name each surplus and each
        // missing control by its key, so a failure says which control differs.
        EXPECT_TRUE(Shown(*frm, c.condition) == c.shown);
        for (const Member& m : Shown(*frm, c.condition))
            if (!c.shown.count(m))
                ADD_FAILURE() << "shown: " << Condition_Key(m.ctl, m.member).toStdString();
        // Reads each widget again directly, which also fails on an expected member that Shown left
        // out.
        for (const Member& m : c.shown)
            if (frm->widget(m.ctl, m.member)->isHidden())
                ADD_FAILURE() << "hidden: " << Condition_Key(m.ctl, m.member).toStdString();
    }
}

TEST_F(NoSelPanel, HidingKeepsEveryValueAndShowingAgainRestoresTheBranches)
{
    auto frm = open();
    // Ticks position 3 under the position switch of condition 28 and moves its start list to index
    // 4. The snapshot below then holds non-default values that hiding must keep.
    frm->check(Ctl::chk28Kurai_Shitei)->setChecked(true);
    frm->check(Ctl::chk28Kurai, 3)->setChecked(true);
    frm->combo(Ctl::cmb28KuraiS, 3)->setCurrentIndex(4);
    const ConditionSet before = frm->conditionSet();
    frm->check(Ctl::chk28Kurai_Shitei)->setChecked(false);
    EXPECT_TRUE(Shown(*frm, 28).empty());
    // The only expected difference from the snapshot is the unticked switch. Setting it back on
    // the copy must give equality, which shows that hiding cleared no other value.
    ConditionSet after = frm->conditionSet();
    after.setChecked(Ctl::chk28Kurai_Shitei, true);
    EXPECT_TRUE(after == before);
    EXPECT_EQ(frm->combo(Ctl::cmb28KuraiS, 3)->currentIndex(), 4);
    EXPECT_TRUE(frm->check(Ctl::chk28Kurai, 3)->isChecked());
    frm->check(Ctl::chk28Kurai_Shitei)->setChecked(true);
    // Seven per-position controls show for position 3 (cmb28KuraiS, E, 1, 2, 3 and lbl28Kurai1,
    // 2), following the "28 with positions 2 and 5" case. The other six are the members of
    // chk28Kurai.
    EXPECT_EQ(Shown(*frm, 28).size(), 6u + 7u);
    // lbl17KankakuDE is absent from the condition 17 case and stays hidden even after condition 17
    // is ticked.
    EXPECT_TRUE(frm->label(Ctl::lbl17KankakuDE)->isHidden());
    frm->check(Ctl::chk17Kankaku)->setChecked(true);
    EXPECT_TRUE(frm->label(Ctl::lbl17KankakuDE)->isHidden());
}

TEST_F(NoSelPanel, Condition9FollowsThePartialPatternOfCondition8)
{
    auto frm = open();
    QComboBox* partial = frm->combo(Ctl::cmb8APattern);
    QComboBox* area = frm->combo(Ctl::cmb9APattern);
    // Ticking 9 while 8 is off is refused.
    frm->check(Ctl::chk9APattern)->setChecked(true);
    // The refusal is reported through the fixture's message recorder. The box is then unticked
    // again and its list keeps its single item.
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, "入力データエラー");
    EXPECT_FALSE(frm->check(Ctl::chk9APattern)->isChecked());
    EXPECT_TRUE(area->isHidden());
    EXPECT_EQ(area->count(), 1);

    frm->check(Ctl::chk8APattern)->setChecked(true);
    partial->setCurrentIndex(5);  // "12  (先頭に)"
    frm->check(Ctl::chk9APattern)->setChecked(true);
    EXPECT_FALSE(area->isHidden());
    // A refill leaves no item selected. Item 0 is an empty entry, and every other item starts with
    // the two digits of the chosen partial pattern.
    EXPECT_EQ(area->currentIndex(), -1);
    EXPECT_EQ(area->itemText(0), "");
    for (int i = 1; i < area->count(); ++i)
        EXPECT_TRUE(area->itemText(i).startsWith("12")) << area->itemText(i).toStdString();
    // Draws 201 and 203 have the area pattern 001234: first, with its count.
    partial->setCurrentIndex(0);  // "00  (先頭に)"
    // Changing the partial pattern while 9 is ticked refills the list at once, and the selection
    // is reset to -1 again.
    EXPECT_EQ(area->itemText(1), "001234      2回");
    EXPECT_EQ(area->currentIndex(), -1);
    area->setCurrentIndex(1);

    // Unticking 8 clears 9, empties its list and hides both; 8 keeps its choice.
    frm->check(Ctl::chk8APattern)->setChecked(false);
    EXPECT_FALSE(frm->check(Ctl::chk9APattern)->isChecked());
    EXPECT_EQ(area->count(), 1);
    EXPECT_TRUE(area->isHidden());
    EXPECT_TRUE(frm->check(Ctl::chk9APattern)->isHidden());
    EXPECT_EQ(partial->currentIndex(), 0);
}

TEST_F(NoSelPanel, OddCountsOfCondition11FilterThePatternsOfCondition12)
{
    auto frm = open();
    QComboBox* pattern = frm->combo(Ctl::cmb12Pattern);
    frm->check(Ctl::chk11Ods)->setChecked(true);
    frm->check(Ctl::chk11Ods_Cnt, 2)->setChecked(true);
    frm->check(Ctl::chk11Ods_Cnt, 4)->setChecked(true);
    // The extra 1 is the empty first item. Ticking odd counts 2 and 4 keeps C(6,2) = 15 and C(6,4)
    // = 15 patterns.
    EXPECT_EQ(pattern->count(), 1 + 15 + 15);  // C(6,2) + C(6,4) patterns
    EXPECT_EQ(pattern->currentIndex(), -1);
    frm->check(Ctl::chk11Ods)->setChecked(false);
    // With condition 11 off, the list returns to its unfiltered 65 items, which is the empty item
    // plus 64 = 2^6, the sum of C(6,k) for k from 0 to 6.
    EXPECT_EQ(pattern->count(), 65);
}

TEST_F(NoSelPanel, IntervalStartsFollowTheChosenEnds)
{
    auto frm = open();
    // Choosing the end of interval B rewrites the start label of C, and the end of C rewrites the
    // start of D. The last check shows that these edits do not tick condition 17.
    frm->combo(Ctl::cmb17KankakuBE)->setCurrentIndex(24);
    EXPECT_EQ(frm->label(Ctl::lbl17KankakuCS)->text(), "26");
    frm->combo(Ctl::cmb17KankakuCE)->setCurrentIndex(58);
    EXPECT_EQ(frm->label(Ctl::lbl17KankakuDS)->text(), "61");
    EXPECT_FALSE(frm->check(Ctl::chk17Kankaku)->isChecked());
}

}  // namespace
}  // namespace ruzi::test
