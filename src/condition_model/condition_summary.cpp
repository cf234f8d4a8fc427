/*
 * Turns a ConditionSet into the summary lines of its switched-on conditions. A static table of 31
 * Rule callables holds one rule per condition, indexed by condition number, with slot 0 left
 * empty. conditionSummaryLines checks the number and the condition's switch before calling its
 * rule, and conditionSummary concatenates conditions 1 to 30 in order. Each rule appends to a
 * shared output list and reads the set only through text, checked, option, position and value.
 * Most lines come from countList (ticked captions joined by commas) and positionList (bracketed
 * patterns of up to three lists); kurai adds a position line only when its own box is ticked.
 */
#include "condition_model/condition_summary.h"

#include <array>
#include <functional>

namespace ruzi {

namespace {

using Rule = std::function<void(const ConditionSet& s, QStringList& out)>;

// Wraps a UTF-8 literal in a QString; every Japanese stem and fixed line in the table passes
// through it.
QString S(const char* utf8) { return QString::fromUtf8(utf8); }

// A check box's caption: the one the window shows, else the one of its definition.
QString caption(const ConditionSet& s, Ctl c, int member)
{
    // An empty window text falls back to the definition, so a box whose caption was never set
    // still reports a name.
    const QString shown = s.text(c, member);
    return shown.isEmpty() ? Member_Caption(c, member) : shown;
}

// Appends the caption and a comma for each ticked member, in Members order, then drops the last
// character. With ticks "a,b," becomes "a,b"; with none, the prefix's own last character goes, so
// " 6.素数の個数:" becomes " 6.素数の個数".
QString countList(const ConditionSet& s, QString line, Ctl boxes)
{
    for (int m : Members(boxes))
        if (s.checked(boxes, m))
            line += caption(s, boxes, m) + QLatin1Char(',');
    line.chop(1);
    return line;
}

// Reads lists 1 to 3 of the control and appends each non-empty pattern in parentheses. Patterns
// "12", "" and "34" give prefix + "(12)(34)". Unlike countList nothing is chopped, so with no
// choice the prefix stays whole.
QString positionList(const ConditionSet& s, QString line, Ctl lists)
{
    for (int m = 1; m <= 3; ++m)
        if (const QString p = s.positionPattern(lists, m); !p.isEmpty())
            line += QLatin1Char('(') + p + QLatin1Char(')');
    return line;
}

// Five blanks and the value, of which the last five characters.
QString rightFive(const QString& value) { return (QStringLiteral("     ") + value).right(5); }

// Option member 1 gives the 入れる ending; any other value, including 0 when neither radio is chosen,
// gives 入れない.
QString inOut(const ConditionSet& s, Ctl option, const char* stem)
{
    return S(stem) + (s.option(option) == 1 ? S("を入れる") : S("を入れない"));
}

// A 位指定 line under a box of the condition.
void kurai(const ConditionSet& s, QStringList& out, Ctl box, Ctl lists, const char* prefix = "    位指定:")
{
    // The box decides only whether the line appears; the patterns come from the separate lists
    // control. The default prefix is the four-space indent used under most conditions, and
    // condition 5 passes a deeper one.
    if (s.checked(box))
        out << positionList(s, S(prefix), lists);
}

// Conditions 21 to 23: 入れる / 入れない and the 位指定 line.
Rule waRule(Ctl option, const char* stem, Ctl box, Ctl lists)
{
    // Captures the controls and the stem pointer by value; every call site passes a string
    // literal, so the pointer stays valid for the static table's lifetime.
    return [=](const ConditionSet& s, QStringList& out) {
        out << inOut(s, option, stem);
        kurai(s, out, box, lists);
    };
}

// For conditions whose line takes no input: the rule ignores the set and always writes the given
// text.
Rule fixed(const char* line)
{
    return [=](const ConditionSet&, QStringList& out) { out << S(line); };
}

// The rules, by condition number (index 0 unused).
const std::array<Rule, 31>& rules()
{
    // Built once, on the first call, as a function-local static. The position in the initializer
    // is the condition number, so inserting or removing an entry shifts every later condition.
    static const std::array<Rule, 31> r = {
        Rule{},
        fixed(" 1.過去の当籤番号は除外する"),
        [](const ConditionSet& s, QStringList& out) {
            out << S(" 2.連続する") + s.text(Ctl::cmb2Ren) + S("個以上の数字を含むものは除外する");
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S(" 3.直近") + s.text(Ctl::txt3Past) + S("回　同一数字") + s.text(Ctl::cmb3Past) +
                       S("個以上の数字を含むものは除外する");
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S(" 4.指定数字の「連」を必ず") + s.text(Ctl::cmb4Ren) + S("個入れる");
        },
        [](const ConditionSet& s, QStringList& out) {
            // The heading is written whenever condition 5 is on, even if no kind below adds a
            // line.
            out << S(" 5.「連」「飛」の設定");
            struct Kind {
                Ctl kumi, kumisu, kurai, lists;
                const char* prefix;
            };
            static const Kind kinds[] = {
                {Ctl::chk5Ren_Kumi, Ctl::chk5Ren_Kumisu, Ctl::chk5Ren_Kurai, Ctl::cmb5Ren_Kurai, "    「連」組数:"},
                {Ctl::chk51tobi_Kumi, Ctl::chk51tobi_Kumisu, Ctl::chk51tobi_Kurai, Ctl::cmb51tobi_Kurai,
                 "    「１飛」組数:"},
                {Ctl::chk52tobi_Kumi, Ctl::chk52tobi_Kumisu, Ctl::chk52tobi_Kurai, Ctl::cmb52tobi_Kurai,
                 "    「２飛」組数:"},
            };
            // Kinds whose 組数 box is off write nothing, so their 位指定 line is skipped even when its
            // own box is ticked.
            for (const Kind& k : kinds) {
                // A 位指定 line only under its own 組数 line.
                if (!s.checked(k.kumi))
                    continue;
                out << countList(s, S(k.prefix), k.kumisu);
                kurai(s, out, k.kurai, k.lists, "      位指定:");
            }
            // The exclusion line depends only on chk5Jyogai, not on which kinds were written
            // above.
            if (s.checked(Ctl::chk5Jyogai))
                out << S("    「連」「１飛」「２飛」すべて揃ったものは除外する");
        },
        [](const ConditionSet& s, QStringList& out) {
            out << countList(s, S(" 6.素数の個数:"), Ctl::chk6Sosu_Cnt);
            kurai(s, out, Ctl::chk6Sosu_Kurai, Ctl::cmb6Sosu_Kurai);
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S(" 7.平均値の範囲指定@") + s.text(Ctl::cmb7AVRS) + S("～@") + s.text(Ctl::cmb7AVRE);
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S(" 8.エリアパターンの指定1　") + s.text(Ctl::cmb8APattern);
        },
        [](const ConditionSet& s, QStringList& out) {
            // Only the first six characters of the chosen list item are written; condition 12 does
            // the same.
            out << S(" 9.エリアパターンの指定2　") + s.text(Ctl::cmb9APattern).left(6);
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S("10.直近") + s.text(Ctl::txt10APattern) + S("回で同じエリアパターンは除外する");
        },
        [](const ConditionSet& s, QStringList& out) {
            out << countList(s, S("11.奇数の個数:"), Ctl::chk11Ods_Cnt);
            kurai(s, out, Ctl::chk11Ods_Kurai, Ctl::cmb11Ods_Kurai);
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S("12.奇数偶数パターン　　") + s.text(Ctl::cmb12Pattern).left(6);
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S("13.直近") + s.text(Ctl::txt13Pattern) + S("回で同じ奇偶パターンは除外する");
        },
        [](const ConditionSet& s, QStringList& out) {
            out << countList(s, S("14.下一桁の組数:"), Ctl::chk14Shimo_Kumisu);
            kurai(s, out, Ctl::chk14Shimo_Kurai, Ctl::cmb14Shimo_Kurai);
            // The number line appears only when its box is ticked; option 1 labels it AND, any
            // other value OR.
            if (s.checked(Ctl::chk14Shimo_No_Shitei))
                out << countList(s,
                                 s.option(Ctl::opt14Shimo_No_Shitei) == 1 ? S("    下一桁の数字指定(AND):")
                                                                           : S("    下一桁の数字指定(OR):"),
                                 Ctl::chk14Shimo_No);
        },
        [](const ConditionSet& s, QStringList& out) { out << inOut(s, Ctl::opt15Baisu, "15.倍数関係にある数字"); },
        [](const ConditionSet& s, QStringList& out) { out << inOut(s, Ctl::opt16Irekae, "16.前後を入れ替えた数字"); },
        [](const ConditionSet& s, QStringList& out) {
            out << S("17.間隔設定");
            // Class a is fixed at 0 and class d is open-ended, while b starts at 1. The bounds
            // read from combos and labels are right-aligned to five columns, so the four rows line
            // up.
            const QString classes[] = {
                S("    a = 間隔  ") + S("    0       "),
                S("    b = 間隔  ") + S("    1") + S("～") + rightFive(s.text(Ctl::cmb17KankakuBE)),
                S("    c = 間隔  ") + rightFive(s.text(Ctl::lbl17KankakuCS)) + S("～") +
                    rightFive(s.text(Ctl::cmb17KankakuCE)),
                S("    d = 間隔  ") + rightFive(s.text(Ctl::lbl17KankakuDS)) + S("～     "),
            };
            const Ctl boxes[] = {Ctl::chk17KankakuA, Ctl::chk17KankakuB, Ctl::chk17KankakuC, Ctl::chk17KankakuD};
            const Ctl counts[] = {Ctl::chk17KankakuA_Cnt, Ctl::chk17KankakuB_Cnt, Ctl::chk17KankakuC_Cnt,
                                  Ctl::chk17KankakuD_Cnt};
            // An unticked class writes its range alone; a ticked one appends 個数: and its ticked
            // counts, chopped as in countList.
            for (int k = 0; k < 4; ++k)
                out << (s.checked(boxes[k]) ? countList(s, classes[k] + S("個数:"), counts[k]) : classes[k]);
        },
        [](const ConditionSet& s, QStringList& out) {
            out << countList(s, S("18.スライド数字の個数:"), Ctl::chk18Slide_Cnt);
            kurai(s, out, Ctl::chk18Slide_Kurai, Ctl::cmb18Slide_Kurai);
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S("19.次の数字のいずれかを必ず") + s.text(Ctl::cmb19Sel_Cnt) + S("個入れる");
            // Each member whose list position is above 0 adds its value as two digits and a comma,
            // so values 3 and 17 give "    03,17". The final chop removes the trailing comma; with
            // no choice at all it removes the last of the four spaces instead.
            QString line = QStringLiteral("    ");
            // Position 0 is the empty item; -1 (no choice at all) counts as empty too.
            for (int m = 1; m <= 6; ++m)
                if (s.position(Ctl::cmb19Sel, m) > 0)
                    line += QStringLiteral("%1,").arg(static_cast<int>(s.value(Ctl::cmb19Sel, m)), 2, 10,
                                                      QLatin1Char('0'));
            line.chop(1);
            out << line;
        },
        [](const ConditionSet& s, QStringList& out) {
            out << inOut(s, Ctl::opt20Wa1, "20.和１");
            // The 前回数字指定 line comes before the 位指定 line. Option 1 labels it (AND), any other value
            // (OR).
            if (s.checked(Ctl::chk20Wa1No_Shitei))
                out << countList(s,
                                 S("    前回数字指定") + (s.option(Ctl::opt20Wa1_Syu) == 1 ? S("(AND):") : S("(OR):")),
                                 Ctl::chk20Wa1No);
            kurai(s, out, Ctl::chk20Wa1_Kurai, Ctl::cmb20Wa1_Kurai);
        },
        waRule(Ctl::opt21Wa2, "21.和２", Ctl::chk21Wa2_Kurai, Ctl::cmb21Wa2_Kurai),
        waRule(Ctl::opt22Wa3, "22.和３", Ctl::chk22Wa3_Kurai, Ctl::cmb22Wa3_Kurai),
        waRule(Ctl::opt23Wa4, "23.和４", Ctl::chk23Wa4_Kurai, Ctl::cmb23Wa4_Kurai),
        fixed("24.「和」がすべて揃ったものは除外する"),
        fixed("25.過去の数差と同じものは除外する"),
        [](const ConditionSet& s, QStringList& out) {
            out << S("26.過去の数差と先頭から") + s.text(Ctl::cmb26Susa) + S("個以上同じものは除外する");
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S("27.数差範囲の指定");
            // Only ticked rows among 1 to 6 are written, each as its caption cut to nine
            // characters followed by start～end.
            for (int i = 1; i <= 6; ++i)
                if (s.checked(Ctl::chk27Susa, i))
                    out << QStringLiteral("    ") + caption(s, Ctl::chk27Susa, i).left(9) +
                               s.text(Ctl::cmb27SusaS, i) + S("～") + s.text(Ctl::cmb27SusaE, i);
        },
        [](const ConditionSet& s, QStringList& out) {
            out << S("28.数位別数字の指定");
            // Each ticked row is its caption cut to three characters, its range, and then the
            // three excluded numbers separated by spaces.
            for (int i = 1; i <= 6; ++i)
                if (s.checked(Ctl::chk28Kurai, i))
                    out << QStringLiteral("    ") + caption(s, Ctl::chk28Kurai, i).left(3) +
                               s.text(Ctl::cmb28KuraiS, i) + S("～") + s.text(Ctl::cmb28KuraiE, i) +
                               S(" 除外数字 ") + s.text(Ctl::cmb28Kurai1, i) + QLatin1Char(' ') +
                               s.text(Ctl::cmb28Kurai2, i) + QLatin1Char(' ') + s.text(Ctl::cmb28Kurai3, i);
        },
        fixed("29.回数4回目の3個ｾｯﾄは1組に限定する"),
        fixed("30.回数5回目以上の3個ｾｯﾄは入れない"),
    };
    return r;
}

}  // namespace

QStringList conditionSummaryLines(const ConditionSet& set, int condition)
{
    QStringList out;
    // Numbers outside 1 to 30 and conditions that are off give an empty list. The range test also
    // keeps the index inside the 31-slot table, whose slot 0 holds an empty function that must
    // never be called.
    if (condition < 1 || condition > 30 || !set.isOn(condition))
        return out;
    rules()[static_cast<size_t>(condition)](set, out);
    return out;
}

QStringList conditionSummary(const ConditionSet& set)
{
    QStringList out;
    // Appends each condition's list in number order; conditions that are off add nothing, so the
    // result holds no placeholders.
    for (int c = 1; c <= 30; ++c)
        out << conditionSummaryLines(set, c);
    return out;
}

}  // namespace ruzi
