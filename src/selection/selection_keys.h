#pragma once
// Settings keys of the candidate selection.
//
// The number groups are kept under two sets of keys of one form: the current groups
// ("Sel_No_Syu", "Sel_No_Cnt", "Sel_No_Cnt1".."Sel_No_Cnt4", "Sel_No_TBL_01",
// "Sel_No_TBL1_01", ...) restored at start-up for the same next draw, and the saved
// groups (the same names after "S_") that 呼 brings back. The entry keys are built from
// the prefix, the table name and the entry's index formatted "00".
#include "platform/ini_keys.h"

#include <QString>

namespace ruzi {

inline constexpr const char* kCurrentGroupsPrefix = "";
inline constexpr const char* kSavedGroupsPrefix = "S_";

// The next draw number at the last exit (or draw import); the number groups stored in
// the file belong to it.
inline constexpr IniKey Now_Time_Key{"Now_Time", "0"};

// The current number groups as the condition window stores them and the start-up reads
// them back.
inline constexpr IniKey Sel_No_Syu_Key{"Sel_No_Syu", "4"};
// Count of group `group` (0 the six direct picks, 1 axis, 2 linked, 3 other, 4 excluded):
// "Sel_No_Cnt", "Sel_No_Cnt1" .. "Sel_No_Cnt4"; default "0".
QString selNoCntKey(int group);
// Entry `index` (from 1) of group `group`: "Sel_No_TBL_01", "Sel_No_TBL1_01" ..; default "0".
QString selNoTblKey(int group, int index);

}  // namespace ruzi
