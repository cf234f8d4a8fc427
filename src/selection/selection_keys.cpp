/*
 * Builds one group's unprefixed key names; group 0 takes no digit, so index 5 gives
 * "Sel_No_TBL_05", but group 3 gives "Sel_No_TBL3_05".
 */
#include "selection/selection_keys.h"

namespace ruzi {

QString selNoCntKey(int group)
{
    return group == 0 ? QStringLiteral("Sel_No_Cnt") : QStringLiteral("Sel_No_Cnt%1").arg(group);
}

QString selNoTblKey(int group, int index)
{
    const QString nn = QStringLiteral("%1").arg(index, 2, 10, QLatin1Char('0'));
    return group == 0 ? QStringLiteral("Sel_No_TBL_") + nn
                      : QStringLiteral("Sel_No_TBL%1_").arg(group) + nn;
}

}  // namespace ruzi
