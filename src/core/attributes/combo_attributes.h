#pragma once
// The attributes of a combination of numbers 1 to 43, one definition for the whole
// program: the selection analysis, the candidate analysis CSV, the automatic candidate
// setting, the condition filter, the prediction-list export and the draw-attribute table
// all read them from here. No window and no database: the numbers and the previous draw
// come in, every attribute goes out (text forms in attribute_texts.h, intervals and
// three-number counts of the period in period_history.h).
//
// Positions are 0-based indexes into the ascending numbers (index i is 位 i + 1).
// Sets of numbers are bit masks (bit n for the number n) and sets of positions bit masks
// (bit i for index i), so the filter can test thousands of combinations without building
// lists.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ruzi {

using NumberMask = std::uint64_t;    // bit n: the number n (1..43)
using PositionMask = std::uint64_t;  // bit i: the number at index i

constexpr NumberMask numberBit(int n) { return NumberMask{1} << n; }
constexpr NumberMask kAllNumbers = ((NumberMask{1} << 44) - 1) & ~NumberMask{1};  // 1..43

// The fourteen primes up to 43, in order.
inline constexpr std::array<int, 14> kPrimes{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};
NumberMask primeMask();
NumberMask oddMask();

NumberMask maskOf(std::span<const int> numbers);
// The numbers of a mask, ascending.
std::vector<int> numbersOf(NumberMask mask);
// The positions (indexes into `numbers`) whose number is in `mask`.
PositionMask positionsIn(std::span<const int> numbers, NumberMask mask);

// A previous draw (six numbers ascending, bonus left out) with the number sets that the
// attributes compare against, worked out once per draw.
struct PreviousDraw {
    std::array<int, 6> no{};
    NumberMask drawn = 0;  // 直前回: its six numbers
    NumberMask slide = 0;  // スライド: numbers next to one of them, within 1..43
    NumberMask wa2 = 0;    // 和2: sums of two of them, up to 43
    NumberMask wa4 = 0;    // 和4: differences of two of them (larger minus smaller)

    static PreviousDraw From(const std::array<int, 6>& ascending);
};

// 和3 of a set: the members that are the sum of two other members.
NumberMask wa3Mask(NumberMask numbers);
// 和1 of a set against a previous draw: members that with another member add up to a
// number of the previous draw (`targets` limits the previous numbers, e.g. to the chosen
// ones of a condition).
NumberMask wa1Mask(NumberMask numbers, NumberMask targets);

// One group of numbers that share an attribute, by positions.
struct DigitGroup {
    int digit = 0;           // 下一桁: the shared last digit
    PositionMask positions = 0;
};
struct Run {                 // 連, １飛, ２飛: indexes first..last, neighbours step apart
    int first = 0;
    int last = 0;
    PositionMask positions() const;
};
struct PairHit {             // 倍数 (numbers[j] = 2 × numbers[i]), 前後入替
    int i = 0;
    int j = 0;
};
struct Wa1Hit {              // numbers[i] + numbers[j] = previous number at rank r
    int i = 0;
    int j = 0;
    int r = 0;
};
struct SumHit {              // numbers[k] = x[a] + x[b] (和2, 和3) or x[b] − x[a] (和4), a < b
    int k = 0;
    int a = 0;
    int b = 0;
};

// Runs of neighbours that differ by `step` (1 連, 2 １飛, 3 ２飛), found from the left:
// maximal, not overlapping, at least two numbers each.
std::vector<Run> runsOf(std::span<const int> numbers, int step);
// Last digits shared by two or more numbers, in ascending digit order.
std::vector<DigitGroup> digitGroupsOf(std::span<const int> numbers);
std::vector<PairHit> doublePairsOf(std::span<const int> numbers);
std::vector<PairHit> swapPairsOf(std::span<const int> numbers);
// The partner with swapped digits of a two-digit number with different digits (12 -> 21),
// 0 when there is none within 1..43.
int swappedNumber(int n);

// Every attribute of ascending, distinct numbers. `hitDraw` serves 直前回 and スライド,
// `sumDraw` 和1, 和2 and 和4 (most callers pass the same draw; without a draw those
// attributes are empty). 和3 needs no draw.
struct ComboAttributes {
    std::vector<int> numbers;
    PositionMask primes = 0;
    PositionMask odds = 0;
    std::vector<DigitGroup> digits;
    std::array<std::vector<Run>, 3> runs;  // [0] 連, [1] １飛, [2] ２飛
    std::vector<PairHit> doubles;
    std::vector<PairHit> swaps;
    PositionMask previous = 0;             // 直前回
    PositionMask slide = 0;
    std::vector<Wa1Hit> wa1;               // in pair order (i, then j)
    std::vector<SumHit> wa2;               // in order k, a; x = the sum draw
    std::vector<SumHit> wa3;               // x = the numbers themselves
    std::vector<SumHit> wa4;               // x = the sum draw
    std::optional<PreviousDraw> sumDraw;

    PositionMask wa1Positions() const;     // both addends of every 和1 pair
    PositionMask wa2Positions() const;
    PositionMask wa3Positions() const;     // the sums only
    PositionMask wa4Positions() const;
};

ComboAttributes analyseNumbers(std::span<const int> ascending, const std::optional<PreviousDraw>& hitDraw,
                                const std::optional<PreviousDraw>& sumDraw);

}  // namespace ruzi
