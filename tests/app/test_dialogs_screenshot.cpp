// Pictures of the standard dialogs in Japanese and of Enter on the buttons, for a look
// under a real X server: run with RUZI_SCREENSHOT_DIR set (for example under xvfb-run
// with QT_QPA_PLATFORM=xcb); skipped otherwise.
#include "support/framed_grab.h"
#include "support/key_press.h"
#include "support/start_notice_samples.h"
#include "support/wait_until.h"
#include "../conditions/no_sel_test.h"
#include "../data_export/data_export_test.h"
#include "platform/ui_service.h"
#include "shell/start_notices.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ruzi::test {
namespace {

QString ScreenshotDir()
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    if (!out.isEmpty())
        QDir().mkpath(out);
    return out;
}

// Photographs the modal window that comes up next as `file` once it is painted, then
// closes it; for as long as the result lives.
WhenModalShows PhotographNextModal(const QString& file, QStringList& taken)
{
    return WhenModalShows([file, &taken](QWidget* m) {
        const ::testing::AssertionResult saved = SavePicture(m, file, Frame::With);
        if (saved)
            taken << file;
        else
            ADD_FAILURE() << saved.message();
        m->close();
    });
}

class DialogsScreenshot : public DataExportTest {};

TEST_F(DialogsScreenshot, AMessageBoxAndTheSaveDialogBehindEnterOnDecision)
{
    const QString out = ScreenshotDir();
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    loadPeriod(Numbered(1, 10));
    ui_.reset();  // the program's own dialogs from here on
    QStringList taken;
    {
        const auto photo = PhotographNextModal(out + QStringLiteral("/msgbox_yes_no.png"), taken);
        MsgBox(QStringLiteral("この当籤データを削除します。よろしいですか？"), vbYesNo | vbQuestion | vbDefaultButton2,
               QStringLiteral("データ削除確認"));
    }
    {
        const auto photo = PhotographNextModal(out + QStringLiteral("/msgbox_ok_cancel.png"), taken);
        MsgBox(QStringLiteral("最新データを取り込みます。"), vbOKCancel | vbQuestion, QStringLiteral("データ取込確認"));
    }
    {
        const auto photo = PhotographNextModal(out + QStringLiteral("/msgbox_title_wider_than_text.png"), taken);
        MsgBox(QStringLiteral("FTP接続に失敗しました！"), vbExclamation, QStringLiteral("メッセージ文の取込失敗"));
    }

    frmData_Sel* f = open();
    f->optSyu[3]->setChecked(true);
    f->cmdOK->setFocus();
    EXPECT_TRUE(SavePicture(f, out + QStringLiteral("/data_sel_focus_on_ok.png")));
    {
        const auto photo = PhotographNextModal(out + QStringLiteral("/save_dialog_after_enter.png"), taken);
        PressEnter(f->cmdOK);
    }
    ui_ = std::make_unique<ScopedScriptedUi>();
    EXPECT_EQ(taken.size(), 4) << taken.join(QLatin1Char(' ')).toStdString();
}

// The boxes by which a start tells what it did with the database files, with the paths
// of a user's program folder.
class StartNoticesScreenshot : public RuziTest {};

TEST_F(StartNoticesScreenshot, TheBoxesOfARepairedOrFailedStart)
{
    const QString out = ScreenshotDir();
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    const QString testFolder = App_Path;
    const QString testIni = Ini_File;
    App_Path = QDir::homePath() + QStringLiteral("/.local/share/Ruzi_Tessen/");
    Ini_File = QDir::homePath() + QStringLiteral("/.config/Ruzi_Tessen.ini");
    const auto boxes = SampleStartNotices({StartStep::Statistics});
    App_Path = testFolder;
    Ini_File = testIni;
    ui_.reset();  // the program's own boxes
    QStringList taken;
    for (const auto& [name, n] : boxes) {
        const auto photo = PhotographNextModal(out + QLatin1Char('/') + name + QStringLiteral(".png"), taken);
        showStartNotice(n);
    }
    ui_ = std::make_unique<ScopedScriptedUi>();
    EXPECT_EQ(taken.size(), static_cast<qsizetype>(boxes.size())) << taken.join(QLatin1Char(' ')).toStdString();
}

class ConditionWindowScreenshot : public NoSelTest {};

TEST_F(ConditionWindowScreenshot, EnterInAGroupBoxStartsNothing)
{
    const QString out = ScreenshotDir();
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    auto frm = open();
    QApplication::setActiveWindow(frm.get());
    frm->txtGroup[1]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    PressEnter(frm->txtGroup[1]);
    EXPECT_TRUE(frm->isVisible());
    EXPECT_FALSE(frm->isRunning());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(SavePicture(frm.get(), out + QStringLiteral("/no_sel_enter_in_group_box.png")));
}

}  // namespace
}  // namespace ruzi::test
