/*
 * Reads draw rows for the exports. Each read opens its own connection, fills draw numbers into the
 * SQL text, and turns every record into an ExportDraw by column position. Period_Draws_Read takes
 * the period's query, while Span_Draws_Read and Draw_Read take the whole draw table. Every read
 * reports failure as false after the database layer has shown its message.
 */
#include "data_export/export_sql.h"

#include "core/db/db_access.h"

namespace ruzi {

namespace {

// The column order is fixed because DrawOf reads by position: 0 Time_No, 1-6 TNo1..TNo6, 7 TNoB, 8
// SetBall, then 9.. No01..No43.
QString DrawColumns()
{
    QString cols = QStringLiteral("Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall");
    for (int n = 1; n <= 43; ++n)
        cols += QStringLiteral(", No%1").arg(n, 2, 10, QLatin1Char('0'));
    return cols;
}

ExportDraw DrawOf(const Recordset& rs)
{
    ExportDraw d;
    d.timeNo = rs.value(0).toInt();
    for (int i = 0; i < 6; ++i)
        d.no[static_cast<size_t>(i)] = rs.value(1 + i).toInt();
    d.bonus = rs.value(7);
    d.setBall = rs.value(8);
    for (int n = 1; n <= 43; ++n) {
        const QVariant v = rs.value(8 + n);
        // Only a value that reads as exactly 1 marks the number; NULL, missing or other values
        // leave its bit clear.
        if (v.isValid() && !v.isNull() && v.toInt() == 1)
            d.drawn |= numberBit(n);
    }
    return d;
}

bool ReadDraws(const QString& sql, const std::vector<int>& params, std::vector<ExportDraw>& out)
{
    out.clear();
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    // The record set reader takes no bound values; the draw numbers are whole numbers
    // the caller has already converted, written into the text as numbers.
    QString text = sql;
    // Each arg replaces the lowest-numbered marker left, so params fill %1, %2 in order: {10, 20}
    // gives ">= 10 AND <= 20".
    for (int p : params)
        text = text.arg(p);
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, text, false))
        return false;
    // Reserving from recordCount only saves reallocation; the loop below still reads to eof.
    out.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.push_back(DrawOf(rs));
    return true;
}

}  // namespace

bool Export_Connect(DbConnection& cn)
{
    if (DB_Connect(cn, DB_Path()))
        return true;
    DB_Connect_Error();
    return false;
}

bool Period_Draws_Read(std::vector<ExportDraw>& out)
{
    return ReadDraws(QStringLiteral("SELECT %1 FROM Q_past_data ORDER BY Time_No DESC").arg(DrawColumns()), {},
                     out);
}

bool Span_Draws_Read(int oldest, int newest, std::vector<ExportDraw>& out)
{
    return ReadDraws(QStringLiteral("SELECT ") + DrawColumns() +
                         QStringLiteral(" FROM past_data WHERE Time_No >= %1 AND Time_No <= %2 ORDER BY Time_No DESC"),
                     {oldest, newest}, out);
}

bool Draw_Read(int timeNo, std::optional<ExportDraw>& out)
{
    out.reset();
    std::vector<ExportDraw> rows;
    if (!ReadDraws(QStringLiteral("SELECT ") + DrawColumns() + QStringLiteral(" FROM past_data WHERE Time_No = %1"),
                   {timeNo}, rows))
        return false;
    // Draw numbers are looked up singly; only the first row is kept if more match.
    if (!rows.empty())
        out = rows.front();
    return true;
}

}  // namespace ruzi
