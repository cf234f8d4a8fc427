// Starting with damaged files: a lock left behind, settings with a NUL byte, in UTF-16,
// unreadable, or with a key that is not CP932, and a database another program holds.
// Each gives the normal start or one clear message: never a silent exit, never a start
// that skips the password or the database key.
#include "support/test_env.h"

#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/frm_about.h"
#include "core/frm_pass_in.h"
#include "core/globals.h"
#include "app/startup.h"
#include "core/startup.h"
#include "platform/instance_lock.h"
#include "platform/single_form.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <sqlite3.h>

namespace ruzi::test {
namespace {

class StartupFaultTest : public RuziTest {
protected:
    void TearDown() override
    {
        SingleForm<frmPassIN>::unload();
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        SetDbBusyTimeoutForTest(0);
        RuziTest::TearDown();
    }
    static QString lockPath() { return InstanceLock::lockPathBeside(Program_Folder()); }
    static bool mainWindowUp() { return SingleForm<frmMain>::loaded() && SingleForm<frmMain>::loaded()->isVisible(); }
    static bool passwordAsked() { return SingleForm<frmPassIN>::loaded() != nullptr; }
};

QByteArray Utf16Le(const QString& text)
{
    QStringEncoder enc(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE") + QByteArray(enc.encode(text));
}

TEST_F(StartupFaultTest, ALockFileLeftBehindGivesTheNormalStart)
{
    QDir().mkpath(lockPath());   // a folder where the lock file goes
    writeFile(lockPath() + "/x", "x");
    EXPECT_TRUE(Main());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(mainWindowUp());
}

TEST_F(StartupFaultTest, APasswordBehindANulByteOrInUtf16IsStillAsked)
{
    static const char withNul[] = "[Setting]\r\nConnect=1\0\r\n\0PassWord=abc\r\n";
    const QByteArray files[] = {
        QByteArray(withNul, sizeof withNul - 1),
        Utf16Le(QStringLiteral("[Setting]\r\nPassWord=abc\r\n")),
    };
    for (const QByteArray& file : files) {
        SingleForm<frmPassIN>::unload();
        writeFile(Ini_File, file);
        EXPECT_TRUE(Main());
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_TRUE(passwordAsked());
        EXPECT_FALSE(SingleForm<frmMain>::loaded());
    }
}

TEST_F(StartupFaultTest, AKeyInAUtf16FileEncryptsTheFirstDatabase)
{
    writeFile(Ini_File, Utf16Le(QStringLiteral("[Setting]\r\nDB_PassWord=Ruzi-2024\r\n")));
    EXPECT_TRUE(Main());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(mainWindowUp());
    const QByteArray head = readFile(DB_Path()).left(16);
    ASSERT_EQ(head.size(), 16);
    EXPECT_NE(head, QByteArray("SQLite format 3\0", 16));
}

TEST_F(StartupFaultTest, DamagedSettingsGiveOneMessageAndNoStart)
{
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* title;
    };
    const std::vector<Case> cases = {
        {"password not CP932", [] { writeFile(Ini_File, "[Setting]\r\nPassWord=\x81\xff\r\n"); },
         "設定ファイル読み込みエラー"},
        {"database key not CP932", [] { writeFile(Ini_File, "[Setting]\r\nDB_PassWord=\x82\r\n"); },
         "設定ファイル読み込みエラー"},
        {"settings file unreadable", [] { QDir().mkpath(Ini_File); }, "設定ファイル読み込みエラー"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Ini_File).removeRecursively();
        QFile::remove(Ini_File);
        QFile::remove(DB_Path());
        ui().messages.clear();
        c.damage();
        EXPECT_FALSE(Main());
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].title, QString::fromUtf8(c.title));
        EXPECT_FALSE(passwordAsked());
        EXPECT_FALSE(SingleForm<frmMain>::loaded());
        EXPECT_FALSE(QFile::exists(DB_Path()));
    }
}

TEST_F(StartupFaultTest, TemporaryFilesOfWritesCutOffByAKillAreRemovedAtTheNextStart)
{
    const QString data = Program_Folder();
    const QString config = QFileInfo(Ini_File).absolutePath() + "/";
    const QStringList ours{config + "Ruzi_Tessen.ini.tmpQ3xZ9a", data + "Err_SQL.txt.tmpa1B2c3",
                           data + "data/data.csv.tmpZZZZZZ", data + "data/msg.txt.tmp000000",
                           data + "Ruzi_Tessen.untold.tmpb4Kq7x"};
    // A user's export folder, or a file of the user's in the program folder, is not the
    // program's to clean.
    const QStringList theirs{tmpPath() + "/exports/past.csv.tmpAAAAAA", data + "mine.csv.tmpAAAAAA",
                             config + "other.ini.tmpAAAAAA"};
    for (const QString& f : ours + theirs) {
        QDir().mkpath(QFileInfo(f).absolutePath());
        writeFile(f, "left by a kill");
    }
    ASSERT_TRUE(Main());
    EXPECT_TRUE(ui().messages.empty());
    for (const QString& f : ours)
        EXPECT_FALSE(QFileInfo::exists(f)) << f.toStdString();
    for (const QString& f : theirs)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();
}

TEST_F(StartupFaultTest, ARebuildThatCannotCommitIsShownBeforeTheProgramEnds)
{
    ASSERT_TRUE(Main());   // creates the database
    SingleForm<frmMain>::unload();
    DB_Close_All();
    SetDbBusyTimeoutForTest(100);
    // A database browser holds a read transaction across the start-up's rebuild.
    sqlite3* browser = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(DB_Path()).constData(), &browser), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(browser, "BEGIN; SELECT count(*) FROM past_data;", nullptr, nullptr, nullptr), SQLITE_OK);
    ui().messages.clear();

    EXPECT_TRUE(Main());
    sqlite3_close(browser);
    // Reading is allowed, so the start gets as far as the rebuild, its first write (the
    // saved queries it reads are already as it would write them). The start then ends
    // without writing the list of predictions back (it changed none), and its box names
    // the cause.
    ASSERT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("集計の確定に失敗しました！！データベースが他のプログラムで使用中です！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ使用中エラー"));
    EXPECT_EQ(ui().messages[1].text,
              QStringLiteral("集計に失敗しました！！データベースが他のプログラムで使用中です！そのプログラムを終了してから"
                             "起動して下さい！\n") +
                  DB_Path());
    EXPECT_EQ(ui().messages[1].title, QStringLiteral("起動エラー"));
    EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);
    EXPECT_EQ(QApplication::exec(), 1);
}

}  // namespace
}  // namespace ruzi::test
