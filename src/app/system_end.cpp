#include "app/system_end.h"

#include "core/busy_window.h"
#include "core/db/db_untold_boxes.h"
#include "core/globals.h"
#include "platform/single_form.h"
#include "platform/ui_service.h"
#include "platform/unattended_end.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <vector>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcSystemEnd, "ruzi.end")

// How often the end looks whether it can take its next step.
constexpr int kStepMs = 20;

std::vector<UnshownBox>& Unshown()
{
    static std::vector<UnshownBox> boxes;
    return boxes;
}

// The boxes not shown go into the note of what is still to be told, beside the database.
// The exit clears that note once it has shown its own boxes; the end notes them again
// after the exit (NoteUnshown), so that every one of them reaches the next start.
void NoteUnshown()
{
    if (!Unshown().empty() && !App_Path.isEmpty())
        dbNoteUntoldBoxes(Unshown());
}

int StyleOf(const QMessageBox& box)
{
    switch (box.icon()) {
    case QMessageBox::Critical: return vbCritical;
    case QMessageBox::Question: return vbQuestion;
    case QMessageBox::Warning: return vbExclamation;
    case QMessageBox::Information: return vbInformation;
    default: return vbOKOnly;
    }
}

// A window that waits for the user: a box, shown already, is answered with its default
// button (what it said is logged), any other window closed as its own close would.
void CloseWaitingWindow(QWidget* w)
{
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        qCWarning(lcSystemEnd).noquote() << "answering the open box" << box->windowTitle() << "|" << box->text()
                                         << "| icon" << StyleOf(*box);
        if (QPushButton* b = box->defaultButton())
            b->click();
        else
            box->reject();
        return;
    }
    qCWarning(lcSystemEnd).noquote() << "closing" << w->metaObject()->className() << w->windowTitle();
    w->close();
}

void Step();

// Since when the end has waited at the top of the event loop for the main window to be
// at rest; a busy level that outlives its handler never holds the end for longer.
QElapsedTimer& WaitedAtRest()
{
    static QElapsedTimer since;
    return since;
}
constexpr qint64 kRestWaitMs = 5000;

QTimer* Stepper()
{
    static QTimer* timer = nullptr;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(kStepMs);
        QObject::connect(timer, &QTimer::timeout, timer, [] { Step(); });
    }
    return timer;
}

int gSteps = 0;  // the steps taken, for the tests

// One step of the end: the innermost waiting window closed, or, once the event loop is
// back at its top with no handler running, the main window closed and the program ended.
void Step()
{
    ++gSteps;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        CloseWaitingWindow(modal);
        return;
    }
    // A handler still runs (it lets events in, or a window's own loop has not returned
    // yet): it finishes first, with no box to wait on.
    if (eventsPumping() || QThread::currentThread()->loopLevel() > 1)
        return;
    frmMain* main = SingleForm<frmMain>::loaded();
    if (main && busyDepth(main) > 0) {
        if (!WaitedAtRest().isValid())
            WaitedAtRest().start();
        if (WaitedAtRest().elapsed() < kRestWaitMs)
            return;
        qCWarning(lcSystemEnd) << "the main window stays busy; closing it all the same";
    }
    Stepper()->stop();
    if (main && main->isVisible())
        main->close();
    NoteUnshown();
    qCWarning(lcSystemEnd) << "ended";
    QCoreApplication::exit(0);
}

}  // namespace

void requestSystemEnd(const QString& why)
{
    if (unattendedEnd()) {
        qCWarning(lcSystemEnd).noquote() << "already ending:" << why;
        return;
    }
    setUnshownBoxSink([](const UnshownBox& box) {
        Unshown().push_back(box);
        NoteUnshown();
    });
    beginUnattendedEnd(why);
    Stepper()->start();
}

void resetSystemEndForTest()
{
    Stepper()->stop();
    Unshown().clear();
    WaitedAtRest().invalidate();
    gSteps = 0;
    setUnshownBoxSink({});
    resetUnattendedEndForTest();
}

int systemEndStepsForTest() { return gSteps; }

void installSystemEnd()
{
    installEndSignals([](int signal) {
        const char* name = signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : signal == SIGINT ? "SIGINT" : "?";
        requestSystemEnd(QString::fromLatin1(name));
    });
#ifndef QT_NO_SESSIONMANAGER
    // The desktop's session ends (a logout): the program ends as at a shutdown.
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) {
            requestSystemEnd(QStringLiteral("the desktop session ends"));
        });
    }
#endif
}

}  // namespace ruzi
