#pragma once
// Download of one file from an FTP server over libcurl: passive mode, ASCII transfer,
// one change into a remote folder taken from the server's root, then the file. The
// bytes come back in memory; the caller decides where they go. Every wait is bounded by
// the time-outs, and while it waits the caller's pump runs, so the window keeps painting
// and its timers keep ticking.
//
// The password is handed to libcurl only; it never appears in a URL, a log line or an
// error text.
#include <QByteArray>
#include <QString>

#include <functional>

namespace ruzi {

struct FtpRequest {
    QString server;        // host name or address, optionally with ":port" (default 21)
    QString user;
    QString password;
    QString remoteFolder;  // absolute, such as "/homepage/data"
    QString fileName;      // a plain name inside that folder
    long totalMs = 0;      // the whole download, in milliseconds; 0: no bound while the
                           // server keeps sending (the time-outs below still apply)
};

// Where a download stopped.
enum class FtpStatus {
    Ok,
    ConnectFailed,   // no connection, no greeting or the login was refused
    FolderFailed,    // the remote folder could not be entered
    TransferFailed,  // the file could not be fetched (missing, cut off, stalled, too big)
};

// The time limit that ended a download, if one did.
enum class FtpLimit {
    None,
    Connect,  // no connection, greeting or login within FtpTimeouts::connectMs
    Answer,   // an answer of the server did not come within FtpTimeouts::responseMs
    Stall,    // nothing from the server for FtpTimeouts::stallMs after the login
    Total,    // the whole download took longer than FtpRequest::totalMs
};

struct FtpResult {
    FtpStatus status = FtpStatus::Ok;
    QByteArray data;   // the file's bytes when status is Ok
    QString reason;    // libcurl's own reason, for the log
    FtpLimit limit = FtpLimit::None;
    bool ok() const { return status == FtpStatus::Ok; }
};

// Time-outs of every download, in milliseconds. A silent server is given up quickly; a
// slow transfer is never cut while bytes keep arriving. A bound on the whole download is
// the caller's (FtpRequest::totalMs).
struct FtpTimeouts {
    long connectMs = 5000;    // TCP connection, the server's greeting and the login
    long responseMs = 10000;  // each later answer of the server (folder, transfer, ...)
    long stallMs = 10000;     // after the login: this long without a byte from the server
};

FtpTimeouts Ftp_Timeouts();
// Tests shorten the time-outs; the defaults come back with FtpTimeouts{}.
void Set_Ftp_Timeouts(const FtpTimeouts& timeouts);

// Largest file accepted; a bigger one is a failed transfer.
constexpr qint64 kFtpMaxFileBytes = 32LL * 1024 * 1024;

// "host", "host:port", "[v6]" or "[v6]:port" as the authority of an ftp:// URL, or ""
// when the text is no such server name (anything that could change the URL's meaning).
QString Ftp_Authority(const QString& server);

// Fetches the file. `pump` runs about every 20 ms while the download waits (may be empty).
FtpResult Ftp_Download(const FtpRequest& request, const std::function<void()>& pump);

}  // namespace ruzi
