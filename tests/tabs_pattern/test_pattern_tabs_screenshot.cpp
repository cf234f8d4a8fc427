// Pictures of the four pattern tabs on the public history, for a look under a real X
// server: run with RUZI_SCREENSHOT_DIR set (for example under xvfb-run with
// QT_QPA_PLATFORM=xcb); skipped otherwise.
#include "pattern_tabs_test.h"
#include "support/framed_grab.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

namespace ruzi::test {
namespace {

TEST_F(PatternTabsTest, ScreenshotsOfEachTab)
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    load(publicHistory());
    QFont font(QStringLiteral("IPAPGothic"), 9);
    host->setFont(font);
    host->resize(640, 420);
    host->show();
    ASSERT_TRUE(rebuild());
    QDir().mkpath(out);
    const std::pair<QWidget*, const char*> tabs[] = {
        {avr, "tab_avr.png"}, {pattern, "tab_pattern.png"}, {apattern, "tab_apattern.png"},
        {setBall, "tab_setball.png"}};
    for (const auto& [tab, name] : tabs) {
        host->setCurrentWidget(tab);
        EXPECT_TRUE(SavePicture(host.get(), out + QLatin1Char('/') + QString::fromLatin1(name)));
    }
}

}  // namespace
}  // namespace ruzi::test
