/*
 * Computes the attributes of ascending numbers 1 to 43 with bit masks. Numbers map to NumberMask
 * bits, positionsIn turns a number mask into the indexes holding those numbers, and
 * PreviousDraw::From works out a previous draw's sets once. analyseNumbers runs every
 * per-attribute finder over the numbers and, when draws are given, the 直前回, スライド and 和 relations
 * against them.
 */
#include "core/attributes/combo_attributes.h"

namespace ruzi {

namespace {

int sizeOf(std::span<const int> s) { return static_cast<int>(s.size()); }

}  // namespace

NumberMask primeMask()
{
    // The mask is built on the first call and reused afterwards; oddMask works the same way.
    static const NumberMask mask = maskOf(kPrimes);
    return mask;
}

NumberMask oddMask()
{
    static const NumberMask mask = [] {
        NumberMask m = 0;
        for (int n = 1; n <= 43; n += 2)
            m |= numberBit(n);
        return m;
    }();
    return mask;
}

NumberMask maskOf(std::span<const int> numbers)
{
    NumberMask m = 0;
    // Numbers outside 1..43 are dropped silently, so they never set a bit.
    for (int n : numbers)
        if (n >= 1 && n <= 43)
            m |= numberBit(n);
    return m;
}

std::vector<int> numbersOf(NumberMask mask)
{
    std::vector<int> out;
    for (int n = 1; n <= 43; ++n)
        if (mask & numberBit(n))
            out.push_back(n);
    return out;
}

PositionMask positionsIn(std::span<const int> numbers, NumberMask mask)
{
    PositionMask p = 0;
    for (int i = 0; i < sizeOf(numbers); ++i)
        if (mask & numberBit(numbers[static_cast<size_t>(i)]))
            p |= PositionMask{1} << i;
    return p;
}

PreviousDraw PreviousDraw::From(const std::array<int, 6>& ascending)
{
    PreviousDraw d;
    d.no = ascending;
    d.drawn = maskOf(ascending);
    // Shifting left marks n + 1 and shifting right marks n − 1. kAllNumbers cuts off bits 0 and
    // 44, so a drawn 1 adds only 2 and a drawn 43 adds only 42.
    d.slide = ((d.drawn << 1) | (d.drawn >> 1)) & kAllNumbers;
    for (size_t a = 0; a < 6; ++a)
        for (size_t b = a + 1; b < 6; ++b) {
            const int sum = ascending[a] + ascending[b];
            const int diff = ascending[b] - ascending[a];
            // Sums above 43 fall outside the number range and are left out. For ascending distinct
            // numbers the difference is always at least 1.
            if (sum <= 43)
                d.wa2 |= numberBit(sum);
            if (diff >= 1 && diff <= 43)
                d.wa4 |= numberBit(diff);
        }
    return d;
}

NumberMask wa3Mask(NumberMask numbers)
{
    const std::vector<int> n = numbersOf(numbers);
    NumberMask out = 0;
    for (size_t a = 0; a < n.size(); ++a)
        for (size_t b = a + 1; b < n.size(); ++b) {
            const int sum = n[a] + n[b];
            // numbersOf returns ascending numbers, so once a sum passes 43 every later b gives a
            // larger sum and the inner loop can stop.
            if (sum > 43)
                break;
            // Only sums that are themselves members count: {2,3,5,9} gives {5}, from 2 + 3.
            out |= numberBit(sum) & numbers;
        }
    return out;
}

NumberMask wa1Mask(NumberMask numbers, NumberMask targets)
{
    const std::vector<int> n = numbersOf(numbers);
    NumberMask out = 0;
    for (size_t a = 0; a < n.size(); ++a)
        for (size_t b = a + 1; b < n.size(); ++b) {
            const int sum = n[a] + n[b];
            if (sum > 43)
                break;
            if (targets & numberBit(sum))
                out |= numberBit(n[a]) | numberBit(n[b]);
        }
    return out;
}

PositionMask Run::positions() const
{
    PositionMask p = 0;
    for (int i = first; i <= last; ++i)
        p |= PositionMask{1} << i;
    return p;
}

// Numbers 04,05,06,21,22 with step 1 give runs 0..2 and 3..4. A single number or an empty span
// gives no run.
std::vector<Run> runsOf(std::span<const int> numbers, int step)
{
    std::vector<Run> runs;
    const int n = sizeOf(numbers);
    int i = 0;
    while (i < n - 1) {
        int j = i;
        while (j + 1 < n && numbers[static_cast<size_t>(j + 1)] - step == numbers[static_cast<size_t>(j)])
            ++j;
        if (j > i)
            runs.push_back({i, j});
        // The search starts again at the number that stopped the run.
        i = j + 1;
    }
    return runs;
}

std::vector<DigitGroup> digitGroupsOf(std::span<const int> numbers)
{
    std::array<PositionMask, 10> byDigit{};
    std::array<int, 10> count{};
    for (int i = 0; i < sizeOf(numbers); ++i) {
        // The positions of each last digit collect in byDigit, and only digits shared by two or
        // more numbers make a group.
        const int d = numbers[static_cast<size_t>(i)] % 10;
        byDigit[static_cast<size_t>(d)] |= PositionMask{1} << i;
        ++count[static_cast<size_t>(d)];
    }
    std::vector<DigitGroup> groups;
    for (int d = 0; d < 10; ++d)
        if (count[static_cast<size_t>(d)] >= 2)
            groups.push_back({d, byDigit[static_cast<size_t>(d)]});
    return groups;
}

std::vector<PairHit> doublePairsOf(std::span<const int> numbers)
{
    std::vector<PairHit> pairs;
    for (int i = 0; i < sizeOf(numbers); ++i)
        for (int j = i + 1; j < sizeOf(numbers); ++j)
            if (numbers[static_cast<size_t>(j)] == 2 * numbers[static_cast<size_t>(i)])
                pairs.push_back({i, j});
    return pairs;
}

int swappedNumber(int n)
{
    // One-digit numbers, a zero last digit, equal digits and swaps above 43 all give 0. So 12
    // gives 21, 19 gives 0 because 91 is out of range, and 33 and 40 give 0.
    if (n < 10 || n > 43)
        return 0;
    const int tens = n / 10;
    const int ones = n % 10;
    if (ones == 0 || ones == tens)
        return 0;
    const int swapped = ones * 10 + tens;
    return swapped <= 43 ? swapped : 0;
}

std::vector<PairHit> swapPairsOf(std::span<const int> numbers)
{
    std::vector<PairHit> pairs;
    for (int i = 0; i < sizeOf(numbers); ++i) {
        const int partner = swappedNumber(numbers[static_cast<size_t>(i)]);
        if (partner == 0)
            continue;
        // Only later indexes are searched, so with ascending numbers a pair such as 12 and 21 is
        // found once, from 12.
        for (int j = i + 1; j < sizeOf(numbers); ++j)
            if (numbers[static_cast<size_t>(j)] == partner)
                pairs.push_back({i, j});
    }
    return pairs;
}

namespace {

// Hits numbers[k] = x[a] + x[b] (or x[b] − x[a]) in the order k, a, the first b.
template <class Combine>
std::vector<SumHit> sumHits(std::span<const int> numbers, std::span<const int> x, Combine combine)
{
    std::vector<SumHit> hits;
    for (int k = 0; k < sizeOf(numbers); ++k)
        for (int a = 0; a + 1 < sizeOf(x); ++a)
            for (int b = a + 1; b < sizeOf(x); ++b)
                if (combine(x[static_cast<size_t>(a)], x[static_cast<size_t>(b)]) ==
                    numbers[static_cast<size_t>(k)]) {
                    hits.push_back({k, a, b});
                    // The break ends only the b loop, so one k can gain several hits through
                    // different a: 7 against 2,3,4,5 hits with 2 + 5 and with 3 + 4.
                    break;
                }
    return hits;
}

PositionMask hitPositions(const std::vector<SumHit>& hits)
{
    PositionMask p = 0;
    for (const SumHit& h : hits)
        p |= PositionMask{1} << h.k;
    return p;
}

}  // namespace

PositionMask ComboAttributes::wa1Positions() const
{
    PositionMask p = 0;
    for (const Wa1Hit& h : wa1)
        p |= (PositionMask{1} << h.i) | (PositionMask{1} << h.j);
    return p;
}
PositionMask ComboAttributes::wa2Positions() const { return hitPositions(wa2); }
PositionMask ComboAttributes::wa3Positions() const { return hitPositions(wa3); }
PositionMask ComboAttributes::wa4Positions() const { return hitPositions(wa4); }

ComboAttributes analyseNumbers(std::span<const int> ascending, const std::optional<PreviousDraw>& hitDraw,
                                const std::optional<PreviousDraw>& sumDraw)
{
    ComboAttributes c;
    c.numbers.assign(ascending.begin(), ascending.end());
    const std::span<const int> n(c.numbers);
    c.primes = positionsIn(n, primeMask());
    c.odds = positionsIn(n, oddMask());
    c.digits = digitGroupsOf(n);
    for (int s = 1; s <= 3; ++s)
        c.runs[static_cast<size_t>(s - 1)] = runsOf(n, s);
    c.doubles = doublePairsOf(n);
    c.swaps = swapPairsOf(n);
    c.wa3 = sumHits(n, n, [](int a, int b) { return a + b; });
    if (hitDraw) {
        c.previous = positionsIn(n, hitDraw->drawn);
        c.slide = positionsIn(n, hitDraw->slide);
    }
    c.sumDraw = sumDraw;
    // hitDraw and sumDraw are independent, so 直前回 and スライド can be filled while the 和 relations
    // stay empty.
    if (sumDraw) {
        const std::span<const int> p(sumDraw->no);
        for (int i = 0; i < sizeOf(n); ++i)
            for (int j = i + 1; j < sizeOf(n); ++j)
                for (int r = 0; r < 6; ++r)
                    if (n[static_cast<size_t>(i)] + n[static_cast<size_t>(j)] == p[static_cast<size_t>(r)]) {
                        c.wa1.push_back({i, j, r});
                        // Each pair of numbers yields at most one 和1 hit, at the first rank whose
                        // number equals its sum.
                        break;
                    }
        c.wa2 = sumHits(n, p, [](int a, int b) { return a + b; });
        // The draw is ascending, so b − a is the larger number minus the smaller.
        c.wa4 = sumHits(n, p, [](int a, int b) { return b - a; });
    }
    return c;
}

}  // namespace ruzi
