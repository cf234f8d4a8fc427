#pragma once
// The rebuild of the per-position attribute table KuraiA_Data that the condition window
// runs when it opens. It goes through this seam so that a test can put a hand-made table
// or a failure in its place.
#include <array>
#include <cstdint>
#include <functional>

namespace ruzi {

// Rebuilds KuraiA_Data for the current period from the prime table (entries 1 to 14);
// false after the failure was shown.
using KuraiA_Data_Builder = std::function<bool(const std::array<std::int16_t, 15>& Sosu_No)>;

// Replaces the rebuild (tests); an empty function goes back to the program's own.
void Set_KuraiA_Data_Builder(KuraiA_Data_Builder builder);
bool Make_KuraiA_Data(const std::array<std::int16_t, 15>& Sosu_No);

}  // namespace ruzi
