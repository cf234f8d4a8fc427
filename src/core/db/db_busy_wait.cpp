#include "core/db/db_busy_wait.h"

#include "core/busy_window.h"
#include "core/db/db_handle.h"
#include "platform/unattended_end.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <sqlite3.h>

namespace ruzi {

Q_LOGGING_CATEGORY(lcDbBusy, "ruzi.db.busy")

namespace {

int gWaitMs = 0;  // tests: the time of a wait; 0 or less: kDbBusyTimeoutMs
std::atomic<qint64> gWaitsBegun{0};

// The waits of the user's current action (the window thread alone uses connections).
struct ActionWait {
    QElapsedTimer wait;       // the wait under way, from its first call
    QElapsedTimer lastCall;   // the handler's last call
    bool ranOut = false;      // a wait of this action ran out: later ones fail at once
    int level = 0;            // the event loop level the action ran out at
    bool hourglass = false;   // the wait holds a level of the hourglass
};

ActionWait& Action()
{
    static ActionWait a;
    return a;
}

int WaitMs() { return gWaitMs > 0 ? gWaitMs : kDbBusyTimeoutMs; }

void EndHourglass()
{
    ActionWait& a = Action();
    if (!a.hourglass)
        return;
    a.hourglass = false;
    releaseHourglass();
}

// The action ends when the loop it runs from waits for the user again: a box it shows
// runs a loop one level deeper, and a DoEvents waits for nothing.
void InstallActionEnd()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance() ||
        QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    if (!dispatcher)
        return;
    installed = true;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] {
        const ActionWait& a = Action();
        if (a.ranOut && QThread::currentThread()->loopLevel() <= a.level && !eventsPumping())
            dbBusyNextAction();
    });
}

// The engine's pauses between tries, as its own busy timeout makes them (ms).
constexpr int kPauses[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};

int OnBusy(void*, int count)
{
    ActionWait& a = Action();
    if (a.ranOut)
        return 0;
    // A new wait: the engine counts from 0 for each statement; a pause far longer than
    // its own between two calls is another lock asked for in the same statement.
    if (count == 0 || !a.wait.isValid() || a.lastCall.elapsed() > 1000) {
        a.wait.start();
        ++gWaitsBegun;
        if (!a.hourglass) {
            a.hourglass = true;
            holdHourglass();
            // Given back as soon as events run again: the caller's statement is over.
            QTimer::singleShot(0, [] { EndHourglass(); });
        }
    }
    a.lastCall.start();
    const qint64 left = WaitMs() - a.wait.elapsed();
    if (left <= 0) {
        a.ranOut = true;
        a.level = QThread::currentThread()->loopLevel();
        a.wait.invalidate();
        EndHourglass();
        qCWarning(lcDbBusy) << "another program held the database for" << WaitMs()
                            << "ms: the action's later waits fail at once";
        return 0;
    }
    const int pause = count < static_cast<int>(std::size(kPauses)) ? kPauses[count] : kPauses[std::size(kPauses) - 1];
    sqlite3_sleep(static_cast<int>(std::min<qint64>(pause, left)));
    return 1;
}

}  // namespace

void dbWaitForOtherPrograms(sqlite3* db)
{
    InstallActionEnd();
    sqlite3_busy_handler(db, OnBusy, nullptr);
}

void dbBusyNextAction()
{
    ActionWait& a = Action();
    a.ranOut = false;
    a.wait.invalidate();
    EndHourglass();
}

void SetDbBusyTimeoutForTest(int ms) { gWaitMs = ms; }

qint64 dbBusyWaitsBegunForTest() { return gWaitsBegun.load(); }

bool dbBusyRanOutForTest() { return Action().ranOut; }

}  // namespace ruzi
