/*
 * Turns the condition controls and the period's draws into a RunContext once per run.
 * Make_Run_Context compiles the controls with Compile_Conditions, collects the recent-draw lists,
 * gives each number its interval class, then builds the FastTables from these and the history, and
 * orders the conditions last. makeFastTables reads ctx.intervalClass and ctx.c.sel19, so it must
 * run after both are filled. KeySet keeps past-draw and difference keys behind a hashed bit filter
 * in front of a sorted array. The position, area and odd/even codes are the compact forms the
 * tables and lists are keyed by.
 */
#include "generator/run_context.h"

#include "generator/jyoken_check.h"

#include <algorithm>
#include <bit>

namespace ruzi {

namespace {

int intValue(const ConditionSet& s, Ctl c, int member = -1) { return static_cast<int>(s.value(c, member)); }

// Bit m is set when box m of the control array is checked, for m = 0..last; with last 3 and boxes
// 0 and 2 checked the result is 0b101 = 5.
CountBoxes countBoxes(const ConditionSet& s, Ctl c, int last)
{
    CountBoxes bits = 0;
    for (int m = 0; m <= last; ++m)
        if (s.checked(c, m))
            bits |= CountBoxes{1} << m;
    return bits;
}

// Reads the switch and parses the three lists (members 1..3). An empty list adds nothing, while
// unparsable text adds kNoPattern, which takes a slot but matches no position mask.
PositionChoice positionChoice(const ConditionSet& s, Ctl sw, Ctl lists)
{
    PositionChoice p;
    p.on = s.checked(sw);
    for (int m = 1; m <= 3; ++m)
        if (const auto mask = Position_Pattern_Mask(s.text(lists, m)))
            p.patterns.push_back(*mask);
    return p;
}

// Reads the first six characters as bits: U+25A0 at character i sets bit i and U+25A1 leaves it
// clear. A shorter text or any other character gives -1; U+25A0 at characters 0 and 2 with U+25A1
// elsewhere gives 0b101 = 5.
int oddEvenPattern(const QString& text)
{
    const QString t = text.left(6);
    if (t.size() != 6)
        return -1;
    int code = 0;
    for (int i = 0; i < 6; ++i) {
        if (t[i] == QChar(0x25A0))
            code |= 1 << i;
        else if (t[i] != QChar(0x25A1))
            return -1;
    }
    return code;
}

void makeFastTables(RunContext& ctx, const ConditionSet& set, const PeriodHistory& history)
{
    FastTables& f = ctx.fast;
    f.primes = primeMask();
    f.odds = oddMask();
    for (int n = 1; n <= 43; ++n) {
        const auto u = static_cast<size_t>(n);
        // Only n up to 21 has a double within 1..43; larger n keep an empty mask.
        if (2 * n <= 43)
            f.doubled[u] = numberBit(2 * n);
        const int w = swappedNumber(n);
        // A swapped value outside 1..43 leaves the entry empty.
        if (w >= 1 && w <= 43)
            f.swapped[u] = numberBit(w);
        // Reads ctx.intervalClass, which Make_Run_Context fills before calling here.
        f.intervalClassMask[ctx.intervalClass[u]] |= numberBit(n);
    }
    // Counts how often each number appears among the condition-19 boxes; values outside 1..43 are
    // ignored.
    std::array<int, 44> chosen{};
    for (int v : ctx.c.sel19)
        if (v >= 1 && v <= 43)
            ++chosen[static_cast<size_t>(v)];
    // sel19[k] gets every number chosen more than k times, capped at six layers: a number chosen
    // twice lands in sel19[0] and sel19[1].
    for (int n = 1; n <= 43; ++n)
        for (int k = 0; k < chosen[static_cast<size_t>(n)] && k < 6; ++k)
            f.sel19[static_cast<size_t>(k)] |= numberBit(n);

    // Base-5 code of six digits 0..4, first digit highest, the same form as Area_Pattern_Code:
    // "012340" gives 0, 1, 7, 38, 194, 970. Any other character sets -1, and a text shorter than
    // six leaves area9 at its default.
    const QString a9 = set.text(Ctl::cmb9APattern).left(6);
    if (a9.size() == 6) {
        int code = 0;
        for (QChar ch : a9) {
            const int d = ch.unicode() - '0';
            if (d < 0 || d > 4) {
                code = -1;
                break;
            }
            code = code * 5 + d;
        }
        f.area9 = code;
    }

    const size_t draws = history.draws().size();
    std::vector<std::uint64_t> pastKeys, susa6Keys, susa4Keys;
    pastKeys.reserve(draws);
    susa6Keys.reserve(draws);
    susa4Keys.reserve(draws);
    // 2^18 bits in 4096 words, one bit per possible three-difference key.
    f.susa3Bits.assign((std::size_t{1} << 18) / 64, 0);
    for (const PeriodDraw& d : history.draws()) {
        pastKeys.push_back(maskOf(d.no));
        const std::array<int, 6> sa = Susa_Of(d.no);
        susa6Keys.push_back(susaKey(sa, 6));
        susa4Keys.push_back(susaKey(sa, 4));
        // susaKey(sa, 3) puts its marker at bit 18; the mask drops it, leaving the three six-bit
        // differences as an index below 2^18.
        const std::uint64_t k3 = susaKey(sa, 3) & ((std::uint64_t{1} << 18) - 1);
        f.susa3Bits[static_cast<size_t>(k3 >> 6)] |= std::uint64_t{1} << (k3 & 63);
    }
    // assign sorts the keys and drops duplicates, so draws sharing a key may all be pushed here.
    f.pastDraws.assign(std::move(pastKeys));
    f.susa6.assign(std::move(susa6Keys));
    f.susa4.assign(std::move(susa4Keys));

    // The three-number counts of the period, per pair a < b as bit-sliced counters over the
    // third number c > b: `ones` and `twos` count 0 to 3, `four` marks four or more.
    std::vector<NumberMask> ones(44 * 44, 0);
    f.tripleThree.assign(44 * 44, 0);     // used as `twos` while counting
    f.tripleFourPlus.assign(44 * 44, 0);  // `four`
    for (const PeriodDraw& d : history.draws()) {
        const NumberMask drawn = maskOf(d.no);
        // The bound j < 5 skips pairs whose b is the sixth number, which has no c above it. The [a
        // * 44 + b] index with a < b relies on d.no being ascending.
        for (size_t i = 0; i < 6; ++i)
            for (size_t j = i + 1; j < 5; ++j) {
                const int a = d.no[i], b = d.no[j];
                // The drawn numbers whose bits lie above b's bit: the candidates for c.
                const NumberMask above = drawn & ~((numberBit(b) << 1) - 1);
                const auto at = static_cast<size_t>(a * 44 + b);
                // Bit-sliced increment: a bit already set in ones carries into twos, and a carry
                // that meets a set twos bit sets four, which stays set. At a count of four, ones
                // and twos both wrap to 0.
                const NumberMask carry1 = ones[at] & above;
                ones[at] ^= above;
                const NumberMask carry2 = f.tripleThree[at] & carry1;
                f.tripleThree[at] ^= carry1;
                f.tripleFourPlus[at] |= carry2;
            }
    }
    // Exactly three means both counter bits set without the four flag. The flag also excludes
    // counts such as 7, where the two bits wrap back to 3.
    for (size_t at = 0; at < ones.size(); ++at)
        f.tripleThree[at] &= ones[at] & ~f.tripleFourPlus[at];
}

}  // namespace

bool PositionChoice::matches(PositionMask p) const
{
    return std::find(patterns.begin(), patterns.end(), p) != patterns.end();
}

// True when any given mask equals one of the patterns; an empty span or an empty pattern list
// gives false.
bool PositionChoice::matchesAny(std::span<const PositionMask> groups) const
{
    for (PositionMask g : groups)
        if (matches(g))
            return true;
    return false;
}

// Examples: "[1,3,5]" gives bits 0, 2 and 4, that is 21; "[]" gives 0. "[3,1]", "[1,1]" and "[10]"
// give kNoPattern, since each part must be one digit 1..6 above the previous one.
std::optional<PositionMask> Position_Pattern_Mask(const QString& item)
{
    const QString t = positionItemPattern(item);
    if (t.isEmpty())
        return std::nullopt;
    if (t.size() < 2 || t.front() != QLatin1Char('[') || t.back() != QLatin1Char(']'))
        return kNoPattern;
    const QString inner = t.mid(1, t.size() - 2);
    if (inner.isEmpty())
        return PositionMask{0};
    PositionMask mask = 0;
    int last = 0;
    for (const QString& part : inner.split(QLatin1Char(','))) {
        bool ok = false;
        const int pos = part.toInt(&ok);
        if (!ok || part.size() != 1 || pos < 1 || pos > 6 || pos <= last)
            return kNoPattern;
        mask |= PositionMask{1} << (pos - 1);
        last = pos;
    }
    return mask;
}

// Each tens digit is clamped to 0..4, so codes stay below 5^6 = 15625, the size of lst10APattern.
// {3, 12, 25, 31, 40, 43} has digits 0, 1, 2, 3, 4, 4 and code 974.
int Area_Pattern_Code(const std::array<int, 6>& n)
{
    int code = 0;
    for (int v : n)
        code = code * 5 + std::clamp(v / 10, 0, 4);
    return code;
}

// {1, 4, 7, 10, 13, 16} sets bits 0, 2 and 4, giving 21.
int Odd_Even_Code(const std::array<int, 6>& n)
{
    int code = 0;
    for (int i = 0; i < 6; ++i)
        if (n[static_cast<size_t>(i)] & 1)
            code |= 1 << i;
    return code;
}

CompiledConditions Compile_Conditions(const ConditionSet& s)
{
    CompiledConditions c;
    // Index 0 of on stays false; the conditions are numbered 1..30.
    for (int k = 1; k <= 30; ++k)
        c.on[static_cast<size_t>(k)] = s.isOn(k);

    c.ren2 = intValue(s, Ctl::cmb2Ren);
    c.past3 = intValue(s, Ctl::cmb3Past);
    c.ren4 = intValue(s, Ctl::cmb4Ren);

    const Ctl kumi[3] = {Ctl::chk5Ren_Kumi, Ctl::chk51tobi_Kumi, Ctl::chk52tobi_Kumi};
    const Ctl kumisu[3] = {Ctl::chk5Ren_Kumisu, Ctl::chk51tobi_Kumisu, Ctl::chk52tobi_Kumisu};
    const Ctl kuraiSw[3] = {Ctl::chk5Ren_Kurai, Ctl::chk51tobi_Kurai, Ctl::chk52tobi_Kurai};
    const Ctl kurai[3] = {Ctl::cmb5Ren_Kurai, Ctl::cmb51tobi_Kurai, Ctl::cmb52tobi_Kurai};
    for (size_t k = 0; k < 3; ++k) {
        c.kind5[k].on = s.checked(kumi[k]);
        // Count boxes 0..3 for each of the three kinds.
        c.kind5[k].counts = countBoxes(s, kumisu[k], 3);
        c.kind5[k].kurai = positionChoice(s, kuraiSw[k], kurai[k]);
    }
    c.jyogai5 = s.checked(Ctl::chk5Jyogai);

    c.sosu6 = countBoxes(s, Ctl::chk6Sosu_Cnt, 6);
    c.sosuKurai6 = positionChoice(s, Ctl::chk6Sosu_Kurai, Ctl::cmb6Sosu_Kurai);
    c.avrS7 = intValue(s, Ctl::cmb7AVRS);
    c.avrE7 = intValue(s, Ctl::cmb7AVRE);

    const QString a8 = s.text(Ctl::cmb8APattern);
    // With the head marker only the first two characters form the pattern, otherwise three;
    // toStdString converts the text to UTF-8.
    c.apatternHead8 = a8.contains(QStringLiteral("先頭に"));
    c.apattern8 = a8.left(c.apatternHead8 ? 2 : 3).toStdString();
    c.apattern9 = c.on[8] && c.on[9];
    c.apattern9Text = s.text(Ctl::cmb9APattern).left(6);

    c.ods11 = countBoxes(s, Ctl::chk11Ods_Cnt, 6);
    c.odsKurai11 = positionChoice(s, Ctl::chk11Ods_Kurai, Ctl::cmb11Ods_Kurai);
    c.pattern12 = oddEvenPattern(s.text(Ctl::cmb12Pattern));

    c.shimo14 = countBoxes(s, Ctl::chk14Shimo_Kumisu, 3);
    c.shimoKurai14 = positionChoice(s, Ctl::chk14Shimo_Kurai, Ctl::cmb14Shimo_Kurai);
    c.shimoDigits14 = s.checked(Ctl::chk14Shimo_No_Shitei);
    c.shimoAnd14 = s.option(Ctl::opt14Shimo_No_Shitei) != 2;
    for (int d = 0; d <= 9; ++d)
        if (s.checked(Ctl::chk14Shimo_No, d))
            c.shimoDigitMask14 |= 1u << d;
    c.baisuIn15 = s.option(Ctl::opt15Baisu) != 2;
    c.irekaeIn16 = s.option(Ctl::opt16Irekae) != 2;

    const Ctl classSw[4] = {Ctl::chk17KankakuA, Ctl::chk17KankakuB, Ctl::chk17KankakuC, Ctl::chk17KankakuD};
    const Ctl classCnt[4] = {Ctl::chk17KankakuA_Cnt, Ctl::chk17KankakuB_Cnt, Ctl::chk17KankakuC_Cnt,
                             Ctl::chk17KankakuD_Cnt};
    for (size_t k = 0; k < 4; ++k) {
        c.kankakuOn17[k] = s.checked(classSw[k]);
        c.kankakuCounts17[k] = countBoxes(s, classCnt[k], 6);
    }
    c.slide18 = countBoxes(s, Ctl::chk18Slide_Cnt, 6);
    c.slideKurai18 = positionChoice(s, Ctl::chk18Slide_Kurai, Ctl::cmb18Slide_Kurai);
    for (int m = 1; m <= 6; ++m)
        if (!s.text(Ctl::cmb19Sel, m).isEmpty())
            c.sel19.push_back(intValue(s, Ctl::cmb19Sel, m));
    c.selCnt19 = intValue(s, Ctl::cmb19Sel_Cnt);

    // With chk20Wa1No_Shitei off, all six boxes count; with it on, only the checked ones. The
    // count grows even when a box value falls outside 1..43 and adds no bit.
    const bool chosenOnly = s.checked(Ctl::chk20Wa1No_Shitei);
    for (int k = 1; k <= 6; ++k)
        if (!chosenOnly || s.checked(Ctl::chk20Wa1No, k)) {
            const int p = intValue(s, Ctl::chk20Wa1No, k);
            ++c.wa1ChosenCount20;
            if (p >= 1 && p <= 43)
                c.wa1Targets20 |= numberBit(p);
        }
    c.wa1Out20 = s.option(Ctl::opt20Wa1) == 2;
    c.wa1Or20 = s.option(Ctl::opt20Wa1_Syu) == 2;
    c.wa1Kurai20 = positionChoice(s, Ctl::chk20Wa1_Kurai, Ctl::cmb20Wa1_Kurai);
    c.wa2Out21 = s.option(Ctl::opt21Wa2) == 2;
    c.wa2Kurai21 = positionChoice(s, Ctl::chk21Wa2_Kurai, Ctl::cmb21Wa2_Kurai);
    c.wa3Out22 = s.option(Ctl::opt22Wa3) == 2;
    c.wa3Kurai22 = positionChoice(s, Ctl::chk22Wa3_Kurai, Ctl::cmb22Wa3_Kurai);
    c.wa4Out23 = s.option(Ctl::opt23Wa4) == 2;
    c.wa4Kurai23 = positionChoice(s, Ctl::chk23Wa4_Kurai, Ctl::cmb23Wa4_Kurai);

    c.susa26 = intValue(s, Ctl::cmb26Susa);
    // Positions 1..6; index 0 of these arrays stays unused.
    for (int i = 1; i <= 6; ++i) {
        const auto u = static_cast<size_t>(i);
        c.susaOn27[u] = s.checked(Ctl::chk27Susa, i);
        c.susaS27[u] = intValue(s, Ctl::cmb27SusaS, i);
        c.susaE27[u] = intValue(s, Ctl::cmb27SusaE, i);
        c.kuraiOn28[u] = s.checked(Ctl::chk28Kurai, i);
        c.kuraiS28[u] = intValue(s, Ctl::cmb28KuraiS, i);
        c.kuraiE28[u] = intValue(s, Ctl::cmb28KuraiE, i);
        // Up to three excluded numbers per position go into kuraiOut28; values outside 1..43 are
        // dropped.
        for (Ctl x : {Ctl::cmb28Kurai1, Ctl::cmb28Kurai2, Ctl::cmb28Kurai3}) {
            const int v = intValue(s, x, i);
            if (v >= 1 && v <= 43)
                c.kuraiOut28[u] |= numberBit(v);
        }
    }
    return c;
}

// Sorting and dropping duplicates make the binary_search in contains valid and size() a count of
// distinct keys. The filter keeps the top 15 bits of a multiplicative hash, one of 32768 bits per
// key. contains uses the same hash, so a clear bit proves the key is absent.
void KeySet::assign(std::vector<std::uint64_t> keys)
{
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    keys_ = std::move(keys);
    // Cleared first so a reassigned set keeps no bits from earlier keys.
    filter_.fill(0);
    for (std::uint64_t key : keys_) {
        const std::uint64_t h = (key * 0x9E3779B97F4A7C15ull) >> (64 - kFilterBits);
        filter_[static_cast<size_t>(h >> 6)] |= std::uint64_t{1} << (h & 63);
    }
}

// With k = 3 and differences 5, 2, 7 the key runs 1, 69, 4418, 282759, the marker ending at bit
// 6k.
std::uint64_t susaKey(const std::array<int, 6>& sa, int k)
{
    // A marker bit keeps every key non-zero; differences of 1..43 fit six bits.
    std::uint64_t key = 1;
    for (int i = 0; i < k; ++i)
        key = (key << 6) | static_cast<std::uint64_t>(sa[static_cast<size_t>(i)] & 0x3F);
    return key;
}

RunContext Make_Run_Context(const ConditionSet& set, const PeriodHistory& history,
                            std::span<const int> renNumbers, const std::array<int, 6>& zenkai, int nowTime)
{
    RunContext ctx;
    ctx.c = Compile_Conditions(set);
    ctx.renPairs = Ren_Kumi_Make(renNumbers);

    // The newest N draws (draws() is newest first).
    const auto recent = [&](bool on, Ctl text, auto&& add) {
        if (!on)
            return;
        // The number of draws comes from the condition's text box. Zero or less takes none, and a
        // period with fewer draws gives all of them.
        const int n = static_cast<int>(set.value(text));
        int taken = 0;
        for (const PeriodDraw& d : history.draws()) {
            if (taken++ >= n)
                break;
            add(d);
        }
    };
    recent(ctx.c.on[3], Ctl::txt3Past, [&](const PeriodDraw& d) { ctx.recent.lst3Past.push_back(maskOf(d.no)); });
    recent(ctx.c.on[10], Ctl::txt10APattern,
           [&](const PeriodDraw& d) { ctx.recent.lst10APattern.set(static_cast<size_t>(Area_Pattern_Code(d.no))); });
    recent(ctx.c.on[13], Ctl::txt13Pattern,
           [&](const PeriodDraw& d) { ctx.recent.lst13Pattern.set(static_cast<size_t>(Odd_Even_Code(d.no))); });

    ctx.latest = PreviousDraw::From(set.previousNumbers());
    ctx.zenkaiSlide = PreviousDraw::From(zenkai).slide;

    // Interval class bounds: class b runs 1..be, class c runs cs..ce, and ds stands in for a
    // number without an interval.
    const int be = static_cast<int>(set.value(Ctl::cmb17KankakuBE));
    const int cs = static_cast<int>(set.value(Ctl::lbl17KankakuCS));
    const int ce = static_cast<int>(set.value(Ctl::cmb17KankakuCE));
    const int ds = static_cast<int>(set.value(Ctl::lbl17KankakuDS));
    for (int n = 1; n <= 43; ++n) {
        const int v = history.interval(n, nowTime).value_or(ds);
        std::uint8_t cls = 3;
        // Tested in order, so with overlapping bounds the earlier class wins. With be 3, cs 4 and
        // ce 9, an interval of 0 is class 0, 2 class 1, 5 class 2 and 12 class 3.
        if (v == 0)
            cls = 0;
        else if (v >= 1 && v <= be)
            cls = 1;
        else if (v >= cs && v <= ce)
            cls = 2;
        ctx.intervalClass[static_cast<size_t>(n)] = cls;
    }

    // Must follow Compile_Conditions and the class loop, whose results it reads; orderConditions
    // then runs on the finished context.
    makeFastTables(ctx, set, history);
    orderConditions(ctx);
    return ctx;
}

}  // namespace ruzi
