// The outcomes of a start through the program's own start, from a user's folder that has
// lived once (draws, stored predictions, a normal exit with its backup), with the files
// as a machine can leave them. Each checks the box byte for byte and the files after it;
// where a box says what to do, the test does it and finds the history back, and where it
// says nothing can be done, it finds that nothing was lost.
#include "app/start_outcomes.h"
#include "support/folder_rights.h"
#include "support/full_disk.h"
#include "history/history_test.h"
#include "support/test_env.h"

#include "app/startup.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_rotation.h"
#include "core/db/db_schema.h"
#include "core/frm_about.h"
#include "core/frm_pass_in.h"
#include "core/globals.h"
#include "core/startup.h"
#include "platform/ini_file.h"
#include "platform/instance_lock.h"
#include "platform/single_form.h"
#include "results/result_panel.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <cerrno>
#include <functional>
#include <sqlite3.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzi::test {
namespace {

const QString kFromBackup = QStringLiteral("データベースが無かったため、バックアップファイルから復元しました！\n復元元：\n");
// What the files of the folder's first life hold, as a restore's box says it.
const QString kLivedHolds = QStringLiteral("\n（当選数字5回分（第105回まで）、予想数字2件）");
const QString kEmpty = QStringLiteral("使えるデータベースが無かったため、空のデータベースで起動しました！");
const QString kPutBack = QStringLiteral(
    "\n元に戻すには、プログラムを終了してから、次の順に行って下さい！\n"
    "１．使えない Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.damaged）\n"
    "２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピーする\n"
    "バックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と予想数字は入っていません！");

TEST_F(StartOutcomes, EachStartTellsTheTruthAndItsAdviceLosesNothing)
{
    const QString db = DB_Path();
    const QString bak = dbBakPath();
    const QString folder = QFileInfo(db).absolutePath();
    QByteArray cutBackup;        // the backup cut to a third
    QByteArray damaged(8192, 'x');  // not a database at all
    std::unique_ptr<FolderPermissionsApply> rights;  // as an ordinary user, even under root
    sqlite3* other = nullptr;                       // another program holding the database
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool starts;
        std::function<QString()> box;  // a started start's first box, a failed start's last one
        std::function<void()> after;   // does what the box says, then checks
    };
    const auto cutBackupInPlace = [&] {
        cutBackup = livedBackup_.left(livedBackup_.size() / 3);
        writeFile(bak, cutBackup);
    };
    const std::vector<Case> cases = {
        {"restored from the backup", [&] { QFile::remove(db); }, true,
         [&] {
             return kFromBackup + bak + kLivedHolds + QStringLiteral("\n復元先：\n") + db +
                    QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と"
                                   "予想数字は入っていません！");
         },
         [&] {
             ASSERT_TRUE(exitProgram());
             EXPECT_EQ(held(), kHistory);
         }},
        {"restored from the compaction copy",
         [&] {
             ASSERT_TRUE(DB_Compact_Database(db, dbNewPath()));
             DB_Close_All();
             QFile::remove(db);
         },
         true,
         [&] {
             return QStringLiteral("データベースが無かったため、前回の終了時に最適化したファイルから復元しました！\n"
                                   "復元元：\n") +
                    dbNewPath() + kLivedHolds + QStringLiteral("\n復元先：\n") + db;
         },
         [&] {
             ASSERT_TRUE(exitProgram());
             EXPECT_EQ(held(), kHistory);
         }},
        {"empty, with damaged files set aside",
         [&] {
             QFile::remove(db);
             cutBackupInPlace();
             writeFile(dbNewPath(), QByteArray(4096, 'x'));
         },
         true,
         [&] {
             return kEmpty + QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") +
                    asideOf(dbNewPath()) + QStringLiteral("\n（データベースファイルではありません）\n") + asideOf(bak) +
                    QStringLiteral("\n（途中で切れています）");
         },
         [&] {
             // No way back is offered through a file that does not open; the files are
             // kept as they were, through the exit too.
             ASSERT_TRUE(exitProgram());
             EXPECT_EQ(readFile(asideOf(bak)), cutBackup);
             EXPECT_EQ(readFile(asideOf(dbNewPath())), QByteArray(4096, 'x'));
             EXPECT_TRUE(dbIsComplete(bak));  // the exit's backup of the new database
         }},
        {"empty, with a backup that could not be set aside",
         [&] {
             QFile::remove(db);
             cutBackupInPlace();
             SetRenameFaultForTest([bak](const QString& from, const QString&) { return from == bak ? EPERM : 0; });
         },
         true,
         [&] {
             return kEmpty +
                    QStringLiteral("\n次のファイルは使えず、別名にもできなかったため、元の名前のまま残っています：\n") +
                    bak +
                    QStringLiteral("\n（途中で切れています）\n終了時にバックアップファイルをもう一度別名にします。"
                                   "できない間は、終了時の最適化とバックアップを行いません！");
         },
         [&] {
             const QString protectedBox =
                 QStringLiteral("使えないバックアップファイルを別名にできなかったため、最適化とバックアップを行いません"
                                "でした！！\n") +
                 bak +
                 QStringLiteral("\n（途中で切れています）\nこのファイルを別の場所に移すか名前を変えるまで、終了のたびに"
                                "最適化とバックアップを行いません！");
             // Every exit keeps its hands off it and says so, until the user moves it.
             for (int run = 0; run < 2; ++run) {
                 SCOPED_TRACE(run);
                 if (run > 0) {
                     ASSERT_TRUE(start());
                 }
                 ui().messages.clear();
                 ASSERT_TRUE(exitProgram());
                 ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
                 EXPECT_EQ(ui().messages[0].text, protectedBox);
                 EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
                 EXPECT_EQ(readFile(bak), cutBackup);
             }
             // As the box says: the file moved elsewhere; the next exit makes its backup.
             const QString moved = tmpPath() + QStringLiteral("/moved.bak");
             ASSERT_TRUE(QFile::rename(bak, moved));
             ASSERT_TRUE(start());
             ui().messages.clear();
             ASSERT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             EXPECT_TRUE(dbIsComplete(bak));
             EXPECT_EQ(readFile(moved), cutBackup);
         }},
        {"an unusable backup found by the exit",
         [&] { cutBackupInPlace(); }, true, [] { return QString(); },
         [&] {
             ASSERT_TRUE(exitProgram());
             const QString aside = asideOf(bak);
             ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
             EXPECT_EQ(ui().messages[0].text,
                       QStringLiteral("使えないバックアップファイルを、新しいバックアップを作る前に別名で残しました！\n") +
                           aside + QStringLiteral("\n（途中で切れています）"));
             EXPECT_EQ(ui().messages[0].style, 64);
             EXPECT_EQ(readFile(aside), cutBackup);
             EXPECT_TRUE(dbIsComplete(bak));
             EXPECT_EQ(held(), kHistory);
         }},
        {"a read-only file, no backup",
         [&] {
             QFile::remove(bak);
             chmod(db, 0444);
             rights = std::make_unique<FolderPermissionsApply>();
         },
         false,
         [&] {
             return QStringLiteral("集計に失敗しました！！データベースが読み取り専用です！読み取り専用を解除してから起動"
                                   "して下さい！\n") +
                    db;
         },
         [&] {
             chmod(db, 0644);
             startsWithEverything();
         }},
        {"a read-only folder over a database newer than its backup",
         [&] {
             DbConnection cn;
             ASSERT_TRUE(DB_Connect(cn, db));
             ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO past_data (Time_No) VALUES (106)"), "x"));
             cn.close();
             DB_Close_All();
             chmod(folder, 0555);
             rights = std::make_unique<FolderPermissionsApply>();
         },
         false,
         [&] {
             return QStringLiteral("保存した予想数字を読み込めませんでした！！データフォルダに書き込めません！このフォルダ"
                                   "に書き込めるようにしてから起動して下さい！\n") +
                    folder;
         },
         [&] {
             chmod(folder, 0755);
             ui().messages.clear();
             ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
             ASSERT_TRUE(exitProgram());
             EXPECT_EQ(held(), QStringLiteral("draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, "
                                              "kept 106:1:1-6, kept 106:2:10-15"));
         }},
        {"a database in use",
         [&] {
             SetDbBusyTimeoutForTest(100);
             ASSERT_EQ(sqlite3_open(QFile::encodeName(db).constData(), &other), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         false,
         [&] {
             return QStringLiteral("データベースを開けませんでした！！データベースが他のプログラムで使用中です！そのプログ"
                                   "ラムを終了してから起動して下さい！\n") +
                    db;
         },
         [&] {
             sqlite3_close(other);  // the other program ends
             other = nullptr;
             startsWithEverything();
         }},
        {"a full disk",
         [&] {
             // The rebuild's work tables are made anew, in a file that cannot grow.
             sqlite3* h = DbOpenKeyed(db, QByteArray(), false);
             ASSERT_NE(h, nullptr);
             ASSERT_TRUE(DropWorkTables(h));
             sqlite3_close(h);
             SetDbSharedOpenHookForTest([](sqlite3* h) { FreezeDatabaseSize(h); });
         },
         false,
         [&] {
             return QStringLiteral("集計に失敗しました！！ディスクの空き容量が足りません！空きを作ってから起動して下さい！\n") +
                    folder;
         },
         [&] {
             SetDbSharedOpenHookForTest({});
             startsWithEverything();
         }},
        {"a damaged database with a good backup", [&] { writeFile(db, damaged); }, false,
         [&] {
             return QStringLiteral("データベースを開けませんでした！！データベースが使えません（データベースファイルではあり"
                                   "ません）！\n") +
                    db + QStringLiteral("\nバックアップファイルは使えます：\n") + bak + kPutBack;
         },
         [&] {
             // As the box says, in its order: the damaged file renamed, the backup copied.
             ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".damaged")));
             ASSERT_TRUE(QFile::copy(bak, db));
             startsWithEverything();
             EXPECT_EQ(readFile(db + QStringLiteral(".damaged")), damaged);
         }},
        {"a damaged database with a damaged backup",
         [&] {
             writeFile(db, damaged);
             cutBackupInPlace();
         },
         false,
         [&] {
             return QStringLiteral("データベースを開けませんでした！！データベースが使えません（データベースファイルではあり"
                                   "ません）！\n") +
                    db + QStringLiteral("\nバックアップファイルも使えません（途中で切れています）！\n") + bak;
         },
         [&] {
             EXPECT_EQ(readFile(db), damaged);
             EXPECT_EQ(readFile(bak), cutBackup);
         }},
        {"a wrong key", [&] { INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QStringLiteral("not the key")); },
         false,
         [&] {
             return QStringLiteral("データベースを開けませんでした！！データベースが使えません（設定ファイルの鍵（DB_PassWord）"
                                   "では開けません）！\n") +
                    db +
                    QStringLiteral("\n設定ファイルの鍵（DB_PassWord）が違っている可能性があります！設定ファイルを確かめて"
                                   "下さい！\n") +
                    Ini_File;
         },
         [&] {
             EXPECT_EQ(readFile(db), lived_);
             INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString());  // the right key back
             startsWithEverything();
         }},
        {"no backup", [&] {
             QFile::remove(bak);
             writeFile(db, damaged);
         },
         false,
         [&] {
             return QStringLiteral("データベースを開けませんでした！！データベースが使えません（データベースファイルではあり"
                                   "ません）！\n") +
                    db;
         },
         [&] { EXPECT_EQ(readFile(db), damaged); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restoreLivedFolder();
        c.arrange();
        const bool started = start();
        rights.reset();
        ASSERT_EQ(started, c.starts) << shownTexts().join('|').toStdString();
        const QString box = c.box();
        if (c.starts && box.isEmpty()) {
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        } else {
            ASSERT_FALSE(ui().messages.empty());
            const auto& shown = c.starts ? ui().messages.front() : ui().messages.back();
            EXPECT_EQ(shown.text.toStdString(), box.toStdString()) << shownTexts().join('|').toStdString();
            if (!c.starts) {
                EXPECT_EQ(shown.title, QStringLiteral("起動エラー"));
                EXPECT_EQ(shown.style, 48);
            }
        }
        // A start that failed changed nothing: it does not save the prediction list.
        EXPECT_FALSE(shownTitle(QStringLiteral("予想数字保存エラー"))) << shownTexts().join('|').toStdString();
        c.after();
        if (other) {
            sqlite3_close(other);
            other = nullptr;
        }
        SingleForm<frmMain>::unload();
    }
}

// `plain`, a database file, as the engine writes it encrypted with `key`, its schema
// version kept (the export copies tables, views and rows alone).
QByteArray Encrypted(const QString& folder, const QByteArray& plain, const QString& key)
{
    const QString from = folder + QStringLiteral("/plain.db");
    const QString to = folder + QStringLiteral("/encrypted.db");
    QFile::remove(from);
    QFile::remove(to);
    {
        QFile f(from);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(plain) == plain.size());
    }
    sqlite3* db = DbOpenKeyed(from, QByteArray(), false);
    EXPECT_NE(db, nullptr);
    int v = 0;
    {
        DbStmt version;
        EXPECT_TRUE(version.prepare(db, "PRAGMA user_version"));
        EXPECT_EQ(sqlite3_step(version.get()), SQLITE_ROW);
        v = sqlite3_column_int(version.get(), 0);
    }
    EXPECT_TRUE(DbExecBound(db, "ATTACH DATABASE ? AS encrypted KEY ?", {to, key}));
    EXPECT_TRUE(DbExecAll(db, "SELECT sqlcipher_export('encrypted')"));
    EXPECT_TRUE(DbExecAll(db, QByteArray("PRAGMA encrypted.user_version = ") + QByteArray::number(v)));
    EXPECT_TRUE(DbExecAll(db, "DETACH DATABASE encrypted"));
    sqlite3_close(db);
    QFile::remove(from);
    QFile f(to);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// The starts of a folder whose files a key may open, with the key mistyped, removed and
// put right, and files cut off under the right key: each box names the files' own cause,
// no start makes a database under a key that opened none of the files it found, and
// following each box gives the history back.
TEST_F(StartOutcomes, EachKeyBoxNamesTheFilesOwnCauseAndNoDatabaseIsMadeUnderAKeyThatOpensNone)
{
    const QString db = DB_Path();
    const QString bak = dbBakPath();
    const auto setKey = [](const char* key) { INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString::fromUtf8(key)); };
    const QString wrongKey = QStringLiteral("（設定ファイルの鍵（DB_PassWord）では開けません）");
    const QString noKey = QStringLiteral("（データベースファイルではないか、鍵が設定ファイルに無い暗号化ファイルです）");
    const QString keyMayBeWrong = QStringLiteral(
        "\n設定ファイルの鍵（DB_PassWord）が違っている可能性があります！設定ファイルを確かめて下さい！\n") + Ini_File;
    const QString keyMayBeMissing = QStringLiteral(
        "\n暗号化したデータベースなら、設定ファイルに鍵（DB_PassWord）が無い可能性があります！鍵を設定ファイルに書いて"
        "から起動して下さい！\n") + Ini_File;
    const QString leftForKey = QStringLiteral(
        "データベースを復元できませんでした！！データベースが無く、代わりになるファイルも開けません！新しいデータベースは"
        "作らず、次のファイルを元の名前のまま残しています：\n");
    const QString renameToStart = QStringLiteral(
        "\n上のファイルを使わないときは、名前を変えて残してから起動して下さい！空のデータベースで起動します。");
    const QString openFailed = QStringLiteral("データベースを開けませんでした！！データベースが使えません");
    const auto anyAside = [] { return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files); };
    // A failed start: its last box (after the failing step's own).
    const auto failedWith = [&](const QString& text) {
        ui().messages.clear();
        ASSERT_FALSE(start());
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages.back().text.toStdString(), text.toStdString()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages.back().title, QStringLiteral("起動エラー"));
        EXPECT_EQ(ui().messages.back().style, 48);
    };
    // A start that made no database: its one box.
    const auto stoppedWith = [&](const QString& text) {
        failedWith(text);
        EXPECT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    };
    QByteArray random(8192, '\0');
    QRandomGenerator rng(46);
    for (char& c : random)
        c = static_cast<char>(rng.bounded(256));
    restoreLivedFolder();
    const QByteArray encryptedDb = Encrypted(tmpPath(), lived_, QStringLiteral("k1"));
    const QByteArray encryptedBak = Encrypted(tmpPath(), livedBackup_, QStringLiteral("k1"));
    // The folder as a life under the key k1 left it.
    const auto encryptedFolder = [&] {
        restoreLivedFolder();
        writeFile(db, encryptedDb);
        writeFile(bak, encryptedBak);
        setKey("k1");
    };

    {
        SCOPED_TRACE("an encrypted database missing, the key mistyped, then removed, then put right");
        encryptedFolder();
        QFile::remove(db);
        setKey("k2");
        stoppedWith(leftForKey + bak + QLatin1Char('\n') + wrongKey + keyMayBeWrong + renameToStart);
        setKey("");
        stoppedWith(leftForKey + bak + QLatin1Char('\n') + noKey + keyMayBeMissing + renameToStart);
        // Nothing was made, renamed or kept aside.
        EXPECT_FALSE(QFile::exists(db));
        EXPECT_EQ(readFile(bak), encryptedBak);
        EXPECT_TRUE(anyAside().isEmpty()) << anyAside().join('|').toStdString();
        // The key put right: restored as usual.
        setKey("k1");
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_TRUE(ui().messages[0].text.startsWith(kFromBackup + bak + kLivedHolds)) << ui().messages[0].text.toStdString();
        ASSERT_TRUE(exitProgram());
        EXPECT_EQ(held(), kHistory);
        EXPECT_TRUE(anyAside().isEmpty()) << anyAside().join('|').toStdString();
        startsWithEverything();
    }
    {
        SCOPED_TRACE("no key, a backup of random bytes in place of a missing database");
        restoreLivedFolder();
        QFile::remove(db);
        writeFile(bak, random);
        stoppedWith(leftForKey + bak + QLatin1Char('\n') + noKey + keyMayBeMissing + renameToStart);
        EXPECT_FALSE(QFile::exists(db));
        // As the box says: the file renamed and kept; the next start begins afresh.
        ASSERT_TRUE(QFile::rename(bak, bak + QStringLiteral(".random")));
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(exitProgram());
        EXPECT_EQ(held(), QString());
        EXPECT_EQ(readFile(bak + QStringLiteral(".random")), random);
    }
    {
        SCOPED_TRACE("no key, a database and a backup of random bytes");
        restoreLivedFolder();
        writeFile(db, random);
        writeFile(bak, random);
        failedWith(openFailed + noKey + QStringLiteral("！\n") + db + keyMayBeMissing);
        EXPECT_EQ(readFile(db), random);
        EXPECT_EQ(readFile(bak), random);
    }
    // Cut to a third: the database at the end of a page, the backup inside one.
    const QByteArray cutDb = encryptedDb.left(encryptedDb.size() / 3 / 1024 * 1024);
    const QByteArray cutBak = encryptedBak.left(encryptedBak.size() / 3 / 1024 * 1024 + 100);
    {
        SCOPED_TRACE("an encrypted database cut off, the right key");
        encryptedFolder();
        writeFile(db, cutDb);
        failedWith(openFailed + QStringLiteral("（途中で切れています）！\n") + db +
                   QStringLiteral("\nバックアップファイルは使えます：\n") + bak + kPutBack);
        // As the box says, in its order: the cut-off file renamed, the backup copied.
        ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".damaged")));
        ASSERT_TRUE(QFile::copy(bak, db));
        startsWithEverything();
        EXPECT_EQ(readFile(db + QStringLiteral(".damaged")), cutDb);
    }
    {
        SCOPED_TRACE("an encrypted database and its backup cut off, the right key");
        encryptedFolder();
        writeFile(db, cutDb);
        writeFile(bak, cutBak);
        failedWith(openFailed + QStringLiteral("（途中で切れています）！\n") + db +
                   QStringLiteral("\nバックアップファイルも使えません（途中で切れています）！\n") + bak);
        EXPECT_EQ(readFile(db), cutDb);
        EXPECT_EQ(readFile(bak), cutBak);
    }
    {
        SCOPED_TRACE("an encrypted backup cut off in place of a missing database, the right key");
        encryptedFolder();
        QFile::remove(db);
        writeFile(bak, cutBak);
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (kEmpty + QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") + asideOf(bak) +
                   QStringLiteral("\n（途中で切れています）"))
                      .toStdString());
        ASSERT_TRUE(exitProgram());
        EXPECT_EQ(readFile(asideOf(bak)), cutBak);
    }
    const QString keptEarlier = bak + QStringLiteral(".unused-20261201-080000");
    const QString putInPlace = QStringLiteral("\n前に別名で残した次のファイルは、今の設定で開けて使えます：\n") +
                               keptEarlier +
                               QStringLiteral("\n当選数字5回分（第105回まで）、予想数字2件。別名で残した後に入力した当選"
                                              "数字と予想数字は入っていません！\n元に戻すには、プログラムを終了してから、"
                                              "次の順に行って下さい！\n１．");
    {
        SCOPED_TRACE("the history kept aside by an earlier start, a database made under a mistyped key, the key put right");
        // As an earlier start left the folder: the backup kept aside, a new database
        // under the mistyped key k2, and the exit's backup of it.
        encryptedFolder();
        ASSERT_TRUE(QFile::rename(bak, keptEarlier));
        QFile::remove(db);
        setKey("k2");
        ASSERT_TRUE(DB_Ensure_Created());
        DB_Close_All();
        ASSERT_TRUE(QFile::copy(db, bak));
        const QByteArray madeUnderK2 = readFile(db);
        setKey("k1");
        failedWith(openFailed + wrongKey + QStringLiteral("！\n") + db + putInPlace +
                   QStringLiteral("使えない Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.damaged）\n"
                                  "２．前に別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする"));
        // As the box says, in its order.
        ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".damaged")));
        ASSERT_TRUE(QFile::copy(keptEarlier, db));
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(exitProgram());  // keeps aside the backup made under k2, and says so
        EXPECT_EQ(held(), kHistory);
        startsWithEverything();
        EXPECT_EQ(readFile(db + QStringLiteral(".damaged")), madeUnderK2);
        EXPECT_EQ(readFile(keptEarlier), encryptedBak);
    }
    {
        SCOPED_TRACE("the history kept aside by an earlier start, an empty start");
        restoreLivedFolder();
        writeFile(keptEarlier, livedBackup_);
        QFile::remove(db);
        const QByteArray cutPlain = livedBackup_.left(livedBackup_.size() / 3);
        writeFile(bak, cutPlain);
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        QStringList keptNow = anyAside();
        keptNow.removeAll(QFileInfo(keptEarlier).fileName());
        ASSERT_EQ(keptNow.size(), 1) << anyAside().join('|').toStdString();
        ASSERT_FALSE(ui().messages.empty());
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (kEmpty + QStringLiteral("\n次のファイルは使えなかったため、別名で残しています：\n") + App_Path +
                   keptNow[0] + QStringLiteral("\n（途中で切れています）") + putInPlace +
                   QStringLiteral("空の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.empty）\n"
                                  "２．前に別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする"))
                      .toStdString());
        // As the box says: the program closed, the empty database renamed, the kept file copied.
        ASSERT_TRUE(exitProgram());
        ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".empty")));
        ASSERT_TRUE(QFile::copy(keptEarlier, db));
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(exitProgram());
        EXPECT_EQ(held(), kHistory);
        EXPECT_EQ(readFile(App_Path + keptNow[0]), cutPlain);
        EXPECT_EQ(readFile(keptEarlier), livedBackup_);
    }
    {
        SCOPED_TRACE("the database missing, the backup under another key, the history kept aside earlier");
        restoreLivedFolder();
        writeFile(keptEarlier, livedBackup_);
        QFile::remove(db);
        writeFile(bak, encryptedBak);  // the key of the settings (none) does not open it
        stoppedWith(leftForKey + bak + QLatin1Char('\n') + noKey +
                    QStringLiteral("\n前に別名で残した次のファイルは、今の設定で開けて使えます：\n") + keptEarlier +
                    QStringLiteral("\n当選数字5回分（第105回まで）、予想数字2件。別名で残した後に入力した当選数字と予想数字"
                                   "は入っていません！\n元に戻すには、プログラムを終了したまま、このファイルを "
                                   "Ruzi_Tessen.mdb という名前でコピーして下さい！") +
                    renameToStart);
        EXPECT_FALSE(QFile::exists(db));
        EXPECT_EQ(readFile(bak), encryptedBak);
        // As the box says: the kept file copied to the database's name.
        ASSERT_TRUE(QFile::copy(keptEarlier, db));
        startsWithEverything();
        EXPECT_EQ(readFile(keptEarlier), livedBackup_);
    }
}

// The program as main() runs it: the start, then the event loop. `during` is tried while
// events run (the start itself may run them) until it finds what it waits for and acts,
// giving true. The result is the process's exit status; a run that nothing ends is
// stopped after a minute with -99.
int RunProgram(const std::function<bool()>& during = {})
{
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (during())
            poll.stop();
    });
    if (during)
        poll.start();
    QObject guard;
    QTimer::singleShot(60000, &guard, [] { QCoreApplication::exit(-99); });
    return runProgram();
}

TEST_F(StartOutcomes, AFileWhereTheDataFolderShouldBeIsNamedAndMovingItGivesTheHistoryBack)
{
    const QString folder = QDir::cleanPath(App_Path);
    const QString movedFolder = folder + QStringLiteral(".moved");
    const QByteArray note("a note that took the folder's name");
    DB_Close_All();
    ReleaseInstanceLockForTest();
    ASSERT_TRUE(QDir().rename(folder, movedFolder));
    writeFile(folder, note);

    EXPECT_EQ(RunProgram(), kFailedStartStatus);
    ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
    EXPECT_EQ(ui().messages[0].text,
              kAppTitle + QStringLiteral("を起動できません！！データフォルダの場所にファイルがあります！このファイルを"
                                         "別の場所に移すか名前を変えてから起動して下さい！\n") +
                  folder);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
    EXPECT_EQ(ui().messages[0].style, 16);
    EXPECT_EQ(readFile(folder), note);

    // As the box says: the file goes elsewhere, and the folder it stood for comes back.
    const QString movedNote = tmpPath() + QStringLiteral("/note.txt");
    ASSERT_TRUE(QFile::rename(folder, movedNote));
    ASSERT_TRUE(QDir().rename(movedFolder, folder));
    startsWithEverything();
    EXPECT_EQ(readFile(movedNote), note);
}

TEST_F(StartOutcomes, ALockFileOrADatabaseOfAnotherUserNamesThatUserAndTheAdviceGivesTheHistoryBack)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    constexpr uid_t kOther = 65534;
    const passwd* pw = ::getpwuid(kOther);
    const QString otherName = pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("UID 65534");
    const QString db = DB_Path();
    const QString lockFile = InstanceLock::lockPathBeside(App_Path);
    const auto giveAway = [&](const QString& path, mode_t mode) {
        ASSERT_EQ(::chown(QFile::encodeName(path).constData(), kOther, kOther), 0);
        chmod(path, mode);
    };
    {
        SCOPED_TRACE("a lock file left by a run as another user");
        DB_Close_All();
        ReleaseInstanceLockForTest();
        writeFile(lockFile, QByteArray());
        giveAway(lockFile, 0600);
        FolderPermissionsApply rights;  // that user's file refuses this one, even under root
        ASSERT_TRUE(rights.ok());
        EXPECT_EQ(RunProgram(), kFailedStartStatus);
        ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
        EXPECT_EQ(ui().messages[0].text,
                  kAppTitle + QStringLiteral("を起動できません！！ロックファイルを開けません（ほかのユーザー（") +
                      otherName +
                      QStringLiteral("）のファイルです）！そのユーザーで起動していないことを確かめてから削除して"
                                     "下さい！\n") +
                      lockFile);
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
        EXPECT_TRUE(readFile(db) == lived_);
        // As the box says, by the user: the lock file removed from the user's own folder.
        ASSERT_TRUE(QFile::remove(lockFile));
        startsWithEverything();
    }
    // A database left by a run as another user, one that others may read and one that
    // only that user may: the step that failed, then the owner.
    const std::vector<std::pair<mode_t, QString>> databases = {
        {0644, QStringLiteral("集計に失敗しました！！")},
        {0600, QStringLiteral("データベースを開けませんでした！！")},
    };
    for (const auto& [mode, step] : databases) {
        SCOPED_TRACE(mode);
        DB_Close_All();
        giveAway(db, mode);
        const QByteArray before = readFile(db);
        const QByteArray backupBefore = readFile(dbBakPath());
        {
            FolderPermissionsApply rights;
            ASSERT_TRUE(rights.ok());
            EXPECT_EQ(RunProgram(), kFailedStartStatus);
        }
        ASSERT_FALSE(ui().messages.empty());
        const auto& box = ui().messages.back();
        EXPECT_EQ(box.text, step + QStringLiteral("データベースはほかのユーザー（") + otherName +
                                QStringLiteral("）のファイルです！そのユーザーで起動するか、所有者を自分に変えてから"
                                               "起動して下さい！\n") +
                                db)
            << shownTexts().join('|').toStdString();
        EXPECT_EQ(box.title, QStringLiteral("起動エラー"));
        // Both files stay as they were.
        EXPECT_TRUE(readFile(db) == before);
        EXPECT_TRUE(readFile(dbBakPath()) == backupBefore);
        // As the box says: the file's owner changed back to the user.
        ASSERT_EQ(::chown(QFile::encodeName(db).constData(), ::geteuid(), ::getegid()), 0);
        startsWithEverything();
    }
}

TEST_F(StartOutcomes, EveryFailedStartEndsWithAStatusOtherThanZero)
{
    const QByteArray settings = readFile(Ini_File);
    std::unique_ptr<InstanceLock> other;  // a second copy's lock
    // The password window answered with `typed` passwords, then Cancel.
    const auto answer = [](const QStringList& typed) {
        return [typed] {
            frmPassIN* f = SingleForm<frmPassIN>::loaded();
            if (!f || !f->isVisible())
                return false;
            for (const QString& t : typed) {
                f->txtPassWord->setText(t);
                f->OKButton->click();
            }
            f->CancelButton->click();
            return true;
        };
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::function<bool()> during;
    };
    const std::vector<Case> cases = {
        {"a copy already running",
         [&] {
             ReleaseInstanceLockForTest();
             other = std::make_unique<InstanceLock>(InstanceLock::lockPathBeside(App_Path));
             ASSERT_EQ(other->tryLock(), InstanceLock::Result::Acquired);
         },
         {}},
        {"settings that cannot be read",
         [&] {
             QFile::remove(Ini_File);
             ASSERT_TRUE(QDir().mkpath(Ini_File));
         },
         {}},
        {"a password that does not read back", [&] { writeFile(Ini_File, "[Setting]\r\nPassWord=\x81\xff\r\n"); },
         {}},
        {"the password window cancelled", [] { INI_Write(Ini_File, QStringLiteral("PassWord"), QStringLiteral("pw")); },
         answer({})},
        {"three wrong passwords, then Cancel",
         [] { INI_Write(Ini_File, QStringLiteral("PassWord"), QStringLiteral("pw")); },
         answer({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})},
        {"a database that does not load",
         [] { INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QStringLiteral("not the key")); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui().messages.clear();
        c.arrange();
        EXPECT_EQ(RunProgram(c.during), kFailedStartStatus) << shownTexts().join('|').toStdString();
        EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);
        EXPECT_EQ(SingleForm<frmPassIN>::loaded(), nullptr);
        other.reset();
        QDir(Ini_File).removeRecursively();
        writeFile(Ini_File, settings);
        DB_Close_All();
        EXPECT_TRUE(readFile(DB_Path()) == lived_);
    }
    // A start that comes up ends as usual, with 0, and keeps everything.
    ui().messages.clear();
    EXPECT_EQ(RunProgram([] {
                  frmMain* w = SingleForm<frmMain>::loaded();
                  if (!w || !w->isVisible())
                      return false;
                  w->close();
                  return true;
              }),
              0)
        << shownTexts().join('|').toStdString();
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    EXPECT_EQ(held(), kHistory);
}

// The exit's backup and a database reached through a link, in a user's folder: an older
// database beside a newer backup, a link to a database elsewhere, a link whose file is
// gone, and a disk that fills at 終了. Each box is checked byte for byte and followed.
TEST_F(StartOutcomes, TheExitsBackupAndALinkedDatabaseKeepTheHistory)
{
    const QString db = DB_Path();
    const QString bak = dbBakPath();
    const QString folder = QFileInfo(db).absolutePath();
    const QString drive = tmpPath() + QStringLiteral("/drive");  // another drive, or a synchronised folder
    const QString target = drive + QStringLiteral("/Ruzi_Tessen.mdb");
    const auto exec = [](const QString& path, const char* sql) {
        sqlite3* h = DbOpenKeyed(path, QByteArray(), false);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(DbExecAll(h, sql)) << sql;
        sqlite3_close(h);
    };
    const auto linkTheDatabaseFromTheDrive = [&] {
        QDir(drive).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(drive));
        ASSERT_TRUE(QFile::rename(db, target));
        ASSERT_TRUE(QFile::link(target, db));
    };
    // Two later lives entered two draws and the predictions of the draw after; then the
    // database was replaced by an older copy of itself, the one its exit before them left
    // (a copy whose rows are those of its last exit: one changed since, by a run killed
    // before its exit, has a state of its own that no later file holds).
    const auto olderDatabaseBesideNewerBackup = [&] {
        exec(db, "INSERT INTO past_data (Time_No) VALUES (106), (107); INSERT INTO result_data (Time_No, SEQ, "
                 "TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES (108, 1, 7, 8, 9, 10, 11, 12)");
        ASSERT_TRUE(compactAndRotate());
        ASSERT_TRUE(compactAndRotate());
        writeFile(db, lived_);
    };
    const auto fillTheDiskUnderTheCompaction = [](bool on) {
        if (!on) {
            SetCompactHookForTest({});
            return;
        }
        SetCompactHookForTest([](sqlite3* h, const char* step) {
            if (QByteArrayView(step) == "attached")
                sqlite3_exec(h, "PRAGMA ruzi_compact.max_page_count = 2", nullptr, nullptr, nullptr);
        });
    };
    const QString kLinkBackup =
        QStringLiteral("\nリンク先のファイルが無くなった場合は、次の順に行うと、使えるバックアップファイルから元に戻せます！\n") +
        bak +
        QStringLiteral("\n１．リンク Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.link）\n"
                       "２．バックアップファイルを Ruzi_Tessen.mdb という名前でコピーする\n"
                       "バックアップファイルは最後に最適化した終了時の内容です。その後に入力した当選数字と予想数字は入って"
                       "いません！");
    const auto missingTargetBox = [&] {
        return QStringLiteral("データベースを開けませんでした！！データベースのシンボリックリンクの先にファイルがありません！\n"
                              "リンク：\n") +
               db + QStringLiteral("\nリンク先：\n") + target +
               QStringLiteral("\nリンク先のドライブやフォルダをつないでから起動して下さい！ファイルには何も手を加えて"
                              "いません。") +
               kLinkBackup;
    };
    // The box of a start that found the backup outside the database's history, holding
    // more, up to its steps, and what the two files held.
    const QString kOlderCopy = QStringLiteral(
        "バックアップファイルに、今のデータベースに無いか内容が違う当選数字か予想数字がありました！別名で残しました：\n");
    const QString kOlderCopyHolds = QStringLiteral(
        "\n別名で残したファイル：当選数字7回分（第107回まで）、予想数字3件\n今のデータベース：当選数字5回分（第105回まで）、"
        "予想数字2件\n元に戻すには、プログラムを終了してから、次の順に行って下さい！");
    // The backup of an exit to come: two more draws and the predictions of the draw after.
    const QString kNewer = QStringLiteral(
        "draw 101, draw 102, draw 103, draw 104, draw 105, draw 106, draw 107, kept 106:1:1-6, kept 106:2:10-15, "
        "kept 108:1:7-12");
    const auto startsWith = [&](const QString& history) {
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        EXPECT_EQ(held(), history);
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool starts;
        std::function<QString()> box;  // a failed start's box; empty: a start without one
        std::function<void()> after;   // does what the boxes say, then checks
        QString title = QStringLiteral("起動エラー");  // of the start's box
    };
    // The start's box about the backup it kept aside (the one kept file), the steps as
    // `steps` gives them.
    const auto olderCopyBox = [&](const QString& steps) {
        return [&, steps] { return kOlderCopy + asideOf(bak) + kOlderCopyHolds + steps; };
    };
    const std::vector<Case> cases = {
        {"an older database beside a newer backup",
         olderDatabaseBesideNewerBackup,
         true,
         olderCopyBox(QStringLiteral("\n１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.older）\n"
                                     "２．別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする")),
         [&] {
             const QString aside = asideOf(bak);
             ASSERT_FALSE(aside.isEmpty());
             const QByteArray newer = readFile(aside);
             ui().messages.clear();
             ASSERT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             // As the box says, in its order.
             ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".older")));
             ASSERT_TRUE(QFile::copy(aside, db));
             startsWith(kNewer);
             EXPECT_EQ(readFile(aside), newer);
         },
         QStringLiteral("バックアップ保護")},
        {"an older database through a link beside a newer backup",
         [&] {
             olderDatabaseBesideNewerBackup();
             linkTheDatabaseFromTheDrive();
         },
         true,
         // The steps name the file the link points to: the link stays.
         olderCopyBox(QStringLiteral("\n１．今のデータベースはリンクの先のファイルです。その名前を変えて残す（例："
                                     "Ruzi_Tessen.mdb.older）\n") +
                      target + QStringLiteral("\n２．別名で残したファイルを、上のファイルと同じ場所に同じ名前でコピーする")),
         [&] {
             const QString aside = asideOf(bak);
             ASSERT_FALSE(aside.isEmpty());
             ui().messages.clear();
             ASSERT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             // As the box says, in its order.
             ASSERT_TRUE(QFile::rename(target, target + QStringLiteral(".older")));
             ASSERT_TRUE(QFile::copy(aside, target));
             startsWith(kNewer);
             EXPECT_TRUE(QFileInfo(db).isSymLink());
             EXPECT_EQ(QFileInfo(db).symLinkTarget(), target);
         },
         QStringLiteral("バックアップ保護")},
        {"a link to a database elsewhere", linkTheDatabaseFromTheDrive, true, [] { return QString(); },
         [&] {
             // The user adds predictions; 終了 stores and compacts them where the link points.
             frmMain* w = SingleForm<frmMain>::loaded();
             ASSERT_NE(w, nullptr);
             auto* item = new QListWidgetItem(QStringLiteral("20-21-22-23-24-25"));
             item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
             item->setCheckState(Qt::Unchecked);
             w->results->lstResult->addItem(item);
             ASSERT_TRUE(exitProgram());
             EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
             const QString more = kHistory + QStringLiteral(", kept 106:3:20-25");
             EXPECT_TRUE(QFileInfo(db).isSymLink());
             EXPECT_EQ(QFileInfo(db).symLinkTarget(), target);
             EXPECT_FALSE(QFileInfo(target).isSymLink());
             EXPECT_TRUE(dbIsComplete(target));
             EXPECT_EQ(held(), more);  // read through the link: the target's rows
             EXPECT_FALSE(QFileInfo(bak).isSymLink());
             EXPECT_FALSE(QFile::exists(drive + QStringLiteral("/Ruzi_Tessen_New.mdb")));
             // The next life goes through the link too.
             startsWith(more);
             EXPECT_TRUE(QFileInfo(db).isSymLink());
         }},
        {"a link whose file is gone",
         [&] {
             linkTheDatabaseFromTheDrive();
             ASSERT_TRUE(QFile::rename(drive, drive + QStringLiteral(".unplugged")));  // the drive not connected
         },
         false,
         missingTargetBox,
         [&] {
             // Nothing took the link's place.
             EXPECT_TRUE(QFileInfo(db).isSymLink());
             EXPECT_EQ(QFileInfo(db).symLinkTarget(), target);
             EXPECT_FALSE(QFile::exists(target));
             EXPECT_EQ(readFile(bak), livedBackup_);
             EXPECT_TRUE(QDir(App_Path).entryList({QStringLiteral("*.unused-*")}, QDir::Files).isEmpty());
             // As the box says: the drive connected again.
             ASSERT_TRUE(QFile::rename(drive + QStringLiteral(".unplugged"), drive));
             startsWith(kHistory);
             EXPECT_TRUE(QFileInfo(db).isSymLink());
         }},
        {"a link whose file is gone for good",
         [&] {
             linkTheDatabaseFromTheDrive();
             QDir(drive).removeRecursively();
         },
         false,
         missingTargetBox,
         [&] {
             // The second way of the box, in its order: the link renamed, the backup copied.
             ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".link")));
             ASSERT_TRUE(QFile::copy(bak, db));
             startsWith(kHistory);
             EXPECT_TRUE(QFileInfo(db + QStringLiteral(".link")).isSymLink());
         }},
        {"a full disk at 終了", [&] { fillTheDiskUnderTheCompaction(true); }, true, [] { return QString(); },
         [&] {
             ASSERT_TRUE(exitProgram());
             fillTheDiskUnderTheCompaction(false);
             ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
             EXPECT_EQ(ui().messages[0].title, QStringLiteral("最適化エラー"));
             EXPECT_EQ(ui().messages[0].style, 48);
             EXPECT_EQ(ui().messages[0].text.toStdString(),
                       (QStringLiteral("最適化に失敗しました！\nディスクの空き容量が足りません！\n") + folder +
                        QStringLiteral("\nバックアップファイルは作り直さず、前回のまま残しています！\n") + bak +
                        QStringLiteral("\nバックアップファイルは最後に最適化した終了時の内容です。その後に入力した"
                                       "当選数字と予想数字は入っていません！\n空きを作ると、次の終了時にバックアップを"
                                       "作り直します。"))
                           .toStdString());
             EXPECT_EQ(readFile(bak), livedBackup_);
             EXPECT_EQ(held(), kHistory);
             EXPECT_FALSE(QFile::exists(dbNewPath()));
             // With room again, the next exit renews the backup.
             startsWith(kHistory);
             EXPECT_TRUE(dbIsComplete(bak));
             EXPECT_NE(readFile(bak), livedBackup_);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restoreLivedFolder();
        c.arrange();
        const bool started = start();
        ASSERT_EQ(started, c.starts) << shownTexts().join('|').toStdString();
        const QString box = c.box();
        if (box.isEmpty()) {
            EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        } else {
            ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
            EXPECT_EQ(ui().messages[0].text.toStdString(), box.toStdString());
            EXPECT_EQ(ui().messages[0].title, c.title);
            EXPECT_EQ(ui().messages[0].style, 48);
        }
        c.after();
        fillTheDiskUnderTheCompaction(false);
        SingleForm<frmMain>::unload();
        // The folder as it was for the next case: the database a file of its own again.
        if (QFileInfo(db).isSymLink())
            QFile::remove(db);
    }
}

}  // namespace
}  // namespace ruzi::test
