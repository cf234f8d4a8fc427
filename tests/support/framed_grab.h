#pragma once
// Pictures of shown windows for a look: taken once the window is painted, never after a
// fixed wait, and refused when they show nothing (null, a pixel, all one colour). Under a
// real X server a framed picture is taken from the screen, with the window manager's frame
// and title bar where one frames the window; it is taken once the window is on top, its
// inside on the screen exactly the window's own picture, so it never shows what covers the
// window's place or where the window stood before it moved. Elsewhere a picture is the
// window alone.
#include "support/wait_until.h"

#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <optional>

class QWidget;

namespace ruzi::test {

enum class Frame {
    Without,  // the window as it paints itself
    With,     // with the window manager's frame and title bar, from the screen (xcb only)
};

// Why `picture` shows no window: it is null, a pixel or all one colour; empty when it
// shows something.
QString EmptyPictureReason(const QImage& picture);

// Why `framed`, a picture of the screen around a window, does not show the window: the
// part of `framed` where the window's inside stands (from `insideAt`, clipped to `framed`)
// is not the same there as `own`, the window's own picture. Empty when every pixel of it
// is the same.
QString InsideDifferenceReason(const QImage& framed, const QImage& own, const QPoint& insideAt);

// Where the X server holds a top-level window, in root coordinates: its own area and the
// outermost window that holds it (the window manager's frame).
struct OnServer {
    QRect inside;
    QRect frame;
};

// Where the X server holds the top-level window `window` (the window itself as its frame
// where no window manager frames it); nothing off X11 or before it has a native window.
std::optional<OnServer> ServerPlaceOf(QWidget* window);

// Why the X server does not hold a window where the program has it (its own area `inside`,
// in the frame `extents` that the window manager announced): its own area elsewhere or of
// another size (a size or place the window manager has not taken yet), or a frame that does
// not fit around it. Empty when it does.
QString ServerPlaceReason(const QRect& inside, const QMargins& extents, const OnServer& server);

// Whether a window manager runs on the X server (it has announced itself on the screen).
bool WindowManagerRuns();

// A picture of `window` once it is shown, exposed on the screen and painted: the size of
// the window (or of its frame on the screen), not empty, and for a framed picture its
// inside the window's own picture (and, when a window manager runs, the frame there, once
// the X server holds the window at the place and size the program gave it last, in a frame
// that fits it). A null picture, with the reason in `why`, when there is none within `limitMs`.
QPixmap GrabWhenPainted(QWidget* window, Frame frame = Frame::Without, QString* why = nullptr,
                        int limitMs = kWaitLimitMs);

// The picture of `window` (GrabWhenPainted) written to `file`; a failure says why not.
::testing::AssertionResult SavePicture(QWidget* window, const QString& file, Frame frame = Frame::Without);

// The whole screen written to `file`, once `window` on it is painted; a failure says why not.
::testing::AssertionResult SaveScreen(QWidget* window, const QString& file);

// The framed picture where there is a window manager to frame it, the window alone elsewhere.
inline QPixmap GrabWithFrame(QWidget* window) { return GrabWhenPainted(window, Frame::With); }

}  // namespace ruzi::test
