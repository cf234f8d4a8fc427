#include "shell/untold_boxes.h"

#include "core/db/db_untold_boxes.h"

namespace ruzi {

QString untoldBoxLead()
{
    return QStringLiteral("前回は、システムからの終了の求めでプログラムを終了したため、次のお知らせを表示できませんでした！\n");
}

StartNotice untoldBoxNotice(const UnshownBox& box)
{
    const QString lead = untoldBoxLead();
    return {box.text.startsWith(lead) ? box.text : lead + box.text, box.style & 0x70, box.title};
}

void tellUntoldBox(const UnshownBox& box)
{
    showStartNotice(untoldBoxNotice(box));
    if (!unattendedEnd())
        dbDropUntoldBox(box);
}

}  // namespace ruzi
