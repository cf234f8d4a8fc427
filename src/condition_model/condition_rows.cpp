/*
 * Turns the draws of the period into the window's sorted text lists and into hash sets for quick
 * look-ups, and derives the candidate work from the global number groups. PastLists is filled draw
 * by draw through addDraw and addSusa, then sort() orders only the text lists, since the sets need
 * no order. Candidate_Work_Make reads Sel_No_TBL1 to Sel_No_TBL4 with their counts and rewrites
 * those groups in ascending order, so any code that reads them afterwards sees them sorted.
 */
#include "condition_model/condition_rows.h"

#include "core/globals.h"

#include <algorithm>

namespace ruzi {

namespace {

// Two pads with blanks (5 gives " 5") and TwoDigits pads with zeros (5 gives "05"); either way,
// text order matches numeric order for 0 to 99.
QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char(' ')); }
QString TwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// QString compares by UTF-16 code units, and the blank sorts below every digit, so " 5" comes
// before "12".
void SortText(QStringList& list) { std::sort(list.begin(), list.end()); }

}  // namespace

QString Past_Kumi_Key(const SixNumbers& no)
{
    QStringList parts;
    for (int n : no)
        parts << Two(n);
    return parts.join(QLatin1Char('-'));
}

SixNumbers Susa_Of(const SixNumbers& no)
{
    // For 1,5,12,23,34,43 this gives 4,7,11,11,9 and the span 42.
    return {no[1] - no[0], no[2] - no[1], no[3] - no[2], no[4] - no[3], no[5] - no[4], no[5] - no[0]};
}

QString Susa_Text(const SixNumbers& sa, int k)
{
    QStringList parts;
    for (int i = 0; i < k; ++i)
        parts << Two(sa[static_cast<size_t>(i)]);
    return parts.join(QLatin1Char('-'));
}

QString Kurai_Item(const QString& pattern, qint64 count)
{
    // "[1,3,5]" with count 12 gives the pattern plus six blanks, then "   12回". A pattern longer
    // than 13 characters is cut, but a count wider than five digits is kept whole.
    return pattern.left(13).leftJustified(13, QLatin1Char(' ')) +
           QString::number(count).rightJustified(5, QLatin1Char(' ')) + QStringLiteral("回");
}

QString Pattern_Item(const QString& pattern, qint64 count)
{
    // Seven blanks go in front before the rightmost seven characters are kept, so 12 becomes "
    // 12".
    return pattern + (QStringLiteral("       ") + QString::number(count)).right(7) + QStringLiteral("回");
}

std::uint64_t Kumi_Mask(const SixNumbers& no)
{
    std::uint64_t m = 0;
    // The mask ignores order and merges repeated numbers, so any ordering of the same six numbers
    // gives the same key; bit 0 is never set.
    for (int n : no)
        if (n >= 1 && n <= 63)
            m |= std::uint64_t{1} << n;
    return m;
}

void PastLists::clear()
{
    lst1Past.clear();
    lst25Past_Susa.clear();
    lst26Past_Susa3.clear();
    lst26Past_Susa4.clear();
    // The sets are cleared together with the lists, so a refill never answers from an earlier
    // period.
    draws_.clear();
    susa3_.clear();
    susa4_.clear();
    susa6_.clear();
}

void PastLists::addDraw(const SixNumbers& no)
{
    lst1Past << Past_Kumi_Key(no);
    // Equal draws become two list items but only one set key.
    draws_.insert(Kumi_Mask(no));
}

void PastLists::addSusa(const SixNumbers& sa)
{
    lst25Past_Susa << Susa_Text(sa, 6);
    lst26Past_Susa3 << Susa_Text(sa, 3);
    lst26Past_Susa4 << Susa_Text(sa, 4);
    susa6_.insert(SusaKey(sa, 6));
    susa3_.insert(SusaKey(sa, 3));
    susa4_.insert(SusaKey(sa, 4));
}

void PastLists::sort()
{
    SortText(lst1Past);
    SortText(lst25Past_Susa);
    SortText(lst26Past_Susa3);
    SortText(lst26Past_Susa4);
}

std::uint64_t PastLists::SusaKey(const SixNumbers& sa, int k)
{
    // Seven bits per difference (0..127), first difference highest.
    std::uint64_t key = 0;
    // With 4,7,11 and k 3 the key is (4<<14)|(7<<7)|11. Six differences use 42 bits, and each k
    // has its own set, so keys of different lengths are never compared.
    for (int i = 0; i < k; ++i)
        key = (key << 7) | static_cast<std::uint64_t>(sa[static_cast<size_t>(i)] & 0x7F);
    return key;
}

bool PastLists::hasSusa(const SixNumbers& sa, int k) const
{
    const std::uint64_t key = SusaKey(sa, k);
    switch (k) {
    case 3:
        return susa3_.count(key) != 0;
    case 4:
        return susa4_.count(key) != 0;
    case 6:
        return susa6_.count(key) != 0;
    // Only k values of 3, 4 and 6 have a set; any other k finds nothing.
    default:
        return false;
    }
}

bool CandidateWork::isKouho(int n) const
{
    // The search starts after the placeholder in entry 0.
    return std::find(Kouho_No.begin() + 1, Kouho_No.end(), n) != Kouho_No.end();
}

std::array<std::int16_t, 15> Sosu_No_Table()
{
    return {0, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};
}

namespace {

// Entries 1..count of a group as two-digit texts, sorted; written back sorted.
QStringList SortGroup(NumberGroup& group, int count)
{
    QStringList items;
    // The bound on the group size keeps a count larger than the group inside it. Entry 0 and any
    // entries past the count are left as they were.
    for (int i = 1; i <= count && i < static_cast<int>(group.size()); ++i)
        items << TwoDigits(group[static_cast<size_t>(i)]);
    SortText(items);
    for (int p = 0; p < items.size(); ++p)
        group[static_cast<size_t>(p) + 1] = static_cast<std::int16_t>(items[p].toInt());
    return items;
}

}  // namespace

CandidateWork Candidate_Work_Make(const std::array<std::int16_t, 15>& Sosu_No, const SixNumbers& newest)
{
    CandidateWork w;
    // 1. Distinct candidates: axis, then linked, then other numbers, each once.
    QStringList items;
    const std::array<std::pair<const NumberGroup*, int>, 3> groups{
        {{&Sel_No_TBL1, Sel_No_Cnt1}, {&Sel_No_TBL2, Sel_No_Cnt2}, {&Sel_No_TBL3, Sel_No_Cnt3}}};
    for (const auto& [group, count] : groups) {
        for (int i = 1; i <= count && i < static_cast<int>(group->size()); ++i) {
            const std::int16_t n = (*group)[static_cast<size_t>(i)];
            const QString t = TwoDigits(n);
            if (!items.contains(t)) {
                items << t;
                w.Kouho_No.push_back(n);
            }
        }
    }
    SortText(items);
    // 2. Prime candidates, ascending.
    for (const QString& t : items) {
        const int n = t.toInt();
        // Entry 0 of the prime table is skipped, so 0 is never taken for a prime.
        if (std::find(Sosu_No.begin() + 1, Sosu_No.end(), n) != Sosu_No.end())
            w.Sosu_Str << QString::number(n);
    }
    // 3. A candidate and one of its doubles (x2, x4, x8, ...).
    for (const QString& t : items) {
        // 5 is checked against 10, 20, 40 and 80. The test against 43 comes before each doubling,
        // so the last double checked can lie above 43.
        for (int n = t.toInt(); n > 0 && n <= 43 && !w.Baisu_Flg;) {
            n *= 2;
            w.Baisu_Flg = items.contains(TwoDigits(n));
        }
        if (w.Baisu_Flg)
            break;
    }
    // 4. A two-digit candidate with its digits swapped.
    for (const QString& t : items) {
        const int n = t.toInt();
        // This leaves out single digits, repeated digits such as 22, and numbers ending in 0; 13
        // together with 31 sets the flag.
        if (n >= 10 && n / 10 != n % 10 && n % 10 != 0 && items.contains(TwoDigits((n % 10) * 10 + n / 10))) {
            w.Irekae_Flg = true;
            break;
        }
    }
    // 5. The newest draw of the period.
    for (size_t i = 0; i < 6; ++i)
        w.Zenkai_No[i + 1] = static_cast<std::int16_t>(newest[i]);
    // 6. Group texts; excluded, axis and linked numbers sorted in place.
    w.txtGroup[1] = items.join(QLatin1Char(','));
    w.txtGroup[4] = SortGroup(Sel_No_TBL4, Sel_No_Cnt4).join(QLatin1Char(','));
    w.txtGroup[2] = SortGroup(Sel_No_TBL1, Sel_No_Cnt1).join(QLatin1Char(','));
    w.txtGroup[3] = SortGroup(Sel_No_TBL2, Sel_No_Cnt2).join(QLatin1Char(','));
    // 7. Other numbers sorted in place; the work list keeps them.
    w.lstNo_W = SortGroup(Sel_No_TBL3, Sel_No_Cnt3);
    return w;
}

}  // namespace ruzi
