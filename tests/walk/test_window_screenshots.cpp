// Pictures of every window of the registry, for a look under a real X server: run with
// RUZI_SCREENSHOT_DIR set (for example under xvfb-run with QT_QPA_PLATFORM=xcb); skipped
// otherwise. A window with tab controls is photographed once per page: picture k shows
// page k of every tab control that has one.
#include "support/framed_grab.h"
#include "walk/walk_fixture.h"

#include <QDir>
#include <QPixmap>
#include <QTabWidget>

#include <algorithm>

namespace ruzi::test {
namespace {

class WindowScreenshot : public WalkFixture {};

TEST_P(WindowScreenshot, EveryPage)
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    openEntry();
    if (IsSkipped() || HasFatalFailure())
        return;
    QDir().mkpath(out);
    const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
    int pages = 1;
    for (QTabWidget* t : tabs)
        pages = std::max(pages, t->count());
    for (int k = 0; k < pages; ++k) {
        for (QTabWidget* t : tabs)
            if (k < t->count())
                t->setCurrentIndex(k);
        const QString name = QStringLiteral("%1/window_%2%3.png")
                                 .arg(out, QString::fromLatin1(entry().name),
                                      pages > 1 ? QStringLiteral("_%1").arg(k + 1) : QString());
        EXPECT_TRUE(SavePicture(window, name));
        // With the window manager's title bar, where there is one.
        if (QGuiApplication::platformName() == QLatin1String("xcb")) {
            QString framed = name;
            framed.replace(QStringLiteral(".png"), QStringLiteral("_framed.png"));
            EXPECT_TRUE(SavePicture(window, framed, Frame::With));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowScreenshot, AllWalkWindows(), WalkCaseName);

}  // namespace
}  // namespace ruzi::test
