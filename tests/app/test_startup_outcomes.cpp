// The outcomes of a start through the program's own start, from a user's folder that has
// lived once (draws, stored predictions, a normal exit with its backup), with the files
// as a machine can leave them. Each checks the box byte for byte and the files after it;
// where a box says what to do, the test does it and finds the history back, and where it
// says nothing can be done, it finds that nothing was lost.
#include "support/folder_rights.h"
#include "history/history_test.h"
#include "support/test_env.h"

#include "app/startup.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_rotation.h"
#include "core/db/db_schema.h"
#include "core/frm_about.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "platform/single_form.h"
#include "results/result_panel.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSet>
#include <cerrno>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

class StartOutcomes : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        ASSERT_TRUE(LoadDraws(SmallHistory()));
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, "
                                                   "TNo5, TNo6) VALUES (106, 1, 1, 2, 3, 4, 5, 6), "
                                                   "(106, 2, 10, 11, 12, 13, 14, 15)"),
                                QStringLiteral("fixture")));
        cn.close();
        ASSERT_TRUE(start());
        ASSERT_TRUE(exitProgram());
        ASSERT_TRUE(QFile::exists(dbBakPath()));
        ASSERT_EQ(held(), kHistory);
        lived_ = readFile(DB_Path());
        livedBackup_ = readFile(dbBakPath());
        ui().messages.clear();
    }
    void TearDown() override
    {
        liftFaults();
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RuziTest::TearDown();
    }
    void liftFaults()
    {
        SetRenameFaultForTest({});
        SetDbSharedOpenHookForTest({});
        SetDbBusyTimeoutForTest(0);
        QFile::setPermissions(App_Path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString());
    }
    // The folder as the first life left it.
    void restoreLivedFolder()
    {
        liftFaults();
        DB_Close_All();
        for (const QString& name : QDir(App_Path).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(QLatin1String("Ruzi_Tessen")) && name != QLatin1String("Ruzi_Tessen.lock"))
                QFile::remove(App_Path + name);
        writeFile(DB_Path(), lived_);
        writeFile(dbBakPath(), livedBackup_);
        ui().messages.clear();
    }

    // The program's start; true when the main window came up. A start that failed has
    // asked the program to end: that request is taken here.
    bool start()
    {
        DB_Close_All();
        const bool started = Main() && SingleForm<frmMain>::loaded() && SingleForm<frmMain>::loaded()->isVisible();
        if (!started) {
            EXPECT_EQ(QApplication::exec(), 1);
        }
        return started;
    }
    // The user closes the main window; true when it closed.
    bool exitProgram()
    {
        frmMain* w = SingleForm<frmMain>::loaded();
        const bool closed = w && w->close();
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DB_Close_All();
        return closed;
    }
    // The draws and the stored predictions, read from the database file.
    static QString held()
    {
        DB_Close_All();
        QStringList out;
        DbConnection cn;
        Recordset rs;
        if (!DB_Connect(cn, DB_Path()) ||
            !DB_SQL_Open(cn, rs,
                         QStringLiteral("SELECT 'draw ' || Time_No FROM past_data UNION ALL "
                                        "SELECT 'kept ' || Time_No || ':' || SEQ || ':' || TNo1 || '-' || TNo6 "
                                        "FROM result_data ORDER BY 1"),
                         false))
            return QStringLiteral("unreadable");
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.value(0).toString();
        cn.close();
        DB_Close_All();
        return out.join(QStringLiteral(", "));
    }
    QStringList shownTexts()
    {
        QStringList out;
        for (const auto& m : ui().messages)
            out << m.title + QStringLiteral(": ") + m.text;
        return out;
    }
    bool shownTitle(const QString& title)
    {
        for (const auto& m : ui().messages)
            if (m.title == title)
                return true;
        return false;
    }
    static QString asideOf(const QString& path)
    {
        const QStringList names = QDir(App_Path).entryList({QFileInfo(path).fileName() + ".unused-*"}, QDir::Files);
        return names.size() == 1 ? App_Path + names[0] : QString();
    }
    static void chmod(const QString& path, mode_t mode)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }

    const QString kHistory = QStringLiteral(
        "draw 101, draw 102, draw 103, draw 104, draw 105, kept 106:1:1-6, kept 106:2:10-15");
    QByteArray lived_;
    QByteArray livedBackup_;
};

const QString kFromBackup = QStringLiteral("データベースが使えなかったため、バックアップファイルから復元しました！\n復元元：\n");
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
    // The cause lifted or the advice followed: the next start has everything.
    const auto startsWithEverything = [&] {
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        ASSERT_TRUE(exitProgram());
        EXPECT_EQ(held(), kHistory);
    };
    const std::vector<Case> cases = {
        {"restored from the backup", [&] { QFile::remove(db); }, true,
         [&] {
             return kFromBackup + bak + QStringLiteral("\n復元先：\n") + db +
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
             return QStringLiteral("データベースが使えなかったため、前回の終了時に最適化したファイルから復元しました！\n"
                                   "復元元：\n") +
                    dbNewPath() + QStringLiteral("\n復元先：\n") + db;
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
             QSet<QString> fixed;
             {
                 sqlite3* mem = nullptr;
                 ASSERT_EQ(sqlite3_open(":memory:", &mem), SQLITE_OK);
                 for (const QString& sql : DB_Schema_Statements())
                     DbExecAll(mem, sql.toUtf8());
                 {
                     DbStmt st;
                     ASSERT_TRUE(st.prepare(mem, "SELECT name FROM sqlite_master WHERE type = 'table'"));
                     while (sqlite3_step(st.get()) == SQLITE_ROW)
                         fixed.insert(DbColumn(st.get(), 0).toString());
                 }
                 sqlite3_close(mem);
             }
             QStringList work;
             {
                 DbStmt st;
                 ASSERT_TRUE(st.prepare(h, "SELECT name FROM sqlite_master WHERE type = 'table'"));
                 while (sqlite3_step(st.get()) == SQLITE_ROW)
                     if (!fixed.contains(DbColumn(st.get(), 0).toString()))
                         work << DbColumn(st.get(), 0).toString();
             }
             ASSERT_FALSE(work.isEmpty());
             for (const QString& t : work)
                 ASSERT_TRUE(DbExecAll(h, ("DROP TABLE \"" + t + "\"").toUtf8())) << t.toStdString();
             ASSERT_TRUE(DbExecAll(h, "VACUUM"));
             sqlite3_close(h);
             SetDbSharedOpenHookForTest(
                 [](sqlite3* h) { sqlite3_exec(h, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr); });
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
    };
    const std::vector<Case> cases = {
        {"an older database beside a newer backup",
         [&] {
             // The backup made by a later exit; the database an older copy of itself, one
             // draw short and without predictions.
             exec(bak, "INSERT INTO past_data (Time_No) VALUES (106), (107); INSERT INTO result_data (Time_No, SEQ, "
                       "TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) VALUES (108, 1, 7, 8, 9, 10, 11, 12)");
             exec(db, "DELETE FROM past_data WHERE Time_No = 105; DELETE FROM result_data");
         },
         true, [] { return QString(); },
         [&] {
             const QByteArray newer = readFile(bak);
             ASSERT_TRUE(exitProgram());
             const QString aside = asideOf(bak);
             ASSERT_FALSE(aside.isEmpty());
             ASSERT_EQ(ui().messages.size(), 1u) << shownTexts().join('|').toStdString();
             EXPECT_EQ(ui().messages[0].title, QStringLiteral("バックアップ保護"));
             EXPECT_EQ(ui().messages[0].text.toStdString(),
                       (QStringLiteral("バックアップファイルに、データベースに無い当選数字か予想数字がありました！"
                                       "新しいバックアップを作る前に、別名で残しました：\n") +
                        aside +
                        QStringLiteral("\nデータベースが古いファイルに置き換わっていた場合、元に戻すには、次の順に行って"
                                       "下さい！\n１．今の Ruzi_Tessen.mdb の名前を変えて残す（例：Ruzi_Tessen.mdb.older）\n"
                                       "２．別名で残したファイルを Ruzi_Tessen.mdb という名前でコピーする"))
                           .toStdString());
             EXPECT_EQ(readFile(aside), newer);
             // As the box says, in its order.
             ASSERT_TRUE(QFile::rename(db, db + QStringLiteral(".older")));
             ASSERT_TRUE(QFile::copy(aside, db));
             startsWith(kNewer);
             EXPECT_EQ(readFile(aside), newer);
         }},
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
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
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
