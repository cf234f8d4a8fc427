// Every window of the program, opened over the main window in the program's font: each
// visible control shows its whole text, stands clear of its siblings and inside its
// parent, and the window fits a 1366×768 screen with its title bar and a desktop panel.
// The main window is walked on each page of each of its tab controls.
#include "support/window_fit_check.h"
#include "walk/walk_fixture.h"

namespace ruzi::test {
namespace {

class WindowWalk : public WalkFixture {};

TEST_P(WindowWalk, EveryControlFitsAndTheWindowFitsTheScreen)
{
    openEntry();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QStringList problems = WindowFitProblemsOnEveryTab(window);
    EXPECT_TRUE(problems.isEmpty()) << entry().name << ": " << problems.size() << " problem(s)\n  "
                                    << problems.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowWalk, AllWalkWindows(), WalkCaseName);

}  // namespace
}  // namespace ruzi::test
