#include "platform/screen_room.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace ruzi {

void placeWithinScreenRoom(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    // Before the window manager has framed the window, its frame is the window itself.
    // The window's size once its layout has had its say, and its frame.
    const QSize size = window->size().expandedTo(window->minimumSizeHint());
    QSize frame = window->frameGeometry().size();
    frame = frame == window->size() ? size + kUsualFrame : frame.expandedTo(size);
    const int x = room.x() + std::max((room.width() - frame.width()) / 2, 0);
    const int y = room.y() + std::max((room.height() - frame.height()) / 2, 0);
    window->move(x, y);  // a window's position is its frame's
}

}  // namespace ruzi
