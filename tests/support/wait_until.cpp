#include "support/wait_until.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <algorithm>

namespace ruzi::test {

namespace {

constexpr int kPollMs = 5;
// Polls that count nothing before the program is called quiet: an event posted by the one
// delivered in a poll is delivered in the next, so a chain of them (a show's polish asking
// for a layout that asks for another) is followed to its end even when the process is
// paused between polls for longer than the quiet time.
constexpr int kQuietPolls = 10;

}  // namespace

bool WaitUntil(const std::function<bool()>& done, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    for (;;) {
        QApplication::processEvents();
        if (done())
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
}

EventCounter::EventCounter(QEvent::Type type, QObject* target) : type_(type), target_(target)
{
    (target ? target : QApplication::instance())->installEventFilter(this);
}

EventCounter::~EventCounter()
{
    if (!target_)
        QApplication::instance()->removeEventFilter(this);
}

bool EventCounter::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == type_) {
        ++total_;
        ++byReceiver_[QStringLiteral("%1 (%2)").arg(watched->objectName(),
                                                   QString::fromLatin1(watched->metaObject()->className()))];
    }
    return false;
}

QStringList EventCounter::receivers() const
{
    QList<std::pair<int, QString>> rows;
    for (auto it = byReceiver_.cbegin(); it != byReceiver_.cend(); ++it)
        rows.append({it.value(), it.key()});
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    QStringList out;
    for (const auto& [count, name] : rows)
        out << QStringLiteral("%1 × %2").arg(name).arg(count);
    return out;
}

std::string EventCounter::report() const
{
    return (QStringLiteral("  ") + receivers().join(QStringLiteral("\n  "))).toStdString();
}

bool WaitUntilQuiet(const EventCounter& counter, int quietMs, int limitMs)
{
    const QDeadlineTimer deadline(limitMs);
    QElapsedTimer sinceLast;
    sinceLast.start();
    int seen = counter.total();
    int pollsSinceLast = 0;
    for (;;) {
        QApplication::processEvents();
        // Called while a posted event is delivered (a box inspected from a queued call),
        // processEvents leaves the events posted before that call waiting: deliver them.
        QCoreApplication::sendPostedEvents();
        if (counter.total() != seen) {
            seen = counter.total();
            sinceLast.restart();
            pollsSinceLast = 0;
        } else if (++pollsSinceLast >= kQuietPolls && sinceLast.elapsed() >= quietMs) {
            return true;
        }
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
}

void Watch(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(kPollMs);
    }
    QApplication::processEvents();
}

WhenModalShows::WhenModalShows(std::function<void(QWidget*)> act, int limitMs)
    : act_(std::move(act)), deadline_(limitMs), poll_(new QTimer)
{
    poll_->setInterval(10);
    QObject::connect(poll_, &QTimer::timeout, poll_, [this] {
        QWidget* m = QApplication::activeModalWidget();
        if (m && m->isVisible()) {
            poll_->stop();
            acted_ = true;
            act_(m);
        } else if (deadline_.hasExpired()) {
            poll_->stop();
        }
    });
    poll_->start();
}

WhenModalShows::~WhenModalShows() { delete poll_; }

}  // namespace ruzi::test
