#pragma once
// Settings keys of the candidate selection.
//
// The number groups are kept under two sets of keys of one form: the current groups
// ("Sel_No_Syu", "Sel_No_Cnt", "Sel_No_Cnt1".."Sel_No_Cnt4", "Sel_No_TBL_01",
// "Sel_No_TBL1_01", ...) restored at start-up for the same next draw, and the saved
// groups (the same names after "S_") that 呼 brings back. The entry keys are built from
// the prefix, the table name and the entry's index formatted "00".
#include "platform/ini_keys.h"

namespace ruzi {

inline constexpr const char* kCurrentGroupsPrefix = "";
inline constexpr const char* kSavedGroupsPrefix = "S_";

}  // namespace ruzi
