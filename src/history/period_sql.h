#pragma once
// The period of the statistics and the SQL of the saved queries built for it: the draws
// of the period with their derived columns, the draw-list view and the count queries.
#include <QString>
#include <vector>

namespace ruzi {

enum class PeriodKind : int { All = 0, Recent = 1, MonthWeek = 2, Average = 3 };

struct PeriodChoice {
    PeriodKind kind = PeriodKind::All;
    int recent = 9999;  // draws kept by All and Recent, newest first
    int month = 1;      // MonthWeek: 1..12
    int week = 0;       // MonthWeek: 0 the whole month, 1..5 days 7k-6..7k
    int avr = 0;        // Average: the average value
};

struct ViewDef {
    QString name;
    QString sql;
};

// Q_past_data: every column of past_data plus Pattern, APattern and Ods_Cnt, newest first.
QString Q_Past_Data_Sql(const PeriodChoice& period);
// Q_Data_Disp: the draw-list view of Q_past_data (wno01..wno43 as display texts).
QString Q_Data_Disp_Sql();
// The seven count queries, in the order they are replaced.
std::vector<ViewDef> Count_Query_Defs();

}  // namespace ruzi
