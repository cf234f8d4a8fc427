#pragma once
// The contrast ratio of two colours as the usual readability guidelines define it: from
// 1 (the same) to 21 (black on white); text of 3 and more reads at grid sizes.
#include <QColor>
#include <algorithm>
#include <cmath>

namespace ruzi::test {

inline double RelativeLuminance(const QColor& c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

inline double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace ruzi::test
