#include "platform/ftp_client.h"

#include "support/data_server_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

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

TEST_F(FtpClientTest, AServerThatNeverAnswersTimesOutWhileThePumpRuns)
{
    startSilentServer();
    FtpRequest r = request(QStringLiteral("msg.txt"));
    r.server = silent.address();
    int pumped = 0;
    const FtpResult got = Ftp_Download(r, [&] { ++pumped; });
    EXPECT_EQ(got.status, FtpStatus::ConnectFailed);
    EXPECT_GT(pumped, 0);
}

TEST_F(FtpClientTest, ATransferThatStopsSendingIsAbandonedWithTheTransferMessage)
{
    // The server greets, logs in, opens the transfer, sends a few bytes and falls silent.
    ASSERT_TRUE(server.startDrip(tmpPath(), QByteArray("1,2,3\r\n4,5,6\r\n"), 4, 0, 4));
    INI_Write(Ini_File, FTP_Server_Key, server.address());
    QDir().mkpath(App_Path + QStringLiteral("data"));
    writeFile(localFile(QStringLiteral("data.csv")), "older copy\r\n");

    EXPECT_FALSE(FTP_File_Get(QStringLiteral("data.csv")));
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
