/*
 * Checks the run's settings before generation and returns the first problem found as a
 * CheckFailure holding the message, the dialog caption, the control to focus and, where one
 * applies, the member of that control row. Field_Checks walks the conditions roughly in number
 * order and looks for missing or inconsistent entries. Count_Checks then judges the candidate
 * groups and the combination counts against the switched-on conditions. The helpers in the
 * anonymous namespace return std::nullopt when a setting is complete and otherwise build a failure
 * with Fail. Both public functions stop at the first failure, so the order of the tests decides
 * which message the user sees.
 */
#include "generator/pre_run_checks.h"

#include "core/input/check.h"

#include <algorithm>
#include <initializer_list>

namespace ruzi {

namespace {

const QString kInputError = QStringLiteral("入力データエラー");

// A member of -1 names the control as a whole rather than one box of a row.
CheckFailure Fail(const QString& message, Ctl focus, int member = -1)
{
    return {message, kInputError, focus, member};
}

// The range is inclusive at both ends; when from > to, nothing is tested and the result is false.
bool AnyTicked(const ConditionSet& s, Ctl c, int from, int to)
{
    for (int m = from; m <= to; ++m)
        if (s.checked(c, m))
            return true;
    return false;
}

// Only a choice of 1 or more counts as set, so 0 or any negative value leaves a position list
// empty.
bool AnyPosition(const ConditionSet& s, Ctl c)
{
    for (int m = 1; m <= 3; ++m)
        if (s.position(c, m) >= 1)
            return true;
    return false;
}

// The tests run from coarse to fine, so the message names the first problem: for "0" the first two
// tests pass and the range test reports it.
std::optional<CheckFailure> RecentCount(const ConditionSet& s, Ctl c, const QString& caption)
{
    const QString t = s.text(c);
    if (IsNull_Str(t))
        return Fail(caption + QStringLiteral("が未入力です！"), c);
    if (!Hankaku_Check(t))
        return Fail(caption + QStringLiteral("は半角数字のみの入力です！"), c);
    if (!IsNum_Check(t, 1, 9999))
        return Fail(caption + QStringLiteral("は1～9999の半角数字のみの入力です！"), c);
    return std::nullopt;
}

// A count row (Table of boxes) and, when its position box is ticked, the position lists.
std::optional<CheckFailure> Counted(const ConditionSet& s, Ctl boxes, int from, int to, const QString& countMessage,
                                    Ctl kuraiBox, Ctl kurai, const QString& kuraiMessage)
{
    // A count failure focuses the first box of the row, `from`.
    if (!AnyTicked(s, boxes, from, to))
        return Fail(countMessage, boxes, from);
    // Passing Ctl::None as kuraiBox skips the position test entirely.
    if (kuraiBox != Ctl::None && s.checked(kuraiBox) && !AnyPosition(s, kurai))
        return Fail(kuraiMessage, kurai, 1);
    return std::nullopt;
}

std::optional<CheckFailure> Ranges(const ConditionSet& s, const QString& prefix, Ctl boxes, Ctl start, Ctl end,
                                   const QString& countMessage)
{
    // At least one of the six rows must be ticked; unticked rows are then skipped without reading
    // their start or end.
    if (!AnyTicked(s, boxes, 1, 6))
        return Fail(countMessage, boxes, 1);
    for (int i = 1; i <= 6; ++i) {
        if (!s.checked(boxes, i))
            continue;
        // Only the first nine characters of the row caption go into the messages.
        const QString caption = Member_Caption(boxes, i).left(9);
        if (s.text(start, i).isEmpty())
            return Fail(prefix + caption + QStringLiteral("の開始設定範囲が未指定です！"), start, i);
        if (s.text(end, i).isEmpty())
            return Fail(prefix + caption + QStringLiteral("の終了設定範囲が未指定です！"), end, i);
        // Both fields are known to be filled at this point, so the numeric comparison never reads
        // an empty entry; a start of 20 with an end of 15 fails and focuses the start.
        if (s.value(end, i) < s.value(start, i))
            return Fail(caption + QStringLiteral("の設定範囲の数字が違っております！正しく設定してください！"), start, i);
    }
    return std::nullopt;
}

// A list of values that a ticked condition reads always holds a choice in the window;
// one left without (a hand-edited settings file) would run the condition with no value
// at all, so it is refused as a missing setting.
std::optional<CheckFailure> NoChoice(const ConditionSet& s, Ctl box, std::initializer_list<Ctl> lists,
                                     const char* message)
{
    // Nothing is checked while the box is off; otherwise the first empty list in `lists` is the
    // one named.
    if (s.checked(box))
        for (Ctl list : lists)
            if (s.text(list).isEmpty())
                return Fail(QString::fromUtf8(message), list);
    return std::nullopt;
}

}  // namespace

std::optional<CheckFailure> Field_Checks(const ConditionSet& s, const CandidateGroups& g)
{
    // The three recent-draw counts are checked whether or not their conditions are ticked, because
    // RecentCount does not read any check box.
    if (auto f = RecentCount(s, Ctl::txt3Past, QStringLiteral("3.直近回数")))
        return f;
    if (auto f = RecentCount(s, Ctl::txt10APattern, QStringLiteral("10.直近回数")))
        return f;
    if (auto f = RecentCount(s, Ctl::txt13Pattern, QStringLiteral("13.直近回数")))
        return f;
    if (auto f = NoChoice(s, Ctl::chk2Ren, {Ctl::cmb2Ren}, " 2.連続する数字の個数が未指定です！"))
        return f;
    if (auto f = NoChoice(s, Ctl::chk3Past, {Ctl::cmb3Past}, " 3.同一数字の個数が未指定です！"))
        return f;
    if (auto f = NoChoice(s, Ctl::chk4Ren, {Ctl::cmb4Ren}, " 4.「連」の個数が未指定です！"))
        return f;

    // Each of the three kinds is checked only when its own box is ticked; each has group-count
    // boxes 0 to 3 and an optional position list.
    if (s.checked(Ctl::chk5Ren)) {
        struct Kind { Ctl kumi, kumisu, kuraiBox, kurai; const char* name; };
        const Kind kinds[3] = {{Ctl::chk5Ren_Kumi, Ctl::chk5Ren_Kumisu, Ctl::chk5Ren_Kurai, Ctl::cmb5Ren_Kurai, "連"},
                               {Ctl::chk51tobi_Kumi, Ctl::chk51tobi_Kumisu, Ctl::chk51tobi_Kurai, Ctl::cmb51tobi_Kurai, "１飛"},
                               {Ctl::chk52tobi_Kumi, Ctl::chk52tobi_Kumisu, Ctl::chk52tobi_Kurai, Ctl::cmb52tobi_Kurai, "２飛"}};
        for (const Kind& k : kinds) {
            if (!s.checked(k.kumi))
                continue;
            const QString name = QString::fromUtf8(k.name);
            if (auto f = Counted(s, k.kumisu, 0, 3, QStringLiteral(" 5.「") + name + QStringLiteral("」組数が未指定です！"),
                                 k.kuraiBox, k.kurai,
                                 QStringLiteral(" 5.「") + name + QStringLiteral("」位指定の内容が未設定です！")))
                return f;
        }
    }
    if (s.checked(Ctl::chk6Sosu))
        if (auto f = Counted(s, Ctl::chk6Sosu_Cnt, 0, 6, QStringLiteral(" 6.素数の個数が未指定です！"), Ctl::chk6Sosu_Kurai,
                             Ctl::cmb6Sosu_Kurai, QStringLiteral(" 6.素数の位指定の内容が未設定です！")))
            return f;
    if (auto f = NoChoice(s, Ctl::chk7AVR, {Ctl::cmb7AVRS, Ctl::cmb7AVRE}, " 7.平均値の範囲が未指定です！"))
        return f;
    // NoChoice has already ensured that both ends hold a value, so this comparison sees two real
    // numbers.
    if (s.checked(Ctl::chk7AVR) && s.value(Ctl::cmb7AVRE) < s.value(Ctl::cmb7AVRS))
        return Fail(QStringLiteral("7.平均値の設定範囲の数字が違っております！正しく設定してください！"), Ctl::cmb7AVRS);
    if (s.checked(Ctl::chk9APattern) && s.text(Ctl::cmb9APattern).isEmpty())
        return Fail(QStringLiteral(" 9.エリアパターンの指定2が指定されていません！"), Ctl::cmb9APattern);
    if (s.checked(Ctl::chk11Ods))
        if (auto f = Counted(s, Ctl::chk11Ods_Cnt, 0, 6, QStringLiteral("14.奇数の個数が未指定です！"), Ctl::chk11Ods_Kurai,
                             Ctl::cmb11Ods_Kurai, QStringLiteral("14.奇数の位指定の内容が未設定です！")))
            return f;
    if (s.checked(Ctl::chk12Pattern) && s.text(Ctl::cmb12Pattern).isEmpty())
        return Fail(QStringLiteral("12.奇数偶数パターンが指定されていません！"), Ctl::cmb12Pattern);
    if (s.checked(Ctl::chk14Shimo)) {
        if (auto f = Counted(s, Ctl::chk14Shimo_Kumisu, 0, 3, QStringLiteral("14.下一桁の組数が未指定です！"),
                             Ctl::chk14Shimo_Kurai, Ctl::cmb14Shimo_Kurai,
                             QStringLiteral("14.下一桁の位指定の内容が未設定です！")))
            return f;
        // The digit boxes cover the last digits 0 to 9; the digit list is required only while
        // digit choice is ticked.
        if (s.checked(Ctl::chk14Shimo_No_Shitei) && !AnyTicked(s, Ctl::chk14Shimo_No, 0, 9))
            return Fail(QStringLiteral("14.下１桁の数字指定が未指定です！"), Ctl::chk14Shimo_No, 0);
    }
    if (s.checked(Ctl::chk17Kankaku)) {
        // The label may show thousands separators, so the commas are removed before conversion;
        // text that does not convert gives 0.
        const double de = s.text(Ctl::lbl17KankakuDE).remove(QLatin1Char(',')).toDouble();
        const QString order = QStringLiteral("間隔の大小関係が不正です！正しく設定してください！");
        const double be = s.value(Ctl::cmb17KankakuBE), ce = s.value(Ctl::cmb17KankakuCE);
        // The three limits keep the interval bounds in order: with de = 20, be may be at most 16,
        // ce at most 18, and ce must exceed be by at least 1.
        if (be > de - 4)
            return Fail(order, Ctl::cmb17KankakuBE);
        if (ce > de - 2)
            return Fail(order, Ctl::cmb17KankakuCE);
        if (ce < be + 1)
            return Fail(order, Ctl::cmb17KankakuBE);
        const Ctl sw[4] = {Ctl::chk17KankakuA, Ctl::chk17KankakuB, Ctl::chk17KankakuC, Ctl::chk17KankakuD};
        const Ctl cnt[4] = {Ctl::chk17KankakuA_Cnt, Ctl::chk17KankakuB_Cnt, Ctl::chk17KankakuC_Cnt, Ctl::chk17KankakuD_Cnt};
        const char letters[4] = {'A', 'B', 'C', 'D'};
        // Each of the intervals A to D needs a ticked count box from 0 to 6, but only when that
        // interval is switched on.
        for (int k = 0; k < 4; ++k)
            if (s.checked(sw[k]) && !AnyTicked(s, cnt[k], 0, 6))
                return Fail(QStringLiteral("17.間隔") + QLatin1Char(letters[k]) + QStringLiteral("の個数が未指定です！"), cnt[k], 0);
    }
    if (s.checked(Ctl::chk18Slide))
        if (auto f = Counted(s, Ctl::chk18Slide_Cnt, 0, 6, QStringLiteral("18.スライド数字の個数が未指定です！"),
                             Ctl::chk18Slide_Kurai, Ctl::cmb18Slide_Kurai,
                             QStringLiteral("18.スライド数字の位指定の内容が未設定です！")))
            return f;
    if (s.checked(Ctl::chk19Sel)) {
        // A chosen number is valid when it appears in any of the three candidate lists: axis, 連 or
        // other.
        const auto isCandidate = [&](int v) {
            for (const auto* list : {&g.axis, &g.ren, &g.other})
                if (std::find(list->begin(), list->end(), v) != list->end())
                    return true;
            return false;
        };
        int chosen = 0;
        // Empty entries are skipped and not counted, so `chosen` is the number of filled boxes.
        for (int m = 1; m <= 6; ++m) {
            if (s.text(Ctl::cmb19Sel, m).isEmpty())
                continue;
            ++chosen;
            if (!isCandidate(static_cast<int>(s.value(Ctl::cmb19Sel, m))))
                return Fail(QStringLiteral("19.指定数字は候補数字ではありません！"), Ctl::cmb19Sel, m);
        }
        if (chosen == 0)
            return Fail(QStringLiteral("19.指定数字が未入力です！"), Ctl::cmb19Sel, 1);
        // The wanted hit count may not exceed the filled entries: asking for 3 with two numbers
        // chosen fails.
        if (s.value(Ctl::cmb19Sel_Cnt) > chosen)
            return Fail(QStringLiteral("19.指定数字の個数が足りません！"), Ctl::cmb19Sel_Cnt);
        // Duplicates are compared as text, and the later of the two entries is focused.
        for (int i = 1; i <= 5; ++i)
            for (int j = i + 1; j <= 6; ++j)
                if (!s.text(Ctl::cmb19Sel, i).isEmpty() && s.text(Ctl::cmb19Sel, i) == s.text(Ctl::cmb19Sel, j))
                    return Fail(QStringLiteral("19.指定数字がだぶっています！"), Ctl::cmb19Sel, j);
        // A chosen number that is also an axis number is refused.
        for (int m = 1; m <= 6; ++m)
            if (!s.text(Ctl::cmb19Sel, m).isEmpty() &&
                std::find(g.axis.begin(), g.axis.end(), static_cast<int>(s.value(Ctl::cmb19Sel, m))) != g.axis.end())
                return Fail(QStringLiteral("19.指定数字が軸数字とだぶっています！"), Ctl::cmb19Sel, m);
        if (auto f = NoChoice(s, Ctl::chk19Sel, {Ctl::cmb19Sel_Cnt}, "19.指定数字の個数が未指定です！"))
            return f;
    }
    // The position lists of conditions 20 to 23 are hidden and not applied while 入れない
    // is chosen, so they are checked only with 入れる.
    if (s.checked(Ctl::chk20Wa1)) {
        // The previous-draw number boxes 1 to 6 are required only while number choice is ticked.
        if (s.checked(Ctl::chk20Wa1No_Shitei) && !AnyTicked(s, Ctl::chk20Wa1No, 1, 6))
            return Fail(QStringLiteral("20.和１の前回数字が未指定です！"), Ctl::chk20Wa1No, 1);
        // Option value 2 is the choice whose position list is skipped, as the comment above
        // describes.
        if (s.option(Ctl::opt20Wa1) != 2 && s.checked(Ctl::chk20Wa1_Kurai) && !AnyPosition(s, Ctl::cmb20Wa1_Kurai))
            return Fail(QStringLiteral("20.和１の位指定の内容が未設定です！"), Ctl::cmb20Wa1_Kurai, 1);
    }
    struct Wa { Ctl sw, opt, kuraiBox, kurai; const char* message; };
    const Wa was[3] = {{Ctl::chk21Wa2, Ctl::opt21Wa2, Ctl::chk21Wa2_Kurai, Ctl::cmb21Wa2_Kurai, "21.和２の位指定の内容が未設定です！"},
                       {Ctl::chk22Wa3, Ctl::opt22Wa3, Ctl::chk22Wa3_Kurai, Ctl::cmb22Wa3_Kurai, "22.和３の位指定の内容が未設定です！"},
                       {Ctl::chk23Wa4, Ctl::opt23Wa4, Ctl::chk23Wa4_Kurai, Ctl::cmb23Wa4_Kurai, "23.和４の位指定の内容が未設定です！"}};
    // Conditions 21 to 23 run the same test from one table, and each reports its own message and
    // focuses its first position list.
    for (const Wa& w : was)
        if (s.checked(w.sw) && s.option(w.opt) != 2 && s.checked(w.kuraiBox) && !AnyPosition(s, w.kurai))
            return Fail(QString::fromUtf8(w.message), w.kurai, 1);
    if (auto f = NoChoice(s, Ctl::chk26Susa, {Ctl::cmb26Susa}, "26.数差の個数が未指定です！"))
        return f;
    if (s.checked(Ctl::chk27Susa_Shitei))
        if (auto f = Ranges(s, QStringLiteral("27."), Ctl::chk27Susa, Ctl::cmb27SusaS, Ctl::cmb27SusaE,
                            QStringLiteral("27.数差範囲の指定が未指定です！")))
            return f;
    if (s.checked(Ctl::chk28Kurai_Shitei))
        if (auto f = Ranges(s, QStringLiteral("28."), Ctl::chk28Kurai, Ctl::cmb28KuraiS, Ctl::cmb28KuraiE,
                            QStringLiteral("28.数位別数字の指定が未入力です！")))
            return f;
    return std::nullopt;
}

std::optional<CheckFailure> Count_Checks(const ConditionSet& s, const CandidateGroups& g, const RunCounts& counts,
                                         bool baisuFlg, bool irekaeFlg)
{
    const QString crlf = QStringLiteral("\r\n");
    // 連 numbers were given, but no two of them are consecutive, so no combination can hold a 連
    // pair.
    if (!g.ren.empty() && counts.pairs == 0)
        return CheckFailure{QStringLiteral("この連数字では連の発生する組み合わせはありません！") + crlf +
                                QStringLiteral("連数字を設定しなおしてください！"),
                            QStringLiteral("連数字指定エラー")};
    const QString ren4 = QStringLiteral("4.指定数字の「連」の個数が足りません！正しく設定してください！");
    // Condition 4 needs at least two 連 numbers and no more wanted pairs than exist; if 5, 6 and 7
    // give counts.pairs = 2, a wanted count of 3 fails.
    if (s.checked(Ctl::chk4Ren) && (g.ren.size() <= 1 || s.value(Ctl::cmb4Ren) > counts.pairs))
        return CheckFailure{ren4, kInputError};
    // Condition 2 with value 2 drops any combination that holds two consecutive numbers, and that
    // clashes with condition 4, which counts such pairs.
    if (s.checked(Ctl::chk2Ren) && s.value(Ctl::cmb2Ren) == 2 && s.checked(Ctl::chk4Ren))
        return CheckFailure{QStringLiteral("条件2.と4.が矛盾しています！"), QStringLiteral("指定条件矛盾")};
    // This is refused only while option 15 is set to a value other than 2.
    if (s.checked(Ctl::chk15Baisu) && !baisuFlg && s.option(Ctl::opt15Baisu) != 2)
        return CheckFailure{QStringLiteral("15.この候補数字では倍数関係にある数字がないので発生する組み合わせはありません！") + crlf +
                                QStringLiteral("「倍数関係にある数字を必ず入れる」のチェックをはずしてください！"),
                            QStringLiteral("倍数関係指定エラー")};
    // Condition 16 follows the same rule as 15, using its own flag and option.
    if (s.checked(Ctl::chk16Irekae) && s.option(Ctl::opt16Irekae) != 2 && !irekaeFlg)
        return CheckFailure{QStringLiteral("16.この候補数字では前後を入れ替えた数字がないので発生する組み合わせはありません！") + crlf +
                                QStringLiteral("「前後を入れ替えた数字を必ず入れる」のチェックをはずしてください！"),
                            QStringLiteral("入れ替え数字指定エラー")};
    // This test runs last, so every more specific cause above is reported before the general
    // no-combination message.
    if (counts.total == 0)
        return CheckFailure{QStringLiteral("この条件での組み合わせはありません！") + crlf +
                                QStringLiteral("「4.指定数字の「連」を必ず入れる」のチェックをはずしてください！"),
                            QStringLiteral("指定組み合わせなし")};
    return std::nullopt;
}

}  // namespace ruzi
