#include "platform/browser_link.h"

#include <QDesktopServices>
#include <QUrl>

namespace ruzi {

namespace {

std::function<bool(const QUrl&)>& Opener()
{
    static std::function<bool(const QUrl&)> opener;
    return opener;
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

}  // namespace

bool isWebAddress(const QString& address) { return WebUrl(address).isValid(); }

bool openBrowserLink(const QString& address)
{
    const QUrl url = WebUrl(address);
    if (!url.isValid())
        return false;
    if (Opener())
        return Opener()(url);
    return QDesktopServices::openUrl(url);
}

void SetBrowserOpenerForTest(std::function<bool(const QUrl&)> opener) { Opener() = std::move(opener); }

}  // namespace ruzi
