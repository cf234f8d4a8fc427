#include "support/ftp_server.h"

#include "support/wait_until.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>

namespace ruzi::test {

namespace {

// Fixed interpreter path; available() checks that it exists before trying it.
const char* const kPython = "/usr/bin/python3";

// Arguments: mode ("ftp", "silent" or "drip"), port file, then for "ftp": root, user,
// password; for "drip": the file to send, bytes per step, milliseconds between steps, and
// the count of bytes after which it stops sending (-1: never).
const char* const kScript = R"PY(
import os, socket, sys, time, logging
mode, port_file = sys.argv[1], sys.argv[2]

def announce(port):
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(port))
    os.rename(tmp, port_file)

if mode == "silent":
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.1", 0))
    s.listen(16)
    announce(s.getsockname()[1])
    time.sleep(3600)
    sys.exit(0)

if mode == "drip":
    with open(sys.argv[3], "rb") as f:
        data = f.read()
    step, pause, stall_after = int(sys.argv[4]), int(sys.argv[5]) / 1000.0, int(sys.argv[6])
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.1", 0))
    s.listen(4)
    announce(s.getsockname()[1])
    while True:
        c, _ = s.accept()
        def say(text):
            c.sendall((text + "\r\n").encode("ascii"))
        say("220 drip server")
        passive = None
        for line in c.makefile("rb"):
            verb = line.decode("latin-1").strip().split(" ", 1)[0].upper()
            if verb == "USER":
                say("331 password please")
            elif verb == "PASS":
                say("230 logged in")
            elif verb == "PWD":
                say('257 "/"')
            elif verb == "CWD":
                say("250 folder changed")
            elif verb == "TYPE":
                say("200 type set")
            elif verb == "SIZE":
                say("213 %d" % len(data))
            elif verb in ("EPSV", "PASV"):
                passive = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
                passive.bind(("127.0.0.1", 0))
                passive.listen(1)
                p = passive.getsockname()[1]
                if verb == "EPSV":
                    say("229 Entering Extended Passive Mode (|||%d|)" % p)
                else:
                    say("227 Entering Passive Mode (127,0,0,1,%d,%d)" % (p // 256, p % 256))
            elif verb == "RETR":
                say("150 sending")
                d, _ = passive.accept()
                sent = 0
                while sent < len(data):
                    if 0 <= stall_after <= sent:
                        time.sleep(3600)
                    d.sendall(data[sent:sent + step])
                    sent += step
                    time.sleep(pause)
                d.close()
                say("226 sent")
            elif verb == "QUIT":
                say("221 bye")
                break
            else:
                say("502 not here")
        c.close()

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
logging.getLogger("pyftpdlib").addHandler(logging.NullHandler())
logging.getLogger("pyftpdlib").propagate = False
root, user, password = sys.argv[3], sys.argv[4], sys.argv[5]
auth = DummyAuthorizer()
if user == "anonymous":
    auth.add_anonymous(root)  # as the stock "python3 -m pyftpdlib" serves
else:
    auth.add_user(user, password, root, perm="elr")
class Handler(FTPHandler):
    pass
Handler.authorizer = auth
Handler.banner = "test server"
server = FTPServer(("127.0.0.1", 0), Handler)
announce(server.socket.getsockname()[1])
server.serve_forever(handle_exit=True)
)PY";

}  // namespace

TestFtpServer::~TestFtpServer() { stop(); }

bool TestFtpServer::available()
{
    // Computed once per process by the static lambda: a missing interpreter, a failed import or no
    // end within 10 s makes this and every later call false.
    static const bool ok = [] {
        if (!QFile::exists(QLatin1String(kPython)))
            return false;
        QProcess p;
        p.start(QLatin1String(kPython), {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }();
    return ok;
}

bool TestFtpServer::launch(const QStringList& args, const QString& portFile)
{
    // Stopping first lets a second start replace a running server, and removing the port file
    // keeps a number left by an earlier run from being read as the new port.
    stop();
    QFile::remove(portFile);
    proc_ = std::make_unique<QProcess>();
    // The script's output and errors go to the null device and are never read.
    proc_->setStandardOutputFile(QProcess::nullDevice());
    proc_->setStandardErrorFile(QProcess::nullDevice());
    proc_->start(QLatin1String(kPython), QStringList{QStringLiteral("-c"), QLatin1String(kScript)} + args);
    if (!proc_->waitForStarted(kWaitLimitMs))
        return false;
    QElapsedTimer clock;
    clock.start();
    // Polls every 20 ms up to kWaitLimitMs; a script that ends before it writes the port (a failed
    // import or bind) ends the wait at once with false.
    while (clock.elapsed() < kWaitLimitMs) {
        QFile f(portFile);
        // The script writes the port to a ".tmp" file and renames it, so a file that opens here
        // already holds the whole number.
        if (f.open(QIODevice::ReadOnly)) {
            port_ = f.readAll().trimmed().toInt();
            // Content that is not a number reads as 0 and gives false.
            return port_ > 0;
        }
        if (proc_->state() == QProcess::NotRunning)
            return false;
        QThread::msleep(20);
    }
    return false;
}

bool TestFtpServer::start(const QString& root, const QString& user, const QString& password)
{
    // The port file sits beside the served folder, not in it: root "/tmp/a/site" gives
    // "/tmp/a/site.port".
    const QString portFile = root + QStringLiteral(".port");
    return launch({QStringLiteral("ftp"), portFile, root, user, password}, portFile);
}

bool TestFtpServer::startSilent(const QString& scratchDir)
{
    const QString portFile = scratchDir + QStringLiteral("/silent.port");
    return launch({QStringLiteral("silent"), portFile}, portFile);
}

bool TestFtpServer::startDrip(const QString& scratchDir, const QByteArray& file, int bytesPerStep, int pauseMs,
                              int stallAfter)
{
    // The script reads the data by path, so it is written to a file first; a short write gives
    // false before anything is launched.
    const QString dataFile = scratchDir + QStringLiteral("/drip.data");
    QFile f(dataFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(file) != file.size())
        return false;
    f.close();
    const QString portFile = scratchDir + QStringLiteral("/drip.port");
    // A stallAfter of -1 reaches the script as "-1", which never passes its "0 <= stall_after"
    // test. The test runs before each step, so the stall begins at the first step boundary at or
    // past it: 4 bytes per step with 10 sends 12 bytes.
    return launch({QStringLiteral("drip"), portFile, dataFile, QString::number(bytesPerStep), QString::number(pauseMs),
                   QString::number(stallAfter)},
                  portFile);
}

void TestFtpServer::stop()
{
    if (!proc_)
        return;
    const qint64 pid = proc_->processId();
    // Only a process that was started and is still running gets signals: SIGTERM first with 5 s to
    // end, then SIGKILL with another 5 s.
    if (pid > 0 && proc_->state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(pid), SIGTERM);
        if (!proc_->waitForFinished(5000)) {
            ::kill(static_cast<pid_t>(pid), SIGKILL);
            proc_->waitForFinished(5000);
        }
    }
    proc_.reset();
}

QString TestFtpServer::address() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

}  // namespace ruzi::test
