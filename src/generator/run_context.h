#pragma once
// Everything the combination filter needs besides the combination itself, worked out once
// per run: the condition controls read into plain values (counts as bit sets, position
// choices as position masks), and from the draws of the period the past draws and
// differences (key sets), the recent draws of conditions 3, 10 and 13, the interval class
// of each number (condition 17) and the three-number counts (conditions 29 and 30) as
// look-up tables (FastTables), with the order in which the filter tests the conditions.
// The filter then touches neither a window nor the database per combination.
#include "condition_model/condition_set.h"
#include "condition_model/condition_rows.h"
#include "core/attributes/combo_attributes.h"
#include "core/attributes/period_history.h"
#include "generator/enumeration.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

namespace ruzi {

// A position choice (位指定): the switch and the patterns of its three lists.
struct PositionChoice {
    bool on = false;
    std::vector<PositionMask> patterns;  // non-empty lists only; kNoPattern never matches
    bool matches(PositionMask p) const;
    bool matchesAny(std::span<const PositionMask> groups) const;
};
inline constexpr PositionMask kNoPattern = ~PositionMask{0};

// The position mask of a position-list item: "[1,3,5]" padded to 13 characters and
// followed by its count. The whole bracketed text counts, six positions included. Nothing
// for an empty item; kNoPattern for a text that is not a position pattern.
std::optional<PositionMask> Position_Pattern_Mask(const QString& item);

// Count boxes 0..M as bits.
using CountBoxes = std::uint32_t;

struct CompiledConditions {
    std::array<bool, 31> on{};  // [c]: condition c switched on

    int ren2 = 0;        // 2: run length k
    int past3 = 0;       // 3: shared numbers k
    int ren4 = 0;        // 4: pair count k
    struct Kind5 {
        bool on = false;
        CountBoxes counts = 0;
        PositionChoice kurai;
    };
    std::array<Kind5, 3> kind5;  // 連, １飛, ２飛
    bool jyogai5 = false;
    CountBoxes sosu6 = 0;
    PositionChoice sosuKurai6;
    int avrS7 = 0, avrE7 = 0;
    bool apatternHead8 = false;   // "先頭に": the first two digits
    std::string apattern8;        // the combo's first two ("先頭に") or three characters
    bool apattern9 = false;       // tested (condition 8 on as well)
    QString apattern9Text;        // first six characters of cmb9APattern
    CountBoxes ods11 = 0;
    PositionChoice odsKurai11;
    int pattern12 = -1;           // odd/even pattern of cmb12Pattern as bits, -1 none
    CountBoxes shimo14 = 0;
    PositionChoice shimoKurai14;
    bool shimoDigits14 = false;
    bool shimoAnd14 = true;
    std::uint32_t shimoDigitMask14 = 0;  // bit d: chk14Shimo_No(d)
    bool baisuIn15 = true;
    bool irekaeIn16 = true;
    std::array<bool, 4> kankakuOn17{};
    std::array<CountBoxes, 4> kankakuCounts17{};
    CountBoxes slide18 = 0;
    PositionChoice slideKurai18;
    std::vector<int> sel19;       // the numbers of the non-empty boxes
    int selCnt19 = 0;
    NumberMask wa1Targets20 = 0;  // the chosen previous numbers
    int wa1ChosenCount20 = 0;
    bool wa1Out20 = false, wa1Or20 = false;
    PositionChoice wa1Kurai20;
    bool wa2Out21 = false, wa3Out22 = false, wa4Out23 = false;
    PositionChoice wa2Kurai21, wa3Kurai22, wa4Kurai23;
    int susa26 = 0;
    std::array<bool, 7> susaOn27{};
    std::array<int, 7> susaS27{}, susaE27{};
    std::array<bool, 7> kuraiOn28{};
    std::array<int, 7> kuraiS28{}, kuraiE28{};
    std::array<NumberMask, 7> kuraiOut28{};
};

CompiledConditions Compile_Conditions(const ConditionSet& set);

// The recent-draw lists of one run: the newest N draws of the period for each condition
// that is switched on (N from its text box), empty otherwise and for a period without
// draws.
struct RecentLists {
    std::vector<NumberMask> lst3Past;
    std::bitset<15625> lst10APattern;  // area patterns as base-5 codes
    std::bitset<64> lst13Pattern;      // odd/even patterns as bits
};

// A set of 64-bit keys for look-ups in a hot loop: a small bit filter answers most
// misses with one read, a sorted array settles the rest.
class KeySet {
public:
    void assign(std::vector<std::uint64_t> keys);
    bool contains(std::uint64_t key) const
    {
        const std::uint64_t h = (key * 0x9E3779B97F4A7C15ull) >> (64 - kFilterBits);
        if (!(filter_[static_cast<size_t>(h >> 6)] & (std::uint64_t{1} << (h & 63))))
            return false;
        return std::binary_search(keys_.begin(), keys_.end(), key);
    }
    size_t size() const { return keys_.size(); }

private:
    static constexpr int kFilterBits = 15;
    std::vector<std::uint64_t> keys_;
    std::array<std::uint64_t, (size_t{1} << kFilterBits) / 64> filter_{};
};

// Per-run tables for the filter's look-ups, worked out from the context once, so that a
// combination costs bit operations and a few table reads.
struct FastTables {
    NumberMask primes = 0;
    NumberMask odds = 0;
    std::array<NumberMask, 44> doubled{};  // [n]: bit 2n (within 1..43)
    std::array<NumberMask, 44> swapped{};  // [n]: bit of n with its digits swapped
    std::array<NumberMask, 4> intervalClassMask{};  // condition 17: the numbers of each class
    std::array<NumberMask, 6> sel19{};     // [k]: numbers chosen in condition 19 more than k times
    int area9 = -1;                        // condition 9: the chosen area pattern as a code, -1 none
    KeySet pastDraws;                      // condition 1
    KeySet susa6, susa4;                   // conditions 25, 26 (k = 4)
    std::vector<std::uint64_t> susa3Bits;  // condition 26 (k = 3): bit per key of three differences
    // Conditions 29 and 30: for a < b, the numbers c > b whose set {a, b, c} was drawn exactly
    // three times, and four times or more.
    std::vector<NumberMask> tripleThree, tripleFourPlus;  // [a * 44 + b]
};

// The switched-on conditions in the order the filter tests them (9 goes with 8).
struct ConditionOrder {
    bool ready = false;
    int count = 0;
    std::array<std::uint8_t, 30> conditions{};
};

struct RunContext {
    CompiledConditions c;
    std::vector<Ren_Kumi> renPairs;
    RecentLists recent;
    PreviousDraw latest;          // captions of chk20Wa1No (conditions 20 to 24)
    NumberMask zenkaiSlide = 0;   // slide numbers of Zenkai_No (condition 18)
    std::array<std::uint8_t, 44> intervalClass{};  // 0 a, 1 b, 2 c, 3 d (condition 17)
    FastTables fast;
    ConditionOrder order;
};

// Keys of difference lists: six bits per difference, the first highest.
std::uint64_t susaKey(const std::array<int, 6>& sa, int k);

// The area pattern (tens digits of the ascending numbers) as a base-5 code, first number
// highest; the odd/even pattern as bits (bit i: the i-th number is odd).
int Area_Pattern_Code(const std::array<int, 6>& ascending);
int Odd_Even_Code(const std::array<int, 6>& ascending);

// `history`: the draws of the period; `zenkai`: Zenkai_No, the newest draw (ascending);
// `nowTime`: the draw number the intervals are counted to (the newest draw + 1).
RunContext Make_Run_Context(const ConditionSet& set, const PeriodHistory& history,
                            std::span<const int> renNumbers, const std::array<int, 6>& zenkai,
                            int nowTime);

}  // namespace ruzi
