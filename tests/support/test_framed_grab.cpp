// The picture makers refuse a picture that shows no window: none at all, a single pixel, or
// a window that painted nothing but its background.
#include "support/framed_grab.h"

#include <QFile>
#include <QLabel>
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

}  // namespace
}  // namespace ruzi::test
