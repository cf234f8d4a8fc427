#pragma once
// Tests that talk to a real FTP server on 127.0.0.1: the server's folder homepage/data,
// the settings naming the server and its account, and short time-outs (no bound on a
// whole download: a test that needs one gives it). A download that no limit of the client
// ends is ended by the watchdog, which stops the servers; such a test then fails.
#include "core/globals.h"
#include "platform/ftp_client.h"
#include "platform/ini_keys.h"
#include "shell/data_server.h"
#include "shell/shell_data_keys.h"
#include "support/ftp_server.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace ruzi::test {

class DataServerTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        if (!TestFtpServer::available())
            GTEST_SKIP() << "/usr/bin/python3 with pyftpdlib is needed for the FTP tests";
        serverRoot = tmpPath() + QStringLiteral("/ftp");
        QDir().mkpath(serverRoot + QStringLiteral("/homepage/data"));
        Set_Ftp_Timeouts({3000, 1500, 1500});
        Set_Data_Server_For_Test(nullptr);  // the real server below
    }
    void TearDown() override
    {
        watchdog_.reset();
        server.stop();
        silent.stop();
        Set_Ftp_Timeouts(FtpTimeouts{});
        setDataServerLimits(DataServerLimits{});
        RuziTest::TearDown();
    }

    // After `ms`, while events run, stops the servers and sets watchdogFired: a bound for
    // a download that the client itself ought to have given up much earlier.
    void armWatchdog(int ms = 20000)
    {
        watchdogFired = false;
        watchdog_ = std::make_unique<QTimer>();
        watchdog_->setSingleShot(true);
        QObject::connect(watchdog_.get(), &QTimer::timeout, [this] {
            watchdogFired = true;
            server.stop();
            silent.stop();
        });
        watchdog_->start(ms);
    }
    // A pump for Ftp_Download that lets the watchdog run.
    static std::function<void()> eventPump()
    {
        return [] { QCoreApplication::processEvents(); };
    }

    // Puts a file into the served folder /homepage/data.
    void serve(const QString& name, const QByteArray& bytes)
    {
        writeFile(serverRoot + QStringLiteral("/homepage/data/") + name, bytes);
    }
    // Starts the server and points the settings at it.
    void startServer()
    {
        ASSERT_TRUE(server.start(serverRoot, QStringLiteral("ruzi"), QStringLiteral("s3cret-pw")));
        INI_Write(Ini_File, FTP_Server_Key, server.address());
        INI_Write(Ini_File, FTP_User_Key, QStringLiteral("ruzi"));
        INI_Write(Ini_File, FTP_PassWord_Key, QStringLiteral("s3cret-pw"));
    }
    // Points the settings at a server that accepts connections and never answers.
    void startSilentServer()
    {
        ASSERT_TRUE(silent.startSilent(tmpPath()));
        INI_Write(Ini_File, FTP_Server_Key, silent.address());
    }
    QString localFile(const QString& name) const { return App_Path + QStringLiteral("data/") + name; }

    QString serverRoot;
    TestFtpServer server;
    TestFtpServer silent;
    bool watchdogFired = false;

private:
    std::unique_ptr<QTimer> watchdog_;
};

}  // namespace ruzi::test
