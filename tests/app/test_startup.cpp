/*
 * Checks the start as a whole: where the data folder goes, refusing a second copy before anything
 * is made, a first start with no settings file, how the selection mode setting is read, a main
 * window that fails to load, a data folder that cannot be made, and the splash window's text. Each
 * test calls Main() against the test environment's folders, then checks the boxes recorded in
 * ui().messages and which forms stay loaded.
 */
#include "support/folder_rights.h"
#include "support/test_env.h"

#include "core/db/db_access.h"
#include "core/frm_about.h"
#include "core/frm_pass_in.h"
#include "core/globals.h"
#include "app/startup.h"
#include "core/startup.h"
#include "platform/ini_file.h"
#include "platform/instance_lock.h"
#include "platform/single_form.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <sys/stat.h>

namespace ruzi::test {

class StartupTest : public RuziTest {
protected:
    // Both forms are unloaded after each test, so a window left by one Main() cannot make a later
    // test's loaded() == nullptr check fail.
    void TearDown() override
    {
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        RuziTest::TearDown();
    }
};

TEST_F(StartupTest, ProgramFolderEndsInOneSeparator)
{
    qputenv("XDG_DATA_HOME", (tmpPath() + "/data/").toUtf8());
    EXPECT_EQ(Program_Folder(), tmpPath() + "/data/Ruzi_Tessen/");
    // A separator already ending XDG_DATA_HOME is not doubled: "/" gives "/Ruzi_Tessen/", not
    // "//Ruzi_Tessen/".
    qputenv("XDG_DATA_HOME", "/");
    EXPECT_EQ(Program_Folder(), "/Ruzi_Tessen/");
}

TEST_F(StartupTest, SecondCopyIsRefusedBeforeAnythingHappens)
{
    // The data folder is removed first, so the check below for its tmp folder passes only if the
    // refused start made nothing.
    QDir(tmpPath() + "/data/Ruzi_Tessen").removeRecursively();
    QDir().mkpath(Program_Folder());
    // The lock taken here stands in for the running copy; it must be held before Main() so the
    // start meets it.
    InstanceLock other(InstanceLock::lockPathBeside(Program_Folder()));
    ASSERT_EQ(other.tryLock(), InstanceLock::Result::Acquired);
    // Cleared so the last check shows the refused start never set the data path.
    App_Path.clear();

    EXPECT_FALSE(Main());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("【zo６riduv　ルジ鉄扇】は既に起動されています！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ダブル起動"));
    EXPECT_EQ(ui().messages[0].style, 16);
    EXPECT_FALSE(QFileInfo::exists(tmpPath() + "/data/Ruzi_Tessen/tmp"));
    EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);
    EXPECT_EQ(SingleForm<frmAbout>::loaded(), nullptr);
    EXPECT_TRUE(App_Path.isEmpty());
}

TEST_F(StartupTest, FirstStartWithoutSettingsOpensTheMainWindow)
{
    QFile::remove(Ini_File);
    // With no settings path, Main() chooses its own under the config folder, as checked below.
    Ini_File.clear();
    EXPECT_TRUE(Main());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(App_Path, tmpPath() + "/data/Ruzi_Tessen/");
    EXPECT_TRUE(QFileInfo(App_Path + "tmp").isDir());
    EXPECT_EQ(Ini_File, tmpPath() + "/config/Ruzi_Tessen.ini");
    // Defaults with no settings: Connect "0", Sel_No_Syu 4.
    EXPECT_EQ(Connect, "0");
    EXPECT_EQ(Sel_No_Syu, 4);
    ASSERT_NE(SingleForm<frmMain>::loaded(), nullptr);
    EXPECT_TRUE(SingleForm<frmMain>::loaded()->isVisible());
    EXPECT_TRUE(QFileInfo::exists(App_Path + "Ruzi_Tessen.mdb"));
}

TEST_F(StartupTest, ExistingTmpFileIsLeftAlone)
{
    // A file named tmp where the tmp folder goes does not stop the start and is not replaced by a
    // folder.
    writeFile(App_Path + "tmp", "not a folder");
    EXPECT_TRUE(Main());
    EXPECT_TRUE(QFileInfo(App_Path + "tmp").isFile());
}

TEST_F(StartupTest, SelectionModeSettingIsReadAsA16BitNumber)
{
    struct Case { const char* stored; int expected; };
    // Text that is not a number, or is empty, reads as 0. Halves go to the even number (2.5 → 2,
    // 3.5 → 4). Values outside the 16-bit range (70000, -40000) give 4.
    const Case cases[] = {
        {"12", 12}, {"abc", 0}, {"", 0}, {"2.5", 2}, {"3.5", 4}, {"70000", 4}, {"-40000", 4},
    };
    // With a start-up password the program stops at the password window, before the
    // main window restores (or clears) the number groups for the coming draw.
    INI_Write(Ini_File, "PassWord", "secret");
    for (const auto& c : cases) {
        // Reset on every pass so the checked value can only come from this start.
        Sel_No_Syu = -99;
        INI_Write(Ini_File, "Sel_No_Syu", QString::fromUtf8(c.stored));
        // Connect is checked after each start to show the other settings are still read beside a
        // bad Sel_No_Syu.
        INI_Write(Ini_File, "Connect", "1");
        // Unloaded so each pass's start shows its own password window.
        SingleForm<frmPassIN>::unload();
        ASSERT_TRUE(Main()) << c.stored;
        EXPECT_EQ(Sel_No_Syu, c.expected) << c.stored;
        EXPECT_EQ(Connect, "1");
    }
    SingleForm<frmPassIN>::unload();
}

TEST_F(StartupTest, AFailingMainWindowLoadIsShownAndEndsTheProgram)
{
    ASSERT_TRUE(Main());  // creates the plain database file
    SingleForm<frmMain>::unload();
    DB_Close_All();
    INI_Write(Ini_File, "DB_PassWord", "wrong key");
    ui().messages.clear();

    // Main() still returns true here. The failure shows only as the connection box and as no forms
    // left loaded.
    EXPECT_TRUE(Main());
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("指定データベースに接続できません！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("ＤＢ接続エラー"));
    EXPECT_EQ(SingleForm<frmMain>::loaded(), nullptr);  // no half-built window stays
    EXPECT_EQ(SingleForm<frmAbout>::loaded(), nullptr);
    // The program ends with the event loop's first turn.
    EXPECT_EQ(QApplication::exec(), 1);
}

// A first start whose data folder cannot be made names the folder to make writable: the
// nearest one that exists, in which the data folder is to be made. Done as the box says,
// the next start makes the folder and its database.
TEST_F(StartupTest, AFirstStartWhoseDataFolderCannotBeMadeNamesTheFolderToMakeWritable)
{
    struct Case {
        const char* what;
        // With a trailing separator; readOnly names the nearest folder that already exists.
        QString dataHome;  // XDG_DATA_HOME
        QString readOnly;  // the folder that exists and takes no new folder
    };
    const std::vector<Case> cases = {
        {"the folder it goes in read-only", tmpPath() + "/home1/share/", tmpPath() + "/home1/share"},
        {"two folders to make under a read-only one", tmpPath() + "/home2/share/", tmpPath() + "/home2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir().mkpath(c.readOnly));
        ASSERT_EQ(::chmod(QFile::encodeName(c.readOnly).constData(), 0555), 0);
        qputenv("XDG_DATA_HOME", c.dataHome.toUtf8());
        const QString folder = Program_Folder();
        ui().messages.clear();
        {
            // Without this, root would ignore the 0555 mode and the folder would be made.
            FolderPermissionsApply rights;  // as an ordinary user, even under root
            ASSERT_TRUE(rights.ok());
            EXPECT_FALSE(Main());
        }
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text.toStdString(),
                  (kAppTitle + QStringLiteral("を起動できません！！データフォルダを作れません！\n") + folder +
                   QStringLiteral("\nデータフォルダを作る次のフォルダに書き込めるようにしてから起動して下さい！\n") +
                   c.readOnly)
                      .toStdString());
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("起動エラー"));
        EXPECT_EQ(ui().messages[0].style, 16);
        EXPECT_FALSE(QFileInfo::exists(folder));

        // As the box says: the folder made writable, the program started again.
        ASSERT_EQ(::chmod(QFile::encodeName(c.readOnly).constData(), 0755), 0);
        ui().messages.clear();
        {
            FolderPermissionsApply rights;
            ASSERT_TRUE(rights.ok());
            EXPECT_TRUE(Main());
        }
        EXPECT_TRUE(ui().messages.empty());
        ASSERT_NE(SingleForm<frmMain>::loaded(), nullptr);
        EXPECT_TRUE(SingleForm<frmMain>::loaded()->isVisible());
        EXPECT_TRUE(QFileInfo::exists(folder + "Ruzi_Tessen.mdb"));
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        DB_Close_All();
        // The lock is released so the next case's start can take it.
        ReleaseInstanceLockForTest();
    }
    // Puts back the data home that the other tests expect (tmpPath()/data).
    qputenv("XDG_DATA_HOME", (tmpPath() + "/data").toUtf8());
}

TEST_F(StartupTest, SplashShowsTheVersion)
{
    // The minor number is padded to two digits: 5 gives "05".
    EXPECT_EQ(frmAbout::versionText(4, 14), "Version 4.14");
    EXPECT_EQ(frmAbout::versionText(4, 5), "Version 4.05");
    frmAbout about;
    EXPECT_EQ(about.lblVer->text(), "Version 4.14");
    EXPECT_EQ(about.windowTitle(), QStringLiteral("バージョン情報"));
    EXPECT_EQ(about.Label3->text(), QStringLiteral("起動中です。しばらくお待ちください・・・"));
}

}  // namespace ruzi::test
