/*
 * Reads the window manager's frame around top-level windows on X11 and reports when it changes.
 * FrameAnnouncements::instance lazily installs a native event filter that turns each
 * PropertyNotify for _NET_FRAME_EXTENTS into a queued announced(window) signal. announcedFrame
 * reads that property directly. frameMarginsOf falls back to the difference between Qt's geometry
 * and frameGeometry when the property or the X11 connection is absent.
 */
#include "platform/window_frame.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>

namespace ruzi {

namespace {

xcb_connection_t* x11Connection()
{
    // This is null when the application does not run on X11, which makes every X11 path here
    // return nothing or fall back.
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atom _NET_FRAME_EXTENTS (made when no window manager has made it yet).
xcb_atom_t frameExtentsAtom(xcb_connection_t* c)
{
    static xcb_atom_t atom = XCB_ATOM_NONE;
    // The atom is cached once found; a failed request leaves it at none, so the next call asks
    // again.
    if (atom == XCB_ATOM_NONE) {
        static constexpr char name[] = "_NET_FRAME_EXTENTS";
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
        if (reply)
            atom = reply->atom;
    }
    return atom;
}

// Watches the X events the program receives for a changed _NET_FRAME_EXTENTS and passes
// each on, once the event is handled.
class X11FrameAnnouncements : public FrameAnnouncements, public QAbstractNativeEventFilter {
public:
    explicit X11FrameAnnouncements(xcb_connection_t* c) : FrameAnnouncements(qApp), atom_(frameExtentsAtom(c))
    {
        qApp->installNativeEventFilter(this);
    }
    ~X11FrameAnnouncements() override { qApp->removeNativeEventFilter(this); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The mask drops the bit that marks events sent by another client, so those events match
        // too.
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* property = static_cast<const xcb_property_notify_event_t*>(message);
        if (atom_ == XCB_ATOM_NONE || property->atom != atom_)
            return false;
        const quintptr window = property->window;
        QMetaObject::invokeMethod(
            this, [this, window] { emit announced(window); }, Qt::QueuedConnection);
        // Returning false lets Qt go on handling the event.
        return false;
    }

private:
    xcb_atom_t atom_;
};

}  // namespace

FrameAnnouncements* FrameAnnouncements::instance()
{
    static FrameAnnouncements* watch = nullptr;
    // The watcher is created on first use and parented to the application; it stays null, and is
    // tried again on each call, while there is no application or no X11 connection.
    if (!watch && qApp)
        if (xcb_connection_t* c = x11Connection())
            watch = new X11FrameAnnouncements(c);
    return watch;
}

bool framesAnnounced() { return x11Connection() != nullptr; }

std::optional<QMargins> announcedFrame(const QWidget* window)
{
    xcb_connection_t* c = x11Connection();
    if (!c || !window->isWindow() || !window->internalWinId())
        return std::nullopt;
    const xcb_atom_t atom = frameExtentsAtom(c);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->internalWinId());
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, atom, XCB_ATOM_CARDINAL, 0, 4), nullptr), &std::free);
    // A missing property, or any shape other than four 32-bit cardinals, gives no answer.
    if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 4 * sizeof(std::uint32_t))
        return std::nullopt;
    // left, right, top, bottom
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // QMargins takes left, top, right and bottom, so the property's second and third values swap
    // places.
    return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]), static_cast<int>(v[3]));
}

QMargins frameMarginsOf(const QWidget* window)
{
    if (const auto announced = announcedFrame(window))
        return *announced;
    // The fallback frame is what frameGeometry adds around geometry on each side.
    const QRect inside = window->geometry();
    const QRect frame = window->frameGeometry();
    return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                    frame.bottom() - inside.bottom());
}

QRect frameRectOf(const QWidget* window) { return window->geometry().marginsAdded(frameMarginsOf(window)); }

}  // namespace ruzi
