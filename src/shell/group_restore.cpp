#include "shell/group_restore.h"

#include "core/globals.h"
#include "platform/vb_value.h"
#include "selection/selection_keys.h"

#include <array>
#include <bitset>
#include <cmath>
#include <optional>

namespace ruzi {

namespace {

constexpr int kGroups = 5;
// Most numbers a group can hold: six picks, three axis numbers, thirty excluded; the
// linked and other groups are limited only by the 43 numbers.
constexpr std::array<int, kGroups> kLimit{6, 3, 43, 43, 30};

// A stored whole number as the old 16-bit read took it; nothing when it is not one.
std::optional<int> StoredInt(const QString& text)
{
    const double v = RoundHalfEven(Val(text));
    if (!std::isfinite(v) || v < -32768 || v > 32767)
        return std::nullopt;
    return static_cast<int>(v);
}

std::array<NumberGroup*, kGroups> Groups()
{
    return {&Sel_No_TBL, &Sel_No_TBL1, &Sel_No_TBL2, &Sel_No_TBL3, &Sel_No_TBL4};
}
std::array<std::int16_t*, kGroups> Counts()
{
    return {&Sel_No_Cnt, &Sel_No_Cnt1, &Sel_No_Cnt2, &Sel_No_Cnt3, &Sel_No_Cnt4};
}

bool ValidMode(int m) { return (m >= 1 && m <= 4) || (m >= 51 && m <= 54); }

// Groups that may hold the same number: axis with linked, linked with other.
bool MayShare(int a, int b)
{
    if (a > b)
        std::swap(a, b);
    return (a == 1 && b == 2) || (a == 2 && b == 3);
}

}  // namespace

void clearNumberGroups()
{
    Sel_No_Syu = 4;
    for (NumberGroup* g : Groups())
        *g = NumberGroup{0};
    for (std::int16_t* c : Counts())
        *c = 0;
}

bool restoreNumberGroups(std::int32_t nowTime)
{
    const auto stored = StoredInt(INI_Read(Ini_File, Now_Time_Key));
    if (!stored || *stored != nowTime) {
        clearNumberGroups();
        return false;
    }
    const auto mode = StoredInt(INI_Read(Ini_File, Sel_No_Syu_Key));
    std::array<NumberGroup, kGroups> read;
    std::array<std::bitset<44>, kGroups> member;
    bool ok = mode && ValidMode(*mode);
    for (int g = 0; g < kGroups && ok; ++g) {
        const auto cnt = StoredInt(INI_Read(Ini_File, selNoCntKey(g), QStringLiteral("0")));
        ok = cnt && *cnt >= 0 && *cnt <= kLimit[static_cast<size_t>(g)];
        read[static_cast<size_t>(g)] = NumberGroup{0};
        for (int i = 1; ok && i <= *cnt; ++i) {
            const auto n = StoredInt(INI_Read(Ini_File, selNoTblKey(g, i), QStringLiteral("0")));
            ok = n && *n >= 1 && *n <= 43 && !member[static_cast<size_t>(g)].test(static_cast<size_t>(*n));
            for (int other = 0; ok && other < g; ++other)
                ok = !member[static_cast<size_t>(other)].test(static_cast<size_t>(*n)) || MayShare(other, g);
            if (ok) {
                member[static_cast<size_t>(g)].set(static_cast<size_t>(*n));
                read[static_cast<size_t>(g)].push_back(static_cast<std::int16_t>(*n));
            }
        }
    }
    if (!ok) {
        clearNumberGroups();
        return false;
    }
    Sel_No_Syu = static_cast<std::int16_t>(*mode);
    const auto groups = Groups();
    const auto counts = Counts();
    for (size_t g = 0; g < kGroups; ++g) {
        *groups[g] = read[g];
        *counts[g] = static_cast<std::int16_t>(read[g].size() - 1);
    }
    return true;
}

}  // namespace ruzi
