/*
 * Turns the period frame's current choice into the period text for export titles: periodTexts
 * copies the kind and the four combo texts, and Kikan_Title joins the kind's texts with fixed
 * words.
 */
#include "history/kikan_title.h"

#include "history/period_frame.h"

#include <QComboBox>

namespace ruzi {

QString Kikan_Title(const PeriodTexts& t)
{
    switch (t.kind) {
    case PeriodKind::All:
        break;
    case PeriodKind::Recent:
        return QStringLiteral("直近") + t.time + QStringLiteral("回分");
    case PeriodKind::MonthWeek:
        return t.month + QStringLiteral("月") + t.week + QStringLiteral("週分");
    case PeriodKind::Average:
        return QStringLiteral("平均値") + t.avr + QStringLiteral("分");
    }
    // Reached for PeriodKind::All and for any kind value the switch does not list.
    return QStringLiteral("全回数分");
}

PeriodTexts periodTexts(const PeriodFrame& frame)
{
    PeriodTexts t;
    t.kind = frame.period().kind;
    t.time = frame.cmbTime->currentText();
    t.month = frame.cmbMM->currentText();
    t.week = frame.cmbWeek->currentText();
    t.avr = frame.cmbAVR->currentText();
    return t;
}

}  // namespace ruzi
