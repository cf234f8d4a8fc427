#pragma once
// The smallest screen the program is made for: 1366×768, with a 40-pixel desktop panel;
// and where a window that has no owner to centre over is placed on its screen.
#include <QPoint>
#include <QSize>

class QWidget;

namespace ruzi {

// A usual window frame and title bar: 16 pixels across, 38 down; the window's own area
// starts 8 pixels right of the frame's left edge and 30 under its top.
inline constexpr QSize kUsualFrame{16, 38};
inline constexpr QPoint kUsualFrameInside{8, 30};

// The most a window's own area may take on the smallest screen: the screen less the
// desktop panel, and less a usual window frame and title bar.
inline constexpr QSize kWindowRoom{1366 - kUsualFrame.width(), 768 - 40 - kUsualFrame.height()};

// Places a top-level window that has no owner (the password window, the main window, the
// start's splash) in the middle of the room its screen keeps for windows, the screen less
// its desktop panels, with its frame (a usual one until the window manager has drawn it)
// inside that room as far as it fits. A dialog opened over its owner is centred over it
// by Qt and needs no call.
void placeWithinScreenRoom(QWidget* window);

}  // namespace ruzi
