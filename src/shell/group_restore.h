#pragma once
// The number groups at start-up: restored from the settings file when they were made for
// the coming draw, cleared otherwise. Plain logic over the shared group variables.
#include <cstdint>

namespace ruzi {

// Compares the stored "Now_Time" with `nowTime`. Equal: Sel_No_Syu and the five groups
// are read from the settings file and checked; unequal: six-number mode, every group
// empty. Stored groups that no click could have made (a number outside 1..43, a count
// beyond its group's limit, a number twice in a group or in two groups that exclude each
// other, an unknown mode) give the same empty start. Returns true when the stored groups
// were taken.
bool restoreNumberGroups(std::int32_t nowTime);

// Six-number mode with all five groups empty.
void clearNumberGroups();

}  // namespace ruzi
