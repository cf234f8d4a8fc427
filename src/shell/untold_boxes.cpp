/*
 * Turns a noted box that went unshown into a start notice headed by a fixed lead line.
 * tellUntoldBox shows the notice and drops the note unless the end is unattended. The file also
 * builds the error notice for a note file the present key cannot read, naming the copy that was
 * kept.
 */
#include "shell/untold_boxes.h"

#include "core/db/db_untold_boxes.h"
#include "core/db/db_untold.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFileInfo>

namespace ruzi {

QString untoldBoxLead()
{
    return QStringLiteral("前回は、システムからの終了の求めでプログラムを終了したため、次のお知らせを表示できませんでした！\n");
}

StartNotice untoldBoxNotice(const UnshownBox& box)
{
    const QString lead = untoldBoxLead();
    // The lead is not added a second time when the noted text already starts with it; only the
    // 0x70 bits of the noted style are kept.
    return {box.text.startsWith(lead) ? box.text : lead + box.text, box.style & 0x70, box.title};
}

void tellUntoldBox(const UnshownBox& box)
{
    showStartNotice(untoldBoxNotice(box));
    if (!unattendedEnd())
        dbDropUntoldBox(box);
}

StartNotice untoldUnreadNotice(const DbUntoldUnread& unread)
{
    const bool keyed = unread.keyed;
    const QString what = QStringLiteral("前回までに表示できなかったお知らせの控え（") +
                         QFileInfo(dbUntoldPath()).fileName() + QStringLiteral("）");
    // keyed picks the wording: a key was set but did not open the file, or the file is encrypted
    // and no key is set.
    const QString why =
        keyed ? what + QStringLiteral("を、今の設定ファイルの鍵（DB_PassWord）では読めませんでした！\n"
                                      "鍵を変える前に書いたものか、他のフォルダから来たものか、壊れています。")
              : what + QStringLiteral("は暗号化されていますが、設定ファイルに鍵（DB_PassWord）がないため読めませんでした！");
    return {why + QStringLiteral("\n中のお知らせは表示できません。ファイルは次の名前で残しました：\n") +
                QDir::toNativeSeparators(unread.keptAs),
            vbExclamation, QStringLiteral("お知らせ控え読込エラー")};
}

}  // namespace ruzi
