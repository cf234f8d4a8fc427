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

namespace ruzi::test {

// Presses and releases `key` on `w` (with `text`, the character it types, if any).
inline void PressKey(QWidget* w, Qt::Key key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// Types `text` into `w` key by key, as the keyboard would: digits, letters and the
// separators "/", "-", ".", " ".
inline void TypeText(QWidget* w, const QString& text)
{
    for (QChar c : text) {
        Qt::Key key = Qt::Key_unknown;
        if (c.isDigit())
            key = static_cast<Qt::Key>(Qt::Key_0 + c.digitValue());
        else if (c.isLetter() && c.unicode() < 128)
            key = static_cast<Qt::Key>(Qt::Key_A + (c.toUpper().unicode() - 'A'));
        else if (c == QLatin1Char('/'))
            key = Qt::Key_Slash;
        else if (c == QLatin1Char('-'))
            key = Qt::Key_Minus;
        else if (c == QLatin1Char('.'))
            key = Qt::Key_Period;
        else if (c == QLatin1Char(' '))
            key = Qt::Key_Space;
        PressKey(w, key, QString(c));
    }
}

}  // namespace ruzi::test
