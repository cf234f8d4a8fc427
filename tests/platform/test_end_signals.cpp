// The end signals as the program installs them: each reaches the event loop in the order
// raised, and a signal that was ignored when they were installed (`nohup` ignores SIGHUP,
// a script's background SIGINT) stays ignored. SIGTERM, raised last and never ignored,
// marks that everything raised before it has arrived.
#include "platform/unattended_end.h"
#include "support/test_env.h"
#include "support/wait_until.h"

#include <array>
#include <csignal>
#include <vector>

namespace ruzi::test {
namespace {

class EndSignals : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        for (size_t i = 0; i < kSignals.size(); ++i)
            ASSERT_EQ(::sigaction(kSignals[i], nullptr, &before_[i]), 0);
    }
    void TearDown() override
    {
        installEndSignals({});
        for (size_t i = 0; i < kSignals.size(); ++i)
            ::sigaction(kSignals[i], &before_[i], nullptr);
        RuziTest::TearDown();
    }
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};
    std::array<struct sigaction, 3> before_{};
};

TEST_F(EndSignals, ASignalIgnoredAtTheInstallStaysIgnored)
{
    struct Case {
        const char* name;
        std::vector<int> ignored;   // as the program was started
        std::vector<int> arriving;  // of SIGHUP, SIGINT and the closing SIGTERM
    };
    const std::vector<Case> cases = {
        {"from a terminal", {}, {SIGHUP, SIGINT, SIGTERM}},
        {"under nohup", {SIGHUP}, {SIGINT, SIGTERM}},
        {"in a script's background", {SIGINT}, {SIGHUP, SIGTERM}},
        {"both", {SIGHUP, SIGINT}, {SIGTERM}},
        {"from a terminal again", {}, {SIGHUP, SIGINT, SIGTERM}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int s : kSignals)
            ::signal(s, SIG_DFL);
        for (int s : c.ignored)
            ::signal(s, SIG_IGN);
        std::vector<int> arrived;
        installEndSignals([&](int s) { arrived.push_back(s); });
        for (int s : c.ignored) {
            struct sigaction now {};
            ASSERT_EQ(::sigaction(s, nullptr, &now), 0);
            EXPECT_EQ(now.sa_handler, SIG_IGN) << s;
        }
        ::raise(SIGHUP);
        ::raise(SIGINT);
        ::raise(SIGTERM);
        EXPECT_TRUE(WaitUntil([&] { return !arrived.empty() && arrived.back() == SIGTERM; }));
        EXPECT_EQ(arrived, c.arriving);
        installEndSignals({});
    }
}

}  // namespace
}  // namespace ruzi::test
