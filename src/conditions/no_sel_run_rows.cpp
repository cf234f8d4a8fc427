/*
 * Turns the run's draw rows into the recent-draw lists and the period history, and builds the
 * candidate groups from the global Sel_No tables.
 */
#include "conditions/no_sel_run_rows.h"

#include "core/globals.h"

namespace ruzi {

RecentDrawLists makeRecentDrawLists(const std::vector<RunDraw>& newestFirst, const ConditionSet& set)
{
    RecentDrawLists lists;
    // The count is compared as a double: 3 takes the first three draws, 2.5 takes two, and zero or
    // less takes none.
    const auto fill = [&](Ctl box, Ctl count, QStringList& list, auto&& item) {
        if (!set.checked(box))
            return;
        const double n = set.value(count);
        int taken = 0;
        for (const RunDraw& d : newestFirst) {
            if (++taken > n)
                break;
            list << item(d);
        }
    };
    fill(Ctl::chk3Past, Ctl::txt3Past, lists.lst3Past, [](const RunDraw& d) { return Past_Kumi_Key(d.no); });
    fill(Ctl::chk13Pattern, Ctl::txt13Pattern, lists.lst13Pattern, [](const RunDraw& d) { return d.pattern; });
    fill(Ctl::chk10APattern, Ctl::txt10APattern, lists.lst10APattern, [](const RunDraw& d) { return d.apattern; });
    return lists;
}

PeriodHistory runHistory(const std::vector<RunDraw>& newestFirst)
{
    std::vector<PeriodDraw> draws;
    draws.reserve(newestFirst.size());
    for (const RunDraw& d : newestFirst)
        draws.push_back({d.timeNo, d.no, maskOf(d.no)});
    return PeriodHistory(std::move(draws));
}

CandidateGroups runCandidateGroups()
{
    // Takes entries 1 to count, skipping entry 0 and stopping at the table's end: count 5 on a
    // table of size 4 gives entries 1 to 3.
    const auto take = [](const NumberGroup& g, std::int16_t count) {
        std::vector<int> out;
        for (int i = 1; i <= count && i < static_cast<int>(g.size()); ++i)
            out.push_back(g[static_cast<size_t>(i)]);
        return out;
    };
    return {take(Sel_No_TBL1, Sel_No_Cnt1), take(Sel_No_TBL2, Sel_No_Cnt2), take(Sel_No_TBL3, Sel_No_Cnt3)};
}

}  // namespace ruzi
