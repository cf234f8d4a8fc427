// Under a window manager on a real X server (the picture run, scripts/screenshots): the
// dialogs open with their frame, title bar included, centred over the frame of the window
// that opened them, as the X server holds both frames: 当選データ更新 and 最新データ取込確認
// over the main window, 予想数字 over 予想条件設定. Writes a picture of the screen with each.
#include "conditions/frm_no_sel.h"
#include "generator/prediction_run.h"
#include "results/frm_no_disp.h"
#include "shell/frm_connect.h"
#include "shell/frm_in.h"
#include "shell/shell_test.h"
#include "support/framed_grab.h"
#include "support/screen_room_check.h"
#include "support/wait_until.h"

#include <QDialog>
#include <QDir>

#include <cstdlib>
#include <functional>
#include <memory>

namespace ruzi::test {
namespace {

class DialogPlaceScreenshot : public ShellTest {};

// The frame of `window` as the X server holds it, once the window manager has framed it.
std::optional<QRect> ServerFrame(QWidget* window)
{
    const std::optional<OnServer> on = ServerPlaceOf(window);
    if (!on || on->frame == on->inside)
        return std::nullopt;
    return on->frame;
}

// How far apart the centres of two rectangles stand, in half pixels, along the farther axis.
int HalfPixelsApart(const QRect& a, const QRect& b)
{
    const int dx = (2 * a.x() + a.width()) - (2 * b.x() + b.width());
    const int dy = (2 * a.y() + a.height()) - (2 * b.y() + b.height());
    return std::max(std::abs(dx), std::abs(dy));
}

QString Text(const std::optional<QRect>& r)
{
    return r ? QStringLiteral("%1,%2 %3×%4").arg(r->x()).arg(r->y()).arg(r->width()).arg(r->height())
             : QStringLiteral("none");
}

TEST_F(DialogPlaceScreenshot, DialogsStandWithTheirFrameCentredOverTheirOwnersFrame)
{
    if (!WindowManagerRuns())
        GTEST_SKIP() << "needs a window manager on a real X server";
    load(SmallHistory());
    frmMain& main = open();
    ASSERT_TRUE(WaitUntilExposed(&main));
    ASSERT_TRUE(WaitUntil([&] { return ServerFrame(&main).has_value(); }));

    frmNo_Sel conditions(&main);
    const struct {
        const char* name;
        QWidget* owner;
        std::function<QDialog*(QWidget*)> make;
    } dialogs[] = {
        {"frmIn", &main, [](QWidget* owner) { return new frmIn(owner); }},
        {"frmConnect", &main, [](QWidget* owner) { return new frmConnect(owner); }},
        {"frmNo_Disp", &conditions,
         [&main](QWidget* owner) {
             const std::vector<NumberMask> survivors{0b1111110, 0b11111100, 0b111111000};
             return new frmNo_Disp(survivors, Survivor_Count_Text(3), main.results, owner);
         }},
    };
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.name);
        if (d.owner != &main) {
            d.owner->show();
            ASSERT_TRUE(WaitUntilExposed(d.owner));
        }
        // Until the window manager has framed the owner where it stands now.
        ASSERT_TRUE(WaitUntil([&] {
            const auto frame = ServerFrame(d.owner);
            return frame && ServerPlaceOf(d.owner)->inside == d.owner->geometry();
        }));
        std::unique_ptr<QDialog> dialog(d.make(d.owner));
        dialog->show();
        ASSERT_TRUE(WaitUntilExposed(dialog.get()));
        const bool centred = WaitUntil([&] {
            const auto frame = ServerFrame(dialog.get());
            return frame && HalfPixelsApart(*frame, *ServerFrame(d.owner)) <= 2;
        });
        EXPECT_TRUE(centred) << "frame " << Text(ServerFrame(dialog.get())).toStdString() << " over "
                             << Text(ServerFrame(d.owner)).toStdString();
        EXPECT_EQ(FrameOutsideScreenRoom(dialog.get()), QString());
        if (!out.isEmpty()) {
            QDir().mkpath(out);
            EXPECT_TRUE(SaveScreen(dialog.get(), QStringLiteral("%1/centred_%2.png").arg(out, QLatin1String(d.name))));
        }
    }
}

}  // namespace
}  // namespace ruzi::test
