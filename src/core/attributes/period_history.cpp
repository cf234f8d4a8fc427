/*
 * Builds in-memory lookups over the draws of a period. The constructor sorts the draws newest
 * first and, for each number from 1 to 43, lists the draw numbers that held it, also newest first.
 * lastDrawnBefore runs a binary search on those lists, and interval turns its result into a gap.
 * Triple counts go into a flat table that the first call to triple builds and that every later
 * call reuses.
 */
#include "core/attributes/period_history.h"

#include "core/attributes/attribute_texts.h"

#include <algorithm>
#include <functional>

namespace ruzi {

namespace {

// Flattens three numbers, each below 44, into one slot of a 44*44*44 table; for example, (1,2,3)
// gives (1*44+2)*44+3 = 2027.
int tripleIndex(int a, int b, int c) { return (a * 44 + b) * 44 + c; }

}  // namespace

PeriodHistory::PeriodHistory(std::vector<PeriodDraw> draws) : draws_(std::move(draws))
{
    // The per-number lists filled below take this descending order, and the upper_bound in
    // lastDrawnBefore depends on it.
    std::stable_sort(draws_.begin(), draws_.end(),
                     [](const PeriodDraw& x, const PeriodDraw& y) { return x.timeNo > y.timeNo; });
    for (const PeriodDraw& d : draws_)
        for (int n = 1; n <= 43; ++n)
            if (d.drawn & numberBit(n))
                timesOf_[static_cast<size_t>(n)].push_back(d.timeNo);
}

std::optional<int> PeriodHistory::lastDrawnBefore(int n, int before) const
{
    if (n < 1 || n > 43)
        return std::nullopt;
    const std::vector<int>& times = timesOf_[static_cast<size_t>(n)];
    // Newest first: the first time below `before`.
    const auto found = std::upper_bound(times.begin(), times.end(), before, std::greater<int>());
    if (found == times.end())
        return std::nullopt;
    return *found;
}

std::optional<int> PeriodHistory::interval(int n, int timeNo) const
{
    const std::optional<int> last = lastDrawnBefore(n, timeNo);
    if (!last)
        return std::nullopt;
    // For example, timeNo 30 with the last draw at 27 gives 30-27-1 = 2.
    return timeNo - *last - 1;
}

void PeriodHistory::buildTriples() const
{
    triples_.assign(44 * 44 * 44, TripleCount{});
    for (auto d = draws_.rbegin(); d != draws_.rend(); ++d) {
        const std::vector<int> no = numbersOf(d->drawn);
        for (size_t i = 0; i < no.size(); ++i)
            for (size_t j = i + 1; j < no.size(); ++j)
                for (size_t k = j + 1; k < no.size(); ++k) {
                    TripleCount& t = triples_[static_cast<size_t>(tripleIndex(no[i], no[j], no[k]))];
                    // Each unordered triple of a draw is counted once, because of i < j < k.
                    ++t.count;
                    t.newest = std::max(t.newest, d->timeNo);
                }
    }
}

TripleCount PeriodHistory::triple(int a, int b, int c) const
{
    std::array<int, 3> s{a, b, c};
    std::sort(s.begin(), s.end());
    // Sorting first lets any order of a, b, c reach one slot; out-of-range or repeated numbers
    // give count 0 and newest 0.
    if (s[0] < 1 || s[2] > 43 || s[0] == s[1] || s[1] == s[2])
        return {};
    // An empty table means it is not built yet; triples_ is mutable so this const query can fill
    // it.
    if (triples_.empty())
        buildTriples();
    return triples_[static_cast<size_t>(tripleIndex(s[0], s[1], s[2]))];
}

QString intervalEntry(int n, const std::optional<int>& interval)
{
    return twoDigits(n) + QLatin1Char('(') + (interval ? QString::number(*interval) : QString()) +
           QLatin1Char(')');
}

}  // namespace ruzi
