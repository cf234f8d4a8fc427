#include "shell/web_links.h"

#include "core/globals.h"
#include "platform/browser_link.h"
#include "platform/ui_service.h"

#include <QDir>

namespace ruzi {

void openWebLink(const IniKey& setting)
{
    const QString address = INI_Read(Ini_File, setting);
    if (!isWebAddress(address)) {
        MsgBox(QStringLiteral("リンク先のアドレスが正しくありません！") + QLatin1Char('\n') +
                   QStringLiteral("設定ファイルの ") + setting.key() +
                   QStringLiteral(" に http または https のアドレスを指定してください。\n") +
                   QDir::toNativeSeparators(Ini_File),
               vbExclamation, QStringLiteral("リンクエラー"));
        return;
    }
    // Told at once when the address could not be handed over, or later, when the desktop
    // found no browser for it.
    const auto notOpened = [shown = address.trimmed()] {
        MsgBox(QStringLiteral("ページを開けませんでした！") + QLatin1Char('\n') + shown, vbExclamation,
               QStringLiteral("リンクエラー"));
    };
    if (!openBrowserLink(address, notOpened))
        notOpened();
}

}  // namespace ruzi
