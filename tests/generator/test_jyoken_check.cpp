/*
 * Drives the combination filter one condition at a time: each test fills a ConditionSet as the
 * window would, builds a RunContext with a hand-made history, previous draw or linked numbers, and
 * checks Jyoken_Check_Reason, which gives 0 for a kept combination, the number of the condition
 * that drops it, or -1 for a mask without six numbers. Later tests compare the filter with the
 * attribute library over random masks, compare the single and the batch checks under random
 * settings, and check the batch's cancel and the reading of position items.
 */
#include "generator_test.h"

#include <gtest/gtest.h>
#include <random>

namespace ruzi {
namespace {

using namespace ruzi::test;

// One combination and whether the filter should keep it.
struct Expect {
    std::initializer_list<int> combo;
    bool keep;
};

// Kept cases must give 0 and dropped ones exactly `condition`, so a drop by any other condition
// also fails; failures name the combination by Kumi_Key.
void ExpectAll(const RunContext& ctx, std::initializer_list<Expect> cases, int condition)
{
    for (const Expect& e : cases) {
        const NumberMask m = Combo(e.combo);
        EXPECT_EQ(Jyoken_Check_Reason(m, ctx), e.keep ? 0 : condition) << Kumi_Key(m).toStdString();
    }
}

TEST(GeneratorFilter, RepeatedNumbersDropAndEverythingElsePassesWithConditionsOff)
{
    ConditionSet s;
    const RunContext ctx = Context(s);
    // Five numbers and seven numbers both give -1, whatever the conditions.
    EXPECT_EQ(Jyoken_Check_Reason(Combo({1, 2, 3, 4, 5}), ctx), -1);
    EXPECT_EQ(Jyoken_Check_Reason(Combo({1, 2, 3, 4, 5, 6, 7}), ctx), -1);
    // With every condition off, any six numbers pass.
    ExpectAll(ctx, {{{1, 2, 3, 4, 5, 6}, true}, {{38, 39, 40, 41, 42, 43}, true}}, 0);
}

TEST(GeneratorFilter, Condition1DropsADrawOfThePeriod)
{
    ConditionSet s;
    s.setChecked(Ctl::chk1Past, true);
    const RunContext ctx = Context(s, History({{1, 2, 3, 4, 5, 6}}));
    // Only an exact repeat drops: 1 to 6 drops, 1 to 5 with 7 passes.
    ExpectAll(ctx, {{{1, 2, 3, 4, 5, 6}, false}, {{1, 2, 3, 4, 5, 7}, true}}, 1);
}

TEST(GeneratorFilter, Condition2DropsRunsOfKOrMore)
{
    ConditionSet s;
    s.setChecked(Ctl::chk2Ren, true);
    Pick(s, Ctl::cmb2Ren, QStringLiteral("2"));
    // With 2, any pair of consecutive numbers, such as 7 and 8, drops.
    ExpectAll(Context(s), {{{7, 8, 20, 30, 40, 43}, false}, {{7, 9, 20, 30, 40, 42}, true}}, 2);
    Pick(s, Ctl::cmb2Ren, QStringLiteral("3"));
    // With 3, a run of two passes, while three in a row drops, also at the top end, 41 to 43.
    ExpectAll(Context(s), {{{7, 8, 10, 20, 30, 40}, true}, {{7, 8, 9, 20, 30, 40}, false},
                           {{1, 20, 30, 41, 42, 43}, false}}, 2);
}

TEST(GeneratorFilter, Condition3JudgesEachRecentDrawAlone)
{
    ConditionSet s;
    s.setChecked(Ctl::chk3Past, true);
    // Two recent draws, and three numbers shared with one of them.
    s.setText(Ctl::txt3Past, QStringLiteral("2"));
    Pick(s, Ctl::cmb3Past, QStringLiteral("3"));
    const PeriodHistory h = History({{1, 2, 3, 10, 11, 12}, {4, 5, 6, 13, 14, 15}, {30, 31, 32, 33, 34, 35}});
    ExpectAll(Context(s, h), {{{1, 2, 4, 5, 20, 21}, true},     // two with each draw
                              {{1, 2, 3, 20, 21, 22}, false},   // three with the newest
                              {{4, 5, 6, 20, 21, 22}, false},
                              {{30, 31, 32, 1, 20, 21}, true}},  // the third draw is not recent
              3);
    // An empty list never drops.
    ExpectAll(Context(s), {{{1, 2, 3, 4, 5, 6}, true}}, 3);
}

TEST(GeneratorFilter, Condition4CountsTheLinkedPairsHeld)
{
    ConditionSet s;
    s.setChecked(Ctl::chk4Ren, true);
    Pick(s, Ctl::cmb4Ren, QStringLiteral("1"));
    // The linked numbers 11, 12 and 13 give the pairs 11-12 and 12-13; count 1 keeps a combination
    // holding exactly one of them, so both pairs or neither drop.
    const RunContext ctx = Context(s, {}, {11, 12, 13});
    ExpectAll(ctx, {{{11, 12, 20, 30, 40, 43}, true},
                    {{12, 13, 20, 30, 40, 43}, true},
                    {{11, 12, 13, 30, 40, 43}, false},
                    {{11, 20, 30, 40, 41, 43}, false}},
              4);
}

TEST(GeneratorFilter, Condition5GroupsOnlyNeighbouringPositions)
{
    ConditionSet s;
    s.setChecked(Ctl::chk5Ren, true);
    s.setChecked(Ctl::chk51tobi_Kumi, true);
    s.setChecked(Ctl::chk51tobi_Kumisu, 1, true);
    s.setChecked(Ctl::chk51tobi_Kurai, true);
    // Member 2 of the position lists holds [1,2,3]: the group must sit at positions 1 to 3.
    Pick(s, Ctl::cmb51tobi_Kurai, 2, KuraiItem(QStringLiteral("[1,2,3]")));
    ExpectAll(Context(s), {{{3, 5, 7, 20, 30, 40}, true},    // １飛 group [1,2,3]
                           {{3, 4, 5, 20, 30, 40}, false},   // a 連 group, no １飛 group
                           {{1, 3, 5, 7, 20, 40}, false}},   // １飛 group [1,2,3,4]
              5);
    // A kind with no count box ticked drops everything.
    s.setChecked(Ctl::chk51tobi_Kumisu, 1, false);
    ExpectAll(Context(s), {{{3, 5, 7, 20, 30, 40}, false}, {{1, 10, 20, 30, 40, 43}, false}}, 5);
    // Count 0 with its box: passes without its position switch, drops with it.
    s.setChecked(Ctl::chk51tobi_Kumisu, 0, true);
    // 1,10,20,30,40,43 has no １飛 group: count 0 matches, but with the position switch on it drops,
    // and without the switch it passes.
    ExpectAll(Context(s), {{{1, 10, 20, 30, 40, 43}, false}}, 5);
    s.setChecked(Ctl::chk51tobi_Kurai, false);
    ExpectAll(Context(s), {{{1, 10, 20, 30, 40, 43}, true}}, 5);
}

TEST(GeneratorFilter, Condition5ExclusionNeedsAllThreeKinds)
{
    ConditionSet s;
    s.setChecked(Ctl::chk5Ren, true);
    s.setChecked(Ctl::chk5Jyogai, true);
    // 1-2 is a 連 group, 10-12 a １飛 group and 20-23 a ２飛 group; with 24 in place of 23 the last
    // kind is missing and the combination passes.
    ExpectAll(Context(s), {{{1, 2, 10, 12, 20, 23}, false}, {{1, 2, 10, 12, 20, 24}, true}}, 5);
}

TEST(GeneratorFilter, Condition6And11CountAndPlacePrimesAndOdds)
{
    ConditionSet s;
    s.setChecked(Ctl::chk6Sosu, true);
    s.setChecked(Ctl::chk6Sosu_Cnt, 2, true);
    // Count 2 ticked: the first holds only the primes 2 and 3, the second three primes (2, 3, 5),
    // the third none.
    ExpectAll(Context(s), {{{2, 3, 4, 6, 8, 10}, true}, {{2, 3, 5, 6, 8, 10}, false}, {{1, 4, 6, 8, 9, 10}, false}},
              6);
    ConditionSet o;
    o.setChecked(Ctl::chk11Ods, true);
    o.setChecked(Ctl::chk11Ods_Cnt, 6, true);
    o.setChecked(Ctl::chk11Ods_Kurai, true);
    // Six positions fill the whole pattern field of the item and still match.
    Pick(o, Ctl::cmb11Ods_Kurai, 1, KuraiItem(QStringLiteral("[1,2,3,4,5,6]")));
    // All six odd passes; ending in 12 leaves five odd and fails the count.
    ExpectAll(Context(o), {{{1, 3, 5, 7, 9, 11}, true}, {{1, 3, 5, 7, 9, 12}, false}}, 11);
    // A position switch on with all three lists empty drops everything that reaches it.
    Pick(o, Ctl::cmb11Ods_Kurai, 1, QString());
    ExpectAll(Context(o), {{{1, 3, 5, 7, 9, 11}, false}}, 11);
}

TEST(GeneratorFilter, Condition7KeepsTheTruncatedAverageWithinRange)
{
    ConditionSet s;
    s.setChecked(Ctl::chk7AVR, true);
    Pick(s, Ctl::cmb7AVRS, QStringLiteral("3"));
    Pick(s, Ctl::cmb7AVRE, QStringLiteral("3"));
    // Averages are truncated: 21/6 = 3.5 and 23/6 = 3.83 both give 3, while 27/6 = 4.5 gives 4,
    // outside 3 to 3.
    ExpectAll(Context(s), {{{1, 2, 3, 4, 5, 6}, true}, {{1, 2, 3, 4, 5, 8}, true}, {{1, 2, 3, 4, 5, 12}, false}}, 7);
    Pick(s, Ctl::cmb7AVRS, QStringLiteral("30"));
    Pick(s, Ctl::cmb7AVRE, QStringLiteral("10"));
    // With the start above the end, a combination whose average 123/6 truncates to 20 still drops,
    // though 20 lies between 10 and 30.
    ExpectAll(Context(s), {{{10, 11, 20, 21, 30, 31}, false}}, 7);
}

TEST(GeneratorFilter, Conditions8And9ReadTheAreaPattern)
{
    ConditionSet s;
    s.setChecked(Ctl::chk8APattern, true);
    // Taking each number's tens digit, 13,24,30,31,32,33 reads 123333, which starts with 12;
    // 012333 and 112333 do not.
    Pick(s, Ctl::cmb8APattern, QStringLiteral("12  (先頭に)"));
    ExpectAll(Context(s), {{{13, 24, 30, 31, 32, 33}, true}, {{5, 13, 24, 30, 31, 32}, false},
                           {{13, 19, 24, 30, 31, 32}, false}},
              8);
    Pick(s, Ctl::cmb8APattern, QStringLiteral("000 (どこかに)"));
    // Somewhere: 000123 holds 000, while 001123 does not.
    ExpectAll(Context(s), {{{1, 2, 3, 13, 24, 30}, true}, {{1, 2, 13, 14, 24, 30}, false}}, 8);
    s.setChecked(Ctl::chk9APattern, true);
    Pick(s, Ctl::cmb9APattern, Pattern_Item(QStringLiteral("000123"), 4));
    // Condition 9 compares the whole pattern: 000123 passes, 000113 drops.
    ExpectAll(Context(s), {{{1, 2, 3, 13, 24, 30}, true}, {{1, 2, 3, 13, 14, 30}, false}}, 9);
    // Condition 9 alone has no effect.
    s.setChecked(Ctl::chk8APattern, false);
    ExpectAll(Context(s), {{{1, 2, 3, 13, 14, 30}, true}}, 9);
}

TEST(GeneratorFilter, Conditions10And13DropTheRecentPatterns)
{
    ConditionSet s;
    s.setChecked(Ctl::chk10APattern, true);
    s.setText(Ctl::txt10APattern, QStringLiteral("1"));
    s.setChecked(Ctl::chk13Pattern, true);
    s.setText(Ctl::txt13Pattern, QStringLiteral("1"));
    // With 1 only the newest draw is recent: its tens digits read 012334 and its odd/even pattern
    // ■□■□■□. The older all-even draw would match 2,4,6,8,10,14 on both counts.
    const PeriodHistory h = History({{1, 12, 23, 34, 35, 40}, {2, 4, 6, 8, 10, 12}});
    ExpectAll(Context(s, h), {{{2, 13, 24, 35, 36, 41}, false}}, 10);        // area 012334
    ExpectAll(Context(s, h), {{{1, 2, 3, 4, 5, 6}, false}}, 13);             // ■□■□■□ as the newest
    ExpectAll(Context(s, h), {{{2, 4, 6, 8, 10, 14}, true}}, 0);             // the older draw is not recent
    // A period without draws: empty lists never drop.
    ExpectAll(Context(s), {{{2, 13, 24, 35, 36, 41}, true}}, 0);
}

TEST(GeneratorFilter, Condition12ComparesTheOddEvenPattern)
{
    ConditionSet s;
    s.setChecked(Ctl::chk12Pattern, true);
    Pick(s, Ctl::cmb12Pattern, Pattern_Item(QStringLiteral("■□■□■□"), 7));
    // 1 to 6 matches ■□■□■□; ending in 7 makes the last position odd and drops.
    ExpectAll(Context(s), {{{1, 2, 3, 4, 5, 6}, true}, {{1, 2, 3, 4, 5, 7}, false}}, 12);
    Pick(s, Ctl::cmb12Pattern, QString());
    // An empty selection drops everything while the condition is on.
    ExpectAll(Context(s), {{{1, 2, 3, 4, 5, 6}, false}}, 12);
}

TEST(GeneratorFilter, Condition14GroupsLastDigits)
{
    ConditionSet s;
    s.setChecked(Ctl::chk14Shimo, true);
    s.setChecked(Ctl::chk14Shimo_Kumisu, 2, true);
    s.setChecked(Ctl::chk14Shimo_Kurai, true);
    // The last digits of 2,11,12,21,22,31 form two groups, digit 2 at positions 1, 3, 5 and digit
    // 1 at 2, 4, 6, so count 2 and [1,3,5] pass; with 13 and 23 the digit-3 group sits at 3 and 5,
    // and no group fills 1, 3, 5.
    Pick(s, Ctl::cmb14Shimo_Kurai, 3, KuraiItem(QStringLiteral("[1,3,5]")));
    ExpectAll(Context(s), {{{2, 11, 12, 21, 22, 31}, true}, {{2, 11, 13, 21, 23, 31}, false}}, 14);
    s.setChecked(Ctl::chk14Shimo_No_Shitei, true);
    s.setOption(Ctl::opt14Shimo_No_Shitei, 1);  // AND, no digit ticked
    ExpectAll(Context(s), {{{2, 11, 12, 21, 22, 31}, true}}, 14);
    s.setOption(Ctl::opt14Shimo_No_Shitei, 2);  // OR, no digit ticked
    ExpectAll(Context(s), {{{2, 11, 12, 21, 22, 31}, false}}, 14);
    // With digits 2 and 7 ticked, OR passes on the digit-2 group; AND then drops, as there is no
    // group of 7.
    s.setChecked(Ctl::chk14Shimo_No, 2, true);
    s.setChecked(Ctl::chk14Shimo_No, 7, true);
    ExpectAll(Context(s), {{{2, 11, 12, 21, 22, 31}, true}}, 14);
    s.setOption(Ctl::opt14Shimo_No_Shitei, 1);
    ExpectAll(Context(s), {{{2, 11, 12, 21, 22, 31}, false}}, 14);
}

TEST(GeneratorFilter, Conditions15And16InOrOut)
{
    ConditionSet s;
    s.setChecked(Ctl::chk15Baisu, true);
    // In: 3 with 6 and 10 with 20, each one twice the other, pass, and a combination with no such
    // pair drops; option 2 turns both verdicts round.
    ExpectAll(Context(s), {{{3, 6, 10, 20, 31, 41}, true}, {{3, 7, 10, 21, 31, 41}, false}}, 15);
    s.setOption(Ctl::opt15Baisu, 2);
    ExpectAll(Context(s), {{{3, 6, 10, 20, 31, 41}, false}, {{3, 7, 10, 21, 31, 41}, true}}, 15);
    ConditionSet t;
    t.setChecked(Ctl::chk16Irekae, true);
    // A digit swap like 12 and 21 passes; 20 with 2, 10 with 1, and 11 or 22 alone do not count.
    ExpectAll(Context(t), {{{1, 12, 21, 30, 35, 40}, true}, {{1, 11, 20, 2, 35, 40}, false},
                           {{1, 10, 22, 30, 35, 40}, false}},
              16);
    t.setOption(Ctl::opt16Irekae, 2);
    ExpectAll(Context(t), {{{1, 12, 21, 30, 35, 40}, false}, {{1, 11, 20, 2, 35, 40}, true}}, 16);
}

TEST(GeneratorFilter, Condition17ClassifiesIntervals)
{
    ConditionSet s;
    s.setChecked(Ctl::chk17Kankaku, true);
    Pick(s, Ctl::cmb17KankakuBE, QStringLiteral("1"));
    s.setText(Ctl::lbl17KankakuCS, QStringLiteral("2"));
    Pick(s, Ctl::cmb17KankakuCE, QStringLiteral("5"));
    s.setText(Ctl::lbl17KankakuDS, QStringLiteral("6"));
    s.setChecked(Ctl::chk17KankakuA, true);
    s.setChecked(Ctl::chk17KankakuA_Cnt, 1, true);
    s.setChecked(Ctl::chk17KankakuD, true);
    s.setChecked(Ctl::chk17KankakuD_Cnt, 3, true);
    // Newest draw 100: its numbers have interval 0, draw 99's 1, draw 97's 3.
    const PeriodHistory h = History({{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18},
                                     {19, 20, 21, 22, 23, 24}});
    // nowTime 101 against draw 100 gives interval 0, against 99 gives 1 and against 97 gives 3;
    // class b ends at 1, c runs 2 to 5 and d starts at 6.
    const RunContext ctx = Context(s, h, {}, {1, 2, 3, 4, 5, 6}, 101);
    EXPECT_EQ(ctx.intervalClass[1], 0);
    EXPECT_EQ(ctx.intervalClass[7], 1);
    EXPECT_EQ(ctx.intervalClass[19], 2);
    EXPECT_EQ(ctx.intervalClass[40], 3);  // never drawn: the start of class d
    // Counts a 1 and d 3 are ticked: 1 alone in a, with 40, 41, 42 in d, passes; two in a, or 20
    // (interval 2, class c) in place of 40, drops.
    ExpectAll(ctx, {{{1, 7, 19, 40, 41, 42}, true}, {{1, 2, 19, 40, 41, 42}, false}, {{1, 7, 19, 20, 41, 42}, false}},
              17);
    s.setChecked(Ctl::chk17KankakuD_Cnt, 3, false);
    // Without d's count-3 box the same combination drops.
    ExpectAll(Context(s, h), {{{1, 7, 19, 40, 41, 42}, false}}, 17);
}

TEST(GeneratorFilter, Condition18CountsSlideNumbers)
{
    ConditionSet s;
    s.setChecked(Ctl::chk18Slide, true);
    s.setChecked(Ctl::chk18Slide_Cnt, 1, true);
    // Against 2 and 42, 1 or 43 gives one slide number and passes, while both give two and drop.
    const RunContext ctx = Context(s, {}, {}, {2, 10, 20, 30, 40, 42});
    ExpectAll(ctx, {{{1, 5, 15, 25, 35, 38}, true}, {{43, 5, 15, 25, 35, 38}, true}, {{1, 43, 15, 25, 35, 38}, false}},
              18);
    const RunContext other = Context(s, {}, {}, {3, 10, 20, 30, 40, 41});
    // The previous draw 3,10,20,30,40,41 has no number one away from any of these, and count 0 is
    // not ticked.
    ExpectAll(other, {{{1, 5, 15, 25, 35, 38}, false}}, 18);
}

TEST(GeneratorFilter, Condition19CountsTheChosenNumbersHeld)
{
    ConditionSet s;
    s.setChecked(Ctl::chk19Sel, true);
    for (int m = 1; m <= 4; ++m)
        Pick(s, Ctl::cmb19Sel, m, QString::number(m * 10));
    Pick(s, Ctl::cmb19Sel_Cnt, QStringLiteral("2"));
    // Exactly two of 10, 20, 30 and 40 pass; one or three drop.
    ExpectAll(Context(s), {{{10, 20, 1, 2, 3, 4}, true}, {{10, 1, 2, 3, 4, 5}, false}, {{10, 20, 30, 1, 2, 3}, false}},
              19);
}

TEST(GeneratorFilter, Condition20SplitsAPreviousNumber)
{
    ConditionSet s;
    SetPrevious(s, {5, 10, 20, 30, 40, 43});
    s.setChecked(Ctl::chk20Wa1, true);
    s.setChecked(Ctl::chk20Wa1No_Shitei, true);
    s.setChecked(Ctl::chk20Wa1No, 2, true);  // 10
    s.setChecked(Ctl::chk20Wa1No, 3, true);  // 20
    s.setOption(Ctl::opt20Wa1_Syu, 2);       // OR
    // OR on the previous numbers 10 and 20: 1 + 9 = 10 passes, while 1,8,25,33,37,41 has no pair
    // summing to either.
    ExpectAll(Context(s), {{{1, 9, 25, 33, 37, 41}, true}, {{1, 8, 25, 33, 37, 41}, false}}, 20);
    s.setOption(Ctl::opt20Wa1_Syu, 1);       // AND
    // AND: 1 + 9 = 10 with 9 + 11 = 20 passes; without 11 there is no 20.
    ExpectAll(Context(s), {{{1, 9, 11, 33, 37, 41}, true}, {{1, 9, 25, 33, 37, 41}, false}}, 20);
    s.setChecked(Ctl::chk20Wa1_Kurai, true);
    Pick(s, Ctl::cmb20Wa1_Kurai, 1, KuraiItem(QStringLiteral("[1,2,3]")));
    // The addends in 1,9,11 fill positions 1 to 3; in 2,8,9,11 (2 + 8 and 9 + 11) they fill 1 to
    // 4, which is not [1,2,3].
    ExpectAll(Context(s), {{{1, 9, 11, 33, 37, 41}, true}, {{2, 8, 9, 11, 37, 41}, false}}, 20);
    // 入れない: any hit drops; its hidden position switch drops nothing.
    s.setOption(Ctl::opt20Wa1, 2);
    ExpectAll(Context(s), {{{1, 9, 25, 33, 37, 41}, false}, {{1, 8, 25, 33, 37, 41}, true}}, 20);
    // No previous number chosen: 入れる drops all, 入れない keeps all.
    s.setChecked(Ctl::chk20Wa1No, 2, false);
    s.setChecked(Ctl::chk20Wa1No, 3, false);
    ExpectAll(Context(s), {{{1, 9, 25, 33, 37, 41}, true}}, 20);
    s.setOption(Ctl::opt20Wa1, 1);
    ExpectAll(Context(s), {{{1, 9, 25, 33, 37, 41}, false}}, 20);
}

TEST(GeneratorFilter, Conditions21To23FindSumsAndDifferences)
{
    ConditionSet s;
    SetPrevious(s, {3, 10, 20, 30, 40, 43});
    s.setChecked(Ctl::chk21Wa2, true);  // 13 = 3 + 10
    ExpectAll(Context(s), {{{1, 2, 13, 35, 36, 38}, true}, {{1, 2, 12, 35, 36, 38}, false}}, 21);
    s.setOption(Ctl::opt21Wa2, 2);
    s.setChecked(Ctl::chk21Wa2_Kurai, true);  // hidden while 入れない: not applied
    Pick(s, Ctl::cmb21Wa2_Kurai, 1, KuraiItem(QStringLiteral("[3]")));
    ExpectAll(Context(s), {{{1, 2, 13, 35, 36, 38}, false}, {{1, 2, 12, 35, 36, 38}, true}}, 21);

    ConditionSet w3;
    w3.setChecked(Ctl::chk22Wa3, true);
    w3.setChecked(Ctl::chk22Wa3_Kurai, true);
    Pick(w3, Ctl::cmb22Wa3_Kurai, 1, KuraiItem(QStringLiteral("[3]")));
    // 5 + 8 = 13 within the combination, the sum at position 3; 5, 8, 14 holds no sum of two of
    // its own numbers.
    ExpectAll(Context(w3), {{{5, 8, 13, 30, 36, 42}, true}, {{5, 8, 14, 30, 36, 42}, false}}, 22);

    ConditionSet w4;
    SetPrevious(w4, {3, 10, 20, 30, 40, 43});
    w4.setChecked(Ctl::chk23Wa4, true);
    // Differences of previous numbers: 7 = 10 − 3 and 13 = 43 − 30 pass, while 2,8,12,34,35,36
    // holds none.
    ExpectAll(Context(w4), {{{2, 7, 12, 34, 35, 36}, true}, {{2, 8, 13, 34, 35, 36}, true},
                            {{2, 8, 12, 34, 35, 36}, false}},
              23);
}

// 入れない of 和3 and 和4 with their (hidden) position switch on: the relation alone decides.
TEST(GeneratorFilter, Conditions22And23OutIgnoreTheirPositionChoice)
{
    ConditionSet w3;
    w3.setChecked(Ctl::chk22Wa3, true);
    w3.setOption(Ctl::opt22Wa3, 2);
    w3.setChecked(Ctl::chk22Wa3_Kurai, true);
    Pick(w3, Ctl::cmb22Wa3_Kurai, 1, KuraiItem(QStringLiteral("[3]")));
    // Out: the sum 13 drops whatever position [3] says, and the combination without a sum passes.
    ExpectAll(Context(w3), {{{5, 8, 13, 30, 36, 42}, false}, {{5, 8, 14, 30, 36, 42}, true}}, 22);

    ConditionSet w4;
    SetPrevious(w4, {3, 10, 20, 30, 40, 43});
    w4.setChecked(Ctl::chk23Wa4, true);
    w4.setOption(Ctl::opt23Wa4, 2);
    w4.setChecked(Ctl::chk23Wa4_Kurai, true);
    Pick(w4, Ctl::cmb23Wa4_Kurai, 1, KuraiItem(QStringLiteral("[2]")));
    // 7 at position 2 drops; the combination without a difference passes.
    ExpectAll(Context(w4), {{{2, 7, 12, 34, 35, 36}, false}, {{2, 8, 12, 34, 35, 36}, true}}, 23);
}

TEST(GeneratorFilter, Condition24NeedsAllFourSums)
{
    ConditionSet s;
    SetPrevious(s, {3, 10, 20, 30, 40, 43});
    // Only the combination holding all four relations drops: with 14 in place of 13 the 和2 sum is
    // gone and it passes.
    s.setChecked(Ctl::chk24Wa, true);
    // 和1 10 = 1 + 9, 和2 13 = 3 + 10, 和4 7 = 10 − 3, 和3 8 = 1 + 7.
    ExpectAll(Context(s), {{{1, 7, 8, 9, 13, 41}, false}, {{1, 7, 8, 9, 14, 41}, true}}, 24);
}

TEST(GeneratorFilter, Conditions25And26ComparePastDifferences)
{
    ConditionSet s;
    s.setChecked(Ctl::chk25Susa, true);
    const PeriodHistory h = History({{2, 4, 7, 11, 16, 22}, {10, 12, 15, 19, 30, 40}});
    // The newest draw's differences 2,3,4,5,6 recur in 1,3,6,10,15,21, which drops; ending in 22
    // gives 2,3,4,5,7 and passes.
    ExpectAll(Context(s, h), {{{1, 3, 6, 10, 15, 21}, false}, {{1, 3, 6, 10, 15, 22}, true}}, 25);
    ConditionSet t;
    t.setChecked(Ctl::chk26Susa, true);
    Pick(t, Ctl::cmb26Susa, QStringLiteral("3"));
    // With 3 only the first three differences count: 2,3,4 repeats a draw, 2,3,5 none.
    ExpectAll(Context(t, h), {{{1, 3, 6, 10, 30, 31}, false}, {{1, 3, 6, 11, 30, 31}, true}}, 26);
    Pick(t, Ctl::cmb26Susa, QStringLiteral("4"));
    // With 4, 2,3,4,20 matches no draw, while 2,3,4,11 matches the older draw 10,12,15,19.
    ExpectAll(Context(t, h), {{{1, 3, 6, 10, 30, 31}, true}, {{1, 3, 6, 10, 21, 31}, false}}, 26);
}

TEST(GeneratorFilter, Conditions27And28CheckRangesAndExclusions)
{
    ConditionSet s;
    s.setChecked(Ctl::chk27Susa_Shitei, true);
    s.setChecked(Ctl::chk27Susa, 1, true);
    Pick(s, Ctl::cmb27SusaS, 1, QStringLiteral("1"));
    Pick(s, Ctl::cmb27SusaE, 1, QStringLiteral("1"));
    // The first difference must lie in 1 to 1: 4 to 5 passes, 4 to 6 drops.
    ExpectAll(Context(s), {{{4, 5, 10, 20, 30, 40}, true}, {{4, 6, 10, 20, 30, 40}, false}}, 27);
    ConditionSet t;
    t.setChecked(Ctl::chk28Kurai_Shitei, true);
    t.setChecked(Ctl::chk28Kurai, 1, true);
    Pick(t, Ctl::cmb28KuraiS, 1, QStringLiteral("1"));
    Pick(t, Ctl::cmb28KuraiE, 1, QStringLiteral("5"));
    // First number in 1 to 5 with 3 excluded: 1, 2, 4 and 5 pass; 3 and 6 drop.
    Pick(t, Ctl::cmb28Kurai1, 1, QStringLiteral("3"));
    for (int first : {1, 2, 4, 5})
        EXPECT_EQ(Jyoken_Check_Reason(Combo({first, 10, 20, 30, 40, 43}), Context(t)), 0) << first;
    for (int first : {3, 6})
        EXPECT_EQ(Jyoken_Check_Reason(Combo({first, 10, 20, 30, 40, 43}), Context(t)), 28) << first;
}

TEST(GeneratorFilter, Conditions29And30CountThreeNumberSets)
{
    // {1,2,3} drawn 3 times, {4,5,6} 3 times, {7,8,9} 4 times, {10,11,12} 5 times.
    PeriodHistory h = History({{1, 2, 3, 30, 31, 32}, {1, 2, 3, 33, 34, 35}, {1, 2, 3, 36, 37, 38},
                               {4, 5, 6, 30, 33, 36}, {4, 5, 6, 31, 34, 37}, {4, 5, 6, 32, 35, 38},
                               {7, 8, 9, 30, 34, 38}, {7, 8, 9, 31, 35, 36}, {7, 8, 9, 32, 33, 37},
                               {7, 8, 9, 39, 40, 41}, {10, 11, 12, 30, 35, 37}, {10, 11, 12, 31, 33, 38},
                               {10, 11, 12, 32, 34, 36}, {10, 11, 12, 39, 40, 42}, {10, 11, 12, 39, 41, 43}});
    ConditionSet s;
    s.setChecked(Ctl::chk29set3, true);
    // Condition 29 passes a combination holding the set 1,2,3 and drops one holding two drawn
    // sets, or none.
    ExpectAll(Context(s, h), {{{1, 2, 3, 20, 21, 22}, true}, {{1, 2, 3, 4, 5, 6}, false}, {{13, 14, 15, 20, 21, 22}, false}},
              29);
    ConditionSet t;
    t.setChecked(Ctl::chk30set3, true);
    // Condition 30 passes the set drawn three times and drops the sets drawn four and five times.
    ExpectAll(Context(t, h), {{{1, 2, 3, 20, 21, 22}, true}, {{7, 8, 9, 20, 21, 22}, false},
                              {{10, 11, 12, 20, 21, 22}, false}},
              30);
}

// The filter's own scans mean what the attribute library means.
TEST(GeneratorFilter, AttributesAgreeWithTheAttributeLibrary)
{
    ConditionSet ren, tobi, shimo, baisu, irekae, wa1;
    ren.setChecked(Ctl::chk5Ren, true);
    ren.setChecked(Ctl::chk5Ren_Kumi, true);
    tobi.setChecked(Ctl::chk5Ren, true);
    tobi.setChecked(Ctl::chk52tobi_Kumi, true);
    shimo.setChecked(Ctl::chk14Shimo, true);
    baisu.setChecked(Ctl::chk15Baisu, true);
    irekae.setChecked(Ctl::chk16Irekae, true);
    SetPrevious(wa1, {4, 11, 19, 27, 35, 43});
    wa1.setChecked(Ctl::chk20Wa1, true);
    wa1.setOption(Ctl::opt20Wa1_Syu, 2);
    wa1.setChecked(Ctl::chk20Wa1_Kurai, true);
    // A fixed seed keeps the 2000 random combinations the same on every run.
    std::mt19937 rng(11);
    for (int round = 0; round < 2000; ++round) {
        NumberMask m = 0;
        while (std::popcount(m) < 6)
            m |= numberBit(static_cast<int>(rng() % 43) + 1);
        const std::vector<int> n = numbersOf(m);
        const int k = static_cast<int>(rng() % 4);
        // Only box k is ticked in each count row, and all three rows are set on all three sets,
        // each set reading its own row.
        for (Ctl c : {Ctl::chk5Ren_Kumisu, Ctl::chk52tobi_Kumisu, Ctl::chk14Shimo_Kumisu})
            for (int b = 0; b <= 3; ++b) {
                ren.setChecked(c, b, b == k);
                tobi.setChecked(c, b, b == k);
                shimo.setChecked(c, b, b == k);
            }
        // Each group count must equal what runsOf, digitGroupsOf and the pair finders report for
        // the same numbers.
        EXPECT_EQ(Jyoken_Check(m, Context(ren)), static_cast<int>(runsOf(n, 1).size()) == k);
        EXPECT_EQ(Jyoken_Check(m, Context(tobi)), static_cast<int>(runsOf(n, 3).size()) == k);
        EXPECT_EQ(Jyoken_Check(m, Context(shimo)), static_cast<int>(digitGroupsOf(n).size()) == k);
        EXPECT_EQ(Jyoken_Check(m, Context(baisu)), !doublePairsOf(n).empty());
        EXPECT_EQ(Jyoken_Check(m, Context(irekae)), !swapPairsOf(n).empty());
        // Targets are all six previous numbers; with item [1,2] the filter must keep a combination
        // only when its addends fill positions 1 and 2 alone, mask 0x3.
        const NumberMask targets = maskOf(std::array<int, 6>{4, 11, 19, 27, 35, 43});
        const PositionMask addends = positionsIn(n, wa1Mask(m, targets));
        Pick(wa1, Ctl::cmb20Wa1_Kurai, 1, KuraiItem(QStringLiteral("[1,2]")));
        EXPECT_EQ(Jyoken_Check(m, Context(wa1)), addends == 0x3) << Kumi_Key(m).toStdString();
        const NumberMask wa3 = wa3Mask(m);
        ConditionSet w3;
        w3.setChecked(Ctl::chk22Wa3, true);
        // 和3 with its defaults passes exactly the combinations with a nonzero wa3Mask.
        EXPECT_EQ(Jyoken_Check(m, Context(w3)), wa3 != 0);
    }
}

// The run's filter tests the conditions in an order of its own; whatever the settings, it
// keeps exactly the combinations that the conditions taken in ascending order keep.
TEST(GeneratorFilter, TestingOrderNeverChangesTheVerdict)
{
    // Eight draws, three of them holding 1,2,3, so the conditions that read the history have
    // matches.
    const PeriodHistory h = History({{1, 12, 23, 34, 35, 40}, {2, 4, 6, 8, 10, 12}, {3, 9, 15, 21, 27, 33},
                                     {5, 6, 7, 20, 30, 41}, {1, 2, 3, 36, 37, 38}, {1, 2, 3, 30, 31, 32},
                                     {1, 2, 3, 4, 5, 6}, {11, 13, 17, 19, 23, 29}});
    std::mt19937 rng(29);
    size_t keptInAll = 0;
    const auto pick = [&](int from, int to) { return from + static_cast<int>(rng() % static_cast<unsigned>(to - from + 1)); };
    for (int round = 0; round < 60; ++round) {
        ConditionSet s;
        SetPrevious(s, {3, 10, 20, 30, 40, 43});
        // Each of the 30 condition boxes is on with a chance of one in three.
        for (int k = 1; k <= 30; ++k)
            s.setChecked(ConditionSet::conditionBox(k), rng() % 3 == 0);
        Pick(s, Ctl::cmb2Ren, QString::number(pick(2, 4)));
        s.setText(Ctl::txt3Past, QString::number(pick(0, 8)));
        Pick(s, Ctl::cmb3Past, QString::number(pick(2, 4)));
        Pick(s, Ctl::cmb4Ren, QString::number(pick(0, 2)));
        for (Ctl kind : {Ctl::chk5Ren_Kumi, Ctl::chk51tobi_Kumi, Ctl::chk52tobi_Kumi, Ctl::chk5Jyogai})
            s.setChecked(kind, rng() % 2 == 0);
        for (Ctl row : {Ctl::chk5Ren_Kumisu, Ctl::chk51tobi_Kumisu, Ctl::chk52tobi_Kumisu, Ctl::chk14Shimo_Kumisu})
            for (int b = 0; b <= 3; ++b)
                s.setChecked(row, b, rng() % 2 == 0);
        for (Ctl row : {Ctl::chk6Sosu_Cnt, Ctl::chk11Ods_Cnt, Ctl::chk18Slide_Cnt, Ctl::chk17KankakuA_Cnt,
                        Ctl::chk17KankakuD_Cnt})
            for (int b = 0; b <= 6; ++b)
                s.setChecked(row, b, rng() % 2 == 0);
        s.setChecked(Ctl::chk11Ods_Kurai, rng() % 4 == 0);
        Pick(s, Ctl::cmb11Ods_Kurai, 1, KuraiItem(QStringLiteral("[1,3,5]")));
        Pick(s, Ctl::cmb7AVRS, QString::number(pick(5, 22)));
        Pick(s, Ctl::cmb7AVRE, QString::number(pick(18, 38)));
        Pick(s, Ctl::cmb8APattern, rng() % 2 ? QStringLiteral("01  (先頭に)") : QStringLiteral("111 (どこかに)"));
        Pick(s, Ctl::cmb9APattern, Pattern_Item(QStringLiteral("011223"), 3));
        s.setText(Ctl::txt10APattern, QString::number(pick(0, 8)));
        Pick(s, Ctl::cmb12Pattern, Pattern_Item(QStringLiteral("■□■□■□"), 3));
        s.setText(Ctl::txt13Pattern, QString::number(pick(0, 8)));
        s.setOption(Ctl::opt15Baisu, pick(1, 2));
        s.setOption(Ctl::opt16Irekae, pick(1, 2));
        Pick(s, Ctl::cmb17KankakuBE, QStringLiteral("1"));
        s.setText(Ctl::lbl17KankakuCS, QStringLiteral("2"));
        Pick(s, Ctl::cmb17KankakuCE, QStringLiteral("4"));
        s.setText(Ctl::lbl17KankakuDS, QStringLiteral("5"));
        s.setChecked(Ctl::chk17KankakuA, rng() % 2 == 0);
        s.setChecked(Ctl::chk17KankakuD, rng() % 2 == 0);
        for (int m = 1; m <= 3; ++m)
            Pick(s, Ctl::cmb19Sel, m, QString::number(pick(1, 43)));
        Pick(s, Ctl::cmb19Sel_Cnt, QString::number(pick(0, 2)));
        s.setOption(Ctl::opt20Wa1, pick(1, 2));
        s.setOption(Ctl::opt20Wa1_Syu, pick(1, 2));
        for (Ctl opt : {Ctl::opt21Wa2, Ctl::opt22Wa3, Ctl::opt23Wa4})
            s.setOption(opt, pick(1, 2));
        Pick(s, Ctl::cmb26Susa, QString::number(pick(3, 4)));
        s.setChecked(Ctl::chk27Susa, 6, true);
        Pick(s, Ctl::cmb27SusaS, 6, QString::number(pick(5, 25)));
        Pick(s, Ctl::cmb27SusaE, 6, QStringLiteral("42"));
        s.setChecked(Ctl::chk28Kurai, 1, true);
        Pick(s, Ctl::cmb28KuraiS, 1, QStringLiteral("1"));
        Pick(s, Ctl::cmb28KuraiE, 1, QString::number(pick(5, 20)));
        // Linked numbers 11 to 13, and the newest draw as the previous draw.
        const RunContext ctx = Context(s, h, {11, 12, 13}, {1, 12, 23, 34, 35, 40});
        std::vector<NumberMask> batch;
        for (int i = 0; i < 400; ++i) {
            NumberMask m = 0;
            while (std::popcount(m) < 6)
                m |= numberBit(static_cast<int>(rng() % 43) + 1);
            batch.push_back(m);
        }
        // The period's own draws join the batch so that condition 1 has something to drop.
        for (const PeriodDraw& d : h.draws())
            batch.push_back(d.drawn);
        std::vector<NumberMask> want, got;
        for (NumberMask m : batch) {
            const bool keep = Jyoken_Check_Reason(m, ctx) == 0;
            // The single check must agree with Reason == 0 on every mask.
            EXPECT_EQ(Jyoken_Check(m, ctx), keep) << round << " " << Kumi_Key(m).toStdString();
            if (keep)
                want.push_back(m);
        }
        // The batch must report every mask as judged and keep the same masks in the same order.
        EXPECT_EQ(jyokenCheckBatch(batch, ctx, got), batch.size());
        EXPECT_EQ(got, want) << round;
        keptInAll += want.size();
    }
    EXPECT_GT(keptInAll, 100u);  // both verdicts were compared many times
}

TEST(GeneratorFilter, BatchStopsRightAfterTheCombinationThatSawTheCancel)
{
    ConditionSet s;
    const RunContext ctx = Context(s);
    const std::vector<NumberMask> batch(10, Combo({1, 2, 3, 4, 5, 6}));
    std::atomic<bool> cancel{true};
    std::vector<NumberMask> got;
    // The cancel flag is already set, yet the first combination is judged and kept before the
    // batch stops, so it returns 1.
    EXPECT_EQ(jyokenCheckBatch(batch, ctx, got, &cancel), 1u);
    EXPECT_EQ(got.size(), 1u);
}

TEST(GeneratorFilter, PositionItemsAreReadWhole)
{
    EXPECT_EQ(Position_Pattern_Mask(KuraiItem(QStringLiteral("[1,2,3,4,5,6]"))), PositionMask{0x3F});
    // Position k sets bit k − 1: [2,5] is 0x2 + 0x10 = 0x12.
    EXPECT_EQ(Position_Pattern_Mask(KuraiItem(QStringLiteral("[2,5]"))), PositionMask{0x12});
    // An empty item gives no mask at all, while text that cannot be read gives kNoPattern.
    EXPECT_EQ(Position_Pattern_Mask(QString()), std::nullopt);
    EXPECT_EQ(Position_Pattern_Mask(QStringLiteral("abc")), kNoPattern);
}

}  // namespace
}  // namespace ruzi
