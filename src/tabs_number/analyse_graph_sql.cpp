/*
 * Builds the one-row view Q_past_data_Graph from one of three sources, and reads it back.
 * buildGraphSum sums No01..No43 of Q_past_data under a condition. buildGraphWalk takes values
 * already computed in code. buildGraphPosition goes through Kurai_Data and two further views. The
 * sum and walk paths write their numbers into the view's text as literals through graphValuesSql.
 * readGraph then reads the columns No01_G..No43_G by name, whichever path built the view.
 * graphPeriodDraws supplies the draws the walks take.
 */
#include "tabs_number/analyse_graph_sql.h"

#include "core/db/db_access.h"
#include "core/db/db_read_view.h"
#include "data_export/kurai_data_sql.h"
#include "history/stats_rebuild.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

namespace ruzi {

namespace {

const QString kGraphView = QStringLiteral("Q_past_data_Graph");

QString NN(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

// For example "SELECT 5 AS No01_G, NULL AS No02_G, … , 1 AS Rec_Cnt".
QString graphValuesSql(const std::optional<GraphValues>& values, bool recCnt)
{
    QStringList cols;
    for (int i = 0; i < kGraphNumbers; ++i) {
        const auto& v = values ? (*values)[static_cast<size_t>(i)] : std::optional<std::int64_t>{};
        cols << (v ? QString::number(*v) : QStringLiteral("NULL")) + QStringLiteral(" AS No") + NN(i + 1) +
                    QStringLiteral("_G");
    }
    if (recCnt)
        cols << QStringLiteral("1 AS Rec_Cnt");
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", "));
    // With no values, " WHERE 0" keeps the column names but yields no row, which readGraph reports
    // as nullopt.
    if (!values)
        sql += QStringLiteral(" WHERE 0");
    return sql;
}

bool buildGraphSum(DbConnection& cn, const GraphCondition& cond, std::int64_t& draws)
{
    // Reset first, so a failed open leaves 0.
    draws = 0;
    QString sql = QStringLiteral("SELECT ");
    for (int i = 1; i <= kGraphNumbers; ++i) {
        sql += QStringLiteral("Sum(No") + NN(i) + QStringLiteral(") AS No") + NN(i) + QStringLiteral("_G, ");
        DoEvents();
    }
    // Rec_Cnt comes after the 43 sums, so it is read back at index kGraphNumbers.
    sql += QStringLiteral("COUNT(*) AS Rec_Cnt FROM Q_past_data WHERE ") + cond.where;
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, sql, cond.params, false))
        return false;
    std::optional<GraphValues> values;
    rs.moveFirst();
    if (!rs.eof())
        draws = rs.value(kGraphNumbers).toLongLong();
    // With no matching draws, values stays nullopt and the view gets no row. A sum that is Null
    // stays nullopt in its column.
    if (draws > 0) {
        values.emplace();
        for (int i = 0; i < kGraphNumbers; ++i) {
            const QVariant v = rs.value(i);
            if (!v.isNull())
                (*values)[static_cast<size_t>(i)] = v.toLongLong();
        }
    }
    rs.close();
    // Only numbers reach the view's text. The condition's bound values are used in the query above
    // and nowhere in the view.
    return DB_Read_View_Create(cn, graphValuesSql(values), kGraphView);
}

bool buildGraphWalk(DbConnection& cn, const std::optional<WalkValues>& values)
{
    std::optional<GraphValues> g;
    // Every walk value is copied, zeros included. Only a nullopt walk gives the row-less view.
    if (values) {
        g.emplace();
        for (int i = 0; i < kGraphNumbers; ++i)
            (*g)[static_cast<size_t>(i)] = (*values)[static_cast<size_t>(i)];
    }
    return DB_Read_View_Create(cn, graphValuesSql(g), kGraphView);
}

bool buildGraphNone(DbConnection& cn) { return DB_Read_View_Create(cn, graphValuesSql(std::nullopt), kGraphView); }

bool buildGraphPosition(DbConnection& cn, const KuraiChoice& position)
{
    const int pos = static_cast<int>(Val(position.pos));
    const int no = static_cast<int>(Val(position.no));
    const int disp = static_cast<int>(Val(position.disp));
    // A position or counted position outside 1..6 is not a failure: the view just gets no row. The
    // number itself is not checked here.
    if (pos < 1 || pos > 6 || disp < 1 || disp > 6)
        return buildGraphNone(cn);
    const KuraiFilter filter{{pos, no}};
    if (!createKuraiData(cn) || !insertKuraiData(cn, pos, filter))
        return false;
    // The same position twice would count the fixed number's draws twice.
    if (disp != pos && !insertKuraiData(cn, disp, filter))
        return false;
    if (!createKuraiDataQuery(cn))
        return false;
    QStringList wide;
    // Spreads each Q_Kurai_Data row into the column of its number: a row with Su 7 and wCnt 3
    // gives No07 = 3 and 0 elsewhere.
    for (int i = 1; i <= kGraphNumbers; ++i)
        wide << QStringLiteral("CASE WHEN Su = %1 THEN wCnt ELSE 0 END AS No").arg(i) + NN(i);
    if (!DB_View_Create(cn, QStringLiteral("SELECT ") + wide.join(QStringLiteral(", ")) + QStringLiteral(" FROM Q_Kurai_Data"),
                        QStringLiteral("Q_Kurai_DataW")))
        return false;
    QStringList sums;
    for (int i = 1; i <= kGraphNumbers; ++i)
        sums << QStringLiteral("Sum(No") + NN(i) + QStringLiteral(") AS No") + NN(i) + QStringLiteral("_G");
    // Unlike the other paths, this view has no Rec_Cnt column.
    return DB_Read_View_Create(cn, QStringLiteral("SELECT ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" FROM Q_Kurai_DataW"),
                               kGraphView);
}

bool readGraph(DbConnection& cn, std::optional<GraphValues>& out)
{
    // Cleared first, so both a failed open and a missing row leave nullopt.
    out.reset();
    Recordset rs;
    if (!DB_Table_Open(cn, rs, kGraphView, QString(), QString(), QString(), false))
        return false;
    rs.moveFirst();
    if (rs.eof())
        return true;
    out.emplace();
    for (int i = 1; i <= kGraphNumbers; ++i) {
        const QVariant v = rs.value(QStringLiteral("No") + NN(i) + QStringLiteral("_G"));
        if (!v.isNull())
            (*out)[static_cast<size_t>(i - 1)] = v.toLongLong();
    }
    rs.close();
    return true;
}

bool graphPeriodDraws(DbConnection& cn, std::vector<WalkDraw>& out)
{
    out.clear();
    std::vector<RelationDraw> draws;
    if (!Read_Period_Draws(cn, draws))
        return false;
    out.reserve(draws.size());
    // Copied in reverse of Read_Period_Draws's order, keeping only the draw number and the six
    // numbers.
    for (auto it = draws.rbegin(); it != draws.rend(); ++it) {
        WalkDraw d;
        d.timeNo = it->timeNo;
        d.no = it->no;
        out.push_back(d);
    }
    return true;
}

}  // namespace ruzi
