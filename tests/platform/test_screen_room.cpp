// Windows without an owner are placed in the middle of the room their screen keeps for
// windows, their frame within it; a window larger than the room starts at its corner. A
// shown window that the program makes larger moves up or left as far as it must to stay
// within the room, and no further.
#include "platform/screen_room.h"
#include "support/screen_room_check.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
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
