#include "support/framed_grab.h"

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
#include <optional>

namespace ruzi::test {

namespace {

bool OnXcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window is shown and its native window is on the screen.
bool Exposed(QWidget* window)
{
    const QWindow* native = window->window()->windowHandle();
    return window->isVisible() && native && native->isExposed();
}

// What xprop prints for `args`; empty when it cannot be run.
QByteArray Xprop(const QStringList& args)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), args);
    if (!xprop.waitForFinished(kWaitLimitMs))
        return {};
    return xprop.readAllStandardOutput();
}

// The frame the window manager put around `window`, as it announces it on the window
// (_NET_FRAME_EXTENTS); nothing while it has not. Read from the X server each time: the
// toolkit's own frame geometry can stay without the frame when the announcement comes
// after the window's last move.
std::optional<QMargins> FrameExtents(QWidget* window)
{
    const QByteArray out = Xprop({QStringLiteral("-id"), QString::number(window->window()->winId()),
                                  QStringLiteral("_NET_FRAME_EXTENTS")});
    const qsizetype eq = out.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    const QList<QByteArray> n = out.mid(eq + 1).split(',');
    if (n.size() != 4)
        return std::nullopt;
    // left, right, top, bottom
    return QMargins(n[0].trimmed().toInt(), n[2].trimmed().toInt(), n[1].trimmed().toInt(), n[3].trimmed().toInt());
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

QString EmptyPictureReason(const QImage& picture)
{
    if (picture.isNull())
        return QStringLiteral("no picture");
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
    return QStringLiteral("a picture all of one colour (#%1)").arg(first & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

QString InsideDifferenceReason(const QImage& framed, const QImage& own, const QPoint& insideAt)
{
    const QRect inside = QRect(insideAt, own.size()).intersected(framed.rect());
    if (inside.isEmpty())
        return QStringLiteral("the window's inside is not in the picture");
    const QImage a = framed.convertToFormat(QImage::Format_RGB32);
    const QImage b = own.convertToFormat(QImage::Format_RGB32);
    qsizetype differing = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto* onScreen = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* painted = reinterpret_cast<const QRgb*>(b.constScanLine(y - insideAt.y()));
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
    static const bool runs = OnXcb() && Xprop({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                                            .contains("window id");
    return runs;
}

QPixmap GrabWhenPainted(QWidget* window, Frame frame, QString* why, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    const auto left = [&deadline] { return static_cast<int>(std::max<qint64>(0, deadline.remainingTime())); };
    const bool fromScreen = frame == Frame::With && OnXcb();
    QString reason = QStringLiteral("the window was not shown on the screen");
    QPixmap picture;
    QMargins margins;  // the window manager's frame, none without one
    bool ready = WaitUntil([window] { return Exposed(window); }, left());
    // A window manager frames the window after it maps it; the title bar belongs to the picture.
    if (ready && fromScreen && WindowManagerRuns()) {
        reason = QStringLiteral("the window manager did not frame the window");
        ready = WaitUntil(
            [&] {
                const auto extents = FrameExtents(window);
                if (extents)
                    margins = *extents;
                return extents.has_value();
            },
            left());
    }
    if (ready) {
        window->repaint();
        const bool whole = WaitUntil(
            [&] {
                QSize expected = window->size() * window->devicePixelRatio();
                if (fromScreen) {
                    // From the screen: the window itself, on top and where it now stands.
                    const QRect framed = window->geometry().marginsAdded(margins);
                    const QRect r = OnScreen(window, framed);
                    picture = r.isEmpty() ? QPixmap() : window->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
                    expected = r.size() * window->devicePixelRatio();
                    reason = EmptyPictureReason(picture.toImage());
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
    if (why)
        *why = reason + QStringLiteral(" (window %1, frame %2, screen %3)")
                            .arg(Text(window->geometry()), Text(window->geometry().marginsAdded(margins)),
                                 window->screen() ? Text(window->screen()->geometry()) : QStringLiteral("none"));
    return {};
}

::testing::AssertionResult SavePicture(QWidget* window, const QString& file, Frame frame)
{
    QString why;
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
