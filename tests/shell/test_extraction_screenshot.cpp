// A picture of the main window after 抽出 on the public history, for a look under a real
// X server: run with RUZI_SCREENSHOT_DIR set (for example under xvfb-run with
// QT_QPA_PLATFORM=xcb); skipped otherwise.
#include "shell_test.h"

#include "core/globals.h"
#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"
#include "support/grid_click.h"
#include "tabs_pattern/pattern_tab.h"
#include "support/framed_grab.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace ruzi::test {
namespace {

class ExtractionScreenshot : public ShellTest {};

TEST_F(ExtractionScreenshot, MainWindowAfterExtractingAnOddEvenPattern)
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    load(publicHistory());
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    w.resize(1280, 960);
    PatternTab* tab = nullptr;
    for (MainPanel* p : w.panels())
        if (auto* t = dynamic_cast<PatternTab*>(p))
            tab = t;
    ASSERT_NE(tab, nullptr);
    w.patternTabs->setCurrentWidget(tab);
    QApplication::processEvents();
    ClickCell(*tab->msgPattern, 1, 0);
    // The average analysis of the kept draws opens modally: photograph it, then close it.
    QDir().mkpath(out);
    const auto openAnalysis = w.showAvrBunseki;
    bool photographed = false;
    w.showAvrBunseki = [&] {
        const WhenModalShows photo([&](QWidget* m) {
            EXPECT_TRUE(SavePicture(m, out + QStringLiteral("/extract_avr_bunseki.png")));
            m->close();
        });
        openAnalysis();
        photographed = photo.acted();
    };
    w.drawList->cmdSel->click();
    QApplication::processEvents();
    EXPECT_TRUE(photographed);
    ASSERT_LT(Data_Row_Cnt, static_cast<std::int32_t>(PublicHistory().size()));
    EXPECT_TRUE(SavePicture(&w, out + QStringLiteral("/extract.png")));
}

}  // namespace
}  // namespace ruzi::test
