#include "support/framed_grab.h"

#include "support/wait_until.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ruzi::test {

namespace {

bool OnXcb() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// The window is shown and its native window is on the screen.
bool Exposed(QWidget* window)
{
    const QWindow* native = window->window()->windowHandle();
    return window->isVisible() && native && native->isExposed();
}

// The part of the screen the framed window covers.
QRect FrameOnScreen(QWidget* window)
{
    QScreen* screen = window->screen();
    const QRect frame = window->frameGeometry();
    return screen ? frame.intersected(screen->geometry()) : frame;
}

QPixmap GrabOnce(QWidget* window, Frame frame)
{
    if (frame == Frame::Without || !OnXcb())
        return window->grab();
    const QRect r = FrameOnScreen(window);
    return window->screen()->grabWindow(0, r.x(), r.y(), r.width(), r.height());
}

QSize ExpectedSize(QWidget* window, Frame frame)
{
    if (frame == Frame::Without || !OnXcb())
        return window->size() * window->devicePixelRatio();
    return FrameOnScreen(window).size() * window->devicePixelRatio();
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

QPixmap GrabWhenPainted(QWidget* window, Frame frame, QString* why)
{
    QString reason = QStringLiteral("the window was not shown on the screen");
    QPixmap picture;
    if (WaitUntil([window] { return Exposed(window); })) {
        // The window manager frames the window after it maps it; a window it leaves bare
        // (or no window manager at all) is taken as it is.
        if (frame == Frame::With && OnXcb())
            WaitUntil([window] { return window->frameGeometry() != window->geometry(); }, 5000);
        window->repaint();
        const bool whole = WaitUntil([&] {
            picture = GrabOnce(window, frame);
            const QSize expected = ExpectedSize(window, frame);
            reason = EmptyPictureReason(picture.toImage());
            if (reason.isEmpty() && picture.size() != expected)
                reason = QStringLiteral("a picture of %1×%2 pixels, not %3×%4")
                             .arg(picture.width())
                             .arg(picture.height())
                             .arg(expected.width())
                             .arg(expected.height());
            return reason.isEmpty();
        });
        if (whole)
            return picture;
    }
    if (why) {
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        *why = reason + QStringLiteral(" (window %1, frame %2, screen %3)")
                            .arg(text(window->geometry()), text(window->frameGeometry()),
                                 window->screen() ? text(window->screen()->geometry()) : QStringLiteral("none"));
    }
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
