// Another program holding the database, as a user's would (a database browser's unsaved
// edit, a tool that keeps everyone out, a slow reader), with every kind of write the
// layer makes: a hold shorter than the wait is waited for and the write goes through
// without a word; a hold past it is told after one wait per action, however many
// statements the action runs, and the next action waits again.
#include "db_test_env.h"

#include "core/db/db_busy_wait.h"
#include "core/db/db_handle.h"
#include "platform/ini_file.h"
#include "support/other_program_hold.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <vector>

namespace ruzi::test {
namespace {

struct Hold {
    const char* what;
    const char* sql;
};
const std::vector<Hold> kHolds = {
    {"a browser's unsaved edit (write lock)", "BEGIN IMMEDIATE"},
    {"BEGIN EXCLUSIVE", "BEGIN EXCLUSIVE"},
    {"a slow reader", "BEGIN; SELECT count(*) FROM t"},
};

// A write of the layer, and the value of t it leaves when it goes through.
struct Write {
    const char* what;
    std::function<bool(DbConnection&)> run;
    int sum;  // SELECT total(x) FROM t afterwards (1 before)
};

std::vector<Write> Writes()
{
    return {
        {"a statement of its own", [](DbConnection& cn) { return DB_SQL_Exec(cn, "INSERT INTO t VALUES (2)", "t"); }, 3},
        {"several statements in one text",
         [](DbConnection& cn) { return DB_SQL_Exec(cn, "INSERT INTO t VALUES (2); INSERT INTO t VALUES (3)", "t"); }, 6},
        {"a transaction that reads, then writes",
         [](DbConnection& cn) {
             DbTransaction tx(cn, QStringLiteral("テスト"));
             Recordset rs;
             return tx.ok() && DB_SQL_Open(cn, rs, "SELECT max(x) FROM t", false) &&
                    DB_SQL_Exec(cn, "INSERT INTO t VALUES (?)", {rs.value(0).toInt() + 1}, "t") && tx.commit();
         },
         3},
        {"a record set's new row",
         [](DbConnection& cn) {
             Recordset rs;
             return DB_Table_Open(cn, rs, "t", "R", QString(), QString(), false) && rs.addNew() &&
                    rs.setValue("x", 4) && rs.update();
         },
         5},
        {"a saved query",
         [](DbConnection& cn) { return DB_View_Create(cn, "SELECT x FROM t", "v") && DB_SQL_Exec(cn, "INSERT INTO t VALUES (5)", "t"); },
         6},
    };
}

class DbBusyWait : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        makeDatabase(QByteArray());
    }
    void TearDown() override
    {
        SetDbBusyTimeoutForTest(0);
        INI_Write(Ini_File, "DB_PassWord", QString());
        DbTest::TearDown();
    }
    void makeDatabase(const QByteArray& key)
    {
        cn_.close();
        DB_Close_All();
        QFile::remove(DB_Path());
        INI_Write(Ini_File, "DB_PassWord", QString::fromUtf8(key));
        key_ = key;
        createAndConnect(cn_);
        ASSERT_TRUE(DB_SQL_Exec(cn_, "CREATE TABLE t (x INTEGER); INSERT INTO t VALUES (1)", "t"));
        ASSERT_TRUE(DB_SQL_Exec(cn_, "DROP VIEW IF EXISTS v", "t"));
    }
    int sum() { return scalar(cn_, "SELECT total(x) FROM t").toInt(); }
    DbConnection cn_;
    QByteArray key_;
};

// Held for less than the wait, in every way, plain and encrypted: each write of the
// layer waits (the hourglass shown) and goes through without a box.
TEST_F(DbBusyWait, AHoldShorterThanTheWaitIsWaitedForByEveryWrite)
{
    for (const QByteArray& key : {QByteArray(), QByteArray("鍵")}) {
        makeDatabase(key);
        for (const Hold& h : kHolds) {
            for (const Write& w : Writes()) {
                SCOPED_TRACE(std::string(h.what) + " / " + w.what + (key.isEmpty() ? "" : " / encrypted"));
                ASSERT_TRUE(DB_SQL_Exec(cn_, "DELETE FROM t WHERE x <> 1; DROP VIEW IF EXISTS v", "t"));
                ui().messages.clear();
                ui().pointerHistory.clear();
                dbBusyNextAction();
                const qint64 before = dbBusyWaitsBegunForTest();
                {
                    OtherProgramHold other(DB_Path(), key_);
                    ASSERT_TRUE(other.hold(h.sql));
                    other.releaseWhenWaitedFor();
                    EXPECT_TRUE(w.run(cn_));
                    other.join();
                    EXPECT_TRUE(other.sawWait()) << "the write never waited";
                }
                EXPECT_TRUE(ui().messages.empty()) << ui().messages.front().text.toStdString();
                EXPECT_EQ(sum(), w.sum);
                EXPECT_GE(dbBusyWaitsBegunForTest() - before, 1);
                EXPECT_FALSE(dbBusyRanOutForTest());
                // The hourglass while it waited, given back once events run.
                QCoreApplication::processEvents();
                EXPECT_NE(std::find(ui().pointerHistory.begin(), ui().pointerHistory.end(), int(vbHourglass)),
                          ui().pointerHistory.end());
                EXPECT_EQ(ui().pointer, int(vbDefault));
            }
        }
    }
}

// Held past the wait: the action's first statement waits once and fails as in use; every
// later statement of the same action, read or write, fails at once; the next action
// waits again, and once the other program let go, goes through. The hourglass is given
// back before the test ends.
TEST_F(DbBusyWait, AHoldPastTheWaitIsWaitedForOncePerAction)
{
    SetDbBusyTimeoutForTest(150);
    const std::vector<Write> writes = Writes();
    for (const Hold& h : kHolds) {
        SCOPED_TRACE(h.what);
        ASSERT_TRUE(DB_SQL_Exec(cn_, "DELETE FROM t WHERE x <> 1; DROP VIEW IF EXISTS v", "t"));
        ui().messages.clear();
        dbBusyNextAction();
        OtherProgramHold other(DB_Path(), key_);
        ASSERT_TRUE(other.hold(h.sql));
        const qint64 before = dbBusyWaitsBegunForTest();
        int failed = 0;
        for (const Write& w : writes) {
            SCOPED_TRACE(w.what);
            failed += w.run(cn_) ? 0 : 1;
            Recordset rs;
            DB_SQL_Open(cn_, rs, "SELECT count(*) FROM t", false);  // waits under BEGIN EXCLUSIVE alone
        }
        EXPECT_EQ(failed, static_cast<int>(writes.size()));
        EXPECT_EQ(dbBusyWaitsBegunForTest() - before, 1) << "one wait per action, not one per statement";
        EXPECT_TRUE(dbBusyRanOutForTest());
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ使用中エラー"));
        for (const ShownMessage& m : ui().messages)
            EXPECT_TRUE(m.text.endsWith(QStringLiteral("データベースが他のプログラムで使用中です！"))) << m.text.toStdString();
        EXPECT_EQ(ui().pointer, int(vbDefault));
        EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));

        // The next action waits again; the other program lets go while it waits. The wait
        // is long, so that the other program lets go within it however busy the machine.
        SetDbBusyTimeoutForTest(60000);
        dbBusyNextAction();
        ui().messages.clear();
        ui().pointerHistory.clear();
        other.releaseWhenWaitedFor();
        const Write& first = writes.front();
        EXPECT_TRUE(first.run(cn_));
        other.join();
        EXPECT_TRUE(other.sawWait());
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_EQ(sum(), first.sum);
        // The hourglass it showed is given back once events run.
        EXPECT_NE(std::find(ui().pointerHistory.begin(), ui().pointerHistory.end(), int(vbHourglass)),
                  ui().pointerHistory.end());
        QCoreApplication::processEvents();
        EXPECT_EQ(ui().pointer, int(vbDefault));
        SetDbBusyTimeoutForTest(150);
    }
}

// One action of three writes, each behind a hold that the other program lets go only
// after the program has waited a while for it: the action's waits share one time, so
// that all of them together are given no more sleep than one wait's time, and once it
// has run out the writes left fail at once. Each write waits for less than the whole
// time, so three separate times would let every write through.
TEST_F(DbBusyWait, TheWaitsOfOneActionShareOneTime)
{
    // Long enough that a busy machine, which makes each wait take longer than the sleeps
    // it counts, still lets the first write through.
    constexpr int kWaitMs = 3000;
    SetDbBusyTimeoutForTest(kWaitMs);
    const std::vector<Write> writes = Writes();
    dbBusyNextAction();
    int done = 0;
    std::vector<bool> sawWait;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const bool ranOutBefore = dbBusyRanOutForTest();
        const qint64 waitsBefore = dbBusyWaitsBegunForTest();
        OtherProgramHold other(DB_Path(), key_);
        ASSERT_TRUE(other.hold("BEGIN IMMEDIATE"));
        other.releaseAfterSleeps(kWaitMs * 2 / 5);
        done += writes[0].run(cn_) ? 1 : 0;
        other.join();
        other.release();
        // Run out before this write: it failed at once, without a wait.
        if (ranOutBefore) {
            EXPECT_EQ(dbBusyWaitsBegunForTest(), waitsBefore);
        }
        EXPECT_LE(dbBusySleptForTest(), kWaitMs) << "the action slept longer than one wait";
    }
    EXPECT_GE(done, 1);
    EXPECT_LT(done, 3) << "each write waited a time of its own";
    EXPECT_TRUE(dbBusyRanOutForTest());
    EXPECT_EQ(sum(), 1 + 2 * done);
    // The next action has the whole time again.
    dbBusyNextAction();
    EXPECT_EQ(dbBusySleptForTest(), 0);
    EXPECT_FALSE(dbBusyRanOutForTest());
    QCoreApplication::processEvents();
    EXPECT_EQ(ui().pointer, int(vbDefault));
}

// The action ends when the event loop it runs from waits again, not in a loop of a box it
// shows (one level deeper) nor in a DoEvents.
TEST_F(DbBusyWait, TheWaitIsWholeAgainWhenTheEventLoopWaitsForTheNextAction)
{
    SetDbBusyTimeoutForTest(100);
    dbBusyNextAction();
    OtherProgramHold other(DB_Path(), key_);
    ASSERT_TRUE(other.hold("BEGIN EXCLUSIVE"));
    ASSERT_NE(QAbstractEventDispatcher::instance(), nullptr);
    QEventLoop top;
    bool ranOutInTheBox = false;
    bool ranOutAfterDoEvents = false;
    qint64 waitsInTheAction = -1;
    QTimer::singleShot(0, &top, [&] {
        // The user's action: it runs out, shows a box, lets events in, and writes again.
        const qint64 before = dbBusyWaitsBegunForTest();
        EXPECT_FALSE(DB_SQL_Exec(cn_, "INSERT INTO t VALUES (2)", "t"));
        QEventLoop box;
        QTimer::singleShot(0, &box, [&] {
            ranOutInTheBox = dbBusyRanOutForTest();
            box.quit();
        });
        box.exec();
        DoEventsNow();
        ranOutAfterDoEvents = dbBusyRanOutForTest();
        EXPECT_FALSE(DB_SQL_Exec(cn_, "INSERT INTO t VALUES (2)", "t"));
        waitsInTheAction = dbBusyWaitsBegunForTest() - before;
        // The loop waits for the next action.
        QTimer::singleShot(50, &top, [&] { top.quit(); });
    });
    top.exec();
    EXPECT_TRUE(ranOutInTheBox);
    EXPECT_TRUE(ranOutAfterDoEvents);
    EXPECT_EQ(waitsInTheAction, 1);
    EXPECT_FALSE(dbBusyRanOutForTest()) << "the wait is not whole again for the next action";
}

}  // namespace
}  // namespace ruzi::test
