/*
 * Keeps the automatic-candidate rules in the settings file, checks a chosen combination, and
 * collects candidates from the previous draw. collectAutoCandidates applies the ticked rules in a
 * fixed order into a WorkList, which refuses numbers outside 1..43, excluded numbers and repeats.
 * 和１ and 和３ build on the numbers the earlier rules collected, so reordering the rule blocks
 * changes the result. The area filter runs last and the list is then sorted.
 */
#include "selection/auto_candidates.h"

#include "core/globals.h"
#include "platform/vb_value.h"
#include "selection/auto_set_keys.h"

#include <algorithm>

namespace ruzi {

namespace {

// This overload is for the numbered keys and falls back to "0" when the key is absent; the text is
// converted by Val and narrowed to 16 bits.
std::int16_t readBox(const QString& key)
{
    return static_cast<std::int16_t>(Val(INI_Read(Ini_File, key, QString::fromLatin1(kAutoBoxDefault))));
}

// The IniKey overload takes its default from the key itself.
std::int16_t readBox(const IniKey& key) { return static_cast<std::int16_t>(Val(INI_Read(Ini_File, key))); }

void writeBox(const QString& key, std::int16_t v) { INI_Write(Ini_File, key, QString::number(v)); }

void writeBox(const IniKey& key, std::int16_t v) { INI_Write(Ini_File, key, QString::number(v)); }

// The work list: numbers in the order they were added, each once, no excluded number.
class WorkList {
public:
    explicit WorkList(NumberMask excluded) : excluded_(excluded) {}
    void add(int v)
    {
        // For example a 和２ sum of 45, a number already held, or an excluded number is silently
        // dropped.
        if (v < 1 || v > 43 || (excluded_ & numberBit(v)) || (held_ & numberBit(v)))
            return;
        held_ |= numberBit(v);
        items_.push_back(v);
    }
    const std::vector<int>& items() const { return items_; }
    // For 1..43 the tens digit v/10 is 0..4, which indexes `keep`; for example 27 uses keep[2].
    // The surviving items keep their insertion order.
    void keepTens(const std::array<bool, 5>& keep)
    {
        std::erase_if(items_, [&](int v) { return !keep[static_cast<size_t>(v / 10)]; });
    }

private:
    NumberMask excluded_;
    // Mirrors items_ as a bit set so that the duplicate test needs no search.
    NumberMask held_ = 0;
    std::vector<int> items_;
};

}  // namespace

AutoRules readAutoRules()
{
    AutoRules r;
    r.chkPast_Auto = readBox(chkPast_Auto_Key);
    r.chkSlide_Auto = readBox(chkSlide_Auto_Key);
    r.chkWa4_Auto = readBox(chkWa4_Auto_Key);
    r.chkWa2_Auto = readBox(chkWa2_Auto_Key);
    r.chkWa1_Auto = readBox(chkWa1_Auto_Key);
    // Slot 0 of chkWa1No_Auto is never read or written; slots 1..6 match the previous draw's
    // positions.
    for (int i = 1; i <= 6; ++i)
        r.chkWa1No_Auto[static_cast<size_t>(i)] = readBox(chkWa1No_Auto_Key(i));
    r.chkWa3_Auto = readBox(chkWa3_Auto_Key);
    r.chkArea_Auto = readBox(chkArea_Auto_Key);
    for (int i = 1; i <= 5; ++i)
        r.chkAreaNo_Auto[static_cast<size_t>(i)] = readBox(chkAreaNo_Auto_Key(i));
    return r;
}

void writeAutoRules(const AutoRules& r)
{
    writeBox(chkPast_Auto_Key, r.chkPast_Auto);
    writeBox(chkSlide_Auto_Key, r.chkSlide_Auto);
    writeBox(chkWa4_Auto_Key, r.chkWa4_Auto);
    writeBox(chkWa2_Auto_Key, r.chkWa2_Auto);
    writeBox(chkWa1_Auto_Key, r.chkWa1_Auto);
    for (int i = 1; i <= 6; ++i)
        writeBox(chkWa1No_Auto_Key(i), r.chkWa1No_Auto[static_cast<size_t>(i)]);
    writeBox(chkWa3_Auto_Key, r.chkWa3_Auto);
    writeBox(chkArea_Auto_Key, r.chkArea_Auto);
    for (int i = 1; i <= 5; ++i)
        writeBox(chkAreaNo_Auto_Key(i), r.chkAreaNo_Auto[static_cast<size_t>(i)]);
}

std::optional<AutoRuleRefusal> checkAutoRules(const AutoRules& r)
{
    const bool base = r.chkPast_Auto || r.chkSlide_Auto || r.chkWa2_Auto || r.chkWa4_Auto;
    const bool any = base || r.chkWa1_Auto || r.chkWa3_Auto;
    // begin() + 1 skips the unused slot 0.
    const bool wa1No = std::any_of(r.chkWa1No_Auto.begin() + 1, r.chkWa1No_Auto.end(), [](auto v) { return v != 0; });
    const bool areaNo =
        std::any_of(r.chkAreaNo_Auto.begin() + 1, r.chkAreaNo_Auto.end(), [](auto v) { return v != 0; });
    // The checks run in this order and the first match wins; 和１ ticked alone with no numbers
    // reports the missing base rule, not the missing numbers.
    if (r.chkWa1_Auto && !base)
        return AutoRuleRefusal{QStringLiteral("和１を指定する場合は、直前回・スライド・和２・和４のいずれかも指定してください！"),
                               AutoRuleFocus::Past};
    if (r.chkWa1_Auto && !wa1No)
        return AutoRuleRefusal{QStringLiteral("和１が指定されているのに和１の数字が未指定です！"), AutoRuleFocus::Wa1No1};
    if (r.chkWa3_Auto && !base)
        return AutoRuleRefusal{QStringLiteral("和３を指定する場合は、直前回・スライド・和２・和４のいずれかも指定してください！"),
                               AutoRuleFocus::Wa3};
    // Area ticked alone gets its own message before the general "at least one" refusal.
    if (r.chkArea_Auto && !any)
        return AutoRuleRefusal{QStringLiteral("エリア指定のみは選択できません！"), AutoRuleFocus::Wa3};
    if (!any)
        return AutoRuleRefusal{QStringLiteral("条件を最低1つは選択してください！"), AutoRuleFocus::Wa3};
    if (r.chkArea_Auto && !areaNo)
        return AutoRuleRefusal{QStringLiteral("エリアが指定されているのにエリアの数字が未指定です！"),
                               AutoRuleFocus::AreaNo1};
    return std::nullopt;
}

std::vector<int> collectAutoCandidates(const AutoRules& r, const std::array<int, 6>& p, NumberMask excluded)
{
    WorkList work(excluded);
    if (r.chkPast_Auto)
        for (int v : p)
            work.add(v);
    if (r.chkSlide_Auto)
        for (int d : {-1, +1})
            for (int v : p)
                work.add(v + d);
    // Differences p[j] − p[i] are positive only because `p` is ascending; 5 and 12 give 7.
    if (r.chkWa4_Auto)
        for (size_t i = 0; i < 6; ++i)
            for (size_t j = i + 1; j < 6; ++j)
                work.add(p[j] - p[i]);
    // Sums above 43, e.g. 25 + 30, are refused by the work list.
    if (r.chkWa2_Auto)
        for (size_t i = 0; i < 6; ++i)
            for (size_t j = i + 1; j < 6; ++j)
                work.add(p[i] + p[j]);
    if (r.chkWa1_Auto) {
        // The snapshot is needed because add() appends to the list being read; it also means
        // partners found here are not split again. For each collected x below a ticked previous
        // number, the partner is that number minus x: x = 7 and 20 give 13.
        const std::vector<int> copied = work.items();
        for (int x : copied)
            for (int k = 1; k <= 6; ++k)
                if (r.chkWa1No_Auto[static_cast<size_t>(k)] && x < p[static_cast<size_t>(k - 1)])
                    work.add(p[static_cast<size_t>(k - 1)] - x);
    }
    if (r.chkWa3_Auto) {
        // Only numbers collected before this step are summed pairwise; the new sums are not
        // combined further.
        const std::vector<int> w = work.items();
        for (size_t i = 0; i < w.size(); ++i)
            for (size_t j = i + 1; j < w.size(); ++j)
                work.add(w[i] + w[j]);
    }
    if (r.chkArea_Auto) {
        // Box i keeps tens digit i − 1: box 1 keeps 1..9 and box 5 keeps 40..43.
        std::array<bool, 5> keep{};
        for (int i = 1; i <= 5; ++i)
            keep[static_cast<size_t>(i - 1)] = r.chkAreaNo_Auto[static_cast<size_t>(i)] != 0;
        work.keepTens(keep);
    }
    std::vector<int> out = work.items();
    // The work list holds insertion order, so the result is sorted here.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace ruzi
