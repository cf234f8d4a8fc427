// A settings file through a whole session of the program: one the user made read-only is
// neither written nor made writable again, and the user is told once that the settings
// are not saved; one the program creates is private to the user. Each holds whether the
// program runs as root (who may write any file) or as a user without that right.
#include "support/folder_rights.h"
#include "support/test_env.h"

#include "app/startup.h"
#include "core/db/db_access.h"
#include "core/frm_about.h"
#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "platform/ini_file.h"
#include "platform/single_form.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>

#include <optional>
#include <sys/stat.h>

namespace ruzi::test {
namespace {

class SettingsFileSession : public RuziTest {
protected:
    void TearDown() override
    {
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ::chmod(QFile::encodeName(Ini_File).constData(), 0600);
        RuziTest::TearDown();
    }
    // A session: the program starts, the draw list's area column is chosen (a setting
    // that is written at the exit), and the user closes the main window.
    static void session()
    {
        DB_Close_All();
        ASSERT_TRUE(Main());
        frmMain* w = SingleForm<frmMain>::loaded();
        ASSERT_TRUE(w && w->isVisible());
        w->drawList->optDisp_Area[1]->click();
        ASSERT_EQ(Disp_Area, QStringLiteral("APattern"));
        EXPECT_TRUE(w->close());
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DB_Close_All();
    }
    static mode_t modeOf(const QString& path)
    {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
    }
};

TEST_F(SettingsFileSession, AReadOnlySettingsFileStaysAsItIsAndTheUserIsToldOnce)
{
    const QByteArray before = "[Setting]\r\nConnect=0\r\nDisp_Area=Pattern\r\n";
    for (const bool asRoot : {true, false}) {
        SCOPED_TRACE(asRoot ? "with root's rights" : "as a user");
        std::optional<FolderPermissionsApply> user;
        if (!asRoot) {
            user.emplace();
            ASSERT_TRUE(user->ok());
        }
        ASSERT_TRUE(INI_Write(Ini_File, QStringLiteral("Connect"), QStringLiteral("0")));  // an earlier failure is over
        ui().messages.clear();
        writeFile(Ini_File, before);
        ASSERT_EQ(::chmod(QFile::encodeName(Ini_File).constData(), 0444), 0);
        session();
        EXPECT_EQ(readFile(Ini_File), before);
        EXPECT_EQ(modeOf(Ini_File), 0444u);
        ASSERT_EQ(ui().messages.size(), 1u);
        EXPECT_EQ(ui().messages[0].text,
                  QStringLiteral("設定ファイルは読み取り専用です！！設定は保存されていません！\n") + Ini_File);
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("設定ファイル書き込みエラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        ASSERT_EQ(::chmod(QFile::encodeName(Ini_File).constData(), 0644), 0);
    }
    // With the write permission given back, the next session stores its settings.
    ui().messages.clear();
    session();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString()), QStringLiteral("APattern"));
}

TEST_F(SettingsFileSession, ASettingsFileTheProgramCreatesIsPrivateToTheUser)
{
    QFile::remove(Ini_File);
    session();
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString()), QStringLiteral("APattern"));
    EXPECT_EQ(modeOf(Ini_File), 0600u);
}

}  // namespace
}  // namespace ruzi::test
