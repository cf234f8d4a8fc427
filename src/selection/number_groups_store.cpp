/*
 * Maps each of the five groups to a key suffix by its position in kOrder, and moves the groups
 * between the settings file and NumberGroups. Groups_Write takes the model's counts and numbers
 * and writes them. Groups_Read builds an unchecked snapshot, and Groups_Restore hands one to
 * replace only when the file's Now_Time matches. Every stored value passes through StoredNumber,
 * so text that is not a number reads as 0.
 */
#include "selection/number_groups_store.h"

#include "core/globals.h"
#include "platform/ini_file.h"
#include "platform/vb_value.h"
#include "selection/selection_keys.h"

#include <algorithm>
#include <array>

namespace ruzi {

namespace {

// Table and count names of the five groups, in the order they are written.
constexpr std::array<NoGroup, 5> kOrder{NoGroup::Six, NoGroup::Axis, NoGroup::Linked, NoGroup::Other,
                                        NoGroup::Excluded};
// Index g in kOrder picks suffix g: the six picks take none, Axis "1", and so on up to Excluded
// "4".
constexpr std::array<const char*, 5> kSuffix{"", "1", "2", "3", "4"};

QString CntKey(const QString& prefix, size_t g)
{
    return prefix + QStringLiteral("Sel_No_Cnt") + QLatin1String(kSuffix[g]);
}

QString TblKey(const QString& prefix, size_t g, int i)
{
    // For example, prefix "S_", g 4 and i 12 give "S_Sel_No_TBL4_12", while g 0 and i 1 give
    // "Sel_No_TBL_01".
    return prefix + QStringLiteral("Sel_No_TBL") + QLatin1String(kSuffix[g]) + QLatin1Char('_') +
           Format(i, QStringLiteral("00"));
}

// A stored number: its numeric prefix, rounded to a whole number, kept in 16 bits.
int StoredNumber(const QString& text)
{
    // For example, "12abc" reads 12 and "abc" reads 0.
    return std::clamp(CInt(Val(text)), -32768, 32767);
}

}  // namespace

void Groups_Write(const QString& prefix)
{
    INI_Write(Ini_File, prefix + QStringLiteral("Sel_No_Syu"), Format(Sel_No_Syu, QStringLiteral("0")));
    for (size_t g = 0; g < kOrder.size(); ++g)
        INI_Write(Ini_File, CntKey(prefix, g),
                  Format(NumberGroups::Count(kOrder[g]), QStringLiteral("0")));
    for (size_t g = 0; g < kOrder.size(); ++g) {
        const std::vector<int> numbers = NumberGroups::Numbers(kOrder[g]);
        for (size_t i = 0; i < numbers.size(); ++i)
            INI_Write(Ini_File, TblKey(prefix, g, static_cast<int>(i) + 1),
                      Format(numbers[i], QStringLiteral("00")));
    }
}

NumberGroups::Snapshot Groups_Read(const QString& prefix, int defaultMode)
{
    NumberGroups::Snapshot s;
    s.mode = StoredNumber(INI_Read(Ini_File, prefix + QStringLiteral("Sel_No_Syu"),
                                   Format(defaultMode, QStringLiteral("0"))));
    std::array<int, 5> counts{};
    for (size_t g = 0; g < kOrder.size(); ++g)
        // No group holds more than the 43 numbers; a larger stored count is not read
        // key by key.
        counts[g] = std::clamp(StoredNumber(INI_Read(Ini_File, CntKey(prefix, g), QStringLiteral("0"))),
                               0, 43);
    for (size_t g = 0; g < kOrder.size(); ++g)
        for (int i = 1; i <= counts[g]; ++i)
            s.groups[g].push_back(StoredNumber(INI_Read(Ini_File, TblKey(prefix, g, i), QStringLiteral("0"))));
    return s;
}

bool Groups_Saved()
{
    return StoredNumber(INI_Read(Ini_File, QString::fromLatin1(kSavedGroupsPrefix) + QStringLiteral("Sel_No_Syu"),
                                 QStringLiteral("0"))) != 0;
}

bool Groups_Restore(NumberGroups& groups, std::int32_t nowTime)
{
    const double stored = Val(INI_Read(Ini_File, Now_Time_Key));
    // Compared as numbers after Val, so "1234" and "1234.0" both match 1234; any other value
    // discards the stored groups.
    if (stored != static_cast<double>(nowTime)) {
        groups.reset();
        return false;
    }
    // replace runs Sanitize and emits changed(); a stored mode code that is not valid becomes 4
    // there.
    groups.replace(Groups_Read(QString::fromLatin1(kCurrentGroupsPrefix), 4));
    return true;
}

}  // namespace ruzi
