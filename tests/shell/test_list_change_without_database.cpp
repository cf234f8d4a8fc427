// A change of the prediction list while the database is gone: the store at the change
// fails, says so with the connection's boxes, and keeps the window open with the list; it
// never asks the exit's question whether to end without saving (nothing is ending). With
// the file back, the exit stores the list.
#include "shell_test.h"

#include "core/db/db_rotation.h"
#include "core/globals.h"

#include <QFile>

namespace ruzi::test {
namespace {

class ListChangeWithoutDatabase : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());
        insertStoredPredictions(106, {"01-02-03-04-05-06"});
    }
};

TEST_F(ListChangeWithoutDatabase, TheStoreAtAChangeNeverAsksTheExitsQuestion)
{
    frmMain& w = open();
    DB_Close_All();
    const QString away = DB_Path() + QStringLiteral(".away");
    ASSERT_TRUE(QFile::rename(DB_Path(), away));
    // Any answer the exit's question would take ends nothing here.
    ui().answers = {vbOK, vbOK, vbYes, vbYes};
    w.results->addPrediction(QStringLiteral("10-11-12-13-14-15"));
    ASSERT_EQ(ui().messages.size(), 2u) << ui().messages.size();
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("指定データベースに接続できません！データベースファイルがありません！\n") + DB_Path());
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("mdbファイル接続エラー"));
    for (const auto& m : ui().messages) {
        EXPECT_FALSE(m.text.contains(QStringLiteral("保存せずに終了しますか？"))) << m.text.toStdString();
        EXPECT_NE(m.style & vbYesNo, vbYesNo) << m.text.toStdString();
    }
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-11-12-13-14-15"}));
    EXPECT_FALSE(QFile::exists(DB_Path())) << "a database made in the gone one's place";

    // The file back: the exit stores the list.
    ui().messages.clear();
    ui().answers.clear();
    ASSERT_TRUE(QFile::rename(away, DB_Path()));
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:10-11-12-13-14-15"}));
}

}  // namespace
}  // namespace ruzi::test
