/*
 * Takes pictures of Qt windows for tests once they are painted. GrabWhenPainted waits for the
 * window to be exposed; when grabbing from an X11 screen under a window manager it then waits
 * until ServerPlaceOf, which climbs the X window tree to the frame below the root, agrees with the
 * window's geometry grown by the announced frame margins. It keeps grabbing until
 * EmptyPictureReason, the expected size and InsideDifferenceReason all pass. Each check returns an
 * empty string on success or a reason for the failure message, and SavePicture and SaveScreen turn
 * the outcome into gtest assertion results.
 */
#include "support/framed_grab.h"

#include "platform/window_frame.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMargins>
#include <QProcess>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

namespace ruzi::test {

namespace {

bool OnXcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window is shown and its native window is on the screen.
bool Exposed(QWidget* window)
{
    // A child widget is judged by its top-level window's native window; before that exists the
    // window counts as not exposed.
    const QWindow* native = window->window()->windowHandle();
    return window->isVisible() && native && native->isExposed();
}

xcb_connection_t* X11()
{
    // Null when the application does not run on X11, so callers return nothing.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// XCB replies are allocated with malloc and released with free.
template <class Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Where the X server has `id` (its outer edge, border included) in root coordinates.
std::optional<QRect> ServerRect(xcb_connection_t* c, xcb_window_t id, xcb_window_t root)
{
    // A null reply, for example for a window gone meanwhile, gives no rectangle.
    const XReply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, id), nullptr), &std::free);
    const XReply<xcb_translate_coordinates_reply_t> t(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, id, root, 0, 0), nullptr), &std::free);
    if (!g || !t)
        return std::nullopt;
    const int border = g->border_width;
    // The translated point is the inside's origin, so the border is subtracted: border 1 at 100,50
    // with 200×100 gives 99,49 202×102.
    return QRect(t->dst_x - border, t->dst_y - border, g->width + 2 * border, g->height + 2 * border);
}

// The part of the screen `r` covers.
QRect OnScreen(QWidget* window, const QRect& r)
{
    QScreen* screen = window->screen();
    return screen ? r.intersected(screen->geometry()) : r;
}

QString Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

std::optional<OnServer> ServerPlaceOf(QWidget* window)
{
    xcb_connection_t* c = X11();
    // Zero while the native window does not exist yet.
    const WId id = window->window()->internalWinId();
    if (!c || !id)
        return std::nullopt;
    auto outer = static_cast<xcb_window_t>(id);
    xcb_window_t root = XCB_WINDOW_NONE;
    // Climbs parents until the window directly below the root: under a window manager that is its
    // frame, without one the window itself.
    for (xcb_window_t w = outer;;) {
        const XReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr), &std::free);
        if (!tree)
            return std::nullopt;
        root = tree->root;
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE)
            break;
        outer = w = tree->parent;
    }
    const auto inside = ServerRect(c, static_cast<xcb_window_t>(id), root);
    const auto frame = ServerRect(c, outer, root);
    if (!inside || !frame)
        return std::nullopt;
    return OnServer{*inside, *frame};
}

QString ServerPlaceReason(const QRect& inside, const QMargins& extents, const OnServer& server)
{
    // Holds only when the inner area equals the program's geometry exactly and the frame equals it
    // grown by the announced margins; inside 100,100 400×300 with margins 1,30,1,1 needs the frame
    // at 99,70 402×331.
    if (server.inside == inside && server.frame == inside.marginsAdded(extents))
        return QString();
    return QStringLiteral("the window manager did not take the window's place and size %1: on the X server its "
                          "own area %2 and its frame %3")
        .arg(Text(inside), Text(server.inside), Text(server.frame));
}

QString EmptyPictureReason(const QImage& picture)
{
    if (picture.isNull())
        return QStringLiteral("no picture");
    // Smaller than 2×2 counts as empty; otherwise one pixel differing from the top-left one is
    // enough.
    if (picture.width() < 2 || picture.height() < 2)
        return QStringLiteral("a picture of %1×%2 pixels").arg(picture.width()).arg(picture.height());
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb first = rgb.pixel(0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (line[x] != first)
                return QString();
    }
    // Alpha is dropped and the colour is printed as six hex digits.
    return QStringLiteral("a picture all of one colour (#%1)").arg(first & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString InsideDifferenceReason(const QImage& framed, const QImage& own, const QPoint& insideAt)
{
    // Only the part of `own` that lies inside `framed` is compared.
    const QRect inside = QRect(insideAt, own.size()).intersected(framed.rect());
    if (inside.isEmpty())
        return QStringLiteral("the window's inside is not in the picture");
    const QImage a = framed.convertToFormat(QImage::Format_RGB32);
    const QImage b = own.convertToFormat(QImage::Format_RGB32);
    qsizetype differing = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* onScreen = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* painted = reinterpret_cast<const QRgb*>(b.constScanLine(y - insideAt.y()));
        // Alpha is masked off on both sides, so only colour differences count.
        for (int x = inside.left(); x <= inside.right(); ++x)
            if ((onScreen[x] & 0xFFFFFF) != (painted[x - insideAt.x()] & 0xFFFFFF))
                ++differing;
    }
    if (differing == 0)
        return QString();
    return QStringLiteral("a picture whose inside differs from the window's own picture in %1 of %2 pixels")
        .arg(differing)
        .arg(qsizetype(inside.width()) * inside.height());
}

bool WindowManagerRuns()
{
    // Computed once per process: true when xprop, within kWaitLimitMs, reports a window for the
    // root's _NET_SUPPORTING_WM_CHECK; false off X11 or when xprop fails.
    static const bool runs = [] {
        if (!OnXcb())
            return false;
        QProcess xprop;
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        return xprop.waitForFinished(kWaitLimitMs) && xprop.readAllStandardOutput().contains("window id");
    }();
    return runs;
}

QPixmap GrabWhenPainted(QWidget* window, Frame frame, QString* why, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    // Remaining milliseconds of one deadline shared by every wait below, never below zero.
    const auto left = [&deadline] { return static_cast<int>(std::max<qint64>(0, deadline.remainingTime())); };
    // Off X11 the widget's own grab is used even when a frame is asked for.
    const bool fromScreen = frame == Frame::With && OnXcb();
    QString reason = QStringLiteral("the window was not shown on the screen");
    QPixmap picture;
    QMargins margins;  // the window manager's frame, none without one
    bool ready = WaitUntil([window] { return Exposed(window); }, left());
    // A window manager frames the window after it maps it, and takes each new size and place
    // the program gives it in its own time: a picture from the screen is taken only while
    // the X server has the window where the program has it, at its size, in a frame that
    // fits it as announced. The title bar belongs to the picture.
    const bool managed = fromScreen && WindowManagerRuns();
    // Besides its result, sets margins and reason, which the grab and the failure message use.
    const auto taken = [&] {
        const auto extents = announcedFrame(window->window());
        const std::optional<OnServer> server = ServerPlaceOf(window);
        if (!extents || !server) {
            reason = QStringLiteral("the window manager did not frame the window");
            return false;
        }
        margins = *extents;
        reason = ServerPlaceReason(window->geometry(), margins, *server);
        return reason.isEmpty();
    };
    if (ready && managed)
        ready = WaitUntil(taken, left());
    if (ready) {
        const bool whole = WaitUntil(
            [&] {
                // (The program may have given it another size or place meanwhile.)
                if (managed && !taken())
                    return false;
                // Painted at the size it has now: a part the screen showed before the
                // window manager took the size is painted again.
                window->repaint();
                // In device pixels: 400×300 at ratio 2 expects 800×600.
                QSize expected = window->size() * window->devicePixelRatio();
                if (fromScreen) {
                    // From the screen: the window itself, on top and where it now stands.
                    const QRect framed = window->geometry().marginsAdded(margins);
                    // Clipped to the screen, so a window partly off the screen expects a smaller
                    // picture.
                    const QRect r = OnScreen(window, framed);
                    // Window 0 grabs from the whole screen, so the frame and whatever covers the
                    // window are in the picture.
                    picture = r.isEmpty() ? QPixmap() : window->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
                    expected = r.size() * window->devicePixelRatio();
                    reason = EmptyPictureReason(picture.toImage());
                    // The inside is compared only when the picture has the expected size; its
                    // offset is the window's place within the grabbed area, in device pixels.
                    if (reason.isEmpty() && picture.size() == expected)
                        reason = InsideDifferenceReason(picture.toImage(), window->grab().toImage(),
                                                        (window->geometry().topLeft() - r.topLeft()) *
                                                            window->devicePixelRatio());
                } else {
                    picture = window->grab();
                    reason = EmptyPictureReason(picture.toImage());
                }
                if (reason.isEmpty() && picture.size() != expected)
                    reason = QStringLiteral("a picture of %1×%2 pixels, not %3×%4")
                                 .arg(picture.width())
                                 .arg(picture.height())
                                 .arg(expected.width())
                                 .arg(expected.height());
                return reason.isEmpty();
            },
            left());
        if (whole)
            return picture;
    }
    // The reason is the last one a check gave before the deadline passed.
    if (why)
        *why = reason + QStringLiteral(" (window %1, frame %2, screen %3)")
                            .arg(Text(window->geometry()), Text(window->geometry().marginsAdded(margins)),
                                 window->screen() ? Text(window->screen()->geometry()) : QStringLiteral("none"));
    return {};
}

::testing::AssertionResult SavePicture(QWidget* window, const QString& file, Frame frame)
{
    QString why;
    // Uses GrabWhenPainted's default limit.
    const QPixmap picture = GrabWhenPainted(window, frame, &why);
    if (picture.isNull())
        return ::testing::AssertionFailure() << file.toStdString() << ": " << why.toStdString() << " of "
                                             << window->metaObject()->className() << " "
                                             << window->windowTitle().toStdString();
    if (!picture.save(file))
        return ::testing::AssertionFailure() << file.toStdString() << " could not be written";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SaveScreen(QWidget* window, const QString& file)
{
    QString why;
    // Waits until the window is painted in its frame, then takes the whole screen.
    if (GrabWhenPainted(window, Frame::With, &why).isNull())
        return ::testing::AssertionFailure() << file.toStdString() << ": " << why.toStdString();
    QScreen* screen = window->screen();
    const QPixmap picture = screen ? screen->grabWindow(0) : QPixmap();
    const QString empty = EmptyPictureReason(picture.toImage());
    if (!empty.isEmpty())
        return ::testing::AssertionFailure() << file.toStdString() << ": " << empty.toStdString();
    if (!picture.save(file))
        return ::testing::AssertionFailure() << file.toStdString() << " could not be written";
    return ::testing::AssertionSuccess();
}

}  // namespace ruzi::test
