// A database file or folder that changes under the running program: a folder that takes
// no new file (the engine writes its journal beside the database), a disk that fills, a
// database that vanishes. Each box names the folder or file and says what to do; the
// test does it and finds the history and the predictions whole.
#include "shell_test.h"

#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_rotation.h"
#include "support/folder_rights.h"
#include "support/full_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

class ExitFileCauses : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        folder_ = QFileInfo(DB_Path()).absolutePath();
        drive_ = tmpPath() + QStringLiteral("/drive");
    }
    void TearDown() override
    {
        rights_.reset();
        chmod(folder_, 0755);
        chmod(drive_, 0755);
        ShellTest::TearDown();
    }
    // The history with the stored predictions of the coming draw and a backup of an
    // earlier exit; with `linked`, Ruzi_Tessen.mdb a link to the file on another drive.
    void lived(bool linked)
    {
        load(SmallHistory());
        insertStoredPredictions(106, {"01-02-03-04-05-06"});
        DB_Close_All();
        if (linked) {
            ASSERT_TRUE(QDir().mkpath(drive_));
            ASSERT_TRUE(QFile::rename(DB_Path(), target()));
            ASSERT_TRUE(QFile::link(target(), DB_Path()));
        }
        open();
        ASSERT_TRUE(loadedOk_);
        ASSERT_TRUE(closeWindow());
        ASSERT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(dbIsComplete(dbBakPath()));
        backup_ = readFile(dbBakPath());
    }
    QString target() const { return drive_ + QStringLiteral("/Ruzi_Tessen.mdb"); }
    // The program started, the user adding a second prediction to the list unless it
    // holds one already (as stored by an earlier exit).
    void startAndAddASecondPrediction()
    {
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
        if (w.results->items().size() < 2)
            addItem(w, QStringLiteral("10-11-12-13-14-15"));
    }
    static void chmod(const QString& path, mode_t mode) { ::chmod(QFile::encodeName(path).constData(), mode); }
    // The folder made read-only as a user (not root) finds it.
    void readOnly(const QString& folder)
    {
        chmod(folder, 0555);
        rights_ = std::make_unique<FolderPermissionsApply>();
        ASSERT_TRUE(rights_->ok());
    }
    void writable(const QString& folder)
    {
        rights_.reset();
        chmod(folder, 0755);
    }
    // The program started anew: no box, and the window closes without one, with the
    // history and `predictions` stored and a backup made of them.
    void nextLifeKeepsEverything(const QStringList& predictions)
    {
        ui().messages.clear();
        open();
        ASSERT_TRUE(loadedOk_) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(scalar("SELECT count(*) FROM past_data"), 5);
        EXPECT_EQ(stored(106), predictions);
        EXPECT_TRUE(dbIsComplete(dbBakPath()));
    }
    void expectBox(size_t i, const QString& title, const QString& text, int style = 48)
    {
        ASSERT_GT(ui().messages.size(), i) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[i].title, title);
        EXPECT_EQ(ui().messages[i].text.toStdString(), text.toStdString());
        EXPECT_EQ(ui().messages[i].style, style);
    }
    QString backupLeft(const QString& remedy) const
    {
        return QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") + dbBakPath() +
               QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と予想数字は"
                              "入っていません！\n") +
               remedy + QStringLiteral("、次の終了時にバックアップを作り直します。");
    }

    // No room for the save of the list at 終了 (`fill`): both boxes name the folder of the
    // database file, the second says that the list stays and what to do; the window
    // stays open. As the box says, room made (`makeRoom`) and 終了 again: the list is
    // stored, and the next life keeps it. `extra` predictions are added before the exit
    // beside the second one.
    void noRoomForTheSaveThenRoomMade(bool linked, const std::function<void()>& fill,
                                      const std::function<void()>& makeRoom, const QStringList& extra = {})
    {
        const QString folder = linked ? drive_ : folder_;
        startAndAddASecondPrediction();
        for (const QString& key : extra)
            addItem(*window_, key);
        const QByteArray backup = readFile(dbBakPath());
        fill();
        ui().messages.clear();
        EXPECT_FALSE(closeWindow());
        // The full disk is the cause, not a statement: no box with a statement follows,
        // however far the store got.
        ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
        expectBox(0, QStringLiteral("ＤＢ書き込みエラー"),
                  QStringLiteral("予想数字の保存に失敗しました！！ディスクの空き容量が足りません！\n") + folder);
        expectBox(1, QStringLiteral("予想数字保存エラー"),
                  kSaveFailed + QStringLiteral("\nディスクの空き容量が足りません！\n") + folder +
                      QStringLiteral("\n予想数字は画面に残っています！\n空きを作ってからもう一度終了すると、予想数字を保存"
                                     "します。"));
        EXPECT_TRUE(window_->isVisible());
        const QStringList listed = window_->results->items();  // in the list's order
        EXPECT_EQ(listed.size(), 2 + extra.size());
        EXPECT_EQ(stored(106), QStringList{QStringLiteral("1:01-02-03-04-05-06")});
        EXPECT_EQ(readFile(dbBakPath()), backup);  // nothing compacted
        EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));
        // As the box says: room made, 終了 again.
        makeRoom();
        ui().messages.clear();
        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        QStringList all;
        for (int i = 0; i < listed.size(); ++i)
            all << QStringLiteral("%1:").arg(i + 1) + listed[i];
        if (extra.isEmpty()) {
            EXPECT_EQ(all, kBoth);
        }
        EXPECT_EQ(stored(106), all);
        EXPECT_NE(readFile(dbBakPath()), backup);
        EXPECT_EQ(QFileInfo(DB_Path()).isSymLink(), linked);
        nextLifeKeepsEverything(all);
    }

    const QString kSaveFailed = QStringLiteral("予想数字の保存に失敗しました！");
    const QString kWritable = QStringLiteral("このフォルダに書き込めるようにして下さい！\n");
    const QStringList kBoth = {QStringLiteral("1:01-02-03-04-05-06"), QStringLiteral("2:10-11-12-13-14-15")};
    QString folder_;
    QString drive_;
    QByteArray backup_;
    std::unique_ptr<FolderPermissionsApply> rights_;
};

// The folder of the database made read-only while the program runs: the file can be
// written, its journal beside it cannot. Both boxes name the folder, the second says that
// the list stays and what to do, and the window stays open; made writable again, as it
// says, 終了 stores the list.
TEST_F(ExitFileCauses, AFolderThatTakesNoJournalIsNamedAndTheListIsKeptUntilItDoes)
{
    struct Case {
        const char* what;
        bool linked;
        QString folder;
        QString cause;
    };
    const std::vector<Case> cases = {
        {"the program folder", false, folder_, QStringLiteral("データフォルダに書き込めません！")},
        {"the folder a link leads to", true, drive_, QStringLiteral("データベースファイルのあるフォルダに書き込めません！")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lived(c.linked);
        startAndAddASecondPrediction();
        ui().messages.clear();
        readOnly(c.folder);
        EXPECT_FALSE(closeWindow());
        ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
        expectBox(0, QStringLiteral("ＤＢ書き込みエラー"),
                  QStringLiteral("予想数字の保存に失敗しました！！") + c.cause + kWritable + c.folder);
        expectBox(1, QStringLiteral("予想数字保存エラー"),
                  kSaveFailed + QLatin1Char('\n') + c.cause + QLatin1Char('\n') + c.folder +
                      QStringLiteral("\n予想数字は画面に残っています！\nこのフォルダに書き込めるようにしてからもう一度"
                                     "終了すると、予想数字を保存します。"));
        EXPECT_TRUE(window_->isVisible());
        EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));
        // As the box says: the folder writable again. 終了 stores the list.
        writable(c.folder);
        ui().messages.clear();
        EXPECT_TRUE(closeWindow());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(stored(106), kBoth);
        EXPECT_EQ(QFileInfo(DB_Path()).isSymLink(), c.linked);
        nextLifeKeepsEverything(kBoth);
        // The next case in a folder of its own.
        DB_Close_All();
        QFile::remove(DB_Path());
        QFile::remove(dbBakPath());
        QDir(drive_).removeRecursively();
    }
}

// The program folder read-only while the database lies elsewhere (or the list is empty,
// so the save writes nothing): the compaction's box names the folder and what stays as it
// was, and the box of Err_SQL.txt, which could not take the reason, comes after it.
TEST_F(ExitFileCauses, AProgramFolderThatTakesNoFileIsNamedByTheCompactionFirst)
{
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "linked" : "in the folder");
        lived(linked);
        if (!linked) {
            // The list emptied at an earlier exit: this one's save changes nothing.
            DbConnection cn;
            ASSERT_TRUE(DB_Connect(cn, DB_Path()));
            ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data"), QStringLiteral("x")));
        }
        frmMain& w = open();
        ASSERT_TRUE(loadedOk_);
        if (linked)
            addItem(w, QStringLiteral("10-11-12-13-14-15"));
        ui().messages.clear();
        readOnly(folder_);
        EXPECT_TRUE(closeWindow());
        ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
        expectBox(0, QStringLiteral("最適化エラー"),
                  QStringLiteral("最適化に失敗しました！\nデータフォルダに書き込めません！\n") + folder_ +
                      backupLeft(QStringLiteral("このフォルダに書き込めるようにすると")));
        expectBox(1, QStringLiteral("エラーＳＱＬファイル出力エラー"),
                  QStringLiteral("エラーＳＱＬファイル（Err_SQL.txt）を出力できませんでした！！データフォルダに書き込めま"
                                 "せん！") +
                      kWritable + folder_);
        EXPECT_EQ(readFile(dbBakPath()), backup_);
        const QStringList kept = linked ? kBoth : QStringList();
        EXPECT_EQ(stored(106), kept);
        // As the box says: the folder writable again; the next exit renews the backup.
        writable(folder_);
        nextLifeKeepsEverything(kept);
        EXPECT_NE(readFile(dbBakPath()), backup_);
        DB_Close_All();
        QFile::remove(DB_Path());
        QFile::remove(dbBakPath());
        QFile::remove(App_Path + QStringLiteral("Err_SQL.txt"));
        QDir(drive_).removeRecursively();
    }
}

// A start whose database is a link into a folder that takes no new file: both boxes name
// that folder; made writable, the next start has everything.
TEST_F(ExitFileCauses, AStartThroughALinkIntoAFolderThatTakesNoFileNamesThatFolder)
{
    lived(true);
    readOnly(drive_);
    ui().messages.clear();
    open();
    EXPECT_FALSE(loadedOk_);
    ASSERT_EQ(ui().messages.size(), 2u) << shownTexts().join('|').toStdString();
    const QString cause = QStringLiteral("データベースファイルのあるフォルダに書き込めません！");
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ書き込みエラー"));
    EXPECT_TRUE(ui().messages[0].text.endsWith(QStringLiteral("に失敗しました！！") + cause + kWritable + drive_))
        << ui().messages[0].text.toStdString();
    expectBox(1, QStringLiteral("起動エラー"),
              QStringLiteral("集計に失敗しました！！") + cause +
                  QStringLiteral("このフォルダに書き込めるようにしてから起動して下さい！\n") + drive_);
    EXPECT_EQ(readFile(dbBakPath()), backup_);
    window_.reset();
    writable(drive_);
    nextLifeKeepsEverything({QStringLiteral("1:01-02-03-04-05-06")});
    EXPECT_TRUE(QFileInfo(DB_Path()).isSymLink());
}

// The link's file renamed (or its drive removed) while the program runs: the boxes name
// the link and its target; the window closes if the user so chooses, and keeps the list
// until the file is back otherwise.
TEST_F(ExitFileCauses, ADatabaseThatVanishedIsNamedAndTheWindowCanStillBeClosed)
{
    lived(true);
    const QString away = drive_ + QStringLiteral(".unplugged");
    const QString connectBox = QStringLiteral("指定データベースに接続できません！データベースのシンボリックリンクの先にファイル"
                                              "がありません！\nリンク：\n") +
                               DB_Path() + QStringLiteral("\nリンク先：\n") + target() +
                               QStringLiteral("\nリンク先のドライブやフォルダをつないで下さい！");
    const QString question = QStringLiteral("予想数字を保存できません！データベースを元に戻してからもう一度終了すると保存します！\n"
                                            "保存せずに終了しますか？");
    const auto closeWhileGone = [&](int answer) {
        ui().messages.clear();
        ui().answers = {vbOK, vbOK, answer};
        const bool closed = closeWindow();
        EXPECT_EQ(ui().messages.size(), answer == vbYes ? 4u : 3u) << shownTexts().join('|').toStdString();
        expectBox(0, QStringLiteral("ＤＢ接続エラー"), connectBox);
        expectBox(1, QStringLiteral("mdbファイル接続エラー"), QStringLiteral("mdbファイルに接続できません。"));
        expectBox(2, QStringLiteral("予想数字保存エラー"), question, vbYesNo | vbQuestion | vbDefaultButton2);
        // Ended without the list: the exit says that it made no backup either.
        if (answer == vbYes)
            expectBox(3, QStringLiteral("バックアップ警告"),
                      QStringLiteral("予想数字を保存できなかったため、最適化とバックアップを行いませんでした！\nバック"
                                     "アップファイルは前回のまま残しています：\n") +
                          dbBakPath() + QStringLiteral("\n次の終了時に、最適化とバックアップを行います。"));
        return closed;
    };
    // The user keeps the window and connects the drive again: 終了 stores the list.
    startAndAddASecondPrediction();
    ASSERT_TRUE(QFile::rename(drive_, away));
    EXPECT_FALSE(closeWhileGone(vbNo));
    EXPECT_TRUE(window_->isVisible());
    ASSERT_TRUE(QFile::rename(away, drive_));
    ui().messages.clear();
    EXPECT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(stored(106), kBoth);

    // The user ends without saving: nothing is compacted or put in the link's place.
    open();
    ASSERT_TRUE(loadedOk_);
    addItem(*window_, QStringLiteral("20-21-22-23-24-25"));
    const QByteArray backup = readFile(dbBakPath());
    ASSERT_TRUE(QFile::rename(drive_, away));
    EXPECT_TRUE(closeWhileGone(vbYes));
    EXPECT_TRUE(QFileInfo(DB_Path()).isSymLink());
    EXPECT_EQ(QFileInfo(DB_Path()).symLinkTarget(), target());
    EXPECT_FALSE(QFile::exists(target()));
    EXPECT_EQ(readFile(dbBakPath()), backup);
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    ASSERT_TRUE(QFile::rename(away, drive_));
    nextLifeKeepsEverything(kBoth);
}

// No room at all on the drive of the database at 終了: the boxes name the folder where
// room is needed (for a link, the folder of the file it points to) and say that the list
// waits for the next 終了; with room made, 終了 stores it.
TEST_F(ExitFileCauses, NoRoomForTheSaveNamesTheFolderAndTheNextExitWithRoomStoresTheList)
{
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "in the program folder");
        SmallDisk disk(linked ? drive_ : folder_, 4 * 1024 * 1024);
        if (!disk.ok())
            GTEST_SKIP() << "a small drive needs the right to mount one";
        lived(linked);
        noRoomForTheSaveThenRoomMade(
            linked, [&] { ASSERT_TRUE(disk.leaveRoom(0)); }, [&] { disk.makeRoom(); });
        DB_Close_All();
        window_.reset();
    }
}

// The same where the database file cannot grow (as on a full disk), which needs no drive
// of its own: more predictions than the file's free room holds.
TEST_F(ExitFileCauses, NoRoomForTheSaveInAFileThatCannotGrowNamesTheFolder)
{
    QStringList many;
    for (int i = 0; i < 400; ++i)
        many << QStringLiteral("%1-%2-40-41-42-43")
                    .arg(1 + i / 20, 2, 10, QLatin1Char('0'))
                    .arg(21 + i % 19, 2, 10, QLatin1Char('0'));
    const auto pageLimit = [](const char* sql) {
        const std::shared_ptr<DbHandle> h = DbAcquire(DB_Path());
        ASSERT_NE(h, nullptr);
        ASSERT_EQ(sqlite3_exec(h->db(), sql, nullptr, nullptr, nullptr), SQLITE_OK);
    };
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "linked" : "in the program folder");
        lived(linked);
        noRoomForTheSaveThenRoomMade(
            linked,
            [&] {
                pageLimit("VACUUM");  // no free page left inside
                ASSERT_TRUE(FreezeDatabaseSize(DbAcquire(DB_Path())->db()));
            },
            [] {},  // the bound lives on the connection, which the exit closed: room again
            many);
        // The next case in a folder of its own.
        DB_Close_All();
        window_.reset();
        QFile::remove(DB_Path());
        QFile::remove(dbBakPath());
        QDir(drive_).removeRecursively();
    }
}

// The program folder on a drive that fills, while the database lies on another: the
// backup's copy is cut short for lack of room, which the box names as a full disk; with
// room made, the next exit renews the backup. With no room at all, the box of
// Err_SQL.txt comes after the compaction's, and names the full disk too.
TEST_F(ExitFileCauses, ABackupCopyCutShortForLackOfRoomIsAFullDisk)
{
    SmallDisk disk(folder_, 4 * 1024 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << "a small drive needs the right to mount one";
    lived(true);
    ASSERT_GT(QFileInfo(target()).size(), 64 * 1024);
    // Room for part of the copy's first 64 KiB block; then none.
    for (const qint64 room : {qint64(36 * 1024), qint64(0)}) {
        SCOPED_TRACE(room);
        startAndAddASecondPrediction();
        const QByteArray backup = readFile(dbBakPath());
        ASSERT_TRUE(disk.leaveRoom(room));
        ui().messages.clear();
        EXPECT_TRUE(closeWindow());
        ASSERT_EQ(ui().messages.size(), room == 0 ? 2u : 1u) << shownTexts().join('|').toStdString();
        expectBox(0, QStringLiteral("最適化エラー"),
                  QStringLiteral("最適化に失敗しました！\nディスクの空き容量が足りません！\n") + folder_ +
                      backupLeft(QStringLiteral("空きを作ると")));
        if (room == 0)
            expectBox(1, QStringLiteral("エラーＳＱＬファイル出力エラー"),
                      QStringLiteral("エラーＳＱＬファイル（Err_SQL.txt）を出力できませんでした！！ディスクの空き容量が"
                                     "足りません！\n") +
                          folder_);
        EXPECT_EQ(readFile(dbBakPath()), backup);
        EXPECT_EQ(stored(106), kBoth);
        // As the box says: room made; the next exit renews the backup.
        disk.makeRoom();
        nextLifeKeepsEverything(kBoth);
        if (room != 0) {
            EXPECT_NE(readFile(dbBakPath()), backup);  // it now holds the second prediction too
            EXPECT_TRUE(readFile(App_Path + QStringLiteral("Err_SQL.txt")).contains("No space left on device"));
        }
    }
}

// The database a link to a drive that fills: the compacted copy beside it is cut short
// for lack of room, which the box names as a full disk on that drive; with room made,
// the next exit compacts and renews the backup.
TEST_F(ExitFileCauses, ACompactedCopyCutShortOnTheLinksDriveIsAFullDisk)
{
    SmallDisk disk(drive_, 4 * 1024 * 1024);
    if (!disk.ok())
        GTEST_SKIP() << "a small drive needs the right to mount one";
    lived(true);
    ASSERT_GT(QFileInfo(target()).size(), 64 * 1024);
    startAndAddASecondPrediction();
    // Room for the save's journal and part of the copy's first 64 KiB block.
    ASSERT_TRUE(disk.leaveRoom(36 * 1024));
    ui().messages.clear();
    EXPECT_TRUE(closeWindow());
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    expectBox(0, QStringLiteral("最適化エラー"),
              QStringLiteral("最適化に失敗しました！\nディスクの空き容量が足りません！\n") + drive_ +
                  backupLeft(QStringLiteral("空きを作ると")));
    EXPECT_EQ(readFile(dbBakPath()), backup_);
    EXPECT_EQ(stored(106), kBoth);
    EXPECT_FALSE(QFile::exists(drive_ + QStringLiteral("/Ruzi_Tessen_New.mdb")));
    // As the box says: room made; the next exit renews the backup.
    disk.makeRoom();
    nextLifeKeepsEverything(kBoth);
    EXPECT_NE(readFile(dbBakPath()), backup_);
    EXPECT_TRUE(QFileInfo(DB_Path()).isSymLink());
}

}  // namespace
}  // namespace ruzi::test
