/*
 * Tests the checks made before a run. Field_Checks reads a ConditionSet against the candidate
 * groups and returns the first failing field, with its message, dialog title, control to focus and
 * member index, or nothing when every field passes. Count_Checks then judges the counted
 * combinations. Each test starts from Ready() and changes one control at a time, so the expected
 * failure moves on to the next check in order.
 */
#include "generator/pre_run_checks.h"
#include "generator_test.h"

#include <gtest/gtest.h>

namespace ruzi {
namespace {

using namespace ruzi::test;

// Every test needs a baseline that passes. The three recent-count boxes are checked before any
// switch, so a set that left them empty would fail there first. Filling each with "10" gives a set
// on which Field_Checks returns nothing.
ConditionSet Ready()
{
    ConditionSet s;
    for (Ctl c : {Ctl::txt3Past, Ctl::txt10APattern, Ctl::txt13Pattern})
        s.setText(c, QStringLiteral("10"));
    return s;
}

// Condition19InItsOrder relies on these groups: 3 sits in the first group and counts as an axis
// number, 4 is a candidate, and 40 is in no group.
const CandidateGroups kGroups{{3}, {}, {1, 2, 4, 5, 6, 7, 8}};

// member stays -1 when the failure names no single element of a multi-part control.
void ExpectFailure(const ConditionSet& s, const QString& message, Ctl focus, int member = -1,
                   const CandidateGroups& g = kGroups)
{
    const auto f = Field_Checks(s, g);
    // The ASSERT stops the test before f is dereferenced when no failure came back. The streamed
    // message names which expected error was missing.
    ASSERT_TRUE(f.has_value()) << message.toStdString();
    EXPECT_EQ(f->message, message);
    EXPECT_EQ(f->title, QStringLiteral("入力データエラー"));
    EXPECT_EQ(f->focus, focus) << message.toStdString();
    EXPECT_EQ(f->member, member) << message.toStdString();
}

TEST(GeneratorPreRunChecks, DefaultSettingsWithRecentCountsPass)
{
    EXPECT_FALSE(Field_Checks(Ready(), kGroups).has_value());
}

TEST(GeneratorPreRunChecks, RecentCountsAreCheckedFirstWhateverTheSwitches)
{
    ConditionSet s = Ready();
    s.setText(Ctl::txt10APattern, QString());
    ExpectFailure(s, QStringLiteral("10.直近回数が未入力です！"), Ctl::txt10APattern);
    // A full-width zero fails the half-width test before its value is read.
    s.setText(Ctl::txt10APattern, QStringLiteral("０"));
    ExpectFailure(s, QStringLiteral("10.直近回数は半角数字のみの入力です！"), Ctl::txt10APattern);
    s.setText(Ctl::txt10APattern, QStringLiteral("0"));
    ExpectFailure(s, QStringLiteral("10.直近回数は1～9999の半角数字のみの入力です！"), Ctl::txt10APattern);
    // txt10APattern still holds "0" at this point, so getting the condition 3 message shows that
    // box 3 is checked before box 10.
    s.setText(Ctl::txt3Past, QStringLiteral("10000"));
    ExpectFailure(s, QStringLiteral("3.直近回数は1～9999の半角数字のみの入力です！"), Ctl::txt3Past);
}

TEST(GeneratorPreRunChecks, CountBoxesAndPositionLists)
{
    ConditionSet s = Ready();
    s.setChecked(Ctl::chk5Ren, true);
    s.setChecked(Ctl::chk51tobi_Kumi, true);
    // The count group is on but no member is ticked, so focus goes to member 0 of the count boxes.
    ExpectFailure(s, QStringLiteral(" 5.「１飛」組数が未指定です！"), Ctl::chk51tobi_Kumisu, 0);
    s.setChecked(Ctl::chk51tobi_Kumisu, 2, true);
    s.setChecked(Ctl::chk51tobi_Kurai, true);
    // Once a count member is ticked, switching on the position list without content moves the
    // failure to that list, at member 1.
    ExpectFailure(s, QStringLiteral(" 5.「１飛」位指定の内容が未設定です！"), Ctl::cmb51tobi_Kurai, 1);
    s.setSelection(Ctl::cmb51tobi_Kurai, 3, 2, KuraiItem(QStringLiteral("[1,2]")));
    EXPECT_FALSE(Field_Checks(s, kGroups).has_value());
    // A position box whose group box is off is not checked.
    s.setChecked(Ctl::chk5Ren_Kurai, true);
    EXPECT_FALSE(Field_Checks(s, kGroups).has_value());

    // A fresh set keeps the condition 5 settings out of this check.
    ConditionSet o = Ready();
    o.setChecked(Ctl::chk11Ods, true);
    ExpectFailure(o, QStringLiteral("14.奇数の個数が未指定です！"), Ctl::chk11Ods_Cnt, 0);
}

TEST(GeneratorPreRunChecks, ATickedConditionNeverRunsWithAnEmptyList)
{
    struct Case {
        Ctl box;
        Ctl list;
        const char* message;
    };
    // Each row pairs a condition switch with a list that must hold a choice once that switch is
    // on. Condition 7 appears twice because both ends of its range are required.
    const Case cases[] = {
        {Ctl::chk2Ren, Ctl::cmb2Ren, " 2.連続する数字の個数が未指定です！"},
        {Ctl::chk3Past, Ctl::cmb3Past, " 3.同一数字の個数が未指定です！"},
        {Ctl::chk4Ren, Ctl::cmb4Ren, " 4.「連」の個数が未指定です！"},
        {Ctl::chk7AVR, Ctl::cmb7AVRS, " 7.平均値の範囲が未指定です！"},
        {Ctl::chk7AVR, Ctl::cmb7AVRE, " 7.平均値の範囲が未指定です！"},
        {Ctl::chk26Susa, Ctl::cmb26Susa, "26.数差の個数が未指定です！"},
    };
    for (const Case& c : cases) {
        ConditionSet s = Ready();
        // Every list gets "3", so only the list that the case clears is empty.
        for (Ctl list : {Ctl::cmb2Ren, Ctl::cmb3Past, Ctl::cmb4Ren, Ctl::cmb7AVRS, Ctl::cmb7AVRE, Ctl::cmb26Susa})
            Pick(s, list, QStringLiteral("3"));
        s.setSelection(c.list, -1, -1, QString());  // no item, as a hand-edited "-1" left it
        EXPECT_FALSE(Field_Checks(s, kGroups).has_value());  // the condition is off
        s.setChecked(c.box, true);
        ExpectFailure(s, QString::fromUtf8(c.message), c.list);
    }
    // Condition 19 asks for its count after its own checks.
    ConditionSet s = Ready();
    s.setChecked(Ctl::chk19Sel, true);
    // Member 1 gets a candidate number, so the number checks of condition 19 pass and the missing
    // count is what gets reported.
    Pick(s, Ctl::cmb19Sel, 1, QStringLiteral("4"));
    ExpectFailure(s, QStringLiteral("19.指定数字の個数が未指定です！"), Ctl::cmb19Sel_Cnt);
    Pick(s, Ctl::cmb19Sel_Cnt, QStringLiteral("1"));
    EXPECT_FALSE(Field_Checks(s, kGroups).has_value());
}

TEST(GeneratorPreRunChecks, ValueChecksOfConditions7To17)
{
    ConditionSet s = Ready();
    s.setChecked(Ctl::chk7AVR, true);
    Pick(s, Ctl::cmb7AVRS, QStringLiteral("20"));
    Pick(s, Ctl::cmb7AVRE, QStringLiteral("19"));
    // A start of 20 above an end of 19 is refused, with focus on the start. The next line makes
    // them equal at 20, and that is accepted.
    ExpectFailure(s, QStringLiteral("7.平均値の設定範囲の数字が違っております！正しく設定してください！"), Ctl::cmb7AVRS);
    Pick(s, Ctl::cmb7AVRE, QStringLiteral("20"));
    s.setChecked(Ctl::chk9APattern, true);
    ExpectFailure(s, QStringLiteral(" 9.エリアパターンの指定2が指定されていません！"), Ctl::cmb9APattern);
    // Condition 9 is switched off again so the steps below test only condition 17.
    s.setChecked(Ctl::chk9APattern, false);

    s.setChecked(Ctl::chk17Kankaku, true);
    // Traced with D starting at "1,200": a B end of 1197 fails and 1196 passes. With B at 1196, a
    // C end of 1199 fails on C, 1196 (equal to B) fails on B, and 1197 passes.
    s.setText(Ctl::lbl17KankakuDE, QStringLiteral("1,200"));
    const QString order = QStringLiteral("間隔の大小関係が不正です！正しく設定してください！");
    Pick(s, Ctl::cmb17KankakuBE, QStringLiteral("1197"));
    ExpectFailure(s, order, Ctl::cmb17KankakuBE);
    Pick(s, Ctl::cmb17KankakuBE, QStringLiteral("1196"));
    Pick(s, Ctl::cmb17KankakuCE, QStringLiteral("1199"));
    ExpectFailure(s, order, Ctl::cmb17KankakuCE);
    Pick(s, Ctl::cmb17KankakuCE, QStringLiteral("1196"));
    ExpectFailure(s, order, Ctl::cmb17KankakuBE);
    Pick(s, Ctl::cmb17KankakuCE, QStringLiteral("1197"));
    s.setChecked(Ctl::chk17KankakuC, true);
    // Ticking the class C count switch with no member boxes focuses member 0. Ticking member 6
    // clears it.
    ExpectFailure(s, QStringLiteral("17.間隔Cの個数が未指定です！"), Ctl::chk17KankakuC_Cnt, 0);
    s.setChecked(Ctl::chk17KankakuC_Cnt, 6, true);
    EXPECT_FALSE(Field_Checks(s, kGroups).has_value());
}

TEST(GeneratorPreRunChecks, Condition19InItsOrder)
{
    ConditionSet s = Ready();
    s.setChecked(Ctl::chk19Sel, true);
    // With nothing entered, the first empty member, 1, is reported.
    ExpectFailure(s, QStringLiteral("19.指定数字が未入力です！"), Ctl::cmb19Sel, 1);
    Pick(s, Ctl::cmb19Sel, 2, QStringLiteral("4"));
    Pick(s, Ctl::cmb19Sel, 4, QStringLiteral("40"));
    // Members 2 and 4 are filled, and 40 is in no candidate group, so member 4 is reported.
    ExpectFailure(s, QStringLiteral("19.指定数字は候補数字ではありません！"), Ctl::cmb19Sel, 4);
    Pick(s, Ctl::cmb19Sel, 4, QStringLiteral("4"));
    Pick(s, Ctl::cmb19Sel_Cnt, QStringLiteral("3"));
    // A count of 3 with two numbers given is too few. Setting the count to 2 exposes the duplicate
    // 4, which is reported on the later member, 4.
    ExpectFailure(s, QStringLiteral("19.指定数字の個数が足りません！"), Ctl::cmb19Sel_Cnt);
    Pick(s, Ctl::cmb19Sel_Cnt, QStringLiteral("2"));
    ExpectFailure(s, QStringLiteral("19.指定数字がだぶっています！"), Ctl::cmb19Sel, 4);
    Pick(s, Ctl::cmb19Sel, 4, QStringLiteral("3"));
    // 3 belongs to the axis group, so it clashes as an axis number.
    ExpectFailure(s, QStringLiteral("19.指定数字が軸数字とだぶっています！"), Ctl::cmb19Sel, 4);
}

TEST(GeneratorPreRunChecks, HiddenPositionListsOfConditions20To23DoNotRefuseARun)
{
    ConditionSet s = Ready();
    s.setChecked(Ctl::chk22Wa3, true);
    s.setChecked(Ctl::chk22Wa3_Kurai, true);
    ExpectFailure(s, QStringLiteral("22.和３の位指定の内容が未設定です！"), Ctl::cmb22Wa3_Kurai, 1);
    // Option 2 leaves the condition 22 position list empty, yet the run is accepted.
    s.setOption(Ctl::opt22Wa3, 2);
    EXPECT_FALSE(Field_Checks(s, kGroups).has_value());
    s.setChecked(Ctl::chk20Wa1, true);
    s.setChecked(Ctl::chk20Wa1No_Shitei, true);
    // Condition 20's previous-number boxes are reported at member 1.
    ExpectFailure(s, QStringLiteral("20.和１の前回数字が未指定です！"), Ctl::chk20Wa1No, 1);
}

TEST(GeneratorPreRunChecks, RangeRowsOfConditions27And28)
{
    ConditionSet s = Ready();
    s.setChecked(Ctl::chk28Kurai_Shitei, true);
    ExpectFailure(s, QStringLiteral("28.数位別数字の指定が未入力です！"), Ctl::chk28Kurai, 1);
    s.setChecked(Ctl::chk28Kurai, 2, true);
    // Row 2 is switched on, so its start and its end are each asked for before their order is
    // checked.
    ExpectFailure(s, QStringLiteral("28.第２位の開始設定範囲が未指定です！"), Ctl::cmb28KuraiS, 2);
    Pick(s, Ctl::cmb28KuraiS, 2, QStringLiteral("10"));
    ExpectFailure(s, QStringLiteral("28.第２位の終了設定範囲が未指定です！"), Ctl::cmb28KuraiE, 2);
    Pick(s, Ctl::cmb28KuraiE, 2, QStringLiteral("9"));
    // Start 10 over end 9 is reported on the start of row 2.
    ExpectFailure(s, QStringLiteral("第２位の設定範囲の数字が違っております！正しく設定してください！"), Ctl::cmb28KuraiS, 2);
    Pick(s, Ctl::cmb28KuraiE, 2, QStringLiteral("10"));
    EXPECT_FALSE(Field_Checks(s, kGroups).has_value());
}

TEST(GeneratorPreRunChecks, CountChecksInTheirOrder)
{
    ConditionSet s = Ready();
    // 11 and 20 are not consecutive, so this group has no pair (see
    // LinkedNumbersWithoutAPairGiveNoPairs). The error comes with focus None.
    const CandidateGroups apart{{}, {11, 20}, {1, 2, 3, 4, 5, 6}};
    auto f = Count_Checks(s, apart, Count_Run(apart, false), true, true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, QStringLiteral("連数字指定エラー"));
    EXPECT_EQ(f->message, QStringLiteral("この連数字では連の発生する組み合わせはありません！\r\n連数字を設定しなおしてください！"));
    EXPECT_EQ(f->focus, Ctl::None);

    const CandidateGroups linked{{}, {11, 12}, {1, 2, 3, 4, 5, 6}};
    s.setChecked(Ctl::chk4Ren, true);
    // Condition 4 asks for 2 but linked holds the single pair 11-12, so there are too few.
    Pick(s, Ctl::cmb4Ren, QStringLiteral("2"));
    f = Count_Checks(s, linked, Count_Run(linked, true), true, true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->message, QStringLiteral("4.指定数字の「連」の個数が足りません！正しく設定してください！"));
    Pick(s, Ctl::cmb4Ren, QStringLiteral("1"));
    s.setChecked(Ctl::chk2Ren, true);
    // Condition 2 set to 2 alongside condition 4 set to 1 is reported as conflicting conditions.
    Pick(s, Ctl::cmb2Ren, QStringLiteral("2"));
    f = Count_Checks(s, linked, Count_Run(linked, true), true, true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, QStringLiteral("指定条件矛盾"));
    s.setChecked(Ctl::chk2Ren, false);
    s.setChecked(Ctl::chk15Baisu, true);
    // With the fourth argument false and condition 15 on, the multiples error is reported. Option
    // 2 of condition 15 clears it.
    f = Count_Checks(s, linked, Count_Run(linked, true), false, true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, QStringLiteral("倍数関係指定エラー"));
    s.setOption(Ctl::opt15Baisu, 2);
    EXPECT_FALSE(Count_Checks(s, linked, Count_Run(linked, true), false, true));

    // Three axis numbers and a pair with no other numbers give no combination.
    const CandidateGroups few{{1, 2, 3}, {11, 12}, {}};
    f = Count_Checks(s, few, Count_Run(few, true), true, true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->title, QStringLiteral("指定組み合わせなし"));
}

}  // namespace
}  // namespace ruzi
