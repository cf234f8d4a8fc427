// The picture makers refuse a picture that shows no window: none at all, a single pixel, or
// a window that painted nothing but its background; and a picture from the screen whose
// inside is not the window's own picture (the window covered, or not yet where it stands).
#include "support/framed_grab.h"

#include "platform/window_frame.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

namespace ruzi::test {
namespace {

TEST(FramedGrab, AnEmptyPictureIsNamedAsSuch)
{
    QImage oneColour(40, 30, QImage::Format_RGB32);
    oneColour.fill(QColor(240, 240, 240));
    QImage onePixel(1, 1, QImage::Format_RGB32);
    onePixel.fill(Qt::black);
    EXPECT_EQ(EmptyPictureReason(QImage()), QStringLiteral("no picture"));
    EXPECT_EQ(EmptyPictureReason(onePixel), QStringLiteral("a picture of 1×1 pixels"));
    EXPECT_EQ(EmptyPictureReason(oneColour), QStringLiteral("a picture all of one colour (#f0f0f0)"));
    QImage marked = oneColour;
    marked.setPixel(39, 29, qRgb(0, 0, 0));
    EXPECT_EQ(EmptyPictureReason(marked), QString());
}

TEST(FramedGrab, AWindowIsSavedOnceItShowsSomethingAndRefusedWhileItShowsNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QWidget window;
    window.resize(200, 80);
    window.show();
    const QString blank = dir.filePath(QStringLiteral("blank.png"));
    const ::testing::AssertionResult refused = SavePicture(&window, blank);
    EXPECT_FALSE(refused);
    EXPECT_NE(std::string(refused.message()).find("one colour"), std::string::npos) << refused.message();
    EXPECT_FALSE(QFile::exists(blank));

    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("当選データ更新"), &window));
    const QString shown = dir.filePath(QStringLiteral("shown.png"));
    EXPECT_TRUE(SavePicture(&window, shown));
    const QImage saved(shown);
    EXPECT_EQ(saved.size(), window.size());
    EXPECT_EQ(EmptyPictureReason(saved), QString());
}

// A picture of a window's inside: a pattern no shift of it repeats.
QImage Inside(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 11) % 256, (x * y) % 256));
    return image;
}

// `inside` drawn into a frame of 60×50 (a title bar strip above a border) at `at`.
QImage Framed(const QImage& inside, const QPoint& at)
{
    QImage framed(60, 50, QImage::Format_RGB32);
    framed.fill(QColor(200, 200, 200));
    QPainter p(&framed);
    p.fillRect(0, 0, 60, 12, QColor(40, 80, 160));
    p.drawImage(at, inside);
    return framed;
}

TEST(FramedGrab, AFramedPictureWhoseInsideIsNotTheWindowIsNamedAsSuch)
{
    const QImage own = Inside(40, 30);
    const QPoint at(5, 15);
    EXPECT_EQ(InsideDifferenceReason(Framed(own, at), own, at), QString());

    // Another window over a corner of it.
    QImage covered = Framed(own, at);
    QPainter(&covered).fillRect(35, 35, 10, 10, Qt::white);
    EXPECT_EQ(InsideDifferenceReason(covered, own, at),
              QStringLiteral("a picture whose inside differs from the window's own picture in 100 of 1200 pixels"));
    // One pixel of the inside.
    QImage onePixel = Framed(own, at);
    onePixel.setPixel(44, 44, qRgb(0, 0, 0));
    EXPECT_NE(InsideDifferenceReason(onePixel, own, at), QString());
    // The window one pixel from where the picture was taken (it moved, the screen not yet).
    EXPECT_NE(InsideDifferenceReason(Framed(own, QPoint(6, 15)), own, at), QString());
    // Nothing of the window there at all.
    QImage elsewhere(60, 50, QImage::Format_RGB32);
    elsewhere.fill(QColor(200, 200, 200));
    EXPECT_NE(InsideDifferenceReason(elsewhere, own, at), QString());

    // A window standing past the screen's edge: the part on the screen is compared.
    const QPoint past(30, 30);
    EXPECT_EQ(InsideDifferenceReason(Framed(own, past), own, past), QString());
    QImage pastCovered = Framed(own, past);
    pastCovered.setPixel(59, 49, qRgb(255, 255, 255));
    EXPECT_EQ(InsideDifferenceReason(pastCovered, own, past),
              QStringLiteral("a picture whose inside differs from the window's own picture in 1 of 600 pixels"));
    EXPECT_EQ(InsideDifferenceReason(Framed(own, at), own, QPoint(70, 0)),
              QStringLiteral("the window's inside is not in the picture"));
}

TEST(FramedGrab, AWindowIsTakenOnlyOnceTheWindowManagerHasTakenItsPlaceAndSize)
{
    const QRect inside(300, 180, 420, 290);
    const QMargins frame(1, 22, 1, 4);
    const QRect framed = inside.marginsAdded(frame);
    const struct {
        const char* what;
        OnServer server;
        bool taken;
    } cases[] = {
        {"where the program has it", {inside, framed}, true},
        // The program grew the window; the window manager has not resized it yet.
        {"at its size before", {QRect(300, 180, 420, 180), QRect(299, 158, 422, 206)}, false},
        {"its own area resized, its frame not yet", {inside, QRect(299, 158, 422, 206)}, false},
        // The program moved it (within the room); the window manager has not moved it yet.
        {"where it stood before", {inside.translated(0, 60), framed.translated(0, 60)}, false},
        {"without a frame", {inside, inside}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString reason = ServerPlaceReason(inside, frame, c.server);
        EXPECT_EQ(reason.isEmpty(), c.taken) << reason.toStdString();
        if (!c.taken) {
            EXPECT_TRUE(reason.startsWith(QStringLiteral("the window manager did not take the window's place and size")))
                << reason.toStdString();
        }
    }
}

// Under a real X server: a window covered by another is not photographed (the picture would
// show the other window); once uncovered, and once moved, it is, where it stands.
TEST(FramedGrabScreenshot, AWindowIsTakenFromTheScreenOnlyWhenOnTopAndWhereItStands)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "pictures from the screen need a real X server";
    const auto labelled = [](QWidget& w, const QString& text, const QRect& place) {
        auto* layout = new QVBoxLayout(&w);
        layout->addWidget(new QLabel(text, &w));
        w.setGeometry(place);
        w.show();
    };
    QWidget window;
    labelled(window, QStringLiteral("当選データ更新"), QRect(200, 200, 300, 120));
    QString why;
    const QPixmap alone = GrabWhenPainted(&window, Frame::With, &why);
    ASSERT_FALSE(alone.isNull()) << why.toStdString();
    // Under a window manager, with its frame: a title bar above, a border at least below.
    if (WindowManagerRuns()) {
        EXPECT_GT(alone.height(), window.height() + 10);
        EXPECT_GE(alone.width(), window.width());
    }

    QWidget cover;
    labelled(cover, QStringLiteral("データ削除確認"), QRect(150, 150, 500, 300));
    ASSERT_FALSE(GrabWhenPainted(&cover, Frame::With, &why).isNull()) << why.toStdString();
    // A short limit: the covered window never shows itself.
    EXPECT_TRUE(GrabWhenPainted(&window, Frame::With, &why, 1500).isNull());
    EXPECT_NE(why.indexOf(QStringLiteral("differs from the window's own picture")), -1) << why.toStdString();

    cover.hide();
    const QPixmap uncovered = GrabWhenPainted(&window, Frame::With, &why);
    ASSERT_FALSE(uncovered.isNull()) << why.toStdString();
    EXPECT_EQ(uncovered.size(), alone.size());

    // Moved, then taken at once: the picture waits for the window at its new place.
    window.move(600, 400);
    const QPixmap moved = GrabWhenPainted(&window, Frame::With, &why);
    ASSERT_FALSE(moved.isNull()) << why.toStdString();
    // The same picture where it stands now; the title bar may have turned active meanwhile.
    EXPECT_EQ(moved.size(), uncovered.size());
    const QMargins frame = frameMarginsOf(&window);
    const QRect inside(QPoint(frame.left(), frame.top()), window.size());
    EXPECT_EQ(moved.toImage().copy(inside), uncovered.toImage().copy(inside));
}

// Under a real X server: a window that the program grows or shrinks (a dialog showing the
// panel of another choice) is taken at its new size, once the window manager has taken
// it, and never as it stood before.
TEST(FramedGrabScreenshot, AWindowJustResizedIsTakenAtItsNewSize)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "pictures from the screen need a real X server";
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new QLabel(QStringLiteral("当籤データ出力指定"), &window));
    auto* panel = new QLabel(QStringLiteral("抽出条件\n期間\n出力形式"), &window);
    panel->setMinimumSize(420, 260);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background: #c0d8f0"));
    layout->addWidget(panel);
    window.move(300, 150);
    window.show();
    QString why;
    ASSERT_FALSE(GrabWhenPainted(&window, Frame::With, &why).isNull()) << why.toStdString();
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE(step);
        const QSize before = window.size();
        panel->setVisible(step % 2 != 0);
        ASSERT_TRUE(WaitUntil([&] { return window.size() != before; }));
        const QPixmap picture = GrabWhenPainted(&window, Frame::With, &why);
        ASSERT_FALSE(picture.isNull()) << why.toStdString();
        EXPECT_GE(picture.width(), window.width());
        EXPECT_LT(picture.width(), window.width() + 20);
        EXPECT_GE(picture.height(), window.height());
        EXPECT_LT(picture.height(), window.height() + 60);
    }
}

}  // namespace
}  // namespace ruzi::test
