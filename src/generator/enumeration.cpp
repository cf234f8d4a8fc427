/*
 * Helpers for counting and listing combinations: a binomial coefficient, the consecutive pairs
 * among chosen numbers, and a list form of Kumi_Make's mask callback.
 */
#include "generator/enumeration.h"

#include <algorithm>
#include <cmath>

namespace ruzi {

std::int32_t Kumi_Cnt_Calc(int n, int r)
{
    // An r below 1 counts the one empty choice, and an n below r has no choice at all.
    if (r < 1)
        return 1;
    if (n < r)
        return 0;
    // Multiplying and dividing in turn keeps every step exact and within 64 bits.
    std::int64_t c = 1;
    // For n 6 and r 3, c goes 4, then 4*5/2 = 10, then 10*6/3 = 20.
    for (int k = 1; k <= r; ++k)
        c = c * (n - r + k) / k;
    return static_cast<std::int32_t>(c);
}

std::vector<Ren_Kumi> Ren_Kumi_Make(std::span<const int> renNumbers)
{
    std::vector<Ren_Kumi> pairs;
    if (renNumbers.size() < 2)
        return pairs;
    std::vector<int> sorted(renNumbers.begin(), renNumbers.end());
    std::sort(sorted.begin(), sorted.end());
    // After sorting, a pair is two neighbours one apart: 3,5,4,9 gives (3,4) and (4,5). Duplicate
    // values form no pair with each other.
    for (size_t i = 0; i + 1 < sorted.size(); ++i)
        if (sorted[i + 1] == sorted[i] + 1)
            pairs.push_back({sorted[i], sorted[i + 1]});
    return pairs;
}

std::vector<std::vector<int>> Kumi_Make_Lists(std::span<const int> candidates, int r)
{
    std::vector<std::vector<int>> out;
    Kumi_Make(candidates, r, [&](NumberMask mask) {
        std::vector<int> picks;
        // picks follow the order of candidates, not the bit order of the mask.
        for (int c : candidates)
            if (mask & numberBit(c))
                picks.push_back(c);
        out.push_back(std::move(picks));
    });
    return out;
}

}  // namespace ruzi
