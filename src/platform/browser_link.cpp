#include "platform/browser_link.h"

#include <QDesktopServices>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcBrowser, "ruzi.browser")

std::function<bool(const QUrl&)>& Opener()
{
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

int& Running()
{
    static int running = 0;
    return running;
}

QUrl WebUrl(const QString& address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

// Runs the desktop's opener `program` on `url` and watches its end: a status other than 0
// means that no browser took the address (xdg-open: 3, no tool found; 4, every way
// failed). The process object has no parent, so that the program's end never kills an
// opener that still runs a browser.
void RunOpener(const QString& program, const QUrl& url, std::function<void()> failed)
{
    auto* p = new QProcess;
    p->setProgram(program);
    p->setArguments({url.toString(QUrl::FullyEncoded)});
    p->setStandardInputFile(QProcess::nullDevice());
    p->setProcessChannelMode(QProcess::ForwardedChannels);
    ++Running();
    auto ended = std::make_shared<bool>(false);
    const auto end = [p, ended, failed = std::move(failed)](bool ok, const QString& why) {
        if (*ended)
            return;
        *ended = true;
        --Running();
        p->deleteLater();
        if (ok)
            return;
        qCWarning(lcBrowser).noquote() << "no browser opened the page:" << why;
        if (failed)
            failed();
    };
    QObject::connect(p, &QProcess::finished, p, [p, end](int code, QProcess::ExitStatus status) {
        end(status == QProcess::NormalExit && code == 0,
            QStringLiteral("%1 ended with %2").arg(p->program()).arg(status == QProcess::NormalExit ? code : -1));
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, end](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end(false, p->errorString());
    });
    p->start();
}

}  // namespace

bool isWebAddress(const QString& address) { return WebUrl(address).isValid(); }

bool openBrowserLink(const QString& address, std::function<void()> failed)
{
    const QUrl url = WebUrl(address);
    if (!url.isValid())
        return false;
    if (Opener())
        return Opener()(url);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt hands the address to xdg-open as well, but without waiting for its end, and so
    // reports success where xdg-open then finds no browser.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) {
        RunOpener(xdgOpen, url, std::move(failed));
        return true;
    }
#endif
    return QDesktopServices::openUrl(url);
}

void SetBrowserOpenerForTest(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }

int browserOpenersRunningForTest() { return Running(); }

}  // namespace ruzi
