#include "shell/web_links.h"

#include "platform/browser_link.h"
#include "platform/ui_service.h"

namespace ruzi {

void openWebLink(const QString& address)
{
    if (!isWebAddress(address)) {
        MsgBox(QStringLiteral("リンク先のアドレスが正しくありません！") + QLatin1Char('\n') +
                   QStringLiteral("設定ファイルに http または https のアドレスを指定してください。"),
               vbExclamation, QStringLiteral("リンクエラー"));
        return;
    }
    if (!openBrowserLink(address))
        MsgBox(QStringLiteral("ページを開けませんでした！") + QLatin1Char('\n') + address.trimmed(), vbExclamation,
               QStringLiteral("リンクエラー"));
}

}  // namespace ruzi
