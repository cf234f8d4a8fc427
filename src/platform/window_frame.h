#pragma once
// The frame a window manager puts around a top-level window. Qt's own frame geometry
// (QWidget::frameGeometry) of a window the window manager has just framed can lack the
// frame until the window is next moved or resized; the frame the window manager announces
// on the window (_NET_FRAME_EXTENTS under X11) is read from the X server at each call.
#include <QMargins>
#include <QObject>
#include <QRect>

#include <optional>

class QWidget;

namespace ruzi {

// Whether window managers here announce the frames they draw (X11): where they do not,
// a window's frame is Qt's alone.
bool framesAnnounced();

// The frame around the own area of the top-level window `window`, as the window manager
// announces it; nothing while it has not (the window is not framed yet, or no window
// manager runs) and where frames are not announced.
std::optional<QMargins> announcedFrame(const QWidget* window);

// The frame around `window`'s own area: the announced one, else Qt's (none before the
// window is framed).
QMargins frameMarginsOf(const QWidget* window);

// The window with its frame, on the screen.
QRect frameRectOf(const QWidget* window);

// Tells when a window manager announces (or changes) the frame of a window of the
// program. One for the application, made at the first call; null where frames are not
// announced.
class FrameAnnouncements : public QObject {
    Q_OBJECT
public:
    static FrameAnnouncements* instance();

signals:
    // The frame of the native window `window` (a top-level widget's winId) was announced.
    void announced(quintptr window);

protected:
    using QObject::QObject;
};

}  // namespace ruzi
