// Pictures of the main window's past records after 最新データ取込 and of the import's
// message for a bad line, for a look under a real X server: run with RUZI_SCREENSHOT_DIR
// set (for example under xvfb-run with QT_QPA_PLATFORM=xcb); skipped otherwise.
#include "shell_test.h"

#include "core/globals.h"
#include "shell/data_csv_lines.h"
#include "shell/data_server.h"
#include "shell/draw_data_actions.h"
#include "shell/frm_connect.h"
#include "support/framed_grab.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

namespace ruzi::test {
namespace {

class ReloadScreenshot : public ShellTest {};

TEST_F(ReloadScreenshot, PastRecordsAfterAnImportAndTheBadLineMessage)
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    QDir().mkpath(out);
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    // The history up to the draw before the last one of data.csv; the file brings it.
    const QByteArray csv = publicDataCsv();
    const qint64 last = csv.trimmed().split('\n').size();
    std::vector<DrawRecord> history = publicHistory();
    ASSERT_GE(static_cast<qint64>(history.size()), last);
    const DrawRecord newest = history[static_cast<size_t>(last - 1)];
    ASSERT_EQ(newest.timeNo, last);
    history.resize(static_cast<size_t>(last - 1));
    load(history);
    Set_Data_Server_For_Test([csv](const FtpRequest& r) {
        FtpResult res;
        if (r.fileName == QLatin1String("data.csv"))
            res.data = csv;
        return res;
    });

    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    w.showMaximized();
    auto* actions = w.findChild<DrawDataActions*>();
    ASSERT_NE(actions, nullptr);
    actions->showModal = [](QDialog& d) {
        if (auto* c = qobject_cast<frmConnect*>(&d))
            c->cmdOK->click();
    };
    // Predictions for the coming draw: its own numbers, two of them with the bonus, and
    // numbers around them.
    QStringList keys;
    const auto key = [](std::array<int, 6> no) {
        std::sort(no.begin(), no.end());
        QStringList p;
        for (int n : no)
            p << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        return p.join(QLatin1Char('-'));
    };
    const auto& n = newest.no;
    keys << key(n) << key({n[0], n[1], newest.bonus, n[3] == 43 ? 1 : 43, 20 == n[4] ? 21 : 20, n[5]});
    for (int i = 1; i <= 10; ++i)
        keys << key({i, i + 10, i + 20, i + 30, i + 31, i + 32});
    keys.removeDuplicates();
    w.results->addPredictions(keys);
    w.results->showCount();
    EXPECT_TRUE(SavePicture(&w, out + QStringLiteral("/reload_before_import.png")));

    w.cmdInport->click();
    ASSERT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    w.results->sstResult->setCurrentIndex(1);
    EXPECT_TRUE(SavePicture(&w, out + QStringLiteral("/reload_past_records.png")));
    EXPECT_TRUE(SaveScreen(&w, out + QStringLiteral("/reload_screen.png")));

    // The program's own message box for a bad line.
    Set_Data_Server_For_Test([](const FtpRequest& r) {
        FtpResult res;
        if (r.fileName == QLatin1String("data.csv"))
            res.data = "2095,2026/05/07,1,2,3\r\n";
        return res;
    });
    ui_.reset();
    {
        const WhenModalShows photo([&](QWidget* m) {
            EXPECT_TRUE(SaveScreen(m, out + QStringLiteral("/reload_bad_line_box.png")));
            m->close();
        });
        w.cmdInport->click();
        EXPECT_TRUE(photo.acted());
    }
    ui_ = std::make_unique<ScopedScriptedUi>();
    ASSERT_TRUE(closeWindow());
}

}  // namespace
}  // namespace ruzi::test
