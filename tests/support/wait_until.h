#pragma once
// Waiting for a state, never for a time. A test that needs the program to reach a state
// runs the event loop until the state holds, within a generous limit; a test that checks
// that nothing happens first waits until the program is quiet, then watches. Both pass on
// a machine busy with other work and still fail on the fault.
#include <QDeadlineTimer>
#include <QEvent>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

namespace ruzi::test {

// How long a test waits for a state before it calls the state missing.
inline constexpr int kWaitLimitMs = 20000;

// Runs the event loop until `done()` holds or `limitMs` have passed; returns whether it held.
bool WaitUntil(const std::function<bool()>& done, int limitMs = kWaitLimitMs);

// Counts the events of one type that reach `target` (or any object when it is null), by receiver.
class EventCounter : public QObject {
public:
    explicit EventCounter(QEvent::Type type, QObject* target = nullptr);
    ~EventCounter() override;

    int total() const { return total_; }
    // "receiver (class) × count" for each receiver, the busiest first.
    QStringList receivers() const;
    // The receivers on one line each, for a failure message.
    std::string report() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QEvent::Type type_;
    QObject* target_;
    int total_ = 0;
    QMap<QString, int> byReceiver_;
};

// Runs the event loop until `counter` has counted nothing for `quietMs` and over several
// polls (each check made after the queue of posted events is emptied, also when called
// while a posted event is delivered, and the events those post delivered in the following
// polls, so a pause of the whole process does not pass for quiet); returns false when that
// does not happen within `limitMs`.
bool WaitUntilQuiet(const EventCounter& counter, int quietMs = 300, int limitMs = kWaitLimitMs);

// Runs the event loop for `ms` milliseconds and empties the queue at the end: the time a
// check of "nothing happens" watches, once the program is quiet.
void Watch(int ms);

// Calls `act` once with the application's modal window as soon as one is shown (polled
// from the event loop, the modal window's own included), for as long as it lives and at
// most `limitMs`. Make it before the step that opens the window.
class WhenModalShows {
public:
    explicit WhenModalShows(std::function<void(QWidget*)> act, int limitMs = kWaitLimitMs);
    ~WhenModalShows();
    WhenModalShows(const WhenModalShows&) = delete;
    WhenModalShows& operator=(const WhenModalShows&) = delete;

    bool acted() const { return acted_; }

private:
    std::function<void(QWidget*)> act_;
    QDeadlineTimer deadline_;
    QTimer* poll_;
    bool acted_ = false;
};

}  // namespace ruzi::test
