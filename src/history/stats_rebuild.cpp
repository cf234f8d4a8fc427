#include "history/stats_rebuild.h"

#include "core/db/db_access.h"
#include "core/globals.h"
#include "history/relation_tables.h"
#include "platform/vb_value.h"

namespace ruzi {

bool RebuildFills::run() const
{
    for (const auto& [step, fill] : fills_)
        if (fill && !fill())
            return false;
    return true;
}

bool Read_Period_Draws(DbConnection& cn, std::vector<RelationDraw>& out)
{
    out.clear();
    // Read from the saved query "Q_Past_Data" (names are caseless), so a failure is titled
    // with that name. Only the seven columns used are read: the period's other columns are
    // worked out by the engine only for the reads that show them.
    const bool ok = DB_Table_Scan(cn, QStringLiteral("Q_Past_Data"),
                                  QStringLiteral("Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6"),
                                  QStringLiteral("Time_No"), [&out](const DbRow& row) {
                                      RelationDraw d;
                                      d.timeNo = static_cast<std::int64_t>(VarNum(row.value(0)));
                                      for (int k = 0; k < 6; ++k)
                                          d.no[static_cast<size_t>(k)] = static_cast<int>(VarNum(row.value(k + 1)));
                                      out.push_back(d);
                                  });
    if (!ok)
        out.clear();
    return ok;
}

bool replaceChangedViews(DbConnection& cn, const std::vector<ViewDef>& views)
{
    for (const ViewDef& v : views)
        if (!DB_View_Create(cn, v.sql, v.name))
            return false;
    return true;
}

bool Period_Queries_Build(const PeriodChoice& period)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    // One transaction for the whole period: one write to disk instead of one per query,
    // and a failure leaves every object as the previous rebuild left it.
    DbTransaction tx(cn, QStringLiteral("集計"));
    if (!tx.ok())
        return false;
    std::vector<ViewDef> views{{QStringLiteral("Q_past_data"), Q_Past_Data_Sql(period)},
                               {QStringLiteral("Q_Data_Disp"), Q_Data_Disp_Sql()}};
    for (ViewDef& v : Count_Query_Defs())
        views.push_back(std::move(v));
    if (!replaceChangedViews(cn, views))
        return false;

    std::vector<RelationDraw> draws;
    if (!Read_Period_Draws(cn, draws))
        return false;
    if (!Write_Relation_Tables(cn, Build_Relation_Tables(draws)))
        return false;
    return tx.commit();
}

void Sort_State_Reset()
{
    Bunseki_Target = QStringLiteral("AVR");
    AVR_Row = 1, AVR_Col = 2, AVR_Sort = 4;
    Pattern_Row = -1, Pattern_Col = 2, Pattern_Sort = 4;
    APattern_Row = -1, APattern_Col = 2, APattern_Sort = 4;
    SetBall_Row = -1, SetBall_Col = 2, SetBall_Sort = 4;
    No_Row = -1, No_Col = 3, No_Sort = 4;
    Aisyo_Row = -1, Aisyo_Col = 2, Aisyo_Sort = 4;
    Shimo_Row = 1, Shimo_Col = 2, Shimo_Sort = 4;
    Wa_Row = 1, Wa_Col = 2, Wa_Sort = 4;
    Wa2_Row = 1, Wa2_Col = 2, Wa2_Sort = 4;
    Wa3_Row = 1, Wa3_Col = 2, Wa3_Sort = 4;
    Wa4_Row = 1, Wa4_Col = 2, Wa4_Sort = 4;
}

bool Past_Data_Syukei(const PeriodChoice& period, const RebuildFills& fills)
{
    if (!Period_Queries_Build(period))
        return false;
    Sort_State_Reset();
    return fills.run();
}

}  // namespace ruzi
