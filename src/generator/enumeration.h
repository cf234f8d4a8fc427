#pragma once
// Counting and picking the combinations a run generates from the number groups: the
// binomial count, the consecutive pairs among the 連 numbers, and the subsets of the
// other numbers in lexicographic order of their places in the candidate list. Subsets and
// combinations are bit masks of numbers (combo_attributes.h), so a run of 593,775
// combinations builds no text.
#include "core/attributes/combo_attributes.h"

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace ruzi {

// C(n, r): 0 when 0 <= n < r, 1 when r < 1.
std::int32_t Kumi_Cnt_Calc(int n, int r);

// One consecutive pair of 連 numbers, No2 = No1 + 1.
struct Ren_Kumi {
    int No1 = 0;
    int No2 = 0;
    NumberMask mask() const { return numberBit(No1) | numberBit(No2); }
    friend bool operator==(const Ren_Kumi&, const Ren_Kumi&) = default;
};

// The consecutive pairs among the 連 numbers (in any order), ascending by No1; a run of
// three consecutive numbers gives two overlapping pairs.
std::vector<Ren_Kumi> Ren_Kumi_Make(std::span<const int> renNumbers);

// Calls out(mask) for every choice of r candidates, in lexicographic order of their
// places in `candidates`. Nothing when r < 1 or r > candidates.size(). An `out` that
// returns bool stops the enumeration by returning false.
template <typename Out>
void Kumi_Make(std::span<const int> candidates, int r, Out&& out)
{
    const int m = static_cast<int>(candidates.size());
    if (r < 1 || r > m || r > 6)
        return;
    int idx[6];
    NumberMask partial[7];
    partial[0] = 0;
    for (int k = 0; k < r; ++k) {
        idx[k] = k;
        partial[k + 1] = partial[k] | numberBit(candidates[static_cast<size_t>(k)]);
    }
    for (;;) {
        if constexpr (std::is_same_v<decltype(out(NumberMask{})), bool>) {
            if (!out(partial[r]))
                return;
        } else {
            out(partial[r]);
        }
        int k = r - 1;
        while (k >= 0 && idx[k] == m - r + k)
            --k;
        if (k < 0)
            return;
        ++idx[k];
        partial[k + 1] = partial[k] | numberBit(candidates[static_cast<size_t>(idx[k])]);
        for (int q = k + 1; q < r; ++q) {
            idx[q] = idx[q - 1] + 1;
            partial[q + 1] = partial[q] | numberBit(candidates[static_cast<size_t>(idx[q])]);
        }
    }
}

// The same subsets as lists of numbers in candidate order (for callers that need the
// picks themselves, and for checking the order).
std::vector<std::vector<int>> Kumi_Make_Lists(std::span<const int> candidates, int r);

}  // namespace ruzi
