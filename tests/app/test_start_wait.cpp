// The start is an action of its own: another program that holds the database past the
// wait at one step of the start (the read of the judged backup's record, which the start
// can do without) makes the rest of the start fail at once where it meets the database
// held, but once the main loop waits for the user, the next action has the whole wait
// again.
#include "start_outcomes.h"

#include "core/db/db_busy_wait.h"
#include "support/other_program_hold.h"
#include "support/other_program_write.h"
#include "support/statement_hook.h"

#include <QThread>
#include <QTimer>

namespace ruzi::test {
namespace {

TEST_F(StartOutcomes, AWaitThatRanOutDuringTheStartEndsWithTheStart)
{
    DB_Close_All();
    ReleaseInstanceLockForTest();
    SetDbBusyTimeoutForTest(100);
    OtherProgramWrite browser;
    bool browserHeld = false;
    bool ranOutInTheStart = false;
    StatementHook hold(
        "FROM judged_backup",
        [&] { browserHeld = browser.begin(DB_Path(), QByteArray(), "BEGIN EXCLUSIVE"); },
        [&] {
            // The read under the hold has run out; the other program closes.
            ranOutInTheStart = dbBusyRanOutForTest();
            EXPECT_TRUE(browser.commit());
        });

    // The user's first action in the main window: a write that another program's edit
    // keeps waiting for a moment.
    int polls = 0;
    bool acted = false;
    bool renewed = false;
    bool wrote = false;
    bool waited = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        frmMain* w = SingleForm<frmMain>::loaded();
        if (acted || !w || !w->isVisible() || QThread::currentThread()->loopLevel() < 1)
            return;
        // The main loop waits between two polls: the start is over by then.
        if (dbBusyRanOutForTest() && ++polls < 1000)
            return;
        acted = true;
        renewed = !dbBusyRanOutForTest();
        {
            OtherProgramHold other(DB_Path(), QByteArray());
            EXPECT_TRUE(other.hold("BEGIN IMMEDIATE"));
            other.releaseWhenWaitedFor();
            DbConnection cn;
            wrote = DB_Connect(cn, DB_Path()) &&
                    DB_SQL_Exec(cn, QStringLiteral("UPDATE past_data SET TNoB = TNoB WHERE Time_No = 101"),
                                QStringLiteral("テスト"));
            other.join();
            waited = other.sawWait();
        }
        w->close();
    });
    poll.start();
    QObject guard;
    QTimer::singleShot(60000, &guard, [] { QCoreApplication::exit(-99); });
    EXPECT_EQ(runProgram(), 0) << shownTexts().join('|').toStdString();
    poll.stop();

    EXPECT_TRUE(hold.met());
    EXPECT_TRUE(browserHeld);
    EXPECT_TRUE(ranOutInTheStart) << "the start's read was not kept waiting past the wait";
    EXPECT_TRUE(acted);
    EXPECT_TRUE(renewed) << "the wait that ran out in the start did not end with it";
    EXPECT_TRUE(waited) << "the first action did not wait";
    EXPECT_TRUE(wrote);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(held(), kHistory);
}

}  // namespace
}  // namespace ruzi::test
