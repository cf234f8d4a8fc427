#pragma once
// The left button pressed and let go as the window system delivers it: to the window,
// which hands it to the control under the pointer, or to the control that took the press,
// and takes the focus for a control as a real click does. The window must be shown
// (offscreen is enough).
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace ruzi::test {

// `at` is in the coordinates of `w`.
inline void SendMouse(QEvent::Type type, QWidget* w, QPoint at)
{
    QWidget* top = w->window();
    ASSERT_NE(top->windowHandle(), nullptr) << "the window is not shown";
    const QPointF inWindow = w->mapTo(top, at);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, inWindow, inWindow, w->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(top->windowHandle(), &e);
}

inline void PressAt(QWidget* w, QPoint at) { SendMouse(QEvent::MouseButtonPress, w, at); }
inline void ReleaseAt(QWidget* w, QPoint at) { SendMouse(QEvent::MouseButtonRelease, w, at); }
inline void ClickAt(QWidget* w, QPoint at)
{
    PressAt(w, at);
    ReleaseAt(w, at);
    QApplication::processEvents();
}
inline void ClickAt(QWidget* w) { ClickAt(w, w->rect().center()); }

}  // namespace ruzi::test
