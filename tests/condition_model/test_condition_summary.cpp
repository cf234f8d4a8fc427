// The summary lines of the switched-on conditions, as the condition summary CSV lists them.
#include "condition_model/condition_summary.h"
#include "condition_model/summary_fixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

TEST(ConditionSummary, RunWithEightConditionsOn)
{
    // QStringList equality depends on order, so the lines must also come in condition order.
    EXPECT_EQ(conditionSummary(SummaryRunConditions()), SummaryRunLines());
}

TEST(ConditionSummary, NothingOnWritesNothing)
{
    // Filled sub-controls under unticked condition boxes write nothing at all.
    ConditionSet s;
    // Sub-controls filled in, their conditions off.
    s.setChecked(Ctl::chk6Sosu_Cnt, 2, true);
    s.setChecked(Ctl::chk28Kurai, 1, true);
    s.setOption(Ctl::opt21Wa2, 2);
    EXPECT_TRUE(conditionSummary(s).isEmpty());
}

TEST(ConditionSummary, LinesOfSingleConditions)
{
    struct Case {
        const char* name;
        std::function<void(ConditionSet&)> set;
        QStringList lines;
    };
    // Each case starts from a fresh ConditionSet (see the loop below), so cases cannot affect each
    // other.
    const Case cases[] = {
        {"fixed texts",
         [](ConditionSet& s) {
             // These conditions carry no values, so each one's caption stands as its whole line.
             for (Ctl c : {Ctl::chk1Past, Ctl::chk24Wa, Ctl::chk25Susa, Ctl::chk29set3, Ctl::chk30set3})
                 s.setChecked(c, true);
         },
         {" 1.過去の当籤番号は除外する", "24.「和」がすべて揃ったものは除外する", "25.過去の数差と同じものは除外する",
          "29.回数4回目の3個ｾｯﾄは1組に限定する", "30.回数5回目以上の3個ｾｯﾄは入れない"}},
        {"values put into the text",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk2Ren, true);
             // The summary takes each value from the list or box text and ignores the index. For
             // example, "3" becomes 3個以上 and txt3Past with cmb3Past gives 直近10回 … 3個以上.
             s.setSelection(Ctl::cmb2Ren, -1, 1, "3");
             s.setChecked(Ctl::chk3Past, true);
             s.setText(Ctl::txt3Past, "10");
             s.setSelection(Ctl::cmb3Past, -1, 0, "3");
             s.setChecked(Ctl::chk4Ren, true);
             s.setSelection(Ctl::cmb4Ren, -1, 1, "2");
             s.setChecked(Ctl::chk10APattern, true);
             s.setText(Ctl::txt10APattern, "8");
             s.setChecked(Ctl::chk13Pattern, true);
             s.setText(Ctl::txt13Pattern, "12");
             s.setChecked(Ctl::chk26Susa, true);
             s.setSelection(Ctl::cmb26Susa, -1, 1, "4");
         },
         {" 2.連続する3個以上の数字を含むものは除外する", " 3.直近10回　同一数字3個以上の数字を含むものは除外する",
          " 4.指定数字の「連」を必ず2個入れる", "10.直近8回で同じエリアパターンは除外する",
          "13.直近12回で同じ奇偶パターンは除外する", "26.過去の数差と先頭から4個以上同じものは除外する"}},
        {"patterns: the whole area item, six characters of the others",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk8APattern, true);
             // Condition 8 prints its whole item. Conditions 9 and 12 print only the first six
             // characters, without the count.
             s.setSelection(Ctl::cmb8APattern, -1, 10, "000 (どこかに)");
             s.setChecked(Ctl::chk9APattern, true);
             s.setSelection(Ctl::cmb9APattern, -1, 3, Pattern_Item("001234", 17));
             s.setChecked(Ctl::chk12Pattern, true);
             s.setSelection(Ctl::cmb12Pattern, -1, 2, Pattern_Item("■□■□■□", 5));
         },
         {" 8.エリアパターンの指定1　000 (どこかに)", " 9.エリアパターンの指定2　001234",
          "12.奇数偶数パターン　　■□■□■□"}},
        {"count lists lose the colon when nothing is ticked; position lists keep it",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk6Sosu, true);
             s.setChecked(Ctl::chk6Sosu_Kurai, true);
             s.setChecked(Ctl::chk11Ods, true);
             s.setChecked(Ctl::chk11Ods_Cnt, 0, true);
             s.setChecked(Ctl::chk11Ods_Cnt, 6, true);
             s.setChecked(Ctl::chk18Slide, true);
             s.setChecked(Ctl::chk18Slide_Kurai, true);
             // Only member 2 is set, so the 位指定 line shows a single group.
             s.setSelection(Ctl::cmb18Slide_Kurai, 2, 1, Kurai_Item("[1,6]", 2));
         },
         {" 6.素数の個数", "    位指定:", "11.奇数の個数:0,6", "18.スライド数字の個数", "    位指定:([1,6])"}},
        {"condition 5 with nothing under it; 位指定 without its 組数 box",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk5Ren, true);
             s.setChecked(Ctl::chk5Ren_Kurai, true);
             // Without chk5Ren_Kumi, the 位指定 part writes nothing, just as 「２飛」 does in the run
             // fixture.
             s.setSelection(Ctl::cmb5Ren_Kurai, 1, 1, Kurai_Item("[1,2]", 4));
         },
         {" 5.「連」「飛」の設定"}},
        {"options: member 2 and OR",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk14Shimo, true);
             s.setChecked(Ctl::chk14Shimo_No_Shitei, true);
             // Option 2 prints as (OR), and the ticked member 0 prints as :0. No 組数 member is
             // ticked, so that line has no colon.
             s.setOption(Ctl::opt14Shimo_No_Shitei, 2);
             s.setChecked(Ctl::chk14Shimo_No, 0, true);
             // Conditions 15 and 21 keep their default option 1, which prints 入れる. Condition 22's
             // ticked position box with no items still writes "位指定:".
             s.setChecked(Ctl::chk15Baisu, true);
             s.setChecked(Ctl::chk16Irekae, true);
             s.setOption(Ctl::opt16Irekae, 2);
             s.setChecked(Ctl::chk21Wa2, true);
             s.setChecked(Ctl::chk22Wa3, true);
             s.setOption(Ctl::opt22Wa3, 2);
             s.setChecked(Ctl::chk22Wa3_Kurai, true);
             s.setChecked(Ctl::chk23Wa4, true);
             s.setOption(Ctl::opt23Wa4, 2);
         },
         {"14.下一桁の組数", "    下一桁の数字指定(OR):0", "15.倍数関係にある数字を入れる",
          "16.前後を入れ替えた数字を入れない", "21.和２を入れる", "22.和３を入れない", "    位指定:",
          "23.和４を入れない"}},
        {"condition 17 without class boxes; an end longer than five characters",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk17Kankaku, true);
             // An end longer than five characters keeps its last five, so 1234567 prints as 34567.
             // Shorter ends are right-aligned in five places.
             s.setSelection(Ctl::cmb17KankakuBE, -1, 0, "1234567");
             s.setText(Ctl::lbl17KankakuCS, "2");
             s.setSelection(Ctl::cmb17KankakuCE, -1, 98, "100");
             s.setText(Ctl::lbl17KankakuDS, "101");
             // Counts of a class whose own box is unticked add nothing to its row.
             s.setChecked(Ctl::chk17KankakuD_Cnt, 3, true);  // its class box is not ticked
         },
         {"17.間隔設定", "    a = 間隔      0       ", "    b = 間隔      1～34567", "    c = 間隔      2～  100",
          "    d = 間隔    101～     "}},
        {"condition 17 with a class box but no count",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk17Kankaku, true);
             // A ticked class box with no count ticked appends 個数 without a colon. A fresh set has
             // empty class texts, so only the fixed starts 0 and 1 print.
             s.setChecked(Ctl::chk17KankakuA, true);
         },
         {"17.間隔設定", "    a = 間隔      0       個数", "    b = 間隔      1～     ", "    c = 間隔       ～     ",
          "    d = 間隔       ～     "}},
        {"condition 19 with no number chosen",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk19Sel, true);
             s.setSelection(Ctl::cmb19Sel_Cnt, -1, 1, "2");
             // With no number chosen, the line under the caption is still written, as three
             // spaces.
             s.setSelection(Ctl::cmb19Sel, 3, 0, "");
         },
         {"19.次の数字のいずれかを必ず2個入れる", "   "}},
        {"condition 20 入れる with AND and 位指定",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk20Wa1, true);
             s.setChecked(Ctl::chk20Wa1No_Shitei, true);
             // at() gives write access to a member's caption text, which the summary prints for
             // ticked members.
             s.at(Ctl::chk20Wa1No, 1).text = "3";
             s.setChecked(Ctl::chk20Wa1No, 1, true);
             s.setChecked(Ctl::chk20Wa1_Kurai, true);
             s.setSelection(Ctl::cmb20Wa1_Kurai, 1, 1, Kurai_Item("[1,2]", 4));
             s.setSelection(Ctl::cmb20Wa1_Kurai, 2, 2, Kurai_Item("[3,4,5,6]", 1));
         },
         {"20.和１を入れる", "    前回数字指定(AND):3", "    位指定:([1,2])([3,4,5,6])"}},
        {"conditions 27 and 28 with no index ticked",
         [](ConditionSet& s) {
             s.setChecked(Ctl::chk27Susa_Shitei, true);
             s.setChecked(Ctl::chk28Kurai_Shitei, true);
         },
         {"27.数差範囲の指定", "28.数位別数字の指定"}},
    };
    for (const Case& c : cases) {
        ConditionSet s;
        c.set(s);
        // Printing the case name shows which case failed.
        EXPECT_EQ(conditionSummary(s), c.lines) << c.name;
    }
}

TEST(ConditionSummary, PositionItemsAreReadWhole)
{
    // The whole pattern is returned before the count, even at full length or with a five-digit
    // count. An empty item gives an empty pattern.
    EXPECT_EQ(positionItemPattern(Kurai_Item("[1,2,3,4,5,6]", 3)), "[1,2,3,4,5,6]");
    EXPECT_EQ(positionItemPattern(Kurai_Item("[1,2,3,4,5]", 12345)), "[1,2,3,4,5]");
    EXPECT_EQ(positionItemPattern(Kurai_Item("[4]", 7)), "[4]");
    EXPECT_EQ(positionItemPattern(""), "");
}

}  // namespace
}  // namespace ruzi::test
