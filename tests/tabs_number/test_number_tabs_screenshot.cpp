// Pictures of the number, compatibility, last-digit and sum tabs on the public history,
// for a look under a real X server: run with RUZI_SCREENSHOT_DIR set (for example under
// xvfb-run with QT_QPA_PLATFORM=xcb); skipped otherwise.
#include "number_tabs_test.h"
#include "support/framed_grab.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

namespace ruzi::test {
namespace {

TEST_F(NumberTabsTest, ScreenshotsOfEachTab)
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    load(publicHistory());
    host->setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    host->resize(520, 420);
    host->show();
    ASSERT_TRUE(rebuild());
    QDir().mkpath(out);
    const std::pair<QWidget*, const char*> tabs[] = {
        {no, "tab_no.png"},       {aisyo, "tab_aisyo.png"}, {shimo, "tab_shimo.png"}, {wa[1], "tab_wa1.png"},
        {wa[2], "tab_wa2.png"},   {wa[3], "tab_wa3.png"},   {wa[4], "tab_wa4.png"}};
    for (const auto& [tab, name] : tabs) {
        host->setCurrentWidget(tab);
        EXPECT_TRUE(SavePicture(host.get(), out + QLatin1Char('/') + QString::fromLatin1(name)));
    }
}

}  // namespace
}  // namespace ruzi::test
