// Windows without an owner are placed in the middle of the room their screen keeps for
// windows, their frame within it; a window larger than the room starts at its corner. A
// dialog stands with its frame centred over the frame of the window that opened it. A
// shown window that the program makes larger moves up or left as far as it must to stay
// within the room, and no further.
#include "platform/screen_room.h"
#include "platform/window_frame.h"
#include "support/screen_room_check.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

TEST(ScreenRoom, AWindowWithoutOwnerStandsInTheMiddleOfTheRoomWithItsFrame)
{
    QWidget window;
    window.setObjectName(QStringLiteral("small"));
    window.resize(380, 170);
    placeWithinScreenRoom(&window);
    const QRect room = window.screen()->availableGeometry();
    // Before the window manager has framed it, a usual frame is assumed.
    const QSize frame = window.size() + kUsualFrame;
    EXPECT_EQ(window.geometry().topLeft(), room.topLeft() + kUsualFrameInside +
                                               QPoint((room.width() - frame.width()) / 2,
                                                      (room.height() - frame.height()) / 2));
    window.show();
    ASSERT_TRUE(WaitUntilExposed(&window));
    EXPECT_EQ(FrameOutsideScreenRoom(&window), QString());
}

TEST(ScreenRoom, AWindowLargerThanTheRoomStartsAtItsCorner)
{
    QWidget window;
    window.setObjectName(QStringLiteral("large"));
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(room.width() + 100, 200);
    placeWithinScreenRoom(&window);
    EXPECT_EQ(window.geometry().left(), room.left() + kUsualFrameInside.x());
    EXPECT_GT(window.geometry().top(), room.top() + kUsualFrameInside.y());
    window.show();
    ASSERT_TRUE(WaitUntilExposed(&window));
    EXPECT_EQ(FrameOutsideScreenRoom(&window), QString());
}

// A window that has its native window before it is first shown (a box was shown over it
// while it loaded) has no frame yet, and its position is that of its own area: its frame
// still starts within the room.
TEST(ScreenRoom, AWindowCreatedBeforeItsShowStandsWithItsFrameInTheRoom)
{
    QWidget window;
    window.setObjectName(QStringLiteral("created"));
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(room.width() + 100, room.height() + 100);
    window.winId();
    placeWithinScreenRoom(&window);
    window.show();
    ASSERT_TRUE(WaitUntilExposed(&window));
    EXPECT_EQ(FrameOutsideScreenRoom(&window), QString());
}

// A window that its layout makes larger than its size at the show is placed for the larger
// size, so that it does not grow past the room's edge.
TEST(ScreenRoom, TheSizeTheLayoutWillTakeCounts)
{
    QWidget window;
    window.setObjectName(QStringLiteral("laidOut"));
    auto* layout = new QVBoxLayout(&window);
    auto* tall = new QWidget;
    tall->setFixedSize(300, 520);
    layout->addWidget(tall);
    window.resize(100, 100);
    placeWithinScreenRoom(&window);
    window.show();
    ASSERT_TRUE(WaitUntilExposed(&window));
    EXPECT_EQ(FrameOutsideScreenRoom(&window), QString());
}

// Twice the centre of `r` along each axis: exact where the centre falls between pixels.
QPoint DoubleCentre(const QRect& r) { return QPoint(2 * r.x() + r.width(), 2 * r.y() + r.height()); }

TEST(ScreenRoom, ADialogsFrameIsCentredOverItsOwnersFrameWithinTheRoom)
{
    const QRect room(0, 0, 1366, 728);
    const QMargins openbox(1, 22, 1, 1);  // a thin border and a title bar
    const struct {
        const char* what;
        QRect ownerFrame;
        QSize size;
        QMargins frame;
        QPoint inside;  // where the dialog's own area stands
        bool centred;   // its frame's centre within half a pixel of the owner's
    } cases[] = {
        // A 当選データ更新-sized dialog over the main window: its frame of 471×276 starts
        // at (447, 225), half a pixel left of and above the exact centre.
        {"over the main window", {23, 15, 1320, 697}, {469, 253}, openbox, {447 + 1, 225 + 22}, true},
        {"without a frame", {100, 50, 400, 300}, {200, 100}, {}, {200, 150}, true},
        {"a frame larger than the owner's", {500, 300, 100, 60}, {300, 200}, openbox, {399 + 1, 219 + 22}, true},
        // Centred, it would reach past the right and the bottom edge, or start above the top.
        {"owner low and right", {1100, 600, 266, 128}, {400, 300}, openbox, {964 + 1, 405 + 22}, false},
        {"owner high and left", {-50, -10, 100, 100}, {300, 200}, openbox, {0 + 1, 0 + 22}, false},
        // A dialog larger than the room starts at its top left.
        {"larger than the room", {23, 15, 1320, 697}, {1400, 800}, openbox, {1, 22}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint inside = centredOver(c.ownerFrame, c.size, c.frame, room);
        EXPECT_EQ(inside, c.inside);
        const QRect frame = QRect(inside, c.size).marginsAdded(c.frame);
        if (c.centred) {
            const QPoint off = DoubleCentre(frame) - DoubleCentre(c.ownerFrame);
            EXPECT_LE(std::abs(off.x()), 1);
            EXPECT_LE(std::abs(off.y()), 1);
        }
        if (frame.width() <= room.width() && frame.height() <= room.height()) {
            EXPECT_TRUE(room.contains(frame)) << frame.x() << "," << frame.y();
        }
    }
}

// A dialog with a fixed size over `owner`.
struct OwnedDialog {
    explicit OwnedDialog(QWidget* owner) : dialog(owner)
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* content = new QWidget;
        content->setFixedSize(300, 140);
        layout->addWidget(content);
    }
    // Shows the dialog and waits until the window manager has framed it (where frames are
    // announced) and its frame's centre is within a pixel of its owner's; false when that
    // does not come.
    bool showCentred()
    {
        dialog.show();
        return WaitUntilExposed(&dialog) && WaitUntil([this] {
                   return (!framesAnnounced() || announcedFrame(&dialog)) && centreOff() <= 1;
               });
    }
    // Where the dialog and its owner stand, for a failure message.
    std::string where() const
    {
        const auto text = [](const QRect& r) {
            return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        };
        return QStringLiteral("frame %1 (inside %2) over %3")
            .arg(text(frameRectOf(&dialog)), text(dialog.geometry()), text(frameRectOf(dialog.parentWidget())))
            .toStdString();
    }
    int centreOff() const
    {
        const QPoint off = DoubleCentre(frameRectOf(&dialog)) - DoubleCentre(frameRectOf(dialog.parentWidget()));
        return std::max(std::abs(off.x()), std::abs(off.y()));
    }
    QDialog dialog;
};

struct Owner {
    explicit Owner(const QRect& place, Qt::WindowFlags flags = {})
    {
        window.setObjectName(QStringLiteral("owner"));
        window.setWindowFlags(flags);
        window.setGeometry(place);
        window.show();
    }
    // Waits until the window is on the screen, framed where frames are announced: a window
    // that opens a dialog has long been.
    bool framed()
    {
        return WaitUntilExposed(&window) && WaitUntil([this] { return !framesAnnounced() || announcedFrame(&window); });
    }
    QWidget window;
};

TEST(ScreenRoom, ADialogOpensWithItsFrameCentredOverItsOwnerEachTimeItIsShown)
{
    // Within the smallest screen a platform has (the offscreen one is 800×600).
    Owner owner(QRect(40, 60, 500, 350));
    ASSERT_TRUE(owner.framed());
    OwnedDialog d(&owner.window);
    EXPECT_TRUE(d.showCentred()) << d.centreOff() << " pixels off: " << d.where();
    EXPECT_EQ(FrameOutsideScreenRoom(&d.dialog), QString());
    // Shown again after its owner moved: over the owner where it now stands.
    d.dialog.hide();
    const QPoint to = frameRectOf(&owner.window).topLeft() + QPoint(150, 80);
    owner.window.move(to);
    ASSERT_TRUE(WaitUntil([&] { return frameRectOf(&owner.window).topLeft() == to; }));
    EXPECT_TRUE(d.showCentred()) << d.centreOff() << " pixels off: " << d.where();
}

// Under a window manager, a dialog over a window without a frame is placed for no frame at
// first, and centred again for the frame it gets.
TEST(ScreenRoom, ADialogIsCentredForTheFrameItGets)
{
    Owner owner(QRect(60, 50, 520, 380), Qt::FramelessWindowHint);
    ASSERT_TRUE(owner.framed());
    OwnedDialog d(&owner.window);
    EXPECT_TRUE(d.showCentred()) << d.centreOff() << " pixels off: " << d.where();
}

TEST(ScreenRoom, ADialogOverAnOwnerNearTheCornerStaysWithinTheRoom)
{
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    Owner owner(QRect(room.right() - 200, room.bottom() - 120, 150, 80));
    ASSERT_TRUE(owner.framed());
    OwnedDialog d(&owner.window);
    d.dialog.show();
    ASSERT_TRUE(WaitUntilExposed(&d.dialog));
    EXPECT_TRUE(WaitUntil([&] { return FrameOutsideScreenRoom(&d.dialog).isEmpty(); }))
        << FrameOutsideScreenRoom(&d.dialog).toStdString();
}

TEST(ScreenRoom, ADialogThatTheProgramPlacedStaysWhereItWasPut)
{
    Owner owner(QRect(120, 90, 800, 500));
    ASSERT_TRUE(owner.framed());
    OwnedDialog d(&owner.window);
    // Qt puts a dialog moved before its show with its frame (offscreen) or its own area
    // (under X11) there.
    d.dialog.move(150, 140);
    d.dialog.show();
    ASSERT_TRUE(WaitUntilExposed(&d.dialog));
    EXPECT_TRUE(WaitUntil([&] {
        return (!framesAnnounced() || announcedFrame(&d.dialog)) &&
               (d.dialog.pos() == QPoint(150, 140) || d.dialog.geometry().topLeft() == QPoint(150, 140));
    })) << d.where();
}

// A window with a fixed size that grows by a hidden part shown (as a dialog shows the panel
// of another choice).
struct GrowingWindow {
    explicit GrowingWindow(int grownHeight)
    {
        window.setObjectName(QStringLiteral("growing"));
        auto* layout = new QVBoxLayout(&window);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* always = new QWidget;
        always->setFixedSize(320, 120);
        more = new QWidget;
        more->setFixedSize(360, grownHeight);
        more->hide();
        layout->addWidget(always);
        layout->addWidget(more);
    }
    // Shows the window with its frame `under` pixels above the room's bottom and `beside`
    // pixels left of its right edge.
    void showNearTheCorner(int under, int beside)
    {
        window.show();
        ASSERT_TRUE(WaitUntilExposed(&window));
        const QRect room = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        const QPoint to(room.right() + 1 - beside - frame.width(), room.bottom() + 1 - under - frame.height());
        window.setGeometry(window.geometry().translated(to - frame.topLeft()));
        ASSERT_TRUE(WaitUntil([&] { return window.frameGeometry().topLeft() == to; }));
    }
    // Shows or hides the part; then waits until the window stands as `settled` says (the
    // move made, and taken by the window manager).
    void grow(bool on, const std::function<bool(const QRect& frame)>& settled)
    {
        const QSize before = window.size();
        more->setVisible(on);
        ASSERT_TRUE(WaitUntil([&] { return window.size() != before; }));
        WaitUntil([&] { return settled(window.frameGeometry()); });
    }
    QWidget window;
    QWidget* more = nullptr;
};

TEST(ScreenRoom, AWindowThatGrowsMovesUpAndLeftAsFarAsItMustAndNoFurther)
{
    GrowingWindow w(200);
    w.showNearTheCorner(30, 10);
    const QRect room = w.window.screen()->availableGeometry();
    const QRect before = w.window.frameGeometry();
    w.grow(true, [&](const QRect& f) { return f.bottom() == room.bottom() && f.right() == room.right(); });
    const QRect after = w.window.frameGeometry();
    EXPECT_EQ(FrameOutsideScreenRoom(&w.window), QString());
    EXPECT_EQ(after.bottom(), room.bottom());  // up by what it grew, less the 30 it had
    EXPECT_EQ(after.right(), room.right());
    EXPECT_LT(after.top(), before.top());
    // Smaller again, it stays where it is; the room it had under it is still there.
    w.grow(false, [&](const QRect& f) { return f.topLeft() == after.topLeft(); });
    EXPECT_EQ(w.window.frameGeometry().topLeft(), after.topLeft());
}

TEST(ScreenRoom, AWindowThatGrowsWithRoomUnderItStaysWhereItIs)
{
    GrowingWindow w(40);
    w.showNearTheCorner(200, 100);
    const QPoint before = w.window.frameGeometry().topLeft();
    w.grow(true, [&](const QRect& f) { return f.topLeft() == before; });
    EXPECT_EQ(w.window.frameGeometry().topLeft(), before);
}

// A size the user drags with the frame reaches the window from the window system (here
// the window's native window is resized, as the window manager's drag does); the
// program's own resizing goes through the widget. Near the room's corner, both make the
// window reach past the room's edge: the program's growth moves the window back into the
// room, the user's leaves it where the user put it.
TEST(ScreenRoom, ASizeTheUserDragsIsLeftWhereTheUserPutIt)
{
    // Under a window manager a resize asked of the window system is a program's request,
    // which the manager places by its own rules (openbox keeps it on the screen).
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        GTEST_SKIP() << "a drag of the frame is simulated on the offscreen platform only";
    installKeepWithinScreenRoom();  // as the program's start-up does
    const struct {
        const char* name;
        bool byUser;
    } cases[] = {{"dragged by the user", true}, {"grown by the program", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setObjectName(QStringLiteral("resizable"));
        window.resize(320, 160);
        window.show();
        ASSERT_TRUE(WaitUntilExposed(&window));
        // The frame 30 pixels above the room's bottom and 10 left of its right edge.
        const QRect room = window.screen()->availableGeometry();
        const QRect frame = window.frameGeometry();
        const QPoint to(room.right() + 1 - 10 - frame.width(), room.bottom() + 1 - 30 - frame.height());
        window.move(window.pos() + (to - frame.topLeft()));
        ASSERT_TRUE(WaitUntil([&] { return window.frameGeometry().topLeft() == to; }));

        const QSize larger = window.size() + QSize(120, 200);
        if (c.byUser)
            window.windowHandle()->resize(larger);
        else
            window.resize(larger);
        ASSERT_TRUE(WaitUntil([&] { return window.size() == larger; }));
        // Whatever the size set going has been done: a call queued after it has run.
        bool passed = false;
        QMetaObject::invokeMethod(qApp, [&passed] { passed = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(WaitUntil([&] { return passed; }));
        if (c.byUser) {
            EXPECT_EQ(window.frameGeometry().topLeft(), to);
            EXPECT_GT(window.frameGeometry().bottom(), room.bottom());
        } else {
            ASSERT_TRUE(WaitUntil([&] { return window.frameGeometry().topLeft() != to; }));
            EXPECT_EQ(FrameOutsideScreenRoom(&window), QString());
            EXPECT_EQ(window.frameGeometry().bottom(), room.bottom());
        }
    }
}

TEST(ScreenRoom, AWindowThatGrowsTallerThanTheRoomStartsAtItsTop)
{
    GrowingWindow w(QGuiApplication::primaryScreen()->availableGeometry().height());
    w.showNearTheCorner(30, 10);
    const QRect room = w.window.screen()->availableGeometry();
    w.grow(true, [&](const QRect& f) { return f.top() == room.top(); });
    EXPECT_EQ(w.window.frameGeometry().top(), room.top());
    EXPECT_EQ(FrameOutsideScreenRoom(&w.window), QString());
}

}  // namespace
}  // namespace ruzi::test
