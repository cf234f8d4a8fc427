#include "generator/jyoken_check.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace ruzi {

namespace {

// Everything one combination's conditions share: its mask and its ascending numbers.
struct Combo {
    NumberMask m;
    int n[6];
};

[[gnu::always_inline]] inline bool box(CountBoxes boxes, int count) { return count >= 0 && count < 32 && (boxes & (CountBoxes{1} << count)); }

// The positions of the numbers of `m` that are in `x`.
[[gnu::always_inline]] inline PositionMask positions(const Combo& x, NumberMask set)
{
    PositionMask p = 0;
    for (int i = 0; i < 6; ++i)
        p |= static_cast<PositionMask>((set >> x.n[i]) & 1) << i;
    return p;
}

// Sums of two different numbers of the combination, within 1..43.
[[gnu::always_inline]] inline NumberMask pairSumsOf(const Combo& x)
{
    NumberMask s = 0;
    for (int i = 0; i < 5; ++i)
        s |= (x.m & ~((numberBit(x.n[i]) << 1) - 1)) << x.n[i];
    return s & kAllNumbers;
}

struct GroupList {
    PositionMask g[3];
    int count = 0;
};

// Runs of neighbours `step` apart, as runsOf (combo_attributes.h) finds them, without
// allocating.
[[gnu::always_inline]] inline GroupList groupsOf(const Combo& x, int step)
{
    GroupList out;
    int i = 0;
    while (i < 5) {
        int j = i;
        while (j + 1 < 6 && x.n[j + 1] - step == x.n[j])
            ++j;
        if (j > i && out.count < 3)
            out.g[out.count++] = ((PositionMask{1} << (j + 1)) - 1) & ~((PositionMask{1} << i) - 1);
        i = j + 1;
    }
    return out;
}

// A position choice passes when its switch is off or one of its patterns matches.
[[gnu::always_inline]] inline bool kuraiPasses(const PositionChoice& p, PositionMask positions) { return !p.on || p.matches(positions); }

[[gnu::always_inline]] inline int areaCode(const Combo& x)
{
    int code = 0;
    for (int v : x.n)
        code = code * 5 + v / 10;
    return code;
}

[[gnu::always_inline]] inline int oddEvenCode(const Combo& x)
{
    int code = 0;
    for (int i = 0; i < 6; ++i)
        code |= (x.n[i] & 1) << i;
    return code;
}

// One function per condition: true when the condition keeps the combination. Each reads
// only the combination and the run's context, so the order of testing changes which
// condition is named as the first to drop, never whether a combination survives.

[[gnu::always_inline]] inline bool keep1(const Combo& x, const RunContext& ctx) { return !ctx.fast.pastDraws.contains(x.m); }

[[gnu::always_inline]] inline bool keep2(const Combo& x, const RunContext& ctx)
{
    // k consecutive numbers in the combination: a bit whose k − 1 upper neighbours are set.
    const int k = ctx.c.ren2;
    if (k > 6)
        return true;
    NumberMask run = x.m;
    for (int q = 1; q < k; ++q)
        run &= x.m >> q;
    return run == 0;
}

[[gnu::always_inline]] inline bool keep3(const Combo& x, const RunContext& ctx)
{
    for (NumberMask d : ctx.recent.lst3Past)
        if (std::popcount(x.m & d) >= ctx.c.past3)
            return false;
    return true;
}

[[gnu::always_inline]] inline bool keep4(const Combo& x, const RunContext& ctx)
{
    int pairs = 0;
    for (const Ren_Kumi& r : ctx.renPairs)
        pairs += (x.m & r.mask()) == r.mask();
    return pairs == ctx.c.ren4;
}

[[gnu::always_inline]] inline bool keep5(const Combo& x, const RunContext& ctx)
{
    const CompiledConditions& c = ctx.c;
    std::array<GroupList, 3> groups;
    for (int k = 0; k < 3; ++k) {
        const auto& kind = c.kind5[static_cast<size_t>(k)];
        if (!kind.on && !c.jyogai5)
            continue;
        GroupList& g = groups[static_cast<size_t>(k)];
        g = groupsOf(x, k + 1);
        if (!kind.on)
            continue;
        if (!box(kind.counts, g.count))
            return false;
        if (kind.kurai.on && !kind.kurai.matchesAny({g.g, static_cast<size_t>(g.count)}))
            return false;
    }
    return !(c.jyogai5 && groups[0].count > 0 && groups[1].count > 0 && groups[2].count > 0);
}

[[gnu::always_inline]] inline bool keep6(const Combo& x, const RunContext& ctx)
{
    const NumberMask primes = x.m & ctx.fast.primes;
    if (!box(ctx.c.sosu6, std::popcount(primes)))
        return false;
    return kuraiPasses(ctx.c.sosuKurai6, positions(x, primes));
}

[[gnu::always_inline]] inline bool keep7(const Combo& x, const RunContext& ctx)
{
    const int avg = (x.n[0] + x.n[1] + x.n[2] + x.n[3] + x.n[4] + x.n[5]) / 6;
    return ctx.c.avrS7 <= avg && avg <= ctx.c.avrE7;
}

[[gnu::always_inline]] inline bool keep8(const Combo& x, const RunContext& ctx)
{
    char area[6];
    for (int i = 0; i < 6; ++i)
        area[i] = static_cast<char>('0' + x.n[i] / 10);
    const std::string_view text(area, 6);
    if (ctx.c.apatternHead8)
        return text.substr(0, 2) == ctx.c.apattern8;
    return text.find(ctx.c.apattern8) != std::string_view::npos;
}

// Tested only while condition 8 is on as well.
[[gnu::always_inline]] inline bool keep9(const Combo& x, const RunContext& ctx) { return !ctx.c.apattern9 || areaCode(x) == ctx.fast.area9; }

[[gnu::always_inline]] inline bool keep10(const Combo& x, const RunContext& ctx)
{
    return !ctx.recent.lst10APattern.test(static_cast<size_t>(areaCode(x)));
}

[[gnu::always_inline]] inline bool keep11(const Combo& x, const RunContext& ctx)
{
    const NumberMask odds = x.m & ctx.fast.odds;
    if (!box(ctx.c.ods11, std::popcount(odds)))
        return false;
    return kuraiPasses(ctx.c.odsKurai11, static_cast<PositionMask>(oddEvenCode(x)));
}

[[gnu::always_inline]] inline bool keep12(const Combo& x, const RunContext& ctx) { return ctx.c.pattern12 == oddEvenCode(x); }

[[gnu::always_inline]] inline bool keep13(const Combo& x, const RunContext& ctx)
{
    return !ctx.recent.lst13Pattern.test(static_cast<size_t>(oddEvenCode(x)));
}

[[gnu::always_inline]] inline bool keep14(const Combo& x, const RunContext& ctx)
{
    const CompiledConditions& c = ctx.c;
    std::array<PositionMask, 10> byDigit{};
    for (int i = 0; i < 6; ++i)
        byDigit[static_cast<size_t>(x.n[i] % 10)] |= PositionMask{1} << i;
    PositionMask groups[3];
    int count = 0;
    std::uint32_t marks = 0;
    for (int d = 0; d <= 9; ++d) {
        const PositionMask p = byDigit[static_cast<size_t>(d)];
        if (p & (p - 1)) {  // two positions or more
            if (count < 3)
                groups[count] = p;
            ++count;
            marks |= 1u << d;
        }
    }
    if (!box(c.shimo14, count))
        return false;
    if (c.shimoKurai14.on && !c.shimoKurai14.matchesAny({groups, static_cast<size_t>(std::min(count, 3))}))
        return false;
    if (c.shimoDigits14) {
        const std::uint32_t wanted = c.shimoDigitMask14;
        if (c.shimoAnd14 ? (marks & wanted) != wanted : (marks & wanted) == 0)
            return false;
    }
    return true;
}

[[gnu::always_inline]] inline bool keep15(const Combo& x, const RunContext& ctx)
{
    NumberMask doubled = 0;
    for (int v : x.n)
        doubled |= ctx.fast.doubled[static_cast<size_t>(v)];
    return ((doubled & x.m) != 0) == ctx.c.baisuIn15;
}

[[gnu::always_inline]] inline bool keep16(const Combo& x, const RunContext& ctx)
{
    NumberMask swapped = 0;
    for (int v : x.n)
        swapped |= ctx.fast.swapped[static_cast<size_t>(v)];
    return ((swapped & x.m) != 0) == ctx.c.irekaeIn16;
}

[[gnu::always_inline]] inline bool keep17(const Combo& x, const RunContext& ctx)
{
    for (size_t k = 0; k < 4; ++k)
        if (ctx.c.kankakuOn17[k] &&
            !box(ctx.c.kankakuCounts17[k], std::popcount(x.m & ctx.fast.intervalClassMask[k])))
            return false;
    return true;
}

[[gnu::always_inline]] inline bool keep18(const Combo& x, const RunContext& ctx)
{
    const NumberMask slide = x.m & ctx.zenkaiSlide;
    if (!box(ctx.c.slide18, std::popcount(slide)))
        return false;
    return kuraiPasses(ctx.c.slideKurai18, positions(x, slide));
}

[[gnu::always_inline]] inline bool keep19(const Combo& x, const RunContext& ctx)
{
    int hits = 0;
    for (NumberMask chosen : ctx.fast.sel19)
        hits += std::popcount(x.m & chosen);
    return hits == ctx.c.selCnt19;
}

// In 入れない mode of conditions 20 to 23 a surviving combination has no marked position,
// so the (hidden) position choice is not applied there: it would drop every combination.
[[gnu::always_inline]] inline bool keep20(const Combo& x, const RunContext& ctx, NumberMask pairSums)
{
    const CompiledConditions& c = ctx.c;
    const NumberMask hit = pairSums & c.wa1Targets20;
    if (c.wa1Out20)
        return hit == 0;
    const bool ok = c.wa1ChosenCount20 > 0 && (c.wa1Or20 ? hit != 0 : hit == c.wa1Targets20 && c.wa1Targets20 != 0);
    if (!ok)
        return false;
    if (!c.wa1Kurai20.on)
        return true;
    PositionMask addends = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6 && x.n[i] + x.n[j] <= 43; ++j)
            if (c.wa1Targets20 & numberBit(x.n[i] + x.n[j]))
                addends |= (PositionMask{1} << i) | (PositionMask{1} << j);
    return c.wa1Kurai20.matches(addends);
}

// Conditions 21 to 23 share one form: `found` is the part of the combination with the
// relation.
[[gnu::always_inline]] inline bool keepWa(const Combo& x, NumberMask found, bool out, const PositionChoice& kurai)
{
    if (out)
        return found == 0;
    return found != 0 && kuraiPasses(kurai, positions(x, found));
}

[[gnu::always_inline]] inline bool keep24(const Combo& x, const RunContext& ctx, NumberMask pairSums)
{
    const PreviousDraw& p = ctx.latest;
    return !((pairSums & p.drawn) && (x.m & p.wa2) && (x.m & p.wa4) && (pairSums & x.m));
}

[[gnu::always_inline]] inline std::array<int, 6> susaOf(const Combo& x)
{
    return {x.n[1] - x.n[0], x.n[2] - x.n[1], x.n[3] - x.n[2], x.n[4] - x.n[3], x.n[5] - x.n[4], x.n[5] - x.n[0]};
}

[[gnu::always_inline]] inline bool keep25(const Combo& x, const RunContext& ctx) { return !ctx.fast.susa6.contains(susaKey(susaOf(x), 6)); }

[[gnu::always_inline]] inline bool keep26(const Combo& x, const RunContext& ctx)
{
    const std::array<int, 6> sa = susaOf(x);
    if (ctx.c.susa26 == 3) {
        const std::uint64_t k3 = susaKey(sa, 3) & ((std::uint64_t{1} << 18) - 1);
        return !(ctx.fast.susa3Bits[static_cast<size_t>(k3 >> 6)] & (std::uint64_t{1} << (k3 & 63)));
    }
    return ctx.c.susa26 != 4 || !ctx.fast.susa4.contains(susaKey(sa, 4));
}

[[gnu::always_inline]] inline bool keep27(const Combo& x, const RunContext& ctx)
{
    const CompiledConditions& c = ctx.c;
    for (size_t i = 1; i <= 6; ++i) {
        if (!c.susaOn27[i])
            continue;
        const int d = i == 6 ? x.n[5] - x.n[0] : x.n[i] - x.n[i - 1];
        if (c.susaS27[i] > d || c.susaE27[i] < d)
            return false;
    }
    return true;
}

[[gnu::always_inline]] inline bool keep28(const Combo& x, const RunContext& ctx)
{
    const CompiledConditions& c = ctx.c;
    for (size_t i = 1; i <= 6; ++i) {
        if (!c.kuraiOn28[i])
            continue;
        const int v = x.n[i - 1];
        if (c.kuraiS28[i] > v || c.kuraiE28[i] < v || (c.kuraiOut28[i] & numberBit(v)))
            return false;
    }
    return true;
}

// Condition 29: exactly one three-number set drawn three times before.
[[gnu::always_inline]] inline bool keep29(const Combo& x, const RunContext& ctx)
{
    int threes = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 5; ++b)
            threes += std::popcount(x.m & ctx.fast.tripleThree[static_cast<size_t>(x.n[a] * 44 + x.n[b])]);
    return threes == 1;
}

// Condition 30: no three-number set drawn four times or more before.
[[gnu::always_inline]] inline bool keep30(const Combo& x, const RunContext& ctx)
{
    NumberMask hit = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 5; ++b)
            hit |= ctx.fast.tripleFourPlus[static_cast<size_t>(x.n[a] * 44 + x.n[b])];
    return (hit & x.m) == 0;
}

// Six different numbers of 1 to 43, ascending; false otherwise.
[[gnu::always_inline]] inline bool unpack(NumberMask m, Combo& x)
{
    if (std::popcount(m) != 6 || (m & ~kAllNumbers))
        return false;
    x.m = m;
    for (int& v : x.n) {
        v = std::countr_zero(m);
        m &= m - 1;
    }
    return true;
}

// Condition k (1 to 30) keeps the combination. Condition 9 is read only while condition 8
// is on, so 8 stands for both.
[[gnu::always_inline]] inline bool keepCondition(int k, const Combo& x, const RunContext& ctx)
{
    const CompiledConditions& c = ctx.c;
    switch (k) {
    case 1: return keep1(x, ctx);
    case 2: return keep2(x, ctx);
    case 3: return keep3(x, ctx);
    case 4: return keep4(x, ctx);
    case 5: return keep5(x, ctx);
    case 6: return keep6(x, ctx);
    case 7: return keep7(x, ctx);
    case 8: return keep8(x, ctx) && keep9(x, ctx);
    case 9: return keep9(x, ctx);
    case 10: return keep10(x, ctx);
    case 11: return keep11(x, ctx);
    case 12: return keep12(x, ctx);
    case 13: return keep13(x, ctx);
    case 14: return keep14(x, ctx);
    case 15: return keep15(x, ctx);
    case 16: return keep16(x, ctx);
    case 17: return keep17(x, ctx);
    case 18: return keep18(x, ctx);
    case 19: return keep19(x, ctx);
    case 20: return keep20(x, ctx, pairSumsOf(x));
    case 21: return keepWa(x, x.m & ctx.latest.wa2, c.wa2Out21, c.wa2Kurai21);
    case 22: return keepWa(x, x.m & pairSumsOf(x), c.wa3Out22, c.wa3Kurai22);
    case 23: return keepWa(x, x.m & ctx.latest.wa4, c.wa4Out23, c.wa4Kurai23);
    case 24: return keep24(x, ctx, pairSumsOf(x));
    case 25: return keep25(x, ctx);
    case 26: return keep26(x, ctx);
    case 27: return keep27(x, ctx);
    case 28: return keep28(x, ctx);
    case 29: return keep29(x, ctx);
    default: return keep30(x, ctx);
    }
}

// Rough cost of testing each condition once, in units of a few instructions.
constexpr std::array<int, 31> kCost{0, 3, 2, 6, 3, 8, 3, 2, 4, 4, 3, 3, 2, 2, 8, 3,
                                    3, 3, 3, 2, 5, 3, 5, 3, 5, 5, 5, 2, 2, 8, 8};

}  // namespace

int Jyoken_Check_Reason(NumberMask m, const RunContext& ctx)
{
    Combo x;
    if (!unpack(m, x))
        return -1;
    const auto& on = ctx.c.on;
    for (int k = 1; k <= 30; ++k) {
        if (k == 9 && !on[8])
            continue;
        if (on[static_cast<size_t>(k)] && !keepCondition(k, x, ctx)) {
            // Condition 8 tests 9 along with it; name the one that dropped.
            if (k == 8 && keep8(x, ctx))
                return 9;
            return k;
        }
    }
    return 0;
}

// The same verdict as Jyoken_Check_Reason, with the switched-on conditions in the order the
// run's context chose (those that drop the most for the least work first). Built also for
// processors with a popcount instruction, chosen when the program loads.
namespace {

[[gnu::always_inline]] inline bool checkInOrder(NumberMask m, const RunContext& ctx)
{
    Combo x;
    if (!unpack(m, x))
        return false;
    for (int i = 0; i < ctx.order.count; ++i)
        if (!keepCondition(ctx.order.conditions[static_cast<size_t>(i)], x, ctx))
            return false;
    return true;
}

}  // namespace

__attribute__((target_clones("popcnt", "default"))) bool Jyoken_Check(NumberMask m, const RunContext& ctx)
{
    if (!ctx.order.ready)
        return Jyoken_Check_Reason(m, ctx) == 0;
    return checkInOrder(m, ctx);
}

__attribute__((target_clones("popcnt", "default"))) size_t
jyokenCheckBatch(std::span<const NumberMask> combinations, const RunContext& ctx, std::vector<NumberMask>& survivors,
                   const std::atomic<bool>* cancel)
{
    size_t tested = 0;
    for (NumberMask m : combinations) {
        ++tested;
        if (ctx.order.ready ? checkInOrder(m, ctx) : Jyoken_Check_Reason(m, ctx) == 0)
            survivors.push_back(m);
        if (cancel && cancel->load(std::memory_order_relaxed))
            break;
    }
    return tested;
}

void orderConditions(RunContext& ctx)
{
    // Each switched-on condition is tried alone on a fixed sample of combinations; the
    // conditions are then tested in ascending order of cost / share dropped, which keeps
    // the expected work per combination low. The order never changes the verdict.
    std::array<int, 31> kept{};
    std::vector<int> conditions;
    for (int k = 1; k <= 30; ++k) {
        if (k == 9 || !ctx.c.on[static_cast<size_t>(k)])  // 9 is tested with 8
            continue;
        conditions.push_back(k);
    }
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    const auto next = [&] {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    };
    constexpr int kSamples = 256;
    for (int s = 0; s < kSamples; ++s) {
        NumberMask m = 0;
        while (std::popcount(m) < 6)
            m |= numberBit(static_cast<int>(next() % 43) + 1);
        Combo x;
        unpack(m, x);
        for (int k : conditions)
            kept[static_cast<size_t>(k)] += keepCondition(k, x, ctx);
    }
    std::vector<std::pair<double, int>> ranked;
    for (int k : conditions) {
        const double dropped = (kSamples - kept[static_cast<size_t>(k)] + 0.5) / (kSamples + 1.0);
        ranked.push_back({kCost[static_cast<size_t>(k)] / dropped, k});
    }
    std::stable_sort(ranked.begin(), ranked.end());
    ctx.order.count = 0;
    for (const auto& [score, k] : ranked)
        ctx.order.conditions[static_cast<size_t>(ctx.order.count++)] = static_cast<std::uint8_t>(k);
    ctx.order.ready = true;
}

}  // namespace ruzi
