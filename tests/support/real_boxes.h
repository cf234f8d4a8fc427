#pragma once
// The program's real message boxes in a test that records them: each message the scripted
// UI service records is also shown as the running program shows it (a modal box of the
// Qt UI service, which takes the activation from the window under it), and answered as a
// user answers it: Enter pressed on the box once it is up and active, the key going to
// the widget with the focus, its release to whatever holds the focus after the box
// closed. The scripted service's answer is the one the program gets.
#include "platform/qt_ui_service.h"
#include "support/scripted_ui.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ruzi::test {

namespace real_boxes_detail {

inline void AnswerWithEnterWhenUp(std::shared_ptr<QElapsedTimer> since, QPointer<QWidget> under)
{
    QTimer::singleShot(5, [since, under] {
        QWidget* top = QApplication::activeModalWidget();
        if (!top || top == under || !top->isVisible() || QApplication::activeWindow() != top ||
            !QApplication::focusWidget()) {
            if (since->elapsed() < 30000)
                AnswerWithEnterWhenUp(since, under);
            else
                ADD_FAILURE() << "the modal window did not come up";
            return;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(QApplication::focusWidget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        if (QWidget* after = QApplication::focusWidget())
            QApplication::sendEvent(after, &release);
    });
}

}  // namespace real_boxes_detail

// Presses Enter on the next modal window (a box or a dialog) once it is up and is the
// active window, polled within a generous limit so that a busy machine passes.
inline void PressEnterOnNextModal()
{
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    real_boxes_detail::AnswerWithEnterWhenUp(since, QApplication::activeModalWidget());
}

// From now on every message box that `ui` records is shown for real and answered with
// Enter; `ui.onMessage` is taken for it.
inline void ShowRealBoxesAnsweredWithEnter(ScriptedUi& ui)
{
    ui.onMessage = [](const ShownMessage& m) {
        PressEnterOnNextModal();
        QtUiService real;
        real.msgBox(m.text, m.style, m.title);
    };
}

}  // namespace ruzi::test
