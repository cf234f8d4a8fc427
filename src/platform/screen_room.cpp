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
    // The window's size once its layout has had its say, and its frame: the one the window
    // manager has drawn, or a usual one before it has.
    const QSize size = window->size().expandedTo(window->minimumSizeHint());
    const bool framed = window->frameGeometry().size() != window->size();
    const QSize frame = framed ? window->frameGeometry().size().expandedTo(size) : size + kUsualFrame;
    const QPoint frameAt(room.x() + std::max((room.width() - frame.width()) / 2, 0),
                         room.y() + std::max((room.height() - frame.height()) / 2, 0));
    // The window's own area is placed inside that frame. (A position given as the frame's
    // is not kept by every path to the window manager: a window whose native window exists
    // before its first show takes it as its own area's, title bar off the screen.)
    const QPoint inside = framed ? window->geometry().topLeft() - window->frameGeometry().topLeft() : kUsualFrameInside;
    window->setGeometry(QRect(frameAt + inside, window->size()));
}

}  // namespace ruzi
