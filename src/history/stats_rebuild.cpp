#include "history/stats_rebuild.h"

#include "core/db/db_access.h"
#include "core/globals.h"
#include "history/relation_tables.h"
#include "platform/vb_value.h"

#include <QHash>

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
    Recordset rs;
    // Read as the saved query "Q_Past_Data" (names are caseless), so a failure is titled
    // with that name.
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_Past_Data"), QString(), QString(),
                       QStringLiteral("Time_No"), false))
        return false;
    static const QString kColumns[] = {QStringLiteral("TNo1"), QStringLiteral("TNo2"), QStringLiteral("TNo3"),
                                       QStringLiteral("TNo4"), QStringLiteral("TNo5"), QStringLiteral("TNo6")};
    const int timeNo = rs.fieldIndex(QStringLiteral("Time_No"));
    int no[6];
    for (int k = 0; k < 6; ++k)
        no[k] = rs.fieldIndex(kColumns[k]);
    out.clear();
    out.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        RelationDraw d;
        d.timeNo = static_cast<std::int64_t>(VarNum(rs.value(timeNo)));
        for (int k = 0; k < 6; ++k)
            d.no[static_cast<size_t>(k)] = static_cast<int>(VarNum(rs.value(no[k])));
        out.push_back(d);
    }
    rs.close();
    return true;
}

bool replaceChangedViews(DbConnection& cn, const std::vector<ViewDef>& views)
{
    // A query whose text is already the stored one is left as it is: only Q_past_data
    // depends on the period, and every replaced query changes the file's schema, which
    // the engine then reads again before its next statement.
    QHash<QString, QString> stored;
    Recordset rs;
    if (DB_SQL_Open(cn, rs, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'view'"), false))
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            stored.insert(rs.text(QStringLiteral("name")).toLower(), rs.text(QStringLiteral("sql")));
    for (const ViewDef& v : views) {
        if (stored.value(v.name.toLower()).endsWith(QStringLiteral(" AS ") + v.sql))
            continue;
        if (!DB_View_Create(cn, v.sql, v.name))
            return false;
    }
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
