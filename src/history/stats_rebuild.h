#pragma once
// The statistics rebuild of a period: replaces Q_past_data, Q_Data_Disp and the count
// queries, rebuilds the last-digit and sum-relation tables, resets the sort state, and
// then runs the fills of the grids, the draw list and the graphs in their fixed order.
#include "core/db/db_access.h"
#include "history/period_sql.h"
#include "history/relation_tables.h"

#include <functional>
#include <map>

namespace ruzi {

// The places of the fills in the rebuild, in the order they run. Each fill is added
// by the part of the program that owns its grid or graph.
enum class FillStep : int {
    AVR_Disp = 10,
    AVR_Graph_Draw = 20,
    Pattern_Disp = 30,
    APattern_Disp = 40,
    SetBall_Disp = 50,
    No_Cnt_Disp = 60,
    Aisyo_Disp = 70,
    Shimo_Disp = 80,
    Wa_Disp = 90,
    Wa2_Disp = 100,
    Wa3_Disp = 110,
    Wa4_Disp = 120,
    Draw_List = 200,       // hide sstData, Data_Disp, Data_Redisp, show sstData
    No_Graph_Draw = 300,
    Analyse_Graph = 400,   // last; its result is the rebuild's
};

// The ordered list of fills. A fill gives false only when it could not read what the
// rebuild built (a database failure); a fill with nothing to show gives true.
class RebuildFills {
public:
    using Fill = std::function<bool()>;
    void set(FillStep step, Fill fill) { fills_[step] = std::move(fill); }
    // Runs the fills in order; stops at the first that gives false.
    bool run() const;

private:
    std::map<FillStep, Fill> fills_;
};

// Replaces the saved queries in order (each whose stored text is already the given one
// stays as it is). Shows the failure and gives false on a database failure.
bool replaceChangedViews(DbConnection& cn, const std::vector<ViewDef>& views);
// Steps 1 to 5: the saved queries and work tables of the period. Shows the failure and
// gives false on a database failure.
bool Period_Queries_Build(const PeriodChoice& period);
// The period's draws oldest first, read from the saved query Q_Past_Data for the
// last-digit and sum-relation tables. Shows the failure (titled "Q_Past_Data読み込みエラー")
// and gives false when the read fails.
bool Read_Period_Draws(DbConnection& cn, std::vector<RelationDraw>& out);
// Step 6: Bunseki_Target "AVR" and the start values of every grid's sort state.
void Sort_State_Reset();
// The whole rebuild.
bool Past_Data_Syukei(const PeriodChoice& period, const RebuildFills& fills);

}  // namespace ruzi
