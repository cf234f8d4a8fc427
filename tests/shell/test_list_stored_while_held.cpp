// ６ セット while another program holds the database, taken before the list is stored as
// a user's other program would take it (a database browser's unsaved edit, BEGIN
// EXCLUSIVE, a slow reader): held for less than the wait, the store waits once and the
// combination is stored without a box; held past it, the store waits once, says so, and
// says that the list stays and is stored at the next change or at 終了, which, the other
// program closed, it is.
#include "shell_test.h"

#include "core/db/db_busy_wait.h"
#include "core/db/db_handle.h"
#include "platform/ui_service.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "support/other_program_hold.h"

#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <vector>

namespace ruzi::test {
namespace {

class ListStoredWhileHeld : public ShellTest {
protected:
    void TearDown() override
    {
        SetDbBusyTimeoutForTest(0);
        Sel_No_Syu = 4;
        ShellTest::TearDown();
    }
    // A folder of the small history, encrypted when `keyed`, with one prediction stored
    // for the coming draw, and the window open on it.
    frmMain& openFolder(bool keyed)
    {
        frmMain& w = openFreshFolder(keyed, {"01-02-03-04-05-06"});
        dbBusyNextAction();
        return w;
    }
    // ６: the six numbers on the draw list's header (an action of its own), then
    // `beforeSet` (the other program takes the database), then セット, the next action.
    static void setSix(frmMain& w, const QString& key, const std::function<void()>& beforeSet = {})
    {
        SelectionPanel* s = nullptr;
        for (MainPanel* p : w.panels())
            if (auto* found = dynamic_cast<SelectionPanel*>(p))
                s = found;
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->Prediction_Load(key));
        if (beforeSet)
            beforeSet();
        dbBusyNextAction();
        s->cmdSet->click();
    }
    // The window at rest after an action: enabled, the normal pointer once events ran.
    void expectAtRest(frmMain& w)
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(ui().pointer, int(vbDefault));
    }
};

// Held for less than the wait: it waits once, with the hourglass, and stores.
TEST_F(ListStoredWhileHeld, AHoldShorterThanTheWaitIsWaitedForAndTheCombinationStored)
{
    for (const OtherProgramHoldKind& h : {kWriteLock, kWriteLockKeyed, kExclusive, kReader}) {
        SCOPED_TRACE(h.what);
        frmMain& w = openFolder(h.keyed);
        ui().pointerHistory.clear();
        qint64 before = 0;
        {
            OtherProgramHold other(DB_Path(), h.key());
            setSix(w, "10-11-12-13-14-15", [&] {
                ASSERT_TRUE(other.hold(h.sql));
                other.releaseWhenWaitedFor();
                before = dbBusyWaitsBegunForTest();
            });
            other.join();
            EXPECT_TRUE(other.sawWait()) << "the store never waited";
        }
        EXPECT_EQ(dbBusyWaitsBegunForTest() - before, 1);
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
        EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));
        EXPECT_NE(std::find(ui().pointerHistory.begin(), ui().pointerHistory.end(), int(vbHourglass)),
                  ui().pointerHistory.end());
        expectAtRest(w);
        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
}

// Held past the wait: one wait, the database said in use, and the list said to stay and
// be stored at the next change or at 終了; the other program closed, the user does
// either, and everything in the list is stored.
TEST_F(ListStoredWhileHeld, AHoldPastTheWaitIsToldOnceAndTheNextChangeOrTheExitStoresTheList)
{
    const QString inUse = QStringLiteral("データベースが他のプログラムで使用中です！");
    const QString saveFailed =
        QStringLiteral("予想数字の保存に失敗しました！\n予想数字は画面に残っています！\n"
                       "ほかのプログラムがデータベースを使い終わった後、次に予想数字を変えるか終了すると、予想数字を保存します。");
    struct Case {
        OtherProgramHoldKind hold;
        const char* failed;  // the step the first box names
        bool byExit;         // 終了 rather than the next change stores the list
    };
    const std::vector<Case> cases = {
        {kWriteLock, "予想数字の保存", false},
        {kWriteLockKeyed, "予想数字の保存", true},
        {kExclusive, "予想数字の保存", false},
        {kExclusive, "予想数字の保存", true},
        // The reader lets the store write; its commit waits for the reader to end.
        {kReader, "予想数字の保存の確定", false},
        {kReader, "予想数字の保存の確定", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hold.what) + (c.byExit ? ", then 終了" : ", then the next change"));
        frmMain& w = openFolder(c.hold.keyed);
        SetDbBusyTimeoutForTest(200);
        OtherProgramHold other(DB_Path(), c.hold.key());
        qint64 before = 0;
        setSix(w, "10-11-12-13-14-15", [&] {
            ASSERT_TRUE(other.hold(c.hold.sql));
            before = dbBusyWaitsBegunForTest();
        });
        EXPECT_EQ(dbBusyWaitsBegunForTest() - before, 1) << "one wait per action";
        // The hold told by ＤＢ使用中エラー alone: no box with a statement follows.
        ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].text, QString::fromUtf8(c.failed) + QStringLiteral("に失敗しました！！") + inUse);
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ使用中エラー"));
        EXPECT_EQ(ui().messages[1].text, saveFailed);
        EXPECT_EQ(ui().messages[1].title, QStringLiteral("予想数字保存エラー"));
        EXPECT_EQ(ui().messages[1].style, vbExclamation);
        EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
        expectAtRest(w);

        // As the box says: the other program ends, then the next change or 終了.
        other.release();
        SetDbBusyTimeoutForTest(0);
        EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));  // nothing half-stored
        dbBusyNextAction();
        ui().messages.clear();
        if (!c.byExit) {
            setSix(w, "20-21-22-23-24-25");
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
            EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15", "3:20-21-22-23-24-25"}));
            expectAtRest(w);
        }
        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(stored(106).size(), c.byExit ? 2 : 3);
        EXPECT_EQ(stored(106).value(1), QStringLiteral("2:10-11-12-13-14-15"));
    }
}

// A list emptied while held: the box says when it is stored, and 終了 stores it (no
// prediction left for the coming draw).
TEST_F(ListStoredWhileHeld, AnEmptiedListHeldIsStoredAtTheExit)
{
    frmMain& w = openFolder(false);
    SetDbBusyTimeoutForTest(200);
    OtherProgramHold other(DB_Path(), QByteArray());
    ASSERT_TRUE(other.hold("BEGIN IMMEDIATE"));
    w.results->frmMain_mnuCheck_Click(0);
    w.results->cmdDel->click();
    ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[1].text,
              QStringLiteral("予想数字の保存に失敗しました！\nほかのプログラムがデータベースを使い終わった後、"
                             "次に予想数字を変えるか終了すると、予想数字を保存します。"));
    EXPECT_TRUE(w.results->items().isEmpty());
    other.release();
    SetDbBusyTimeoutForTest(0);
    dbBusyNextAction();
    ui().messages.clear();
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(stored(106).isEmpty());
}

}  // namespace
}  // namespace ruzi::test
