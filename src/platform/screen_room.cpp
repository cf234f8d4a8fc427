#include "platform/screen_room.h"

#include "platform/application_filter.h"
#include "platform/window_frame.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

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

// Where a frame of `length` starts along one axis, centred over the owner's span
// [ownerStart, ownerStart + ownerLength) and within the room's span as far as it fits.
int centredWithin(int ownerStart, int ownerLength, int length, int roomStart, int roomLength)
{
    const int centred = ownerStart + (ownerLength - length) / 2;
    return std::max(roomStart, std::min(centred, roomStart + roomLength - length));
}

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

// Dialogs opened over a window stand with their frame centred over its frame. A dialog is
// placed when its native window is about to be mapped (the QWindow's show, which comes after
// the dialog's own show handler, where Qt sets it by its guess and a box fits its lines):
// its size is final then, and the window manager maps it where it was put. Its frame is
// taken to be the one it had before, or else its owner's (a window manager frames both
// alike, bar a resizable window's handle). When the window manager announces its frame
// and the frame is another, it is placed again for it, if it still stands where it was
// put (the user has not moved it).
class DialogsCentred : public QObject {
public:
    explicit DialogsCentred(QObject* parent) : QObject(parent)
    {
        if (FrameAnnouncements* frames = FrameAnnouncements::instance())
            connect(frames, &FrameAnnouncements::announced, this, &DialogsCentred::framed);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWindowType() && !event->spontaneous())
            placeOnMap(static_cast<QWindow*>(watched));
        else if (event->type() == QEvent::Hide && !waiting_.empty() && watched->isWidgetType())
            forget(static_cast<QWidget*>(watched));
        return false;
    }

private:
    struct Placed {
        QPointer<QDialog> dialog;
        QMargins assumed;  // the frame it was placed for
        QPoint at;         // where its own area was put
    };

    static QWidget* ownerOf(const QDialog* dialog)
    {
        return dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    }

    // Puts `dialog`'s own area where its frame, `frame` around it, is centred over its owner.
    static QPoint centre(QDialog* dialog, const QMargins& frame)
    {
        const QWidget* owner = ownerOf(dialog);
        const QPoint at = centredOver(frameRectOf(owner), dialog->size(), frame, roomOf(owner));
        // Not a place the program chose: the dialog is centred again at its next show, and
        // its size still follows its layout.
        const bool resized = dialog->testAttribute(Qt::WA_Resized);
        dialog->setGeometry(QRect(at, dialog->size()));
        dialog->setAttribute(Qt::WA_Resized, resized);
        dialog->setAttribute(Qt::WA_Moved, false);
        return at;
    }

    void placeOnMap(QWindow* native)
    {
        auto* dialog = qobject_cast<QDialog*>(QWidget::find(native->winId()));
        // A dialog the program moved itself keeps its place (QDialog leaves it alone too).
        if (!dialog || !dialog->isWindow() || !ownerOf(dialog) || dialog->testAttribute(Qt::WA_Moved) ||
            (dialog->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) ||
            roomOf(ownerOf(dialog)).isEmpty())
            return;
        // (A window manager may leave an empty frame on a window it no longer shows.)
        const std::optional<QMargins> had = announcedFrame(dialog);
        const QMargins assumed = had && !had->isNull() ? *had : frameMarginsOf(ownerOf(dialog));
        const QPoint at = centre(dialog, assumed);
        forget(dialog);
        if (framesAnnounced())
            waiting_.push_back({dialog, assumed, at});
    }

    // The window manager announced the frame of native window `window`.
    void framed(quintptr window)
    {
        const auto it = std::find_if(waiting_.begin(), waiting_.end(), [window](const Placed& p) {
            return p.dialog && p.dialog->internalWinId() == window;
        });
        if (it == waiting_.end())
            return;
        const Placed placed = *it;
        const std::optional<QMargins> frame = announcedFrame(placed.dialog);
        const QWindow* native = placed.dialog->windowHandle();
        if (!frame || (frame->isNull() && !(native && native->isExposed())))
            return;
        waiting_.erase(it);
        if (*frame != placed.assumed && placed.dialog->isVisible() && placed.dialog->geometry().topLeft() == placed.at)
            centre(placed.dialog, *frame);
    }

    void forget(const QWidget* dialog)
    {
        waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                      [dialog](const Placed& p) { return !p.dialog || p.dialog == dialog; }),
                       waiting_.end());
    }

    std::vector<Placed> waiting_;  // placed, its frame not yet announced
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

QPoint centredOver(const QRect& ownerFrame, const QSize& size, const QMargins& frame, const QRect& room)
{
    const QSize outer = size.grownBy(frame);
    return QPoint(centredWithin(ownerFrame.x(), ownerFrame.width(), outer.width(), room.x(), room.width()),
                  centredWithin(ownerFrame.y(), ownerFrame.height(), outer.height(), room.y(), room.height())) +
           QPoint(frame.left(), frame.top());
}

void installKeepWithinScreenRoom() { installApplicationFilterOnce<GrowthWithinRoom>(); }

void installCentreOverOwner() { installApplicationFilterOnce<DialogsCentred>(); }

}  // namespace ruzi
