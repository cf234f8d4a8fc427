// Pictures of the boxes that tell another program's hold at new draws and at the update
// of the main window, for a look under a real X server: run with RUZI_SCREENSHOT_DIR set
// (./scripts/screenshots); skipped otherwise.
#include "support/framed_grab.h"
#include "support/test_env.h"
#include "support/wait_until.h"

#include "core/globals.h"
#include "platform/ui_service.h"
#include "results/result_panel.h"
#include "shell/draw_data_actions.h"
#include "shell/draw_entry.h"
#include "shell/start_notices.h"

#include <QApplication>
#include <QDir>

#include <functional>
#include <utility>
#include <vector>

namespace ruzi::test {
namespace {

class HeldBoxesScreenshot : public RuziTest {};

TEST_F(HeldBoxesScreenshot, TheBoxesOfADrawOrAnUpdateThatAnotherProgramHeld)
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    // The pictures are only wanted under a real display, so without a folder to write them to the
    // test does nothing.
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    QDir().mkpath(out);
    // Every widget made from here on is drawn in IPAPGothic at 9 points.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    const QString testFolder = App_Path;
    // App_Path points at the home folder only while the notice is built, so its text names that
    // folder rather than the test's. It is put back at once, and the lambda below captures the
    // finished notice by value.
    App_Path = QDir::homePath() + QStringLiteral("/.local/share/Ruzi_Tessen/");
    const StartNotice toldEnd = databaseInUseAtExitNotice(true, true, false);
    App_Path = testFolder;
    // Each pair gives the picture's file name and the call that shows its box, with the same
    // texts, buttons and titles the program uses.
    const std::vector<std::pair<QString, std::function<void()>>> boxes = {
        {"held_entry_add", [] { MsgBox(drawNotWrittenWhileHeldText(2138, DrawWrite::Add), vbExclamation, QStringLiteral("ＤＢ使用中エラー")); }},
        {"held_entry_replace", [] { MsgBox(drawNotWrittenWhileHeldText(2137, DrawWrite::Replace), vbExclamation, QStringLiteral("ＤＢ使用中エラー")); }},
        {"held_entry_delete", [] { MsgBox(drawNotWrittenWhileHeldText(2138, DrawWrite::Delete), vbExclamation, QStringLiteral("ＤＢ使用中エラー")); }},
        {"held_import", [] { MsgBox(importNotDoneWhileHeldText(), vbExclamation, QStringLiteral("ＤＢ使用中エラー")); }},
        {"held_update_list_not_read", [] { MsgBox(screenNotUpdatedWhileHeldText(false), vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("画面更新エラー")); }},
        {"held_update_list_read", [] { MsgBox(screenNotUpdatedWhileHeldText(true), vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("画面更新エラー")); }},
        {"held_told_end_backup", [toldEnd] { showStartNotice(toldEnd); }},
    };
    // With the scripted UI gone, MsgBox and showStartNotice show real modal boxes; the scripted UI
    // is made again after the loop.
    ui_.reset();  // the program's own boxes
    QStringList taken;
    for (const auto& [name, show] : boxes) {
        const QString file = out + QLatin1Char('/') + name + QStringLiteral(".png");
        // When the box appears, it is saved with its frame, recorded on success or failed with the
        // save's message, and closed so that show() returns and the next box can come.
        WhenModalShows photo([&](QWidget* m) {
            const ::testing::AssertionResult saved = SavePicture(m, file, Frame::With);
            if (saved)
                taken << file;
            else
                ADD_FAILURE() << saved.message();
            m->close();
        });
        show();
    }
    ui_ = std::make_unique<ScopedScriptedUi>();
    // Each box must have given one picture; the message lists the files that were taken.
    EXPECT_EQ(taken.size(), static_cast<qsizetype>(boxes.size())) << taken.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
}  // namespace ruzi::test
