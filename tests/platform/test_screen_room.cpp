// Windows without an owner are placed in the middle of the room their screen keeps for
// windows, their frame within it; a window larger than the room starts at its corner.
#include "platform/screen_room.h"
#include "support/screen_room_check.h"

#include <QApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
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

}  // namespace
}  // namespace ruzi::test
