#pragma once
// What the prediction run of the condition window reads and keeps, as plain data: the
// draws of the period as the run reads them (newest first, with their odd/even and area
// patterns), the three recent-draw lists of conditions 3, 13 and 10, the period history
// the filter's context is built from, and the candidate groups of the run.
#include "condition_model/condition_rows.h"
#include "condition_model/condition_set.h"
#include "core/attributes/period_history.h"
#include "generator/prediction_run.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace ruzi {

// One row of the draw-list view Q_Data_Disp.
struct RunDraw {
    int timeNo = 0;
    SixNumbers no{};   // TNo1..TNo6, ascending
    QString pattern;   // "■□□■■□"
    QString apattern;  // the tens digits, "001234"
};

// lst3Past (Past_Kumi_Key), lst13Pattern (Pattern) and lst10APattern (APattern): the
// newest N draws each, N the number in its text box, for each condition that is switched
// on; empty for a condition that is off and for a period without draws. Newest first.
struct RecentDrawLists {
    QStringList lst3Past;
    QStringList lst13Pattern;
    QStringList lst10APattern;
};
RecentDrawLists makeRecentDrawLists(const std::vector<RunDraw>& newestFirst, const ConditionSet& set);

// The period history of the same draws (for the intervals and three-number counts of the
// filter).
PeriodHistory runHistory(const std::vector<RunDraw>& newestFirst);

// The axis, linked and other numbers of the number groups Sel_No_TBL1..Sel_No_TBL3, in
// list order.
CandidateGroups runCandidateGroups();

}  // namespace ruzi
