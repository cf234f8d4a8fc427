/*
 * Builds and runs the reads of the pattern tabs. The patternQuery table maps each grid to its
 * count query and value field. Two fixed item lists turn a filter combo's index into a WHERE
 * condition. readPatternGrid and openPatternCsv open the same query, the first in grid order and
 * the second in an order the caller passes. patternGridRows converts the records into grid rows.
 * readAvrGraph reads only the average of each draw for the trend graph.
 */
#include "tabs_pattern/pattern_sql.h"

#include "core/db/db_access.h"
#include "platform/vb_value.h"

#include <array>

namespace ruzi {

const PatternQuery& patternQuery(StatGrid grid)
{
    // The table is indexed by the integer value of StatGrid, so its rows must stay in the enum's
    // order: AVR, Pattern, APattern, SetBall.
    static const std::array<PatternQuery, 4> queries{{
        {"Q_past_data_AVR", "AVR", true},
        {"Q_past_data_Pattern", "Pattern", false},
        {"Q_past_data_APattern", "APattern", false},
        {"Q_past_data_SetBall", "SetBall", false},
    }};
    const auto i = static_cast<size_t>(grid);
    // An index past the table falls back to the AVR entry.
    return queries[i < queries.size() ? i : 0];
}

QStringList odsCntItems()
{
    return {QStringLiteral("全"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
}

QStringList apatternItems()
{
    QStringList items{QStringLiteral("未指定")};
    for (const char* run : {"00", "01", "02", "03", "11", "12", "13", "22", "23", "33"})
        items << QString::fromLatin1(run) + QStringLiteral("  (先頭に)");
    for (const char* run : {"000", "111", "222", "333", "444"})
        items << QString::fromLatin1(run) + QStringLiteral(" (どこかに)");
    return items;
}

QString odsCntFilter(int index)
{
    const QStringList items = odsCntItems();
    // The item's index equals the odd count. For example, index 3 gives "(Ods_Cnt = 3)", while
    // index 0 ("全") or any index outside 1..6 gives an empty filter.
    if (index <= 0 || index >= items.size())
        return {};
    return QStringLiteral("(Ods_Cnt = ") + items[index] + QStringLiteral(")");
}

QString apatternFilter(int index)
{
    const QStringList items = apatternItems();
    if (index <= 0 || index >= items.size())
        return {};
    const QString& item = items[index];
    // Items 1 to 10 are leading runs and match on their first two characters. For example, index 2
    // gives "APattern Like '01%'". Items 11 to 15 match three characters anywhere: index 12 gives
    // "APattern like '%111%'".
    if (item.contains(QStringLiteral("先頭に")))
        return QStringLiteral("APattern Like '") + item.left(2) + QStringLiteral("%'");
    return QStringLiteral("APattern like '%") + item.left(3) + QStringLiteral("%'");
}

QString patternGridOrder(StatGrid grid)
{
    // Equal counts fall back to the value's ascending order, because the key field carries no
    // direction.
    return QStringLiteral("Cnt DESC, ") + QString::fromLatin1(patternQuery(grid).keyField);
}

std::vector<StatGridRow> patternGridRows(StatGrid grid, Recordset& rs)
{
    const PatternQuery& q = patternQuery(grid);
    // The field positions are looked up once, before the loop, rather than once per record.
    const int key = rs.fieldIndex(QString::fromLatin1(q.keyField));
    const int cnt = rs.fieldIndex(QStringLiteral("Cnt"));
    std::vector<StatGridRow> rows;
    rows.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back(statGridRow(rs.value(key), q.numeric, rs.value(cnt)));
    return rows;
}

bool readPatternGrid(StatGrid grid, const QString& filter, std::vector<StatGridRow>& rows)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QString::fromLatin1(patternQuery(grid).query), QString(), filter,
                       patternGridOrder(grid), false))
        return false;
    // On any failure before this point, `rows` keeps whatever it held before the call.
    rows = patternGridRows(grid, rs);
    return true;
}

bool openPatternCsv(StatGrid grid, const QString& filter, const QString& order, Recordset& rs)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    return DB_Table_Open(cn, rs, QString::fromLatin1(patternQuery(grid).query), QString(), filter, order,
                         false);
}

bool readAvrGraph(std::vector<int>& avrs)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    // Only the average is read: the draw-list view's 43 display columns are not built.
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, QStringLiteral("SELECT Time_No, Avr AS AVR FROM Q_Data_Disp ORDER BY Time_No DESC"),
                     false))
        return false;
    const int avr = rs.fieldIndex(QStringLiteral("AVR"));
    // The output is cleared only after the query has opened, so a failed read leaves the earlier
    // averages in place.
    avrs.clear();
    avrs.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        avrs.push_back(static_cast<int>(VarNum(rs.value(avr))));
    return true;
}

}  // namespace ruzi
