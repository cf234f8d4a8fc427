/*
 * Turns the open sum queries of the number and compatibility tabs into rows of cell texts, one row
 * per record. It also adds up the counts shown under the number grid and formats that total.
 */
#include "tabs_number/number_rows.h"

#include "core/db/db_access.h"
#include "platform/vb_value.h"
#include "tabs_number/number_sql.h"

namespace ruzi {

namespace {

QString Times(const QVariant& v) { return Format(VarNum(v), QStringLiteral("0")) + QStringLiteral("回"); }
QString Plain(const QVariant& v) { return Format(VarNum(v), QStringLiteral("0")); }

}  // namespace

StatGridRow noGridRow(int kind, const Recordset& rs)
{
    const QVariant cntG = rs.value(QStringLiteral("CNT_G"));
    const QVariant cntB = rs.value(QStringLiteral("CNT_B"));
    StatGridRow row;
    // Columns 0 to 3 are the same for every kind, and only column 4 depends on it. Example: a
    // count of 12 is "12回" in column 1 and "12" in column 3.
    row.cells = {VarText(rs.value(QStringLiteral("Sel_No"))), Times(cntG), Times(cntB), Plain(cntG)};
    if (kind == kNoSingle)
        row.cells.push_back(Plain(cntB));
    else if (kind == kNoPrime)
        row.cells.push_back(VarText(rs.value(QStringLiteral("Sel_NoWW"))));
    else
        row.cells.push_back(VarText(rs.value(QStringLiteral("Sel_NoW"))));
    return row;
}

StatGridRow aisyoGridRow(const Recordset& rs)
{
    const QVariant cnt = rs.value(QStringLiteral("CNT_G"));
    StatGridRow row;
    row.cells = {VarText(rs.value(QStringLiteral("Sel_No"))), Times(cnt), Plain(cnt)};
    return row;
}

std::vector<StatGridRow> noGridRows(int kind, Recordset& rs, std::int64_t& total)
{
    std::vector<StatGridRow> rows;
    // recordCount only sizes the reservation; the loop itself reads until eof.
    rows.reserve(static_cast<size_t>(rs.recordCount()));
    total = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        rows.push_back(noGridRow(kind, rs));
        // The total is the sum of CNT_G over every record returned.
        total += static_cast<std::int64_t>(VarNum(rs.value(QStringLiteral("CNT_G"))));
    }
    return rows;
}

std::vector<StatGridRow> aisyoGridRows(Recordset& rs)
{
    std::vector<StatGridRow> rows;
    rows.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back(aisyoGridRow(rs));
    return rows;
}

QString noTotalText(bool anyRow, std::int64_t total)
{
    if (!anyRow)
        return QString();
    // Format "0" writes no separators: 1234 gives "1234回".
    return Format(static_cast<double>(total), QStringLiteral("0")) + QStringLiteral("回");
}

}  // namespace ruzi
