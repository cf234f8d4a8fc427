// Every window of the program, left alone once it has settled, receives no layout requests:
// a window at rest does no work. (A layout request that leads to the next one keeps a
// processor core busy for as long as the window is open.) The window is watched once no
// layout request has come for a while, however long its opening takes on a busy machine;
// one that never gets there is spinning.
#include "support/wait_until.h"
#include "walk/walk_fixture.h"

namespace ruzi::test {
namespace {

class WindowAtRest : public WalkFixture {};

TEST_P(WindowAtRest, ReceivesNoLayoutRequests)
{
    openEntry();
    if (IsSkipped() || HasFatalFailure())
        return;
    const EventCounter opening(QEvent::LayoutRequest);
    ASSERT_TRUE(WaitUntilQuiet(opening)) << entry().name << " never came to rest:\n" << opening.report();
    const EventCounter atRest(QEvent::LayoutRequest);
    Watch(200);
    EXPECT_EQ(atRest.total(), 0) << entry().name << " at rest:\n" << atRest.report();
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowAtRest, AllWalkWindows(), WalkCaseName);

}  // namespace
}  // namespace ruzi::test
