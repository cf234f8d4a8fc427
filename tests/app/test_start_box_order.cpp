// Every box a failed start shows, in the order shown, as the documents name them: a
// database that is there but does not open gives the database layer's two connection
// boxes before 起動エラー; one damaged only in the pages of its rows opens, and its first
// read gives the layer's read box first; a step that cannot write gives the layer's write
// box first.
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
    // A page of the file overwritten: where it holds the draws' table, the file opens and
    // its first read fails (its header and table definitions are whole).
    const auto overwritePageOf = [&](const char* table) {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &h), SQLITE_OK);
        const auto number = [h](const QByteArray& sql) {
            sqlite3_stmt* st = nullptr;
            qint64 n = -1;
            if (sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                n = sqlite3_column_int64(st, 0);
            sqlite3_finalize(st);
            return n;
        };
        const qint64 page = number(QByteArray("SELECT rootpage FROM sqlite_master WHERE name = '") + table + "'");
        const qint64 size = number("PRAGMA page_size");
        sqlite3_close(h);
        ASSERT_GT(page, 1);
        QByteArray bytes = readFile(db);
        bytes.replace((page - 1) * size, size, QByteArray(size, 'x'));
        writeFile(db, bytes);
    };
    const std::vector<Case> cases = {
        {"damaged, the backup good", [&] { writeFile(db, QByteArray(8192, 'x')); }, {connect, mdb, cannotOpen}},
        {"damaged past its first page, in the draws' table", [&] { overwritePageOf("past_data"); },
         {{"ＤＢ読み書きエラー", "Q_Max_Timeの読み込みに失敗しました！！データベースファイルを読み書きできません！"},
          {"起動エラー", "保存した予想数字を読み込めませんでした！！データベースが使えません（壊れています：整合性の"
                         "検査で誤りが見つかりました）！"}}},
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
