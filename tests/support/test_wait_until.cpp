// Waiting until the program is quiet follows every event still on its way: those posted
// before the wait, also when the wait runs while a posted event is delivered (as a box is
// inspected from a queued call before the box's own posted events), and those each of them
// posts in turn, whatever pauses the process takes between polls.
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// Each event it receives posts the next of a chain of `links`: a polish request (not
// counted) asks for a layout (counted), which asks for the next polish request, and so on,
// as a box's first showing does.
class Chain : public QObject {
public:
    explicit Chain(int links) : left_(links) {}

protected:
    bool event(QEvent* e) override
    {
        const bool ours = e->type() == QEvent::PolishRequest || e->type() == QEvent::LayoutRequest;
        if (ours && --left_ > 0)
            QCoreApplication::postEvent(this, new QEvent(e->type() == QEvent::PolishRequest ? QEvent::LayoutRequest
                                                                                           : QEvent::PolishRequest));
        return ours || QObject::event(e);
    }

private:
    int left_;
};

TEST(WaitUntilQuiet, FollowsAChainOfPostedEventsToItsEndFromInsideAQueuedCall)
{
    Chain chain(6);
    const EventCounter layouts(QEvent::LayoutRequest, &chain);
    int countedWhenQuiet = -1;
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            // A quiet time of 0 stands for a process paused between every two polls.
            EXPECT_TRUE(WaitUntilQuiet(layouts, 0));
            countedWhenQuiet = layouts.total();
            ran = true;
        },
        Qt::QueuedConnection);
    QCoreApplication::postEvent(&chain, new QEvent(QEvent::PolishRequest));
    ASSERT_TRUE(WaitUntil([&] { return ran; }));
    EXPECT_EQ(countedWhenQuiet, 3);
    Watch(50);
    EXPECT_EQ(layouts.total(), 3);
}

}  // namespace
}  // namespace ruzi::test
