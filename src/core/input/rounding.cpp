#include "core/input/rounding.h"

#include <cstdlib>
#include <limits>

namespace ruzi {

Currency Shisya_Gonyu(Currency x)
{
    // Fix(x + Sgn(x) * 0.5) without leaving 64 bits: whole part plus one unit away from
    // zero when the fraction is at least a half.
    std::int64_t whole = x.units / Currency::kScale;
    const std::int64_t frac = x.units % Currency::kScale;
    if (frac >= Currency::kScale / 2)
        ++whole;
    else if (frac <= -Currency::kScale / 2)
        --whole;
    constexpr std::int64_t kMaxWhole = std::numeric_limits<std::int64_t>::max() / Currency::kScale;
    if (whole > kMaxWhole || whole < -kMaxWhole)
        whole = x.units / Currency::kScale;  // the rounded value does not fit: truncate
    return Currency::fromWhole(whole);
}

double Shisya_Gonyu(double x) { return Shisya_Gonyu(CCur(x)).toDouble(); }

}  // namespace ruzi
