// A settings file through a whole session of the program: one the user made read-only is
// neither written nor made writable again, and the user is told once, at the first write
// that fails (the condition window's close or the exit), that the settings are not saved; one the program creates is private to the user. Each holds whether the
// program runs as root (who may write any file) or as a user without that right.
#include "support/folder_rights.h"
#include "support/test_env.h"

#include "app/startup.h"
#include "conditions/no_sel_test.h"
#include "core/db/db_access.h"
#include "core/frm_about.h"
#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "platform/ini_file.h"
#include "platform/single_form.h"
#include "selection/co_graph_panel.h"
#include "selection/selection_panel.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QFile>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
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
    // The boxes shown so far are exactly `boxes`, in order.
    void expectBoxes(const std::vector<ShownMessage>& boxes)
    {
        const auto& shown = ui().messages;
        EXPECT_EQ(shown.size(), boxes.size());
        for (size_t i = 0; i < std::max(shown.size(), boxes.size()); ++i) {
            const ShownMessage none{QStringLiteral("<no box>"), 0, QString()};
            const ShownMessage& got = i < shown.size() ? shown[i] : none;
            const ShownMessage& want = i < boxes.size() ? boxes[i] : none;
            EXPECT_EQ(got.title, want.title) << "box " << i;
            EXPECT_EQ(got.text, want.text) << "box " << i;
            EXPECT_EQ(got.style, want.style) << "box " << i;
        }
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

// The condition window closed twice over a read-only settings file, then the exit's own
// writes: one box, at the first close, with the read-only sentence, and none before it
// that hides the cause. Made writable during the run, as the box asks, the next close and
// the exit store their settings; left read-only, the file stays as it was.
TEST_F(SettingsFileSession, AReadOnlySettingsFileIsToldAtTheFirstCloseOfTheConditionWindowWithItsCause)
{
    const QByteArray before = "[Setting]\r\nConnect=0\r\nDisp_Area=Pattern\r\ntxt3Past=10\r\n";
    for (const bool madeWritable : {false, true}) {
        SCOPED_TRACE(madeWritable ? "made writable after the box" : "read-only to the end");
        ASSERT_TRUE(INI_Write(tmpPath() + QStringLiteral("/other.ini"), QStringLiteral("A"), QStringLiteral("1")));
        writeFile(Ini_File, before);
        ASSERT_EQ(::chmod(QFile::encodeName(Ini_File).constData(), 0444), 0);
        ASSERT_TRUE(LoadDraws(GenerateHistory(60)));
        ui().messages.clear();
        DB_Close_All();
        ASSERT_TRUE(Main());
        frmMain* w = SingleForm<frmMain>::loaded();
        ASSERT_TRUE(w && w->isVisible());
        SelectionPanel* selection = nullptr;
        for (MainPanel* p : w->panels())
            if (auto* s = dynamic_cast<SelectionPanel*>(p))
                selection = s;
        ASSERT_TRUE(selection && selection->conditionWindowShow);
        SetNumberGroups({5}, {13}, {20, 12, 33, 1, 2}, {30});
        Sel_No_Syu = 1;

        // Each opening of 予想条件設定: 3.直近回数 set to `past`, then 閉じる.
        int closes = 0;
        auto closeConditionWindow = [&](const QString& past) {
            QTimer driver;
            driver.setInterval(10);
            QObject::connect(&driver, &QTimer::timeout, [&] {
                auto* frm = qobject_cast<frmNo_Sel*>(QApplication::activeModalWidget());
                if (!frm || !frm->isReady() || frm->isRunning() || !frm->isVisible())
                    return;
                driver.stop();
                frm->textBox(Ctl::txt3Past)->setText(past);
                ++closes;
                frm->cmdEnd->click();
            });
            driver.start();
            selection->conditionWindowShow();
        };
        const std::vector<ShownMessage> told = {
            {QStringLiteral("設定ファイルは読み取り専用です！！設定は保存されていません！\n") + Ini_File, 48,
             QStringLiteral("設定ファイル書き込みエラー")}};
        closeConditionWindow(QStringLiteral("12"));
        ASSERT_EQ(closes, 1);
        expectBoxes(told);
        closeConditionWindow(QStringLiteral("14"));
        ASSERT_EQ(closes, 2);
        expectBoxes(told);
        EXPECT_EQ(readFile(Ini_File), before);

        if (madeWritable) {
            ASSERT_EQ(::chmod(QFile::encodeName(Ini_File).constData(), 0644), 0);
            closeConditionWindow(QStringLiteral("16"));
            ASSERT_EQ(closes, 3);
            EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("txt3Past"), QString()), QStringLiteral("16"));
        }
        w->drawList->optDisp_Area[1]->click();
        EXPECT_TRUE(w->close());
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DB_Close_All();
        SetNumberGroups({}, {}, {}, {});
        Sel_No_Syu = 4;

        expectBoxes(told);
        if (madeWritable) {
            EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString()), QStringLiteral("APattern"));
            EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("txt3Past"), QString()), QStringLiteral("16"));
            EXPECT_EQ(INI_Read(Ini_File, QStringLiteral("Sel_No_Cnt3"), QString()), QStringLiteral("5"));
        } else {
            EXPECT_EQ(readFile(Ini_File), before);
            EXPECT_EQ(modeOf(Ini_File), 0444u);
        }
        ::chmod(QFile::encodeName(Ini_File).constData(), 0644);
    }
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
