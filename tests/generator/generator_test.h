#pragma once
// Helpers of the generator tests: condition settings by name, and a context over a few
// hand-made draws.
#include "generator/jyoken_check.h"
#include "generator/prediction_run.h"

#include <initializer_list>

namespace ruzi::test {

inline NumberMask Combo(std::initializer_list<int> numbers)
{
    NumberMask m = 0;
    for (int n : numbers)
        m |= numberBit(n);
    return m;
}

inline PeriodHistory History(std::initializer_list<std::array<int, 6>> newestFirst, int newestTime = 100)
{
    std::vector<PeriodDraw> draws;
    int t = newestTime;
    for (const auto& no : newestFirst) {
        PeriodDraw d;
        d.timeNo = t--;
        d.no = no;
        std::sort(d.no.begin(), d.no.end());
        d.drawn = maskOf(d.no);
        draws.push_back(d);
    }
    return PeriodHistory(std::move(draws));
}

// A list member's selection by its text.
inline void Pick(ConditionSet& s, Ctl c, int member, const QString& text) { s.setSelection(c, member, 1, text); }
inline void Pick(ConditionSet& s, Ctl c, const QString& text) { s.setSelection(c, -1, 1, text); }
// A position-list item as the window lists it.
inline QString KuraiItem(const QString& pattern) { return Kurai_Item(pattern, 12); }

inline void SetPrevious(ConditionSet& s, std::array<int, 6> p)
{
    for (int k = 1; k <= 6; ++k)
        s.at(Ctl::chk20Wa1No, k).text = QString::number(p[static_cast<size_t>(k - 1)]);
}

inline RunContext Context(const ConditionSet& s, const PeriodHistory& h = {}, std::vector<int> ren = {},
                          std::array<int, 6> zenkai = {1, 2, 3, 4, 5, 6}, int nowTime = 101)
{
    return Make_Run_Context(s, h, ren, zenkai, nowTime);
}

}  // namespace ruzi::test
