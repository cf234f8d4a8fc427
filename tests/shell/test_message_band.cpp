/*
 * Checks the scrolling message band and how it gets its text. MessageBand runs a 150 ms timer
 * whose tick, timMSG_Timer, moves txtMSG left by stepWidth and puts it back at the strip's right
 * end once it has left the strip. Message_File_Text joins a CP932 file's lines into one string.
 * Message_Load fetches msg.txt from the fixture's server and, on failure, shows exactly one box;
 * the band then shows the local copy if it survived, or otherwise asks for the internet. Every box
 * is recorded in ui().messages.
 */
#include "shell/message_band.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "shell/data_server.h"
#include "support/data_server_fixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace ruzi::test {
namespace {

// Each test builds a fresh band after the server fixture's SetUp and destroys it before that
// fixture's TearDown runs.
class MessageBandTest : public DataServerTest {
protected:
    void SetUp() override
    {
        DataServerTest::SetUp();
        band = std::make_unique<MessageBand>();
    }
    void TearDown() override
    {
        band.reset();
        DataServerTest::TearDown();
    }
    // Creates the data folder under App_Path first, then writes the bytes unchanged as the local
    // msg.txt that a failed download may fall back to.
    void putLocal(const QByteArray& bytes)
    {
        QDir().mkpath(App_Path + QStringLiteral("data"));
        writeFile(localFile(QStringLiteral("msg.txt")), bytes);
    }
    std::unique_ptr<MessageBand> band;
};

// The step is the strip width divided by the 84 dots of the back label. For example, a strip of
// 840 gives a step of 10: after Message_Set the label sits at x 840, and one tick moves it to 830.
// The loop ticks until the right edge is at or left of 0, capped at 1000 ticks, and the next tick
// puts the label back at x = strip.
TEST_F(MessageBandTest, LinesRunTogetherAndScrollFromTheRightEndOneStripCharacterPerTick)
{
    EXPECT_EQ(band->timMSG->interval(), 150);
    EXPECT_TRUE(band->timMSG->isActive());
    band->Message_Set(QStringLiteral("ABC"));
    EXPECT_EQ(band->txtMSG->text(), QStringLiteral("ABC"));
    EXPECT_EQ(band->txtMSGBack->text(), QString(84, QChar(0x30FB)));
    const int strip = band->stripWidth();
    ASSERT_GT(band->stepWidth(), 0);
    EXPECT_EQ(band->stepWidth(), strip / 84);
    EXPECT_EQ(band->txtMSG->x(), strip);
    EXPECT_GT(band->txtMSG->width(), 0);
    band->timMSG_Timer();
    EXPECT_EQ(band->txtMSG->x(), strip - band->stepWidth());

    // Once its right end has passed the left edge, the message starts again at the right.
    int ticks = 0;
    while (band->txtMSG->x() + band->txtMSG->width() > 0 && ticks < 1000) {
        band->timMSG_Timer();
        ++ticks;
    }
    band->timMSG_Timer();
    EXPECT_EQ(band->txtMSG->x(), strip);
}

TEST_F(MessageBandTest, ReadsTheMessageFileLineByLine)
{
    // CRLF and LF endings are both dropped and the lines joined with nothing between them. An
    // empty file gives an empty string, while a missing file gives no value, so a caller can tell
    // no file from no text.
    putLocal(*ToCp932(QStringLiteral("A\r\nB\nＣ－～\r\n")));
    EXPECT_EQ(Message_File_Text(localFile(QStringLiteral("msg.txt"))), QStringLiteral("ABＣ－～"));
    putLocal(QByteArray());
    EXPECT_EQ(Message_File_Text(localFile(QStringLiteral("msg.txt"))), QString());
    QFile::remove(localFile(QStringLiteral("msg.txt")));
    EXPECT_FALSE(Message_File_Text(localFile(QStringLiteral("msg.txt"))).has_value());
}

// A label of width 0 must keep its x between 0 and the strip width however many ticks pass.
TEST_F(MessageBandTest, AnEmptyMessageKeepsRestartingAtTheRightEnd)
{
    band->Message_Set(QString());
    EXPECT_EQ(band->txtMSG->width(), 0);
    for (int i = 0; i < 200; ++i)
        band->timMSG_Timer();
    EXPECT_GE(band->txtMSG->x(), 0);
    EXPECT_LE(band->txtMSG->x(), band->stripWidth());
}

TEST_F(MessageBandTest, TheDownloadedMessageIsShown)
{
    // The served file is CP932 with CRLF endings, so success shows the joined lines and no box.
    serve(QStringLiteral("msg.txt"), *ToCp932(QStringLiteral("お知らせ\r\n次回もよろしく\r\n")));
    startServer();
    EXPECT_TRUE(band->Message_Load());
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_EQ(band->txtMSG->text(), QStringLiteral("お知らせ次回もよろしく"));
}

TEST_F(MessageBandTest, AFailedDownloadShowsTheOlderCopyOrAsksForTheInternet)
{
    const QString title = QStringLiteral("メッセージ文の取込失敗");
    // No server at all on the first run.
    startServer();
    server.stop();
    EXPECT_FALSE(band->Message_Load());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("FTP接続に失敗しました！"));
    EXPECT_EQ(ui().messages[0].title, title);
    EXPECT_EQ(band->txtMSG->text(), QStringLiteral("Internetに接続してください！"));

    // A folder that cannot be entered keeps the older local copy.
    putLocal(QByteArray("older"));
    // Without the server's homepage folder, the folder step fails and the older local copy stays
    // shown.
    QDir(serverRoot + QStringLiteral("/homepage")).removeRecursively();
    ui().messages.clear();
    startServer();
    EXPECT_FALSE(band->Message_Load());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("FTPフォルダ移動に失敗しました！（取込フォルダパスを確認してください。）"));
    EXPECT_EQ(band->txtMSG->text(), QStringLiteral("older"));

    // A failed transfer leaves no local copy.
    QDir().mkpath(serverRoot + QStringLiteral("/homepage/data"));
    ui().messages.clear();
    EXPECT_FALSE(band->Message_Load());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text,
              QStringLiteral("FTPファイル転送に失敗しました！原因を調べて再実行してください！"));
    EXPECT_FALSE(QFile::exists(localFile(QStringLiteral("msg.txt"))));
    EXPECT_EQ(band->txtMSG->text(), QStringLiteral("Internetに接続してください！"));
}

// With a copy of an earlier start on this computer: a download that stopped before the
// transfer leaves it and the band shows it; a failed transfer leaves no copy, and the band
// asks for the internet.
TEST_F(MessageBandTest, AnOlderCopyIsShownOnlyWhenTheDownloadStoppedBeforeTheTransfer)
{
    const QString connect = QStringLiteral("FTP接続に失敗しました！");
    const QString folder = QStringLiteral("FTPフォルダ移動に失敗しました！（取込フォルダパスを確認してください。）");
    const QString transfer = QStringLiteral("FTPファイル転送に失敗しました！原因を調べて再実行してください！");
    const QString internet = QStringLiteral("Internetに接続してください！");
    const QByteArray older = *ToCp932(QStringLiteral("前回のお知らせ"));
    // Each case holds the name used by SCOPED_TRACE, the fault to arrange, the expected first line
    // of the single box, and whether the local msg.txt survives.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString message;  // its first line
        bool kept;
    };
    const Case cases[] = {
        {"no server answers", [&] { server.stop(); }, connect, true},
        {"the login is refused",
         [&] { INI_Write(Ini_File, FTP_PassWord_Key, QStringLiteral("wrong")); }, connect, true},
        {"no folder /homepage/data",
         [&] { QDir(serverRoot + QStringLiteral("/homepage/data")).removeRecursively(); }, folder, true},
        {"no msg.txt in the folder", [] {}, transfer, false},
        {"a transfer that stalls",
         [&] {
             server.stop();
             ASSERT_TRUE(server.startDrip(tmpPath(), QByteArray(1024, 'x'), 100, 10, 200));
             // The settings are pointed at this second server so the download reaches it instead.
             INI_Write(Ini_File, FTP_Server_Key, server.address());
         },
         transfer, false},
        {"a received file that cannot be saved",
         [&] {
             serve(QStringLiteral("msg.txt"), "new");
             SetFileWriteFaultForTest(0);
         },
         transfer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case rebuilds the server folder, restarts the server and rewrites the older copy,
        // since earlier cases stop the server or remove the copy.
        QDir(serverRoot).removeRecursively();
        QDir().mkpath(serverRoot + QStringLiteral("/homepage/data"));
        startServer();
        putLocal(older);
        ui().messages.clear();
        c.arrange();
        const bool loaded = band->Message_Load();
        // The write fault is reset before any assertion. Otherwise a failing ASSERT would leave
        // the loop with the fault still set for the following cases.
        SetFileWriteFaultForTest(-1);
        server.stop();
        EXPECT_FALSE(loaded);
        ASSERT_EQ(ui().messages.size(), 1u);
        // Only the first line of the box is compared, since a box may carry more lines after a
        // newline.
        EXPECT_EQ(ui().messages[0].text.section(QLatin1Char('\n'), 0, 0), c.message);
        EXPECT_EQ(QFile::exists(localFile(QStringLiteral("msg.txt"))), c.kept);
        EXPECT_EQ(band->txtMSG->text(), c.kept ? QStringLiteral("前回のお知らせ") : internet);
    }
}

// A server accepts the connection but never greets. Message_Load must give up with the connect
// failure, and the older copy stays shown.
TEST_F(MessageBandTest, AServerThatAcceptsAndNeverGreetsIsGivenUp)
{
    putLocal(QByteArray("older"));
    startSilentServer();
    EXPECT_FALSE(band->Message_Load());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("FTP接続に失敗しました！"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("メッセージ文の取込失敗"));
    EXPECT_EQ(band->txtMSG->text(), QStringLiteral("older"));
}

TEST_F(MessageBandTest, TheSettingsFileIsMadePrivateBeforeThePasswordIsUsed)
{
    startServer();
    serve(QStringLiteral("msg.txt"), "x");
    // Others are first given read access to the settings file. After Message_Load, whatever its
    // outcome, neither group nor others may read it.
    QFile(Ini_File).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    band->Message_Load();
    EXPECT_EQ(QFile(Ini_File).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

}  // namespace
}  // namespace ruzi::test
