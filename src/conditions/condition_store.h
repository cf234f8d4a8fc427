#pragma once
// What the condition window's close writes besides the conditions: the selection mode
// and the five number groups, and the writing of a list of settings with a check that
// each one reached the settings file.
#include "platform/ini_file.h"

#include <QString>
#include <utility>
#include <vector>

namespace ruzi {

using SettingList = std::vector<std::pair<QString, QString>>;

// "Sel_No_Syu", "Sel_No_Cnt", "Sel_No_Cnt1".."Sel_No_Cnt4", then the entries 1..count of
// each group ("Sel_No_TBL_01" = "07"), from the shared number groups; unless Sel_No_Syu
// is 4 the same again under keys beginning with "S_".
SettingList Number_Group_Settings();

// Writes the settings in order into Ini_File in one write of the file. A file that cannot
// be written is told by the settings writer (once in a run); a text with a character the
// file cannot hold is left out (the others are still written) and is the caller's to tell.
IniWriteAll Write_Settings(const SettingList& settings);

}  // namespace ruzi
