// Every window of the program, left alone once it has settled, receives no layout requests:
// a window at rest does no work. (A layout request that leads to the next one keeps a
// processor core busy for as long as the window is open.)
#include "walk/walk_fixture.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QMap>

namespace ruzi::test {
namespace {

// Counts the layout requests the application delivers, by receiver.
class LayoutRequestCounter : public QObject {
public:
    LayoutRequestCounter() { QApplication::instance()->installEventFilter(this); }
    ~LayoutRequestCounter() override { QApplication::instance()->removeEventFilter(this); }

    int total() const { return total_; }
    // "receiver × count" for each receiver, the busiest first.
    QStringList receivers() const
    {
        QList<std::pair<int, QString>> rows;
        for (auto it = byReceiver_.cbegin(); it != byReceiver_.cend(); ++it)
            rows.append({it.value(), it.key()});
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        QStringList out;
        for (const auto& [count, name] : rows)
            out << QStringLiteral("%1 × %2").arg(name).arg(count);
        return out;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::LayoutRequest) {
            ++total_;
            ++byReceiver_[QStringLiteral("%1 (%2)").arg(watched->objectName(),
                                                       QString::fromLatin1(watched->metaObject()->className()))];
        }
        return false;
    }

private:
    int total_ = 0;
    QMap<QString, int> byReceiver_;
};

// Lets the event loop run for `ms` milliseconds with nothing happening.
void StayIdle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

class WindowAtRest : public WalkFixture {};

TEST_P(WindowAtRest, ReceivesNoLayoutRequests)
{
    openEntry();
    if (IsSkipped() || HasFatalFailure())
        return;
    StayIdle(100);  // whatever the opening left to lay out
    const LayoutRequestCounter counter;
    StayIdle(200);
    EXPECT_EQ(counter.total(), 0) << entry().name << " at rest:\n  "
                                  << counter.receivers().join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowAtRest, AllWalkWindows(), WalkCaseName);

}  // namespace
}  // namespace ruzi::test
