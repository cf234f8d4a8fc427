/*
 * Builds a ConditionSet as a finished run leaves it, and the summary lines conditionSummary is
 * expected to give for it. The two functions form a pair: the summary test passes
 * SummaryRunConditions() to conditionSummary and compares the result with SummaryRunLines() line
 * by line. Some controls are filled while their own box is unticked, such as condition 15's option
 * and the 「２飛」 position list. In the expected lines they add nothing, which shows that only ticked
 * boxes write.
 */
#pragma once
// A ConditionSet as a run leaves it: conditions 5 (with 位指定), 7, 14 (AND), 17, 19,
// 20 (入れない), 27 and 28 on, and some controls of switched-off conditions filled in.
#include "condition_model/condition_rows.h"
#include "condition_model/condition_set.h"

namespace ruzi::test {

inline ConditionSet SummaryRunConditions()
{
    ConditionSet s;
    // Ticking members 1 and 2 of the 組数 array gives the line 「連」組数:1,2. Unticked members are not
    // listed.
    s.setChecked(Ctl::chk5Ren, true);
    s.setChecked(Ctl::chk5Ren_Kumi, true);
    s.setChecked(Ctl::chk5Ren_Kumisu, 1, true);
    s.setChecked(Ctl::chk5Ren_Kumisu, 2, true);
    s.setChecked(Ctl::chk5Ren_Kurai, true);
    // setSelection takes the control, the member (-1 for a single control), the index and the item
    // text. The 位指定 line keeps only each item's bracketed pattern and drops the count. Member 2 is
    // never set, so the line shows two groups.
    s.setSelection(Ctl::cmb5Ren_Kurai, 1, 4, Kurai_Item("[1,2,3,4,5,6]", 3));
    s.setSelection(Ctl::cmb5Ren_Kurai, 3, 2, Kurai_Item("[2,3]", 112));
    // The 「１飛」 lines appear with nothing after them. The 組数 line has no colon, while the 位指定 line
    // keeps its colon.
    s.setChecked(Ctl::chk51tobi_Kumi, true);   // nothing ticked, no list chosen
    s.setChecked(Ctl::chk51tobi_Kurai, true);
    s.setChecked(Ctl::chk52tobi_Kurai, true);  // without its 組数 box: no line
    s.setSelection(Ctl::cmb52tobi_Kurai, 1, 1, Kurai_Item("[1,2]", 40));
    // chk5Jyogai adds the last indented line of condition 5.
    s.setChecked(Ctl::chk5Jyogai, true);

    s.setChecked(Ctl::chk7AVR, true);
    // The summary prints the item text and not the index, so index 12 shows as @15.
    s.setSelection(Ctl::cmb7AVRS, -1, 12, QStringLiteral("15"));
    s.setSelection(Ctl::cmb7AVRE, -1, 22, QStringLiteral("25"));

    s.setChecked(Ctl::chk14Shimo, true);
    s.setChecked(Ctl::chk14Shimo_Kumisu, 1, true);
    s.setChecked(Ctl::chk14Shimo_No_Shitei, true);
    // Option 1 prints as (AND) in the 下一桁の数字指定 line, and ticked members 3 and 7 follow it.
    s.setOption(Ctl::opt14Shimo_No_Shitei, 1);
    s.setChecked(Ctl::chk14Shimo_No, 3, true);
    s.setChecked(Ctl::chk14Shimo_No, 7, true);

    s.setChecked(Ctl::chk15Baisu, false);       // off: its option writes nothing
    s.setOption(Ctl::opt15Baisu, 2);

    s.setChecked(Ctl::chk17Kankaku, true);
    // In the window, each class end sets the start label of the next class. Here both are filled
    // by hand, so c runs from 6 to 12 and d starts at 13. Class b's ticked counts 0 and 1 are
    // appended to its row as 個数:0,1.
    s.setSelection(Ctl::cmb17KankakuBE, -1, 4, QStringLiteral("5"));
    s.setText(Ctl::lbl17KankakuCS, QStringLiteral("6"));
    s.setSelection(Ctl::cmb17KankakuCE, -1, 10, QStringLiteral("12"));
    s.setText(Ctl::lbl17KankakuDS, QStringLiteral("13"));
    s.setChecked(Ctl::chk17KankakuB, true);
    s.setChecked(Ctl::chk17KankakuB_Cnt, 0, true);
    s.setChecked(Ctl::chk17KankakuB_Cnt, 1, true);

    s.setChecked(Ctl::chk19Sel, true);
    // The count text "1" goes into the caption. Members 1 and 4 print as two-digit numbers
    // (05,21), and member 2's empty text is skipped.
    s.setSelection(Ctl::cmb19Sel_Cnt, -1, 0, QStringLiteral("1"));
    s.setSelection(Ctl::cmb19Sel, 1, 5, QStringLiteral("5"));
    s.setSelection(Ctl::cmb19Sel, 2, 0, QString());
    s.setSelection(Ctl::cmb19Sel, 4, 21, QStringLiteral("21"));

    s.setChecked(Ctl::chk20Wa1, true);
    // Option 2 gives 入れない, and option 2 of opt20Wa1_Syu gives (OR).
    s.setOption(Ctl::opt20Wa1, 2);
    s.setChecked(Ctl::chk20Wa1No_Shitei, true);
    s.setOption(Ctl::opt20Wa1_Syu, 2);
    const char* previous[] = {"6", "7", "8", "24", "35", "36"};
    // The member texts hold the previous draw's numbers. Only the ticked members 2 and 4 print, as
    // their texts 7 and 24.
    for (int k = 1; k <= 6; ++k)
        s.at(Ctl::chk20Wa1No, k).text = QString::fromLatin1(previous[k - 1]);
    s.setChecked(Ctl::chk20Wa1No, 2, true);
    s.setChecked(Ctl::chk20Wa1No, 4, true);

    s.setChecked(Ctl::chk27Susa_Shitei, true);
    s.setChecked(Ctl::chk27Susa, 1, true);
    s.setSelection(Ctl::cmb27SusaS, 1, 1, QStringLiteral("1"));
    s.setSelection(Ctl::cmb27SusaE, 1, 5, QStringLiteral("5"));
    s.setChecked(Ctl::chk27Susa, 6, true);
    // Range ends print as their texts, 20 and 35, not as their indexes 16 and 31.
    s.setSelection(Ctl::cmb27SusaS, 6, 16, QStringLiteral("20"));
    s.setSelection(Ctl::cmb27SusaE, 6, 31, QStringLiteral("35"));

    s.setChecked(Ctl::chk28Kurai_Shitei, true);
    s.setChecked(Ctl::chk28Kurai, 2, true);
    s.setSelection(Ctl::cmb28KuraiS, 2, 4, QStringLiteral("5"));
    s.setSelection(Ctl::cmb28KuraiE, 2, 14, QStringLiteral("15"));
    // Member 2 prints as 第２位 with its start, its end and the excluded number from cmb28Kurai1.
    s.setSelection(Ctl::cmb28Kurai1, 2, 6, QStringLiteral("7"));
    return s;
}

// Its summary lines.
inline QStringList SummaryRunLines()
{
    // Condition numbers are right-aligned to two places (" 5.", " 7."), and sub-lines are indented
    // four spaces.
    return {
        " 5.「連」「飛」の設定",
        "    「連」組数:1,2",
        "      位指定:([1,2,3,4,5,6])([2,3])",
        "    「１飛」組数",
        "      位指定:",
        "    「連」「１飛」「２飛」すべて揃ったものは除外する",
        " 7.平均値の範囲指定@15～@25",
        "14.下一桁の組数:1",
        "    下一桁の数字指定(AND):3,7",
        "17.間隔設定",
        "    a = 間隔      0       ",
        "    b = 間隔      1～    5個数:0,1",
        "    c = 間隔      6～   12",
        "    d = 間隔     13～     ",
        "19.次の数字のいずれかを必ず1個入れる",
        "    05,21",
        "20.和１を入れない",
        "    前回数字指定(OR):7,24",
        "27.数差範囲の指定",
        "    数差(1-2)範囲1～5",
        "    数差(1-6)範囲20～35",
        "28.数位別数字の指定",
        "    第２位5～15 除外数字 7  ",
    };
}

}  // namespace ruzi::test
