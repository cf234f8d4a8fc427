/*
 * Four walks over the period's draws, newest first, each filling one count per number 1..43.
 * walkValues picks the walk for kind 1, 3, 4 or 5 and gives zeros for any other kind. Each walk
 * calls `step` once per number checked, and walkLatestGap once per miss. A draw holds a number
 * only when it is among its six entries.
 */
#include "tabs_number/analyse_walks.h"

#include "platform/vb_value.h"

#include <algorithm>

namespace ruzi {

namespace {

// A linear search over the six entries.
bool Holds(const WalkDraw& d, int n) { return std::find(d.no.begin(), d.no.end(), n) != d.no.end(); }

void Step(const WalkStep& step)
{
    if (step)
        step();
}

}  // namespace

WalkValues walkNextDraw(const std::vector<WalkDraw>& newestFirst, int chosen, const WalkStep& step)
{
    WalkValues c{};
    bool previousHeld = false;
    // Walks oldest to newest. previousHeld records whether the older draw held `chosen`. With
    // draws {3,…}, {3,9,…}, {9,…} and chosen 3, the second draw adds 1 to 3 and 9, and the third
    // adds 1 to 9.
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it) {  // oldest to newest
        bool held = false;
        for (int n = 1; n <= kGraphNumbers; ++n) {
            if (Holds(*it, n)) {
                if (previousHeld)
                    ++c[static_cast<size_t>(n - 1)];
                if (n == chosen)
                    held = true;
            }
            Step(step);
        }
        previousHeld = held;
    }
    return c;
}

WalkValues walkLatestGap(const std::vector<WalkDraw>& newestFirst, const WalkStep& step)
{
    WalkValues c{};
    const auto rows = static_cast<std::int64_t>(newestFirst.size());
    for (int n = 1; n <= kGraphNumbers; ++n) {
        std::int64_t v = rows;
        // The index of the first draw holding n is its gap; a number never drawn keeps the full
        // count.
        for (std::int64_t r = 0; r < rows; ++r) {
            if (Holds(newestFirst[static_cast<size_t>(r)], n)) {
                v = r;
                break;
            }
            Step(step);
        }
        c[static_cast<size_t>(n - 1)] = v;
    }
    return c;
}

WalkValues walkLongestGap(const std::vector<WalkDraw>& newestFirst, const WalkStep& step)
{
    WalkValues c{};
    for (int n = 1; n <= kGraphNumbers; ++n) {
        std::int64_t run = 0, longest = 0;
        for (const WalkDraw& d : newestFirst) {
            // A hit closes a run of misses. After the loop, the run that is still open covers the
            // oldest end. For the newest-first pattern miss, miss, hit, miss: longest 2, then
            // final run 1, so 2. An empty list gives 0.
            if (Holds(d, n)) {
                longest = std::max(longest, run);
                run = 0;
            } else {
                ++run;
            }
            Step(step);
        }
        c[static_cast<size_t>(n - 1)] = std::max(longest, run);
    }
    return c;
}

WalkValues walkRuns(const std::vector<WalkDraw>& newestFirst, const WalkStep& step)
{
    WalkValues c{};
    for (int n = 1; n <= kGraphNumbers; ++n) {
        std::int64_t run = 0, count = 0;
        for (const WalkDraw& d : newestFirst) {
            if (Holds(d, n)) {
                ++run;
            } else {
                // Only stretches longer than one count. The open stretch is checked after the
                // loop. hit, hit, miss, hit, hit, hit gives 2.
                if (run > 1)
                    ++count;
                run = 0;
            }
            Step(step);
        }
        if (run > 1)
            ++count;
        c[static_cast<size_t>(n - 1)] = count;
    }
    return c;
}

WalkValues walkValues(GraphKind k, const std::vector<WalkDraw>& newestFirst, const QString& chosen,
                      const WalkStep& step)
{
    switch (k) {
    // The chosen value goes through Val, so a text naming no number matches no draw and every
    // count stays 0.
    case GraphKind::Next: return walkNextDraw(newestFirst, static_cast<int>(Val(chosen)), step);
    case GraphKind::LastGap: return walkLatestGap(newestFirst, step);
    case GraphKind::LongGap: return walkLongestGap(newestFirst, step);
    case GraphKind::Runs: return walkRuns(newestFirst, step);
    default: return WalkValues{};
    }
}

}  // namespace ruzi
