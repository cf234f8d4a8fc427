// Choosing numbers in mode ６ (a number on the draw list's header, クリア, 削除 in the
// prediction list) while another program merely reads the database, as a database
// browser's open transaction does, or holds its write lock: the co-appearance bars are
// the window's own reading, so these clicks write nothing of the file, wait for no one
// and show no box. 削除 in the list stores the list, which the reader keeps waiting: that
// is told once, by ＤＢ使用中エラー and 予想数字保存エラー, with no SQL statement in any
// box, and the list is stored once the reader has ended. With the database moved away,
// the same clicks name it in ＤＢ接続エラー and leave Err_SQL.txt alone.
#include "shell_test.h"

#include "core/db/db_busy_wait.h"
#include "core/db/db_handle.h"
#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "selection/co_graph_panel.h"
#include "selection/number_groups.h"
#include "selection/selection_panel.h"
#include "support/grid_click.h"
#include "support/other_program_hold.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>

namespace ruzi::test {
namespace {

class NumbersChosenWhileRead : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        numberGroups().reset();
    }
    void TearDown() override
    {
        SetDbBusyTimeoutForTest(0);
        ShellTest::TearDown();
        numberGroups().reset();
    }
    // The small history, encrypted when `keyed`, two predictions stored for the coming
    // draw, and the window open on it in mode ６.
    frmMain& openFolder(bool keyed)
    {
        numberGroups().reset();
        frmMain& w = openFreshFolder(keyed, {"01-02-03-04-05-06", "10-11-12-13-14-15"});
        EXPECT_EQ(Sel_No_Syu, 4);
        return w;
    }
    static SelectionPanel& selection(frmMain& w) { return *w.findChild<SelectionPanel*>(); }
    // Each click an action of its own, as the event loop makes it.
    static void pick(frmMain& w, int n)
    {
        dbBusyNextAction();
        ClickCell(*w.drawList->msgData, 0, n + 1);
    }
    static void clear(frmMain& w)
    {
        dbBusyNextAction();
        selection(w).cmdClear->click();
    }
    // 削除 of the list's first item.
    static void deleteFirst(frmMain& w)
    {
        w.results->lstResult->item(0)->setCheckState(Qt::Checked);
        dbBusyNextAction();
        w.results->cmdDel->click();
    }
    void expectAtRest(frmMain& w)
    {
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(ui().pointer, int(vbDefault));
    }
    QString errSqlPath() const { return App_Path + QStringLiteral("Err_SQL.txt"); }
};

// A number picked, another, クリア: no wait begun, no box, the bars drawn from the
// period's draws; a wait would be long (60 s) and show as begun.
TEST_F(NumbersChosenWhileRead, APickAndAClearWaitForNoOtherProgramThatLetsThemRead)
{
    for (const OtherProgramHoldKind& h : {kReader, kReaderKeyed, kWriteLock}) {
        SCOPED_TRACE(h.what);
        frmMain& w = openFolder(h.keyed);
        SetDbBusyTimeoutForTest(60000);
        CoGraphPanel& bars = *selection(w).coGraph();
        OtherProgramHold other(DB_Path(), h.key());
        ASSERT_TRUE(other.hold(h.sql));
        const qint64 before = dbBusyWaitsBegunForTest();

        pick(w, 10);  // drawn in 102 and 103
        EXPECT_EQ(NumberGroups::Numbers(NoGroup::Six), std::vector<int>({10}));
        EXPECT_TRUE(bars.barVisible(2));   // with 10 in 102
        EXPECT_TRUE(bars.barVisible(43));  // with 10 in 103
        EXPECT_FALSE(bars.barVisible(1));
        expectAtRest(w);
        pick(w, 2);  // 10 and 2 together only in 102
        EXPECT_TRUE(bars.barVisible(8));
        EXPECT_FALSE(bars.barVisible(43));
        EXPECT_EQ(selection(w).lblCnt->text(), QStringLiteral("組合数 : 101,270"));
        expectAtRest(w);
        clear(w);
        EXPECT_TRUE(NumberGroups::Numbers(NoGroup::Six).empty());
        EXPECT_TRUE(bars.barVisible(43));  // every draw of the period again
        expectAtRest(w);

        EXPECT_EQ(dbBusyWaitsBegunForTest(), before) << "a click waited for the other program";
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_FALSE(QFile::exists(errSqlPath()));
        other.release();
        SetDbBusyTimeoutForTest(0);
        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
}

// 削除 in the list while the reader reads: the bars are redrawn without a wait of their
// own, and the store of the list, whose commit the reader keeps waiting, is told once,
// with no statement in any box. The reader ended, the next change stores the list.
TEST_F(NumbersChosenWhileRead, ADeletionInTheListTellsTheReaderOnceAndNoStatement)
{
    frmMain& w = openFolder(false);
    SetDbBusyTimeoutForTest(200);
    pick(w, 10);
    ui().messages.clear();
    OtherProgramHold other(DB_Path(), QByteArray());
    ASSERT_TRUE(other.hold("BEGIN; SELECT count(*) FROM past_data"));
    const qint64 before = dbBusyWaitsBegunForTest();
    deleteFirst(w);
    EXPECT_EQ(dbBusyWaitsBegunForTest() - before, 1) << "the store's commit, and nothing else, waits";
    ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("予想数字の保存の確定に失敗しました！！データベースが他のプログラムで使用中です！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ使用中エラー"));
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("予想数字保存エラー"));
    EXPECT_EQ(ui().messages[1].text,
              QStringLiteral("予想数字の保存に失敗しました！\n予想数字は画面に残っています！\n"
                             "ほかのプログラムがデータベースを使い終わった後、次に予想数字を変えるか終了すると、予想数字を保存します。"));
    for (const ShownMessage& m : ui().messages) {
        EXPECT_NE(m.title, kAppTitle);
        EXPECT_FALSE(m.text.contains(QStringLiteral("INSERT"))) << m.text.toStdString();
    }
    // The deletion clears the picks in mode ６ and redraws the bars of the whole period.
    EXPECT_TRUE(NumberGroups::Numbers(NoGroup::Six).empty());
    EXPECT_TRUE(selection(w).coGraph()->barVisible(43));
    EXPECT_EQ(w.results->items(), QStringList({"10-11-12-13-14-15"}));
    EXPECT_FALSE(QFile::exists(errSqlPath()));
    expectAtRest(w);

    // As the box says: the reader ends, the next change stores the whole list.
    other.release();
    SetDbBusyTimeoutForTest(0);
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));  // nothing half-stored
    ui().messages.clear();
    w.results->lstResult->item(0)->setCheckState(Qt::Unchecked);
    dbBusyNextAction();
    w.results->addPrediction(QStringLiteral("20-21-22-23-24-25"));
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(stored(106), QStringList({"1:10-11-12-13-14-15", "2:20-21-22-23-24-25"}));
    EXPECT_TRUE(closeWindow());
}

// The database moved away while the program runs: each click names it in ＤＢ接続エラー
// (mdbファイル接続エラー after it) and nothing else; Err_SQL.txt stays as it was. Put
// back, the next click draws the bars without a box.
TEST_F(NumbersChosenWhileRead, ADatabaseMovedAwayIsNamedAndErrSqlIsLeftAlone)
{
    frmMain& w = openFolder(false);
    const QByteArray earlier = "SELECT earlier failure\r\n";
    {
        QFile f(errSqlPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    const QString away = App_Path + QStringLiteral("elsewhere.mdb");
    ASSERT_TRUE(QFile::rename(DB_Path(), away));  // the program's connection stays open
    const QString gone = QStringLiteral("指定データベースに接続できません！データベースファイルがありません！\n") + DB_Path();
    const auto expectToldGone = [&](const char* click) {
        SCOPED_TRACE(click);
        ASSERT_FALSE(ui().messages.empty()) << "nothing told";
        ASSERT_EQ(ui().messages.size() % 2, 0u) << shownTexts().join('|').toStdString();
        for (size_t i = 0; i < ui().messages.size(); i += 2) {
            EXPECT_EQ(ui().messages[i].text, gone);
            EXPECT_EQ(ui().messages[i].title, QStringLiteral("ＤＢ接続エラー"));
            EXPECT_EQ(ui().messages[i + 1].title, QStringLiteral("mdbファイル接続エラー"));
        }
        EXPECT_EQ(readFile(errSqlPath()), earlier);
        EXPECT_FALSE(QFile::exists(DB_Path())) << "a database made in the gone one's place";
        expectAtRest(w);
        ui().messages.clear();
    };
    pick(w, 10);
    expectToldGone("a number picked");
    clear(w);
    expectToldGone("クリア");
    deleteFirst(w);
    expectToldGone("削除 in the list");

    ASSERT_TRUE(QFile::rename(away, DB_Path()));
    pick(w, 10);
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_TRUE(selection(w).coGraph()->barVisible(43));
    EXPECT_TRUE(closeWindow());
}

}  // namespace
}  // namespace ruzi::test
