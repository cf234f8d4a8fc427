// Starting with damaged files: a lock left behind, settings with a NUL byte, in UTF-16,
// unreadable, or with a key that is not CP932, and a database another program holds.
// Each gives the normal start or one clear message: never a silent exit, never a start
// that skips the password or the database key.
#include "support/folder_rights.h"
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
#include <QFileInfo>
#include <QStringEncoder>
#include <functional>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A settings file that cannot be read: the box keeps its first line and the file, then
// says why and what helps. Done as it says, the program starts with the file's settings.
class UnreadableSettings : public StartupFaultTest {
protected:
    const QByteArray kSettings = "[Setting]\r\nConnect=1\r\n";
    static void chmod(const QString& path, mode_t mode)
    {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    // A start as an ordinary user (even under root) that the settings file refuses.
    void refusedWith(const QString& why)
    {
        ui().messages.clear();
        {
            FolderPermissionsApply rights;
            ASSERT_TRUE(rights.ok());
            EXPECT_FALSE(Main());
        }
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (QStringLiteral("設定ファイルを読み込めません！！\n") + Ini_File + QLatin1Char('\n') + why).toStdString());
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル読み込みエラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_FALSE(SingleForm<frmMain>::loaded());
        ReleaseInstanceLockForTest();
    }
    // The next start, as that user: the main window comes up with `connect` read from the
    // settings file.
    void startsWith(const QString& connect)
    {
        ui().messages.clear();
        Connect.clear();
        {
            FolderPermissionsApply rights;
            ASSERT_TRUE(rights.ok());
            EXPECT_TRUE(Main());
        }
        EXPECT_TRUE(ui().messages.empty());
        EXPECT_TRUE(mainWindowUp());
        EXPECT_EQ(Connect, connect);
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        DB_Close_All();
        ReleaseInstanceLockForTest();
    }
};

TEST_F(UnreadableSettings, EachCauseIsNamedAndTheAdviceStartsWithTheSettings)
{
    const QString drive = tmpPath() + "/drive";
    const QString target = drive + "/Ruzi_Tessen.ini";
    const QString moved = Ini_File + ".folder";
    struct Case {
        const char* what;
        std::function<void()> arrange;
        QString why;
        std::function<void()> advice;  // what the box says to do
        QString connect;               // the setting the next start reads
    };
    const std::vector<Case> cases = {
        {"a folder in its place", [&] { ASSERT_TRUE(QDir().mkpath(Ini_File + "/notes")); },
         QStringLiteral("設定ファイルの場所にフォルダがあります！このフォルダを別の場所に移すか名前を変えてから起動して"
                        "下さい！"),
         [&] { ASSERT_TRUE(QDir().rename(Ini_File, moved)); }, QStringLiteral("0")},
        {"a link to a drive not connected",
         [&] { ASSERT_TRUE(QFile::link(target, Ini_File)); },
         QStringLiteral("設定ファイルのシンボリックリンクの先にファイルがありません！リンク先のドライブやフォルダをつないで"
                        "から起動して下さい！\nリンク先：\n") +
             target,
         [&] {
             ASSERT_TRUE(QDir().mkpath(drive));
             writeFile(target, kSettings);
         },
         QStringLiteral("1")},
        {"a file of the user's own that may not be read",
         [&] {
             writeFile(Ini_File, kSettings);
             chmod(Ini_File, 0);
         },
         QStringLiteral("設定ファイルの読み込みが許可されていません！読み込めるようにしてから起動して下さい！"),
         [&] { chmod(Ini_File, 0600); }, QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Ini_File);  // the link of the case before
        c.arrange();
        refusedWith(c.why);
        c.advice();
        startsWith(c.connect);
    }
    EXPECT_TRUE(QFileInfo::exists(moved + "/notes"));  // the folder moved aside is kept
    EXPECT_EQ(readFile(target).left(kSettings.size()), kSettings);
}

TEST_F(UnreadableSettings, AnotherUsersFileNamesThatUserAndMadeOneOwnStartsWithItsSettings)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    constexpr uid_t kOther = 65534;
    const passwd* pw = ::getpwuid(kOther);
    const QString otherName = pw ? QString::fromLocal8Bit(pw->pw_name) : QStringLiteral("UID 65534");
    writeFile(Ini_File, kSettings);
    chmod(Ini_File, 0600);
    ASSERT_EQ(::chown(QFile::encodeName(Ini_File).constData(), kOther, kOther), 0);
    refusedWith(QStringLiteral("設定ファイルはほかのユーザー（") + otherName +
                QStringLiteral("）のファイルです！所有者を自分に変えてから起動して下さい！"));
    // As the box says: the file made the user's own.
    ASSERT_EQ(::chown(QFile::encodeName(Ini_File).constData(), ::geteuid(), ::getegid()), 0);
    startsWith(QStringLiteral("1"));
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
