#pragma once
// The number groups in the settings file: writing the groups in force under a key prefix
// and reading them back, the check whether saved groups exist, and the start-up restore
// for the same next draw.
#include "selection/number_groups.h"

#include <QString>
#include <cstdint>

namespace ruzi {

// Writes the mode code, the five counts and the entries of the groups in force under
// `prefix` ("" current groups, "S_" saved groups), in this order: "Sel_No_Syu",
// "Sel_No_Cnt", "Sel_No_Cnt1".."Sel_No_Cnt4", then the entries of each group
// ("Sel_No_TBL_01", ..., "Sel_No_TBL4_nn"), codes and counts formatted "0", entries "00".
// Keys of a longer earlier save stay; the read takes exactly count entries.
void Groups_Write(const QString& prefix);
// Reads the groups stored under `prefix`; the mode code defaults to `defaultMode`.
// Values that are not numbers read as 0; the result is not yet checked (replace does).
NumberGroups::Snapshot Groups_Read(const QString& prefix, int defaultMode);
// Saved groups exist: "S_Sel_No_Syu" (default "0") is not 0.
bool Groups_Saved();
// The start-up restore: when the stored "Now_Time" equals `nowTime` the current groups
// are read back (and checked), otherwise every group is emptied in mode 4. The keys in
// the file are left as they are. True when the groups were restored.
bool Groups_Restore(NumberGroups& groups, std::int32_t nowTime);

}  // namespace ruzi
