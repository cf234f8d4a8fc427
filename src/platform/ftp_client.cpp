#include "platform/ftp_client.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace ruzi {

namespace {

FtpTimeouts& CurrentTimeouts()
{
    static FtpTimeouts t;
    return t;
}

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Seconds(long ms) { return std::max(1L, (ms + 999) / 1000); }

// What the download has reached, from the commands libcurl sent. The failure's stage
// decides the message: before the folder change it is the connection (or login) that
// failed, at the folder change the folder, after it the transfer.
enum class Stage { Connecting, ChangingFolder, Transferring };

struct Transfer {
    QByteArray data;
    bool tooBig = false;
    Stage stage = Stage::Connecting;
    QElapsedTimer quiet;  // since the last byte from the server or command to it
};

size_t OnData(char* ptr, size_t size, size_t nmemb, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * nmemb;
    t->quiet.start();
    if (t->data.size() + static_cast<qint64>(n) > kFtpMaxFileBytes) {
        t->tooBig = true;
        return 0;  // stops the transfer
    }
    t->data.append(ptr, static_cast<qsizetype>(n));
    return n;
}

// Reads only the verb of each command sent; the arguments (the password among them)
// are never looked at.
int OnDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    if (type == CURLINFO_HEADER_IN || type == CURLINFO_HEADER_OUT || type == CURLINFO_DATA_IN)
        t->quiet.start();
    if (type != CURLINFO_HEADER_OUT || size < 3)
        return 0;
    size_t len = 0;
    while (len < size && len < 4 && data[len] != ' ' && data[len] != '\r')
        ++len;
    const QByteArray verb = QByteArray(data, static_cast<qsizetype>(len)).toUpper();
    if (verb == "CWD") {
        if (t->stage == Stage::Connecting)
            t->stage = Stage::ChangingFolder;
    } else if (verb != "USER" && verb != "PASS" && verb != "ACCT" && verb != "PWD") {
        if (t->stage == Stage::ChangingFolder)
            t->stage = Stage::Transferring;
    }
    return 0;
}

struct EasyDeleter {
    void operator()(CURL* e) const { curl_easy_cleanup(e); }
};
struct MultiDeleter {
    void operator()(CURLM* m) const { curl_multi_cleanup(m); }
};

QByteArray EncodedSegment(const QString& s) { return QUrl::toPercentEncoding(s); }

}  // namespace

FtpTimeouts Ftp_Timeouts() { return CurrentTimeouts(); }

void Set_Ftp_Timeouts(const FtpTimeouts& timeouts) { CurrentTimeouts() = timeouts; }

QString Ftp_Authority(const QString& server)
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:([A-Za-z0-9](?:[A-Za-z0-9.-]{0,252}[A-Za-z0-9])?)|\\[([0-9A-Fa-f:.]{2,45})\\])"
        "(?::([0-9]{1,5}))?$"));
    const QRegularExpressionMatch m = re.match(server.trimmed());
    if (!m.hasMatch())
        return {};
    const QString port = m.captured(3);
    if (!port.isEmpty() && (port.toInt() < 1 || port.toInt() > 65535))
        return {};
    const QString host = m.captured(1).isEmpty() ? QLatin1Char('[') + m.captured(2) + QLatin1Char(']')
                                                 : m.captured(1);
    return port.isEmpty() ? host + QStringLiteral(":21") : host + QLatin1Char(':') + port;
}

FtpResult Ftp_Download(const FtpRequest& request, const std::function<void()>& pump)
{
    FtpResult result;
    const QString authority = Ftp_Authority(request.server);
    if (authority.isEmpty()) {
        result.status = FtpStatus::ConnectFailed;
        result.reason = QStringLiteral("server name not usable");
        return result;
    }
    const QString folder = request.remoteFolder;
    const QString name = request.fileName;
    if (!folder.startsWith(QLatin1Char('/')) || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name == QLatin1String(".") || name == QLatin1String("..")) {
        result.status = FtpStatus::TransferFailed;
        result.reason = QStringLiteral("remote path not usable");
        return result;
    }
    // "%2F" first: the folder is taken from the server's root, not from the login folder.
    QByteArray url = "ftp://" + authority.toLatin1() + "/%2F";
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QByteArrayList encoded;
    for (const QString& p : parts)
        encoded << EncodedSegment(p);
    url += encoded.join('/');
    if (!encoded.isEmpty())
        url += '/';
    url += EncodedSegment(name);

    GlobalInit();
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        result.status = FtpStatus::ConnectFailed;
        result.reason = QStringLiteral("libcurl could not start");
        return result;
    }
    const FtpTimeouts to = CurrentTimeouts();
    Transfer t;
    char errbuf[CURL_ERROR_SIZE] = {};
    const QByteArray user = request.user.toUtf8();
    const QByteArray password = request.password.toUtf8();
    CURL* e = easy.get();
    curl_easy_setopt(e, CURLOPT_URL, url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e, CURLOPT_PROXY, "");            // no proxy from the environment
    curl_easy_setopt(e, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    curl_easy_setopt(e, CURLOPT_TRANSFERTEXT, 1L);      // ASCII transfer
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // The connection phase takes in the greeting and the login.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, to.connectMs);
    curl_easy_setopt(e, CURLOPT_SERVER_RESPONSE_TIMEOUT, Seconds(to.responseMs));
    // No speed limit: a slow transfer goes on while bytes arrive; the loop below gives up
    // on a server that sends nothing, and on a download longer than the caller's bound.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kFtpMaxFileBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_DEBUGFUNCTION, &OnDebug);
    curl_easy_setopt(e, CURLOPT_DEBUGDATA, &t);
    curl_easy_setopt(e, CURLOPT_VERBOSE, 1L);           // feeds OnDebug only; nothing printed
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errbuf);

    curl_multi_add_handle(multi.get(), e);
    QElapsedTimer clock;
    clock.start();
    t.quiet.start();
    CURLcode code = CURLE_OK;
    bool finished = false;
    QString ownReason;
    FtpLimit limit = FtpLimit::None;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi.get(), &left)) {
            if (msg->msg == CURLMSG_DONE) {
                code = msg->data.result;
                finished = true;
            }
        }
        if (finished || running == 0)
            break;
        // Our own bounds beside libcurl's: the connection with the greeting and the login,
        // then the silence of a server that has stopped answering or sending, and the
        // caller's bound on the whole download (a server that trickles).
        if (t.stage == Stage::Connecting && clock.elapsed() > to.connectMs) {
            limit = FtpLimit::Connect;
            ownReason = QStringLiteral("no connection, greeting or login within %1 ms").arg(to.connectMs);
        } else if (t.stage != Stage::Connecting && t.quiet.elapsed() > to.stallMs) {
            limit = FtpLimit::Stall;
            ownReason = QStringLiteral("nothing from the server for %1 ms").arg(to.stallMs);
        } else if (request.totalMs > 0 && clock.elapsed() > request.totalMs) {
            limit = FtpLimit::Total;
            ownReason = QStringLiteral("the download took more than %1 ms in all").arg(request.totalMs);
        }
        if (limit != FtpLimit::None) {
            code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, 20, nullptr);
        if (pump)
            pump();
    }
    curl_multi_remove_handle(multi.get(), e);

    if (finished && code == CURLE_OK && !t.tooBig) {
        result.data = std::move(t.data);
        return result;
    }
    result.reason = QString::fromUtf8(curl_easy_strerror(code));
    if (errbuf[0])
        result.reason += QStringLiteral(": ") + QString::fromUtf8(errbuf);
    if (t.tooBig)
        result.reason = QStringLiteral("file larger than the limit");
    else if (!ownReason.isEmpty())
        result.reason = ownReason;
    if (limit == FtpLimit::None && code == CURLE_OPERATION_TIMEDOUT)
        limit = t.stage == Stage::Connecting ? FtpLimit::Connect : FtpLimit::Answer;
    result.limit = limit;
    switch (t.stage) {
    case Stage::Connecting: result.status = FtpStatus::ConnectFailed; break;
    case Stage::ChangingFolder: result.status = FtpStatus::FolderFailed; break;
    case Stage::Transferring: result.status = FtpStatus::TransferFailed; break;
    }
    return result;
}

}  // namespace ruzi
