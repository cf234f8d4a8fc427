#pragma once
// Presses and releases Enter on a widget as the keyboard would, then lets the
// handlers that the key queued run.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ruzi::test {

inline void PressEnter(QWidget* w)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

}  // namespace ruzi::test
