#pragma once
// Pictures of shown windows for a look: taken once the window is painted, never after a
// fixed wait, and refused when they show nothing (null, a pixel, all one colour). Under a
// real X server with a window manager a picture may take the window's frame and title bar
// from the screen; elsewhere it is the window alone.
#include <QImage>
#include <QPixmap>
#include <QString>
#include <gtest/gtest.h>

class QWidget;

namespace ruzi::test {

enum class Frame {
    Without,  // the window as it paints itself
    With,     // with the window manager's frame and title bar, from the screen (xcb only)
};

// Why `picture` shows no window: it is null, a pixel or all one colour; empty when it
// shows something.
QString EmptyPictureReason(const QImage& picture);

// A picture of `window` once it is shown, exposed on the screen and painted: the size of
// the window (or of its frame on the screen), not empty. A null picture, with the reason
// in `why`, when there is none within the generous limit of a test's wait.
QPixmap GrabWhenPainted(QWidget* window, Frame frame = Frame::Without, QString* why = nullptr);

// The picture of `window` (GrabWhenPainted) written to `file`; a failure says why not.
::testing::AssertionResult SavePicture(QWidget* window, const QString& file, Frame frame = Frame::Without);

// The whole screen written to `file`, once `window` on it is painted; a failure says why not.
::testing::AssertionResult SaveScreen(QWidget* window, const QString& file);

// The framed picture where there is a window manager to frame it, the window alone elsewhere.
inline QPixmap GrabWithFrame(QWidget* window) { return GrabWhenPainted(window, Frame::With); }

}  // namespace ruzi::test
