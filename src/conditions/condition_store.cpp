/*
 * Collects the selection mode and number-group settings that the condition window writes on
 * closing, and passes a whole settings list to the INI writer in one call. Number_Group_Settings
 * reads the shared globals Sel_No_Syu, the five counts and the five NumberGroup tables, and
 * Write_Settings writes to Ini_File.
 */
#include "conditions/condition_store.h"

#include "conditions/conditions_keys.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "selection/selection_keys.h"

#include <array>

namespace ruzi {

namespace {

QString Two(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

SettingList Number_Group_Settings()
{
    namespace K = condition_keys;
    const std::array<const NumberGroup*, 5> groups{&Sel_No_TBL, &Sel_No_TBL1, &Sel_No_TBL2, &Sel_No_TBL3, &Sel_No_TBL4};
    const std::array<int, 5> counts{Sel_No_Cnt, Sel_No_Cnt1, Sel_No_Cnt2, Sel_No_Cnt3, Sel_No_Cnt4};
    SettingList one;
    one.emplace_back(Sel_No_Syu_Key.key(), QString::number(Sel_No_Syu));
    for (int g = 0; g < 5; ++g)
        one.emplace_back(QString::fromLatin1(K::Sel_No_Cnt) + (g ? QString::number(g) : QString()),
                         QString::number(counts[static_cast<size_t>(g)]));
    for (int g = 0; g < 5; ++g) {
        const NumberGroup& group = *groups[static_cast<size_t>(g)];
        // Entries start at 1, so index 0 of a group is never written. The size test caps a count
        // larger than the table: count 7 with size 6 writes positions 1 to 5.
        for (int p = 1; p <= counts[static_cast<size_t>(g)] && p < static_cast<int>(group.size()); ++p)
            one.emplace_back(QString::fromLatin1(K::Sel_No_TBL_Prefixes[g]) + Two(p), Two(group[static_cast<size_t>(p)]));
    }
    SettingList all = one;
    // The S_ copy repeats every key, Sel_No_Syu included, under the prefix; when Sel_No_Syu is 4
    // only the plain keys are returned.
    if (Sel_No_Syu != 4)
        for (const auto& [key, value] : one)
            all.emplace_back(QString::fromLatin1(K::Saved_Prefix) + key, value);
    return all;
}

IniWriteAll Write_Settings(const SettingList& settings) { return INI_Write_All(Ini_File, settings); }

}  // namespace ruzi
