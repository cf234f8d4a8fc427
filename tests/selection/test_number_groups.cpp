// The number groups: the two click tables, the clicks carried out on the groups, the
// clearing, the checks of stored groups and the texts of the six picks.
#include "core/globals.h"
#include "selection/number_groups.h"

#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

using B = HeaderBack;
using R = Refusal;

// A refused click carries no group change.
ClickDecision Refused(Refusal r) { return {r, {}}; }
// Each change pairs true for adding, or false for dropping, with the group it touches.
ClickDecision Adds(NoGroup g) { return {Refusal::None, {{true, g}}}; }
ClickDecision Drops(NoGroup g) { return {Refusal::None, {{false, g}}}; }
// The default decision: no refusal and no group change.
ClickDecision Nothing() { return {}; }

// One left click: the mode's group code, the number's header back and linked marks, and the counts
// of six picks, axis and excluded numbers, in that order judged by the values below.
struct AddCase {
    int group;
    HeaderBack back;
    bool linked;
    GroupCounts counts;
    ClickDecision expected;
};

TEST(NumberGroupsTable, AddTableCoversEveryCell)
{
    const GroupCounts none{};
    // Each of these holds one limit: 3 axis numbers, 6 picks, 30 excluded numbers.
    const GroupCounts axisFull{0, 3, 0};
    const GroupCounts sixFull{6, 0, 0};
    const GroupCounts exclFull{0, 0, 30};
    // The linked case with axisFull still adds, since the axis limit binds only axis clicks. Group
    // 3 on a six pick, and groups 6 and 0, give Nothing: no refusal and no change.
    const std::vector<AddCase> cases{
        // axis: the full group is refused first, even on an axis number
        {1, B::None, false, axisFull, Refused(R::AxisFull)},
        {1, B::Axis, false, axisFull, Refused(R::AxisFull)},
        {1, B::Axis, true, none, Drops(NoGroup::Linked)},
        {1, B::Axis, false, none, Refused(R::AlreadyAxis)},
        {1, B::Other, true, none, Refused(R::AlreadyOtherLinked)},
        {1, B::Other, false, none, Refused(R::AlreadyOther)},
        {1, B::Excluded, false, none, Refused(R::AlreadyExcluded)},
        {1, B::None, true, none, Refused(R::AlreadyLinked)},
        {1, B::None, false, none, Adds(NoGroup::Axis)},
        // linked
        {2, B::Axis, true, none, Drops(NoGroup::Axis)},
        {2, B::Axis, false, none, Refused(R::AlreadyAxis)},
        {2, B::Other, true, none, Drops(NoGroup::Other)},
        {2, B::Other, false, none, Adds(NoGroup::Linked)},
        {2, B::Excluded, false, none, Refused(R::AlreadyExcluded)},
        {2, B::None, true, none, Refused(R::AlreadyLinked)},
        {2, B::None, false, axisFull, Adds(NoGroup::Linked)},
        // other
        {3, B::Axis, true, none, Refused(R::AlreadyAxisLinked)},
        {3, B::Axis, false, none, Refused(R::AlreadyAxis)},
        {3, B::Other, true, none, Drops(NoGroup::Linked)},
        {3, B::Other, false, none, Refused(R::AlreadyOther)},
        {3, B::Excluded, false, none, Refused(R::AlreadyExcluded)},
        {3, B::None, true, none, Adds(NoGroup::Other)},
        {3, B::None, false, none, Adds(NoGroup::Other)},
        {3, B::Six, false, none, Nothing()},
        // six direct picks: excluded and chosen before the full group
        {4, B::Excluded, false, sixFull, Refused(R::AlreadyExcluded)},
        {4, B::Six, false, sixFull, Refused(R::AlreadyChosen)},
        {4, B::None, false, sixFull, Refused(R::SixFull)},
        {4, B::None, false, {5, 0, 0}, Adds(NoGroup::Six)},
        // excluded: the full group first, then any marked back, then linked
        {5, B::Excluded, false, exclFull, Refused(R::ExcludedFull)},
        {5, B::Axis, false, none, Refused(R::AlreadyChosen)},
        {5, B::Other, true, none, Refused(R::AlreadyChosen)},
        {5, B::Excluded, false, none, Refused(R::AlreadyChosen)},
        {5, B::Six, false, none, Refused(R::AlreadyChosen)},
        {5, B::None, true, none, Refused(R::AlreadyLinked)},
        {5, B::None, false, {6, 3, 29}, Adds(NoGroup::Excluded)},
        // the automatic setting and unknown codes never stay in force
        {6, B::None, false, none, Nothing()},
        {0, B::None, false, none, Nothing()},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const AddCase& c = cases[i];
        EXPECT_EQ(NumberGroups::Add_Decision(c.group, {c.back, c.linked}, c.counts), c.expected)
            << "case " << i;
    }
}

TEST(NumberGroupsTable, RemoveTableTakesTheNumberOutOfEveryGroupItsHeaderShows)
{
    // Remove_Decision reads only the header mark. A linked axis or other number loses both marks
    // in the order shown, and an unmarked one is refused.
    const std::vector<std::pair<HeaderMark, ClickDecision>> cases{
        {{B::Six, false}, Drops(NoGroup::Six)},
        {{B::Axis, false}, Drops(NoGroup::Axis)},
        {{B::Axis, true}, {R::None, {{false, NoGroup::Axis}, {false, NoGroup::Linked}}}},
        {{B::Other, false}, Drops(NoGroup::Other)},
        {{B::Other, true}, {R::None, {{false, NoGroup::Linked}, {false, NoGroup::Other}}}},
        {{B::Excluded, false}, Drops(NoGroup::Excluded)},
        {{B::None, true}, Drops(NoGroup::Linked)},
        {{B::None, false}, Refused(R::NothingToRemove)},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(NumberGroups::Remove_Decision(cases[i].first), cases[i].second) << "case " << i;
}

TEST(NumberGroupsTable, RefusalTexts)
{
    EXPECT_EQ(Refusal_Text(R::AxisFull), QStringLiteral("軸数字は３個までしか選択できません！"));
    EXPECT_EQ(Refusal_Text(R::ExcludedFull), QStringLiteral("削除数字は３０個までしか選択できません！"));
    EXPECT_EQ(Refusal_Text(R::AlreadyOtherLinked), QStringLiteral("既にその他・連数字として選択されています！"));
    EXPECT_EQ(Refusal_Text(R::NothingToRemove), QStringLiteral("まだ選択されていないので解除できません！"));
    // None has no message.
    EXPECT_TRUE(Refusal_Text(R::None).isEmpty());
}

TEST(NumberGroupsTable, ModeCodeDigits)
{
    // A one-digit code gives the same first and last digit; the valid codes are 1 to 4 and 51 to
    // 54.
    EXPECT_EQ(NumberGroups::First_Digit(54), 5);
    EXPECT_EQ(NumberGroups::Last_Digit(54), 4);
    EXPECT_EQ(NumberGroups::First_Digit(3), 3);
    EXPECT_EQ(NumberGroups::Last_Digit(3), 3);
    for (int code : {1, 2, 3, 4, 51, 52, 53, 54})
        EXPECT_TRUE(NumberGroups::Valid_Mode(code)) << code;
    for (int code : {0, 5, 6, 12, 50, 55, -1, 64})
        EXPECT_FALSE(NumberGroups::Valid_Mode(code)) << code;
}

TEST(NumberGroupsTable, CombinationCountsOfThePicks)
{
    // C(43−k, 6−k), the combinations still open after k picks: C(43,6) = 6096454, C(42,5) =
    // 850668, C(38,1) = 38, C(37,0) = 1.
    EXPECT_EQ(NumberGroups::Combination_Count(0), 6096454.0);
    EXPECT_EQ(NumberGroups::Combination_Count(1), 850668.0);
    EXPECT_EQ(NumberGroups::Combination_Count(5), 38.0);
    EXPECT_EQ(NumberGroups::Combination_Count(6), 1.0);
}

// The clicks carried out on the program-wide groups.
class NumberGroupsClicks : public ::testing::Test {
protected:
    // numberGroups() is program-wide, so it is reset before and after each test to keep groups and
    // mode from leaking between tests.
    void SetUp() override { g.reset(); }
    void TearDown() override { g.reset(); }
    void mode(int code) { g.setMode(code); }
    Refusal left(int n) { return g.headerClick(n, true).refusal; }
    Refusal right(int n) { return g.headerClick(n, false).refusal; }
    static std::vector<int> nums(NoGroup grp) { return NumberGroups::Numbers(grp); }
    // g refers to that shared instance; left and right make header clicks and keep only the
    // refusal.
    NumberGroups& g = numberGroups();
};

TEST_F(NumberGroupsClicks, TheFourthAxisNumberIsRefusedEvenWhenItIsAnAxisNumber)
{
    mode(1);
    for (int n : {3, 15, 22})
        EXPECT_EQ(left(n), R::None);
    EXPECT_EQ(left(30), R::AxisFull);
    // 15 is already an axis number, yet the full axis group is checked first and refuses it.
    EXPECT_EQ(left(15), R::AxisFull);
    EXPECT_EQ(nums(NoGroup::Axis), (std::vector<int>{3, 15, 22}));
    EXPECT_EQ(Sel_No_Cnt1, 3);
    EXPECT_EQ(Sel_No_TBL1.size(), 4u);  // element 0 and the three numbers
}

TEST_F(NumberGroupsClicks, LinkedAndOtherShareANumberUntilAClickTakesItOut)
{
    mode(3);
    EXPECT_EQ(left(7), R::None);
    mode(2);
    // Mode 2 on an other number adds it to linked, and it stays other too.
    EXPECT_EQ(left(7), R::None);  // other and linked
    EXPECT_EQ(g.mark(7).back, B::Other);
    EXPECT_TRUE(g.mark(7).linked);
    // Clicked again in mode 2, the number that is both other and linked drops out of other and
    // stays linked.
    EXPECT_EQ(left(7), R::None);  // linked mode: leaves the other group
    EXPECT_TRUE(nums(NoGroup::Other).empty());
    EXPECT_EQ(nums(NoGroup::Linked), std::vector<int>{7});
    // Other mode on a linked number makes it other and linked again; a second click
    // there takes it out of the linked group.
    mode(3);
    EXPECT_EQ(left(7), R::None);
    EXPECT_EQ(nums(NoGroup::Other), std::vector<int>{7});
    EXPECT_EQ(nums(NoGroup::Linked), std::vector<int>{7});
    // Other mode on an other and linked number drops linked; the next click finds it plain other
    // and refuses.
    EXPECT_EQ(left(7), R::None);
    EXPECT_TRUE(nums(NoGroup::Linked).empty());
    EXPECT_EQ(nums(NoGroup::Other), std::vector<int>{7});
    EXPECT_EQ(left(7), R::AlreadyOther);
    // A linked number cannot be excluded; a marked one is "already chosen".
    mode(2);
    EXPECT_EQ(left(9), R::None);
    mode(52);
    // Mode 52 adds to the excluded group: the linked-only 9 is refused as linked, and the other 7
    // as already chosen.
    EXPECT_EQ(left(9), R::AlreadyLinked);
    EXPECT_EQ(left(7), R::AlreadyChosen);
    EXPECT_TRUE(nums(NoGroup::Excluded).empty());
}

TEST_F(NumberGroupsClicks, TheThirtyFirstExcludedNumberIsRefused)
{
    mode(54);
    for (int n = 1; n <= 30; ++n)
        ASSERT_EQ(left(n), R::None) << n;
    EXPECT_EQ(left(31), R::ExcludedFull);
    EXPECT_EQ(Sel_No_Cnt4, 30);
    // In the six-number mode an excluded number is refused as such.
    mode(4);
    // Mode 4 checks exclusion before anything else.
    EXPECT_EQ(left(5), R::AlreadyExcluded);
}

TEST_F(NumberGroupsClicks, ARightClickRemovesFromEveryGroupTheHeaderShowsWhateverTheMode)
{
    mode(1);
    left(3);
    mode(3);
    left(20);
    mode(2);
    left(20);
    left(25);
    mode(51);
    left(40);
    // 5 is not a valid mode code; right clicks decide from the header mark alone.
    mode(5);  // any mode: the right button does not consult it
    // 20 was other and linked, so one right click drops it from both groups.
    EXPECT_EQ(right(20), R::None);
    EXPECT_TRUE(nums(NoGroup::Other).empty());
    EXPECT_EQ(nums(NoGroup::Linked), std::vector<int>{25});
    EXPECT_EQ(right(25), R::None);
    EXPECT_EQ(right(3), R::None);
    EXPECT_EQ(right(40), R::None);
    EXPECT_EQ(right(41), R::NothingToRemove);
    for (NoGroup grp : {NoGroup::Axis, NoGroup::Linked, NoGroup::Other, NoGroup::Excluded})
        EXPECT_TRUE(nums(grp).empty());
}

TEST_F(NumberGroupsClicks, ExcludedNumbersSurviveEveryClearing)
{
    mode(51);
    left(1);
    mode(1);
    left(3);
    // Clearing empties the axis but keeps the excluded 1, which still blocks 1 as a six pick.
    g.clear(true);
    EXPECT_TRUE(nums(NoGroup::Axis).empty());
    EXPECT_EQ(nums(NoGroup::Excluded), std::vector<int>{1});
    mode(4);
    EXPECT_EQ(left(1), R::AlreadyExcluded);
}

TEST_F(NumberGroupsClicks, TheOrderOfThePicksDoesNotMatter)
{
    mode(4);
    for (int n : {23, 5, 12, 41, 34, 43})
        ASSERT_EQ(left(n), R::None);
    // The full group refuses 8, but 5 is refused as already chosen, which is checked first.
    EXPECT_EQ(left(8), R::SixFull);
    EXPECT_EQ(left(5), R::AlreadyChosen);
    g.sortSix();
    const QString key = NumberGroups::Six_Kumi_Key();
    // Sorted, zero-padded and joined with hyphens, so both click orders give the same key.
    EXPECT_EQ(key, QStringLiteral("05-12-23-34-41-43"));
    // APattern is the tens digit of each sorted pick (05 → 0, 43 → 4); Pattern marks odd picks ■
    // and even ones □.
    EXPECT_EQ(NumberGroups::Pattern_Text(QStringLiteral("APattern")), QStringLiteral("012344"));
    EXPECT_EQ(NumberGroups::Pattern_Text(QStringLiteral("Pattern")), QStringLiteral("■□■□■■"));
    g.clear(false);
    for (int n : {43, 41, 34, 23, 12, 5})
        left(n);
    g.sortSix();
    EXPECT_EQ(NumberGroups::Six_Kumi_Key(), key);
    // In the condition modes the order of clicks gives the same groups too.
    g.clear(true);
    mode(1);
    left(9);
    left(2);
    mode(3);
    left(30);
    left(11);
    // sortConditionGroups puts the axis and other groups into ascending order.
    g.sortConditionGroups();
    EXPECT_EQ(nums(NoGroup::Axis), (std::vector<int>{2, 9}));
    EXPECT_EQ(nums(NoGroup::Other), (std::vector<int>{11, 30}));
}

TEST_F(NumberGroupsClicks, CandidateCounterCountsLinkedNumbersOnce)
{
    mode(1);
    for (int n : {1, 2, 3})
        left(n);
    mode(3);
    for (int n = 10; n <= 19; ++n)
        left(n);
    mode(2);
    left(10);
    left(11);
    left(30);
    // 3 axis + 10 other + 30 linked only = 14; 10 and 11 are both other and linked and are counted
    // once.
    EXPECT_EQ(NumberGroups::Candidate_Count(), 14);
}

TEST_F(NumberGroupsClicks, EveryChangeIsSignalledAndRefusalsChangeNothing)
{
    int signals_ = 0;
    const auto c = QObject::connect(&g, &NumberGroups::changed, [&] { ++signals_; });
    mode(4);
    left(8);
    // A click in the six-number mode reports sixChanged.
    EXPECT_TRUE(g.headerClick(9, true).sixChanged);
    const int before = signals_;
    EXPECT_EQ(left(8), R::AlreadyChosen);
    EXPECT_EQ(right(20), R::NothingToRemove);
    // Neither refusal emitted changed.
    EXPECT_EQ(signals_, before);
    g.clear(false);
    // clear emits one changed signal.
    EXPECT_EQ(signals_, before + 1);
    QObject::disconnect(c);
}

TEST_F(NumberGroupsClicks, StoredGroupsAreCheckedBeforeTheyAreUsed)
{
    NumberGroups::Snapshot s;
    s.mode = 7;  // no such mode
    s.groups[0] = {0, 5, 5, 44, 12};                 // six picks: 0, repeats, out of range
    s.groups[1] = {1, 2, 3, 4, 5};                   // axis: at most three, 5 is a six pick
    s.groups[2] = {2, 20};                           // linked may share with axis
    s.groups[3] = {2, 20, 21};                       // other may not share with axis
    s.groups[4] = {21, 30};                          // excluded wins over other
    // replace checks each group against the ones before it. The invalid mode becomes 4, and picks
    // that are repeated or outside 1 to 43 are dropped. The axis keeps three numbers, linked may
    // share with the axis, and other loses numbers that are axis or excluded.
    g.replace(s);
    EXPECT_EQ(g.mode(), 4);
    EXPECT_EQ(nums(NoGroup::Six), (std::vector<int>{5, 12}));
    EXPECT_EQ(nums(NoGroup::Axis), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(nums(NoGroup::Linked), (std::vector<int>{2, 20}));
    EXPECT_EQ(nums(NoGroup::Other), std::vector<int>{20});
    EXPECT_EQ(nums(NoGroup::Excluded), (std::vector<int>{21, 30}));
    // The program-wide other table is rewritten too: element 0 plus one number.
    EXPECT_EQ(Sel_No_Cnt3, 1);
    EXPECT_EQ(Sel_No_TBL3.size(), 2u);
}

}  // namespace
}  // namespace ruzi::test
