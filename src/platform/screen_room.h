#pragma once
// The smallest screen the program is made for: 1366×768, with a 40-pixel desktop panel.
#include <QSize>

namespace ruzi {

// The most a window's own area may take on the smallest screen: the screen less the
// desktop panel, and less a usual window frame and title bar (16 pixels across, 38 down).
inline constexpr QSize kWindowRoom{1366 - 16, 768 - 40 - 38};

}  // namespace ruzi
