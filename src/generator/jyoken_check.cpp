#include "generator/jyoken_check.h"

#include <bit>

namespace ruzi {

namespace {

using Six = std::array<int, 6>;

bool box(CountBoxes boxes, int count) { return count >= 0 && count < 32 && (boxes & (CountBoxes{1} << count)); }

// The ascending numbers of a six-bit mask.
Six numbersOfSix(NumberMask m)
{
    Six n{};
    for (int& v : n) {
        v = std::countr_zero(m);
        m &= m - 1;
    }
    return n;
}

struct GroupList {
    PositionMask g[3];
    int count = 0;
};

// Runs of neighbours `step` apart, as runsOf (combo_attributes.h) finds them, without
// allocating: the filter runs this for hundreds of thousands of combinations.
GroupList groupsOf(const Six& n, int step)
{
    GroupList out;
    int i = 0;
    while (i < 5) {
        int j = i;
        while (j + 1 < 6 && n[static_cast<size_t>(j + 1)] - step == n[static_cast<size_t>(j)])
            ++j;
        if (j > i && out.count < 3)
            out.g[out.count++] = ((PositionMask{1} << (j + 1)) - 1) & ~((PositionMask{1} << i) - 1);
        i = j + 1;
    }
    return out;
}

// Last-digit groups as digitGroupsOf finds them: positions per digit, two or more.
std::array<PositionMask, 10> digitPositions(const Six& n)
{
    std::array<PositionMask, 10> byDigit{};
    for (size_t i = 0; i < 6; ++i)
        byDigit[static_cast<size_t>(n[i] % 10)] |= PositionMask{1} << i;
    return byDigit;
}

// A position choice passes when its switch is off or one of its patterns matches.
bool kuraiPasses(const PositionChoice& p, PositionMask positions) { return !p.on || p.matches(positions); }

}  // namespace

int Jyoken_Check_Reason(NumberMask m, const RunContext& ctx)
{
    if (std::popcount(m) != 6 || (m & ~kAllNumbers))
        return -1;
    const CompiledConditions& c = ctx.c;
    const auto& on = c.on;
    const Six n = numbersOfSix(m);

    if (on[1] && ctx.past.hasDrawMask(m))
        return 1;
    if (on[2]) {
        const int k = c.ren2;
        for (int p = 0; p <= std::min(5, 6 - k); ++p) {
            bool all = true;
            for (int q = 1; q <= k - 1 && all; ++q)
                all = n[static_cast<size_t>(p)] + q <= 43 && (m & numberBit(n[static_cast<size_t>(p)] + q));
            if (all)
                return 2;
        }
    }
    if (on[3])
        for (NumberMask d : ctx.recent.lst3Past)
            if (std::popcount(m & d) >= c.past3)
                return 3;
    if (on[4]) {
        int pairs = 0;
        for (const Ren_Kumi& r : ctx.renPairs)
            if ((m & r.mask()) == r.mask())
                ++pairs;
        if (pairs != c.ren4)
            return 4;
    }
    if (on[5]) {
        std::array<GroupList, 3> groups;
        for (int k = 0; k < 3; ++k) {
            const bool need = c.kind5[static_cast<size_t>(k)].on || c.jyogai5;
            if (need)
                groups[static_cast<size_t>(k)] = groupsOf(n, k + 1);
        }
        for (size_t k = 0; k < 3; ++k) {
            const auto& kind = c.kind5[k];
            if (!kind.on)
                continue;
            if (!box(kind.counts, groups[k].count))
                return 5;
            if (kind.kurai.on && !kind.kurai.matchesAny({groups[k].g, static_cast<size_t>(groups[k].count)}))
                return 5;
        }
        if (c.jyogai5 && groups[0].count > 0 && groups[1].count > 0 && groups[2].count > 0)
            return 5;
    }
    if (on[6]) {
        const PositionMask primes = positionsIn(n, primeMask());
        if (!box(c.sosu6, std::popcount(primes)) || !kuraiPasses(c.sosuKurai6, primes))
            return 6;
    }
    if (on[7]) {
        const int avg = (n[0] + n[1] + n[2] + n[3] + n[4] + n[5]) / 6;
        if (c.avrS7 > avg || c.avrE7 < avg)
            return 7;
    }
    char area[7];
    for (size_t i = 0; i < 6; ++i)
        area[i] = static_cast<char>('0' + n[i] / 10);
    area[6] = 0;
    const std::string_view areaText(area, 6);
    if (on[8]) {
        if (c.apatternHead8) {
            if (areaText.substr(0, 2) != c.apattern8)
                return 8;
        } else if (areaText.find(c.apattern8) == std::string_view::npos) {
            return 8;
        }
        if (c.apattern9 && c.apattern9Text != QLatin1String(area, 6))
            return 9;
    }
    if (on[10] && ctx.recent.lst10APattern.test(static_cast<size_t>(Area_Pattern_Code(n))))
        return 10;
    const int oddEven = Odd_Even_Code(n);
    if (on[11]) {
        const PositionMask odds = static_cast<PositionMask>(oddEven);
        if (!box(c.ods11, std::popcount(odds)) || !kuraiPasses(c.odsKurai11, odds))
            return 11;
    }
    if (on[12] && c.pattern12 != oddEven)
        return 12;
    if (on[13] && ctx.recent.lst13Pattern.test(static_cast<size_t>(oddEven)))
        return 13;
    if (on[14]) {
        const std::array<PositionMask, 10> byDigit = digitPositions(n);
        PositionMask groups[3];
        int count = 0;
        std::uint32_t marks = 0;
        for (int d = 0; d <= 9; ++d)
            if (std::popcount(byDigit[static_cast<size_t>(d)]) >= 2) {
                if (count < 3)
                    groups[count] = byDigit[static_cast<size_t>(d)];
                ++count;
                marks |= 1u << d;
            }
        if (!box(c.shimo14, count))
            return 14;
        if (c.shimoKurai14.on && !c.shimoKurai14.matchesAny({groups, static_cast<size_t>(std::min(count, 3))}))
            return 14;
        if (c.shimoDigits14) {
            const std::uint32_t wanted = c.shimoDigitMask14;
            if (c.shimoAnd14 ? (marks & wanted) != wanted : (marks & wanted) == 0)
                return 14;
        }
    }
    if (on[15]) {
        bool doubles = false;
        for (int v : n)
            doubles = doubles || (2 * v <= 43 && (m & numberBit(2 * v)));
        if (doubles != c.baisuIn15)
            return 15;
    }
    if (on[16]) {
        bool swaps = false;
        for (int v : n) {
            const int w = swappedNumber(v);
            swaps = swaps || (w != 0 && (m & numberBit(w)));
        }
        if (swaps != c.irekaeIn16)
            return 16;
    }
    if (on[17]) {
        std::array<int, 4> perClass{};
        for (int v : n)
            ++perClass[ctx.intervalClass[static_cast<size_t>(v)]];
        for (size_t k = 0; k < 4; ++k)
            if (c.kankakuOn17[k] && !box(c.kankakuCounts17[k], perClass[k]))
                return 17;
    }
    if (on[18]) {
        const PositionMask slide = positionsIn(n, ctx.zenkaiSlide);
        if (!box(c.slide18, std::popcount(slide)) || !kuraiPasses(c.slideKurai18, slide))
            return 18;
    }
    if (on[19]) {
        int hits = 0;
        for (int v : c.sel19)
            if (v >= 1 && v <= 43 && (m & numberBit(v)))
                ++hits;
        if (hits != c.selCnt19)
            return 19;
    }
    // Sums of two numbers of the combination, up to 43.
    NumberMask pairSums = 0;
    for (size_t i = 0; i < 6; ++i)
        for (size_t j = i + 1; j < 6 && n[i] + n[j] <= 43; ++j)
            pairSums |= numberBit(n[i] + n[j]);
    // In 入れない mode a surviving combination has no marked position, so its position
    // choice is not applied there (it would drop every combination).
    if (on[20]) {
        const NumberMask hit = pairSums & c.wa1Targets20;
        if (c.wa1Out20) {
            if (hit)
                return 20;
        } else {
            const bool ok = c.wa1ChosenCount20 > 0 &&
                            (c.wa1Or20 ? hit != 0 : hit == c.wa1Targets20 && c.wa1Targets20 != 0);
            if (!ok)
                return 20;
            if (c.wa1Kurai20.on) {
                PositionMask addends = 0;
                for (size_t i = 0; i < 6; ++i)
                    for (size_t j = i + 1; j < 6 && n[i] + n[j] <= 43; ++j)
                        if (c.wa1Targets20 & numberBit(n[i] + n[j]))
                            addends |= (PositionMask{1} << i) | (PositionMask{1} << j);
                if (!c.wa1Kurai20.matches(addends))
                    return 20;
            }
        }
    }
    const NumberMask wa2 = m & ctx.latest.wa2;
    if (on[21]) {
        if (c.wa2Out21 ? wa2 != 0 : wa2 == 0)
            return 21;
        if (!c.wa2Out21 && !kuraiPasses(c.wa2Kurai21, positionsIn(n, wa2)))
            return 21;
    }
    const NumberMask wa3 = pairSums & m;
    if (on[22]) {
        if (c.wa3Out22 ? wa3 != 0 : wa3 == 0)
            return 22;
        if (!c.wa3Out22 && !kuraiPasses(c.wa3Kurai22, positionsIn(n, wa3)))
            return 22;
    }
    const NumberMask wa4 = m & ctx.latest.wa4;
    if (on[23]) {
        if (c.wa4Out23 ? wa4 != 0 : wa4 == 0)
            return 23;
        if (!c.wa4Out23 && !kuraiPasses(c.wa4Kurai23, positionsIn(n, wa4)))
            return 23;
    }
    if (on[24] && (pairSums & ctx.latest.drawn) && wa2 && wa4 && wa3)
        return 24;
    const Six sa = Susa_Of(n);
    if (on[25] && ctx.past.hasSusa(sa, 6))
        return 25;
    if (on[26] && (c.susa26 == 3 || c.susa26 == 4) && ctx.past.hasSusa(sa, c.susa26))
        return 26;
    if (on[27])
        for (size_t i = 1; i <= 6; ++i) {
            if (!c.susaOn27[i])
                continue;
            const int d = i == 6 ? n[5] - n[0] : n[i] - n[i - 1];
            if (c.susaS27[i] > d || c.susaE27[i] < d)
                return 27;
        }
    if (on[28])
        for (size_t i = 1; i <= 6; ++i) {
            if (!c.kuraiOn28[i])
                continue;
            const int v = n[i - 1];
            if (c.kuraiS28[i] > v || c.kuraiE28[i] < v || (c.kuraiOut28[i] & numberBit(v)))
                return 28;
        }
    if (on[29] || on[30]) {
        int threes = 0;
        bool fourOrMore = false;
        for (size_t a = 0; a < 6; ++a)
            for (size_t b = a + 1; b < 6; ++b)
                for (size_t k = b + 1; k < 6; ++k) {
                    const int cnt = ctx.tripleCount(n[a], n[b], n[k]);
                    threes += cnt == 3;
                    fourOrMore = fourOrMore || cnt >= 4;
                }
        if (on[29] && threes != 1)
            return 29;
        if (on[30] && fourOrMore)
            return 30;
    }
    return 0;
}

}  // namespace ruzi
