// After 最新データ取込, whether it stored draws or failed, the focus is back on the button
// that started it: the work disables the main window, which takes the focus away.
#include "shell/draw_data_actions.h"

#include "shell/data_csv_lines.h"
#include "shell/frm_connect.h"
#include "support/data_server_fixture.h"
#include "support/history_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

class ImportFocusTest : public DataServerTest {
protected:
    void SetUp() override
    {
        DataServerTest::SetUp();
        // When the base fixture skipped (no data server), nothing here is set up.
        if (IsSkipped())
            return;
        // Draw 499 is already stored, so the served draw 500 is a new one to store.
        ASSERT_TRUE(LoadDraws({MakeDraw(499, "2010-05-31", {8, 9, 10, 11, 12, 13}, 14, "B")}));
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        // If the focus were lost and then handed back by the window, it would land here rather
        // than on the button, so the test can tell the two apart.
        layout->addWidget(new QLineEdit(window.get()));  // the first of the tab order
        cmdInport = new QPushButton(QStringLiteral("最新データ取込"), window.get());
        layout->addWidget(cmdInport);
        actions = new DrawDataActions(window.get());
        // The work around the download is stubbed to succeed: result display and reload, the
        // coming draw 501 and the past tally. Only the import itself and its focus handling really
        // run.
        actions->resultDisp = [] { return true; };
        actions->resultReload = actions->resultDisp;
        actions->nowTime = [] { return qint64(501); };
        actions->pastDataSyukei = [] { return true; };
        // A connection dialog is answered OK at once; any other dialog is returned from without
        // being shown.
        actions->showModal = [](QDialog& d) {
            if (auto* c = qobject_cast<frmConnect*>(&d))
                c->cmdOK->click();
        };
        QObject::connect(cmdInport, &QPushButton::clicked, actions, &DrawDataActions::frmMain_cmdInport_Click);
        // The window is shown, activated and given its events, so it holds the focus that the
        // import's disabling takes away.
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window owns the edit, the button and the actions, so it goes before the base
        // fixture's teardown.
        window.reset();
        DataServerTest::TearDown();
    }
    void pressImport()
    {
        // click() does not move the focus, so the focus is set first, as a mouse press would set
        // it.
        cmdInport->setFocus(Qt::MouseFocusReason);
        cmdInport->click();
        // Runs the events left queued by the work, among them any that move the focus.
        QApplication::processEvents();
    }

    std::unique_ptr<QWidget> window;
    QPushButton* cmdInport = nullptr;
    DrawDataActions* actions = nullptr;
};

TEST_F(ImportFocusTest, AFinishedImportLeavesTheFocusOnTheButton)
{
    serve(QStringLiteral("data.csv"), CsvLine(500, "2010/06/03", {3, 11, 19, 27, 35, 42}, 7, "D") + "\r\n");
    startServer();
    pressImport();
    // No box, and the window is enabled again once the work is done.
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->focusWidget(), cmdInport);
}

TEST_F(ImportFocusTest, AFailedDownloadLeavesTheFocusOnTheButton)
{
    startServer();
    // The server is stopped after it is started, so the download finds nothing listening and fails
    // with the one box.
    server.stop();
    pressImport();
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("メッセージ文の取込失敗"));
    EXPECT_EQ(window->focusWidget(), cmdInport);
}

}  // namespace
}  // namespace ruzi::test
