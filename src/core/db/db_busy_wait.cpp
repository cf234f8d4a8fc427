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
    qint64 before = 0;        // the action's time used by its waits before this one (ms)
    qint64 inThis = 0;        // the time this wait has used, to the end of its last sleep (ms)
    bool ranOut = false;      // the action's time ran out: later waits fail at once
    // The event loop level the action ran out at; 0: no loop ran yet (the start), which
    // ends when the main loop first waits.
    int level = 0;
    bool hourglass = false;   // the wait holds a level of the hourglass
};

ActionWait& Action()
{
    static ActionWait a;
    return a;
}

// The sleeps the action's waits have been given (ms): never more than the action's time,
// as each is cut to what is left of it. Read by tests from any thread.
std::atomic<qint64> gSlept{0};
// The level of the main event loop from the start's end (dbBusyMainLoopBegins) until
// that loop first waits for the user; 0 after it.
int gMainLoopLevel = 0;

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
        if (eventsPumping())
            return;
        const ActionWait& a = Action();
        const int loop = QThread::currentThread()->loopLevel();
        // Run out during the start (before any loop ran): the start ends when the main
        // loop first waits for the user, never in a box the start shows.
        const bool startEnds = gMainLoopLevel > 0 && loop <= gMainLoopLevel;
        if (startEnds)
            gMainLoopLevel = 0;
        if (a.ranOut && (a.level > 0 ? loop <= a.level : startEnds))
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
    // its own between two calls is another lock asked for in the same statement. It has
    // what the action's earlier waits left of its time.
    if (count == 0 || !a.wait.isValid() || a.lastCall.elapsed() > 1000) {
        a.before += a.inThis;
        a.inThis = 0;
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
    const qint64 left = WaitMs() - a.before - a.wait.elapsed();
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
    const int sleep = static_cast<int>(std::min<qint64>(pause, left));
    gSlept += sleep;
    sqlite3_sleep(sleep);
    a.inThis = a.wait.elapsed();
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
    a.before = 0;
    a.inThis = 0;
    gSlept = 0;
    EndHourglass();
}

void dbBusyMainLoopBegins() { gMainLoopLevel = QThread::currentThread()->loopLevel() + 1; }

void SetDbBusyTimeoutForTest(int ms) { gWaitMs = ms; }

qint64 dbBusyWaitsBegunForTest() { return gWaitsBegun.load(); }

bool dbBusyRanOutForTest() { return Action().ranOut; }

qint64 dbBusySleptForTest() { return gSlept.load(); }

}  // namespace ruzi
