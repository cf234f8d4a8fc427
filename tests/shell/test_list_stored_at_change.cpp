// The prediction list stored the moment the user changes it, as the exit stores it: one
// transaction replacing the stored predictions of the coming draw. A failure is told with
// the exit's boxes, the list stays, and the advice followed, 終了 stores it.
#include "shell_test.h"

#include "platform/ui_service.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"

#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <vector>

namespace ruzi::test {
namespace {

class ListStoredAtChange : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());
        insertStoredPredictions(106, {"01-02-03-04-05-06"});
    }
    void TearDown() override
    {
        Sel_No_Syu = 4;
        ShellTest::TearDown();
    }
    static SelectionPanel* selection(frmMain& w)
    {
        for (MainPanel* p : w.panels())
            if (auto* s = dynamic_cast<SelectionPanel*>(p))
                return s;
        return nullptr;
    }
    // ６: the six numbers on the draw list's header, then セット.
    static void setSix(frmMain& w, const QString& key)
    {
        SelectionPanel* s = selection(w);
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(s->Prediction_Load(key));
        s->cmdSet->click();
    }
    static void check(frmMain& w, const QString& key)
    {
        const QList<QListWidgetItem*> found = w.results->lstResult->findItems(key, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found[0]->setCheckState(Qt::Checked);
    }
    static QStringList numbered(const QStringList& items)
    {
        QStringList out;
        for (int i = 0; i < items.size(); ++i)
            out << QString::number(i + 1) + ':' + items[i];
        return out;
    }
    const QString kSaveFailed = QStringLiteral("予想数字の保存に失敗しました！");
};

// Each way the list changes is in the database before anything else happens, the list
// in its order under the coming draw.
TEST_F(ListStoredAtChange, EveryChangeOfTheListIsStoredAtOnce)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    struct Step {
        const char* what;
        std::function<void()> change;
        QStringList list;
    };
    const std::vector<Step> steps = {
        {"６ セット", [&] { setSix(w, "10-11-12-13-14-15"); }, {"01-02-03-04-05-06", "10-11-12-13-14-15"}},
        {"the result window's セット",
         [&] { w.results->addPredictions({"30-31-32-33-34-35", "05-06-07-08-09-10"}); },
         {"01-02-03-04-05-06", "05-06-07-08-09-10", "10-11-12-13-14-15", "30-31-32-33-34-35"}},
        {"削除 of two checked",
         [&] {
             check(w, "05-06-07-08-09-10");
             check(w, "30-31-32-33-34-35");
             w.results->cmdDel->click();
         },
         {"01-02-03-04-05-06", "10-11-12-13-14-15"}},
        {"削除 of all: the list cleared",
         [&] {
             w.results->frmMain_mnuCheck_Click(0);
             w.results->cmdDel->click();
         },
         {}},
        {"６ セット into the empty list", [&] { setSix(w, "20-21-22-23-24-25"); }, {"20-21-22-23-24-25"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ui().messages.clear();
        s.change();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(w.results->items(), s.list);
        EXPECT_EQ(stored(106), numbered(s.list));
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(ui().pointer, 0);
    }
    // Nothing else is stored: the earlier draws' records stay as they were.
    EXPECT_EQ(scalar("SELECT count(*) FROM result_data WHERE Time_No <> 106"), 0);
    // The exit stores the list as before.
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(stored(106), QStringList({"1:20-21-22-23-24-25"}));
}

// A store that fails at セット says so with the exit's boxes; the list keeps the
// combination, and with the cause gone the next change or 終了 stores it.
TEST_F(ListStoredAtChange, AFailedStoreIsToldAndTheListStaysToBeStoredAgain)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, "CREATE TRIGGER refuse BEFORE INSERT ON result_data WHEN NEW.TNo1 = 10 "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END", "x"));
    cn.close();
    ui().messages.clear();
    setSix(w, "10-11-12-13-14-15");
    ASSERT_EQ(ui().messages.size(), 3u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＳＱＬ実行エラー"));
    EXPECT_EQ(ui().messages[1].text, kSaveFailed);
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("予想数字保存エラー"));
    EXPECT_EQ(ui().messages[1].style, vbExclamation);
    EXPECT_TRUE(ui().messages[2].text.endsWith("SELECT 106, 2,10,11,12,13,14,15"));
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));  // rolled back whole
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(ui().pointer, 0);

    // The cause gone, 終了 stores the list as it always did.
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, "DROP TRIGGER refuse", "x"));
    cn.close();
    ui().messages.clear();
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));
}

// No room at セット: the box names the drive and says the list stays; room made and
// 終了, as it says, the list is stored.
TEST_F(ListStoredAtChange, NoRoomAtSetIsToldAndRoomMadeTheExitStoresTheList)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    QStringList many;
    for (int i = 0; i < 400; ++i)  // more rows than the file's free room holds
        many << QStringLiteral("%1-%2-40-41-42-43")
                    .arg(1 + i / 20, 2, 10, QLatin1Char('0'))
                    .arg(21 + i % 19, 2, 10, QLatin1Char('0'));
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("VACUUM"), QStringLiteral("x")));
    const int pages = rows(QStringLiteral("PRAGMA page_count")).at(0).at(0).toInt();
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("PRAGMA max_page_count = %1").arg(pages), "x"));
    cn.close();
    ui().messages.clear();
    w.results->addPredictions(many);
    const QString folder = QFileInfo(DB_Path()).absolutePath();
    ASSERT_GE(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[1].text, kSaveFailed + QStringLiteral("\nディスクの空き容量が足りません！\n") + folder +
                                         QStringLiteral("\n予想数字は画面に残っています！\n空きを作ってからもう一度終了"
                                                        "すると、予想数字を保存します。"));
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("予想数字保存エラー"));
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
    EXPECT_EQ(w.results->items().size(), 401);
    // As the box says: room made, 終了.
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("PRAGMA max_page_count = 1000000"), "x"));
    cn.close();
    ui().messages.clear();
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(stored(106).size(), 401);
}

// A list that no longer holds the coming draw's predictions (its load failed) is never
// stored over them, neither at a change nor at the exit.
TEST_F(ListStoredAtChange, AListThatFailedToLoadIsNotStored)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, "ALTER TABLE result_data RENAME TO result_gone", "x"));
    cn.close();
    EXPECT_FALSE(w.Result_Disp());
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, "ALTER TABLE result_gone RENAME TO result_data", "x"));
    cn.close();
    ui().messages.clear();
    w.results->addPredictions({"20-21-22-23-24-25"});
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06"}));
}

}  // namespace
}  // namespace ruzi::test
