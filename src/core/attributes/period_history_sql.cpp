/*
 * Reads the period's draws and its newest draw from the database. Each reader reuses an open
 * connection or connects, with a failed connection reported, and only then reads. The overloads
 * that take no connection open their own for the one call. Draws go into a PeriodHistory, and the
 * newest draw goes out as six plain numbers.
 */
#include "core/attributes/period_history_sql.h"

#include "core/db/db_access.h"

#include <algorithm>

namespace ruzi {

namespace {

bool connectDb(DbConnection& cn)
{
    // An already open connection is used as it is, with no new connect.
    if (cn.isOpen())
        return true;
    if (DB_Connect(cn, DB_Path()))
        return true;
    DB_Connect_Error();
    return false;
}

}  // namespace

bool readPeriodHistory(DbConnection& cn, PeriodHistory& out)
{
    if (!connectDb(cn))
        return false;
    // Builds "SELECT Time_No, No01, ..., No43", one column per number; the two-digit padding gives
    // No01 rather than No1.
    QString sql = QStringLiteral("SELECT Time_No");
    for (int n = 1; n <= 43; ++n)
        sql += QStringLiteral(", No%1").arg(n, 2, 10, QLatin1Char('0'));
    sql += QStringLiteral(" FROM Q_past_data ORDER BY Time_No DESC");
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, sql, false))
        return false;
    std::vector<PeriodDraw> draws;
    draws.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        PeriodDraw d;
        d.timeNo = rs.value(0).toInt();
        for (int n = 1; n <= 43; ++n) {
            const QVariant v = rs.value(n);
            // Only a value of exactly 1 marks a number; NULL or any other value leaves its bit
            // clear.
            if (!v.isNull() && v.toInt() == 1)
                d.drawn |= numberBit(n);
        }
        const std::vector<int> no = numbersOf(d.drawn);
        // At most six numbers are copied, so a record with more flags still fits `no`; with fewer,
        // the rest stay 0.
        std::copy_n(no.begin(), std::min<size_t>(no.size(), 6), d.no.begin());
        draws.push_back(d);
    }
    out = PeriodHistory(std::move(draws));
    return true;
}

bool readPeriodHistory(PeriodHistory& out)
{
    DbConnection cn;
    return readPeriodHistory(cn, out);
}

bool readNewestDraw(DbConnection& cn, std::optional<std::array<int, 6>>& out)
{
    // Cleared first, so a failure or an empty view leaves no value behind.
    out.reset();
    if (!connectDb(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_Data_Disp"), QString(), QString(), QStringLiteral("Time_No DESC"),
                       false))
        return false;
    // An empty view is a success with no value.
    if (rs.eof())
        return true;
    std::array<int, 6> no{};
    for (int i = 0; i < 6; ++i)
        no[static_cast<size_t>(i)] = rs.value(QStringLiteral("TNo%1").arg(i + 1)).toInt();
    out = no;
    return true;
}

bool readNewestDraw(std::optional<std::array<int, 6>>& out)
{
    DbConnection cn;
    return readNewestDraw(cn, out);
}

}  // namespace ruzi
