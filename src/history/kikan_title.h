#pragma once
// Kikan_Title: the period text that starts the title line of every CSV file of the main
// window's statistics tabs, built from the period controls when the export runs.
//   全回数   "全回数分"
//   直近     "直近" + cmbTime's text + "回分"             (直近100回分)
//   指定月週 cmbMM's text + "月" + cmbWeek's text + "週分" ( 5月全週分: the month items
//            " 1" to " 9" keep their leading blank)
//   平均値   "平均値" + cmbAVR's text + "分"               (平均値22分)
#include "history/period_sql.h"

#include <QString>

namespace ruzi {

class PeriodFrame;

struct PeriodTexts {
    PeriodKind kind = PeriodKind::All;
    QString time;   // cmbTime
    QString month;  // cmbMM
    QString week;   // cmbWeek
    QString avr;    // cmbAVR
};

QString Kikan_Title(const PeriodTexts& texts);
// The texts the period frame shows now.
PeriodTexts periodTexts(const PeriodFrame& frame);

}  // namespace ruzi
