// The main window's downloads from a real server on 127.0.0.1 that sends a byte now and
// then: the start-up's message download gives up after its bound in all, the user's
// import has no such bound. The bound is shortened here; its shipped value is checked
// with the FTP client's limits.
#include "shell_test.h"

#include "platform/ftp_client.h"
#include "platform/ini_keys.h"
#include "shell/data_server.h"
#include "shell/draw_data_actions.h"
#include "shell/frm_connect.h"
#include "shell/message_band.h"
#include "shell/shell_data_keys.h"
#include "support/ftp_server.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace ruzi::test {
namespace {

class StartUpDownload : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (!TestFtpServer::available())
            GTEST_SKIP() << "/usr/bin/python3 with pyftpdlib is needed for the FTP tests";
        Set_Ftp_Timeouts({3000, 1500, 1500});
        setDataServerLimits({2000});
        load(SmallHistory());
    }
    void TearDown() override
    {
        watchdog_.reset();
        server_.stop();
        Set_Ftp_Timeouts(FtpTimeouts{});
        setDataServerLimits(DataServerLimits{});
        ShellTest::TearDown();
    }

    // Every file of the server is `file`, sent a byte at a time `pauseMs` apart; the
    // settings point at it. After 20 s the server is stopped and watchdogFired_ set.
    void serveTrickle(const QByteArray& file, int pauseMs)
    {
        ASSERT_TRUE(server_.startDrip(tmpPath(), file, 1, pauseMs));
        INI_Write(Ini_File, FTP_Server_Key, server_.address());
        Set_Data_Server_For_Test(nullptr);
        watchdog_ = std::make_unique<QTimer>();
        watchdog_->setSingleShot(true);
        QObject::connect(watchdog_.get(), &QTimer::timeout, [this] {
            watchdogFired_ = true;
            server_.stop();
        });
        watchdog_->start(20000);
    }

    TestFtpServer server_;
    std::unique_ptr<QTimer> watchdog_;
    bool watchdogFired_ = false;
};

TEST_F(StartUpDownload, ATricklingServerIsGivenUpAfterTheBoundWithTheTransferMessage)
{
    // A byte every 300 ms: never silent for the stall limit, five minutes for the file.
    serveTrickle(QByteArray(1024, 'x'), 300);
    frmMain& w = open();
    EXPECT_TRUE(loadedOk_);
    EXPECT_FALSE(watchdogFired_);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("FTPファイル転送に失敗しました！原因を調べて再実行してください！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("メッセージ文の取込失敗"));
    EXPECT_EQ(ui().messages[0].style, 48);
    for (QPushButton* b : {w.cmdInport, w.cmdURL, w.cmdHelp})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    auto* band = qobject_cast<MessageBand*>(w.picMSG);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->txtMSG->text(), QStringLiteral("Internetに接続してください！"));
}

TEST_F(StartUpDownload, TheImportHasNoBoundInAll)
{
    frmMain& w = open();  // the stand-in server gives an empty message file
    ASSERT_TRUE(loadedOk_);
    ASSERT_TRUE(w.cmdInport->isEnabled());
    // A byte every 250 ms: twice the start-up's bound for the whole file.
    const QByteArray file("1,2,3,4,5,6,7,8\n");
    serveTrickle(file, 250);
    auto* actions = w.findChild<DrawDataActions*>();
    ASSERT_NE(actions, nullptr);
    actions->showModal = [](QDialog& d) {
        if (auto* c = qobject_cast<frmConnect*>(&d))
            c->cmdOK->click();
    };
    w.cmdInport->click();
    EXPECT_FALSE(watchdogFired_);
    for (const ShownMessage& m : ui().messages)
        EXPECT_NE(m.title, kFtpErrorTitle) << m.text.toStdString();
    EXPECT_EQ(readFile(Data_Folder() + QStringLiteral("data.csv")), file);
}

}  // namespace
}  // namespace ruzi::test
