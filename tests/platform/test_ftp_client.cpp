#include "platform/ftp_client.h"

#include "support/data_server_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace ruzi::test {
namespace {

TEST(FtpAuthority, ServerNamesBecomeAnAuthorityWithAPort)
{
    const struct {
        const char* server;
        const char* authority;
    } cases[] = {
        {"127.0.0.1", "127.0.0.1:21"},
        {"ftp.example.com", "ftp.example.com:21"},
        {" data-server:2121 ", "data-server:2121"},
        {"[::1]", "[::1]:21"},
        {"[::1]:2121", "[::1]:2121"},
        // Anything that would change the URL's meaning is no server name.
        {"", ""},
        {"host/evil", ""},
        {"user@host", ""},
        {"ftp://host", ""},
        {"host:0", ""},
        {"host:65536", ""},
        {"host name", ""},
        {"host:21/x", ""},
        {"-host", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Ftp_Authority(QString::fromUtf8(c.server)), QString::fromUtf8(c.authority)) << c.server;
}

class FtpClientTest : public DataServerTest {
protected:
    FtpRequest request(const QString& file, const QString& password = QStringLiteral("s3cret-pw"))
    {
        FtpRequest r;
        r.server = server.address();
        r.user = QStringLiteral("ruzi");
        r.password = password;
        r.remoteFolder = QStringLiteral("/homepage/data");
        r.fileName = file;
        return r;
    }
};

TEST_F(FtpClientTest, FetchesTheFileFromTheFolderUnderTheServersRoot)
{
    serve(QStringLiteral("msg.txt"), QByteArray("line one\nline two\n"));
    startServer();
    int pumped = 0;
    const FtpResult r = Ftp_Download(request(QStringLiteral("msg.txt")), [&] { ++pumped; });
    ASSERT_TRUE(r.ok()) << r.reason.toStdString();
    EXPECT_EQ(QByteArray(r.data).replace("\r\n", "\n"), QByteArray("line one\nline two\n"));
}

TEST_F(FtpClientTest, EachFailureNamesTheStageWhereItStopped)
{
    serve(QStringLiteral("msg.txt"), QByteArray("x\n"));
    startServer();
    FtpResult r = Ftp_Download(request(QStringLiteral("msg.txt"), QStringLiteral("wrong")), {});
    EXPECT_EQ(r.status, FtpStatus::ConnectFailed);
    EXPECT_FALSE(r.reason.contains(QStringLiteral("wrong")));
    EXPECT_FALSE(r.reason.contains(QStringLiteral("s3cret")));

    r = Ftp_Download(request(QStringLiteral("data.csv")), {});
    EXPECT_EQ(r.status, FtpStatus::TransferFailed);

    FtpRequest noFolder = request(QStringLiteral("msg.txt"));
    noFolder.remoteFolder = QStringLiteral("/homepage/missing");
    r = Ftp_Download(noFolder, {});
    EXPECT_EQ(r.status, FtpStatus::FolderFailed);

    server.stop();
    r = Ftp_Download(request(QStringLiteral("msg.txt")), {});
    EXPECT_EQ(r.status, FtpStatus::ConnectFailed);
    EXPECT_TRUE(r.data.isEmpty());
}

TEST(FtpLimits, TheShippedLimits)
{
    const FtpTimeouts shipped;
    EXPECT_EQ(shipped.connectMs, 5000);    // connection, greeting and login
    EXPECT_EQ(shipped.responseMs, 10000);  // each later answer
    EXPECT_EQ(shipped.stallMs, 10000);     // silence after the login
    // No bound on a whole download unless its caller gives one: the user's import has
    // none, the start-up's message download 30 s.
    EXPECT_EQ(FtpRequest{}.totalMs, 0);
    EXPECT_EQ(DataServerLimits{}.messageTotalMs, 30000);
}

// Each limit gives up the server it guards against, with the stage's status, while the
// pump runs; none of them is left to the watchdog.
TEST_F(FtpClientTest, EachLimitGivesUpTheServerItGuardsAgainst)
{
    struct Case {
        const char* name;
        TestFtpServer* server;
        std::function<bool()> start;  // starts the server, false when it did not start
        long totalMs;
        FtpStatus status;
        FtpLimit limit;
    };
    const Case cases[] = {
        {"accepts and never greets", &silent, [&] { return silent.startSilent(tmpPath()); }, 0, FtpStatus::ConnectFailed,
         FtpLimit::Connect},
        // Greets, logs in, opens the transfer, sends a few bytes and falls silent.
        {"stalls after a few bytes", &server,
         [&] { return server.startDrip(tmpPath(), QByteArray("1,2,3\r\n4,5,6\r\n"), 4, 0, 4); }, 0,
         FtpStatus::TransferFailed, FtpLimit::Stall},
        // A byte every 300 ms: never silent for the stall limit, five minutes in all.
        {"trickles past the caller's bound", &server, [&] { return server.startDrip(tmpPath(), QByteArray(1024, 'x'), 1, 300); },
         2000, FtpStatus::TransferFailed, FtpLimit::Total},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.start());
        FtpRequest r = request(QStringLiteral("msg.txt"));
        r.server = c.server->address();
        r.totalMs = c.totalMs;
        armWatchdog();
        int pumped = 0;
        const FtpResult got = Ftp_Download(r, [&] {
            ++pumped;
            QCoreApplication::processEvents();
        });
        EXPECT_FALSE(watchdogFired) << got.reason.toStdString();
        EXPECT_EQ(got.status, c.status) << got.reason.toStdString();
        EXPECT_EQ(got.limit, c.limit) << got.reason.toStdString();
        EXPECT_TRUE(got.data.isEmpty());
        EXPECT_GT(pumped, 0);
        server.stop();
        silent.stop();
    }
}

TEST_F(FtpClientTest, ATransferThatStopsSendingIsAbandonedWithTheTransferMessage)
{
    // The server greets, logs in, opens the transfer, sends a few bytes and falls silent.
    ASSERT_TRUE(server.startDrip(tmpPath(), QByteArray("1,2,3\r\n4,5,6\r\n"), 4, 0, 4));
    INI_Write(Ini_File, FTP_Server_Key, server.address());
    QDir().mkpath(App_Path + QStringLiteral("data"));
    writeFile(localFile(QStringLiteral("data.csv")), "older copy\r\n");

    armWatchdog();
    EXPECT_FALSE(FTP_File_Get(QStringLiteral("data.csv")));
    EXPECT_FALSE(watchdogFired);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("FTPファイル転送に失敗しました！原因を調べて再実行してください！"));
    EXPECT_EQ(ui().messages[0].title, kFtpErrorTitle);
    EXPECT_EQ(ui().messages[0].style, 48);
    // Half a file is no file: neither the cut bytes nor the older copy stay.
    EXPECT_FALSE(QFile::exists(localFile(QStringLiteral("data.csv"))));
}

TEST_F(FtpClientTest, ASlowTransferThatKeepsMovingIsNotCut)
{
    // A byte every second and a half: slower than a byte a second, the whole transfer twice
    // as long as the silence that gives up, yet never silent for that long.
    FtpTimeouts slow;
    slow.connectMs = 3000;
    slow.responseMs = 3000;
    slow.stallMs = 3000;
    Set_Ftp_Timeouts(slow);
    ASSERT_TRUE(server.startDrip(tmpPath(), QByteArray("1,2\n"), 1, 1500));
    FtpRequest r = request(QStringLiteral("data.csv"));
    r.server = server.address();
    const FtpResult got = Ftp_Download(r, {});
    ASSERT_TRUE(got.ok()) << got.reason.toStdString();
    EXPECT_EQ(got.data, QByteArray("1,2\n"));
}

TEST_F(FtpClientTest, TheDefaultAccountLogsIntoAStockAnonymousServer)
{
    serve(QStringLiteral("data.csv"), QByteArray("1,2\r\n"));
    ASSERT_TRUE(server.start(serverRoot, QStringLiteral("anonymous"), QString()));
    FtpRequest r = request(QStringLiteral("data.csv"), QString::fromUtf8(FTP_PassWord_Key.def));
    r.user = QString::fromUtf8(FTP_User_Key.def);
    const FtpResult got = Ftp_Download(r, {});
    ASSERT_TRUE(got.ok()) << got.reason.toStdString();
    EXPECT_EQ(QByteArray(got.data).replace("\r\n", "\n"), QByteArray("1,2\n"));
}

TEST_F(FtpClientTest, AFileNameCannotLeaveTheFolder)
{
    startServer();
    for (const char* name : {"../msg.txt", "", "..", "a/b"})
        EXPECT_EQ(Ftp_Download(request(QString::fromLatin1(name)), {}).status, FtpStatus::TransferFailed) << name;
}

}  // namespace
}  // namespace ruzi::test
