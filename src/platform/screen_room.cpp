#include "platform/screen_room.h"

#include "platform/application_filter.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace ruzi {

namespace {

QRect roomOf(const QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

bool isFramed(const QWidget* window) { return window->frameGeometry().size() != window->size(); }

// Where the window's frame starts along one axis so that it lies within the room's span
// [roomStart, roomStart + roomLength): where it is when it fits there, else as far back
// as it must, never before the room's start.
int withinSpan(int start, int length, int roomStart, int roomLength)
{
    if (start + length <= roomStart + roomLength)
        return start;
    return std::max(roomStart, roomStart + roomLength - length);
}

// The program makes a shown window larger: it keeps within the room. A window that
// changes its size in steps (each control it shows lays it out again) is kept within the
// room once, for the size it ends at, on the next pass of the event loop; a window that
// ends no larger than it started stays where it is.
class GrowthWithinRoom : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A size the window system reports (the user dragging the frame) comes as a
        // spontaneous event; the program's own resizing does not.
        if (event->type() != QEvent::Resize || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        const Qt::WindowType type = window->windowType();
        if ((type != Qt::Window && type != Qt::Dialog) || !window->isVisible())
            return false;
        for (const Resized& r : resized_)
            if (r.window == window)
                return false;
        resized_.push_back({window, static_cast<QResizeEvent*>(event)->oldSize()});
        if (resized_.size() == 1)
            QMetaObject::invokeMethod(this, &GrowthWithinRoom::settle, Qt::QueuedConnection);
        return false;
    }

private:
    struct Resized {
        QPointer<QWidget> window;
        QSize before;  // its size before the first step
    };

    void settle()
    {
        const std::vector<Resized> resized = std::exchange(resized_, {});
        for (const Resized& r : resized)
            if (r.window && r.window->isVisible() &&
                (r.window->width() > r.before.width() || r.window->height() > r.before.height()))
                keepWithinScreenRoom(r.window);
    }

    std::vector<Resized> resized_;
};

}  // namespace

void placeWithinScreenRoom(QWidget* window)
{
    const QRect room = roomOf(window);
    if (room.isEmpty())
        return;
    // The window's size once its layout has had its say, and its frame: the one the window
    // manager has drawn, or a usual one before it has.
    const QSize size = window->size().expandedTo(window->minimumSizeHint());
    const bool framed = isFramed(window);
    const QSize frame = framed ? window->frameGeometry().size().expandedTo(size) : size + kUsualFrame;
    const QPoint frameAt(room.x() + std::max((room.width() - frame.width()) / 2, 0),
                         room.y() + std::max((room.height() - frame.height()) / 2, 0));
    // The window's own area is placed inside that frame. (A position given as the frame's
    // is not kept by every path to the window manager: a window whose native window exists
    // before its first show takes it as its own area's, title bar off the screen.)
    const QPoint inside = framed ? window->geometry().topLeft() - window->frameGeometry().topLeft() : kUsualFrameInside;
    window->setGeometry(QRect(frameAt + inside, window->size()));
}

void keepWithinScreenRoom(QWidget* window)
{
    const QRect room = roomOf(window);
    if (room.isEmpty() || (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // The frame the window manager has drawn, or a usual one around the window before it has.
    const QRect frame = isFramed(window) ? window->frameGeometry()
                                         : QRect(window->geometry().topLeft() - kUsualFrameInside,
                                                 window->size() + kUsualFrame);
    const QPoint shift(withinSpan(frame.x(), frame.width(), room.x(), room.width()) - frame.x(),
                       withinSpan(frame.y(), frame.height(), room.y(), room.height()) - frame.y());
    if (!shift.isNull())
        window->setGeometry(window->geometry().translated(shift));
}

void installKeepWithinScreenRoom() { installApplicationFilterOnce<GrowthWithinRoom>(); }

}  // namespace ruzi
