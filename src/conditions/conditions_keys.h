#pragma once
// Settings keys of the condition window. The 250 condition keys are formed from the
// control names of condition_defs.h (Condition_Key) with the defaults given there; the
// keys below are the number groups that the window's close writes for the main window's
// start-up and, outside the six-number mode, again as the saved copy under "S_".
#include "platform/ini_keys.h"

namespace ruzi::condition_keys {

// Counts: the prefix alone ("Sel_No_Cnt") and with the group 1 to 4 ("Sel_No_Cnt1").
inline constexpr const char* Sel_No_Cnt = "Sel_No_Cnt";
// Entries: the prefix followed by the position in two digits ("Sel_No_TBL1_01").
inline constexpr const char* Sel_No_TBL_Prefixes[5] = {"Sel_No_TBL_", "Sel_No_TBL1_", "Sel_No_TBL2_",
                                                      "Sel_No_TBL3_", "Sel_No_TBL4_"};
// Prefix of the saved copy.
inline constexpr const char* Saved_Prefix = "S_";

}  // namespace ruzi::condition_keys
