#pragma once
// Rounding of currency values to whole numbers.
#include "platform/vb_value.h"

namespace ruzi {

// Rounds half away from zero to a whole number: Fix(x + Sgn(x) * 0.5) in currency
// arithmetic (2.5 gives 3, -2.5 gives -3, 2.4999 gives 2, -0.5 gives -1).
Currency Shisya_Gonyu(Currency x);
// The same for a number, taken as a currency value first (CCur: four decimals).
double Shisya_Gonyu(double x);

}  // namespace ruzi
