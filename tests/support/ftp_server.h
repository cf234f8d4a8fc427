#pragma once
// A real FTP server for tests: Debian's python3-pyftpdlib run by /usr/bin/python3 on
// 127.0.0.1, on a port the system chooses (written to a file the test waits for), stopped
// by its process id. A "silent" server accepts connections and never answers, and a "drip"
// server sends its one file a few bytes at a time or stops sending part way, for the
// time-outs.
#include <QProcess>
#include <QString>

#include <memory>

namespace ruzi::test {

class TestFtpServer {
public:
    ~TestFtpServer();

    // Whether /usr/bin/python3 can load pyftpdlib (tests skip without it).
    static bool available();

    // Serves `root` (a folder whose "homepage/data" holds the files) to one account;
    // the user "anonymous" is the stock server's anonymous login (any password).
    bool start(const QString& root, const QString& user, const QString& password);
    // Listens and never answers.
    bool startSilent(const QString& scratchDir);
    // Answers any login, folder and file name with `file`, sent `bytesPerStep` bytes at a
    // time with `pauseMs` between the steps; after `stallAfter` bytes (when not -1) it
    // sends nothing more and keeps the connection open.
    bool startDrip(const QString& scratchDir, const QByteArray& file, int bytesPerStep, int pauseMs,
                   int stallAfter = -1);
    // Stops the server by its process id and waits (bounded) until it has gone.
    void stop();

    int port() const { return port_; }
    // "127.0.0.1:<port>", the value of the server setting.
    QString address() const;

private:
    bool launch(const QStringList& args, const QString& portFile);

    std::unique_ptr<QProcess> proc_;
    int port_ = 0;
};

}  // namespace ruzi::test
