// Pictures of the standard dialogs in Japanese and of Enter on the buttons, for a look
// under a real X server: run with RUZI_SCREENSHOT_DIR set (for example under xvfb-run
// with QT_QPA_PLATFORM=xcb); skipped otherwise.
#include "support/framed_grab.h"
#include "support/key_press.h"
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
#include <QTimer>

namespace ruzi::test {
namespace {

QString ScreenshotDir()
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    if (!out.isEmpty())
        QDir().mkpath(out);
    return out;
}

// Photographs the modal window that comes up next as `file`, then closes it.
void PhotographNextModal(const QString& file, QStringList& taken)
{
    QTimer::singleShot(300, [file, &taken] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            if (GrabWithFrame(m).save(file))
                taken << file;
            m->close();
        }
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
    PhotographNextModal(out + QStringLiteral("/msgbox_yes_no.png"), taken);
    MsgBox(QStringLiteral("この当籤データを削除します。よろしいですか？"), vbYesNo | vbQuestion | vbDefaultButton2,
           QStringLiteral("データ削除確認"));
    PhotographNextModal(out + QStringLiteral("/msgbox_ok_cancel.png"), taken);
    MsgBox(QStringLiteral("最新データを取り込みます。"), vbOKCancel | vbQuestion, QStringLiteral("データ取込確認"));
    PhotographNextModal(out + QStringLiteral("/msgbox_title_wider_than_text.png"), taken);
    MsgBox(QStringLiteral("FTP接続に失敗しました！"), vbExclamation, QStringLiteral("メッセージ文の取込失敗"));

    frmData_Sel* f = open();
    f->optSyu[3]->setChecked(true);
    f->cmdOK->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(f->grab().save(out + QStringLiteral("/data_sel_focus_on_ok.png")));
    PhotographNextModal(out + QStringLiteral("/save_dialog_after_enter.png"), taken);
    PressEnter(f->cmdOK);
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
    const QString stamp = QStringLiteral(".unused-20261215-093012");
    DbRecoveryReport fromCopy;
    fromCopy.databaseMissing = true;
    fromCopy.restoredFrom = dbNewPath();
    DbRecoveryReport fromBackup;
    fromBackup.databaseMissing = true;
    fromBackup.restoredFrom = dbBakPath();
    fromBackup.unused = {{dbNewPath(), dbNewPath() + stamp, DbFileState::CutOff},
                         {DB_Path() + "-journal", DB_Path() + "-journal" + stamp, DbFileState::NotDatabase}};
    DbRecoveryReport empty;
    empty.databaseMissing = true;
    empty.unused = {{dbNewPath(), dbNewPath() + stamp, DbFileState::NotDatabase},
                    {dbBakPath(), dbBakPath() + stamp, DbFileState::WrongKey}};
    DbRecoveryReport emptyAtRisk;
    emptyAtRisk.databaseMissing = true;
    emptyAtRisk.unused = {{dbNewPath(), QString(), DbFileState::CutOff}, {dbBakPath(), QString(), DbFileState::Damaged}};
    emptyAtRisk.notSeparated = dbBakPath();
    std::vector<std::pair<QString, StartNotice>> boxes;
    int i = 0;
    for (const auto* r : {&fromCopy, &fromBackup, &empty, &emptyAtRisk})
        for (const StartNotice& n : recoveryNotices(*r, true))
            boxes.push_back({QStringLiteral("/start_notice_%1.png").arg(++i), n});
    const auto failed = [](DbFileFault fault, bool folder, DbFileState db, DbFileState bak) {
        FailedStartFacts f;
        f.fault = fault;
        f.folderWritable = folder;
        f.database = db;
        f.backup = bak;
        return f;
    };
    using S = DbFileState;
    const std::vector<std::pair<const char*, FailedStartFacts>> starts = {
        {"damaged_good_backup", failed(DbFileFault::Io, true, S::NotDatabase, S::Complete)},
        {"damaged_damaged_backup", failed(DbFileFault::Io, true, S::Damaged, S::CutOff)},
        {"wrong_key", failed(DbFileFault::Io, true, S::WrongKey, S::WrongKey)},
        {"read_only", failed(DbFileFault::ReadOnly, true, S::Complete, S::Missing)},
        {"read_only_folder", failed(DbFileFault::Io, false, S::Complete, S::Complete)},
        {"in_use", failed(DbFileFault::Busy, true, S::Complete, S::Complete)},
        {"disk_full", failed(DbFileFault::Full, true, S::Complete, S::Complete)},
    };
    for (const auto& [name, facts] : starts)
        boxes.push_back({QStringLiteral("/start_failed_%1.png").arg(QLatin1String(name)),
                         failedStartNotice(StartStep::Statistics, facts)});
    RotationResult keptAside;
    keptAside.ok = true;
    keptAside.backupKeptAside = dbBakPath() + stamp;
    keptAside.backupState = DbFileState::CutOff;
    RotationResult notKeptAside;
    notKeptAside.backupNotKeptAside = dbBakPath();
    notKeptAside.backupState = DbFileState::CutOff;
    for (const auto* r : {&keptAside, &notKeptAside})
        for (const StartNotice& n : rotationNotices(*r))
            boxes.push_back({QStringLiteral("/exit_notice_%1.png").arg(++i), n});
    App_Path = testFolder;
    Ini_File = testIni;
    ui_.reset();  // the program's own boxes
    QStringList taken;
    for (const auto& [file, n] : boxes) {
        PhotographNextModal(out + file, taken);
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
    EXPECT_TRUE(frm->grab().save(out + QStringLiteral("/no_sel_enter_in_group_box.png")));
}

}  // namespace
}  // namespace ruzi::test
