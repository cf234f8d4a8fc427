#pragma once
// Counts over a row of bars read each on its own: every count's text fits the room it is
// drawn in, and neighbouring counts leave a gap between them.
#include "core/grid/bar_labels.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace ruzi::test {

struct ShownCount {
    QRect rect;    // the room the count is drawn in, centred
    QString text;
    QFont font;
};

// Empty when each count is whole in its room (its advance and its ink) and each leaves at
// least kBarLabelGap pixels to the next one in the row; else one line per fault.
inline QString CountsRunTogether(const std::vector<ShownCount>& row)
{
    QStringList faults;
    for (size_t i = 0; i < row.size(); ++i) {
        const ShownCount& c = row[i];
        const QFontMetrics fm(c.font);
        const int need = std::max(fm.horizontalAdvance(c.text), fm.tightBoundingRect(c.text).width());
        if (need > c.rect.width())
            faults << QStringLiteral("\"%1\" needs %2 px, has %3").arg(c.text).arg(need).arg(c.rect.width());
        if (i + 1 < row.size()) {
            const ShownCount& next = row[i + 1];
            const int gap = next.rect.left() - c.rect.right() - 1;
            if (gap < kBarLabelGap)
                faults << QStringLiteral("\"%1\" and \"%2\": %3 px apart").arg(c.text, next.text).arg(gap);
        }
    }
    return faults.join(QLatin1Char('\n'));
}

}  // namespace ruzi::test
