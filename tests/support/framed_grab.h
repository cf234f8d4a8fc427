#pragma once
// A picture of a shown window with the window manager's frame and title bar around it,
// taken from the screen (under a real X server with a window manager); elsewhere the
// window alone.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>

namespace ruzi::test {

inline QPixmap GrabWithFrame(QWidget* window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return window->grab();
    // Let the window manager map, place and decorate the window.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 400) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    const QRect frame = window->frameGeometry();
    QScreen* screen = window->screen();
    return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

}  // namespace ruzi::test
