#pragma once
// The smallest screen the program is made for: 1366×768, with a 40-pixel desktop panel;
// where a window that has no owner to centre over is placed on its screen; where a dialog
// opened over a window stands; and how a window that grows while it is shown keeps within
// the screen.
#include <QMargins>
#include <QPoint>
#include <QRect>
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
// start's splash, a box shown before any window) in the middle of the room its screen
// keeps for windows, the screen less its desktop panels, with its frame (a usual one until
// the window manager has drawn it) inside that room as far as it fits. A dialog opened
// over its owner is centred over it (installCentreOverOwner) and needs no call.
void placeWithinScreenRoom(QWidget* window);

// Where the own area of a dialog of `size` stands so that its frame (`frame` around it) is
// centred over `ownerFrame`, the frame of the window that opened it, and lies within `room`:
// a frame that would reach past an edge of the room stands at that edge, and one larger
// than the room starts at the room's top or left edge.
QPoint centredOver(const QRect& ownerFrame, const QSize& size, const QMargins& frame, const QRect& room);

// Installs, once, a filter on the application that stands every dialog opened over a window
// (a QDialog with a parent, the program's message boxes included) with its frame centred
// over that window's frame, each time it is shown, unless the program placed it itself
// (Qt would centre the dialog's own area over the owner's own area, which sets its frame a
// title bar higher). The dialog's frame is taken to be its owner's until the window manager
// has framed it; when its frame turns out otherwise, it is centred again for that frame, if
// it still stands where it was put. A dialog without an owner is left to Qt.
void installCentreOverOwner();

// Moves a shown window whose frame reaches past the bottom or the right edge of its
// screen's room up or left as far as it must for the frame to lie within the room, and no
// further than the room's top or left edge (a window larger than the room starts there).
// A window wholly within the room stays where it is.
void keepWithinScreenRoom(QWidget* window);

// Installs, once, a filter on the application that calls keepWithinScreenRoom whenever
// the program makes a shown window larger (a dialog that shows the panel of another
// choice, a window that enters another state): every such window keeps its buttons on the
// screen without a call of its own. A size the user drags with the frame is left alone.
void installKeepWithinScreenRoom();

}  // namespace ruzi
