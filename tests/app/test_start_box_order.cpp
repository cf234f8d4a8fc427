// Every box a failed start shows, in the order shown, as the documents name them: a
// database that is there but does not open gives the database layer's two connection
// boxes before 起動エラー; a step that cannot write gives the layer's write box first.
#include "app/start_outcomes.h"
#include "support/folder_rights.h"

#include "core/db/db_handle.h"

#include <memory>
#include <sqlite3.h>

namespace ruzi::test {
namespace {

struct Box {
    const char* title;
    const char* text;  // the box's text begins with this
};

TEST_F(StartOutcomes, AFailedStartShowsTheDatabaseLayersBoxesBeforeTheStartError)
{
    const QString db = DB_Path();
    const Box connect{"ＤＢ接続エラー", "指定データベースに接続できません！"};
    const Box mdb{"mdbファイル接続エラー", "mdbファイルに接続できません。"};
    const Box write{"ＤＢ書き込みエラー", ""};
    const Box cannotOpen{"起動エラー", "データベースを開けませんでした！！"};
    sqlite3* other = nullptr;  // another program holding the database
    std::unique_ptr<FolderPermissionsApply> rights;  // as an ordinary user, even under root
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<Box> boxes;
    };
    const std::vector<Case> cases = {
        {"damaged, the backup good", [&] { writeFile(db, QByteArray(8192, 'x')); }, {connect, mdb, cannotOpen}},
        {"damaged, no backup",
         [&] {
             QFile::remove(dbBakPath());
             writeFile(db, QByteArray(8192, 'x'));
         },
         {connect, mdb, cannotOpen}},
        {"a wrong key", [&] { INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QStringLiteral("not the key")); },
         {connect, mdb, cannotOpen}},
        {"in use by another program",
         [&] {
             SetDbBusyTimeoutForTest(100);
             ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         {connect, mdb, cannotOpen}},
        {"read-only",
         [&] {
             chmod(db, 0444);
             rights = std::make_unique<FolderPermissionsApply>();
         },
         {write, {"起動エラー", "集計に失敗しました！！データベースが読み取り専用です！"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restoreLivedFolder();
        c.arrange();
        EXPECT_FALSE(start());
        rights.reset();
        if (other) {
            sqlite3_close(other);
            other = nullptr;
        }
        chmod(db, 0644);
        ASSERT_EQ(ui().messages.size(), c.boxes.size()) << shownTexts().join('|').toStdString();
        for (size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(ui().messages[i].title, QString::fromUtf8(c.boxes[i].title)) << i;
            EXPECT_TRUE(ui().messages[i].text.startsWith(QString::fromUtf8(c.boxes[i].text)))
                << i << ": " << ui().messages[i].text.toStdString();
        }
    }
}

}  // namespace
}  // namespace ruzi::test
