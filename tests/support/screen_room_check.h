#pragma once
// Where a top-level window stands on its screen: its frame within the room the screen keeps
// for windows (the screen less its desktop panels), as far as the frame fits in it.
#include "platform/screen_room.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>

namespace ruzi::test {

// Waits until the window manager (or the offscreen platform) has put
// `window` on the screen, at most ten seconds.
inline bool WaitUntilExposed(QWidget* window)
{
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return window->windowHandle() && window->windowHandle()->isExposed();
}

// Empty when the frame of `window` lies within its screen's available area along each
// axis where it fits, and starts at the area's edge (or a usual frame's room inside it)
// along one where it does not; else a line that says where it stands.
inline QString FrameOutsideScreenRoom(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return QStringLiteral("no screen");
    const QRect room = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const auto along = [](int start, int length, int roomStart, int roomLength) {
        return start >= roomStart && (length <= roomLength ? start + length <= roomStart + roomLength
                                                            : start <= roomStart + kUsualFrame.height());
    };
    if (along(frame.x(), frame.width(), room.x(), room.width()) &&
        along(frame.y(), frame.height(), room.y(), room.height()))
        return QString();
    return QStringLiteral("%1: frame (%2,%3 %4×%5) outside the room (%6,%7 %8×%9)")
        .arg(window->objectName())
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height())
        .arg(room.x())
        .arg(room.y())
        .arg(room.width())
        .arg(room.height());
}

}  // namespace ruzi::test
