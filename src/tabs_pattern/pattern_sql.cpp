#include "tabs_pattern/pattern_sql.h"

#include "core/db/db_access.h"
#include "platform/vb_value.h"

#include <array>

namespace ruzi {

const PatternQuery& Pattern_Query(StatGrid grid)
{
    static const std::array<PatternQuery, 4> queries{{
        {"Q_past_data_AVR", "AVR", true},
        {"Q_past_data_Pattern", "Pattern", false},
        {"Q_past_data_APattern", "APattern", false},
        {"Q_past_data_SetBall", "SetBall", false},
    }};
    const auto i = static_cast<size_t>(grid);
    return queries[i < queries.size() ? i : 0];
}

QStringList Ods_Cnt_Items()
{
    return {QStringLiteral("全"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
}

QStringList APattern_Items()
{
    QStringList items{QStringLiteral("未指定")};
    for (const char* run : {"00", "01", "02", "03", "11", "12", "13", "22", "23", "33"})
        items << QString::fromLatin1(run) + QStringLiteral("  (先頭に)");
    for (const char* run : {"000", "111", "222", "333", "444"})
        items << QString::fromLatin1(run) + QStringLiteral(" (どこかに)");
    return items;
}

QString Ods_Cnt_Filter(int index)
{
    const QStringList items = Ods_Cnt_Items();
    if (index <= 0 || index >= items.size())
        return {};
    return QStringLiteral("(Ods_Cnt = ") + items[index] + QStringLiteral(")");
}

QString APattern_Filter(int index)
{
    const QStringList items = APattern_Items();
    if (index <= 0 || index >= items.size())
        return {};
    const QString& item = items[index];
    if (item.contains(QStringLiteral("先頭に")))
        return QStringLiteral("APattern Like '") + item.left(2) + QStringLiteral("%'");
    return QStringLiteral("APattern like '%") + item.left(3) + QStringLiteral("%'");
}

QString Pattern_Grid_Order(StatGrid grid)
{
    return QStringLiteral("Cnt DESC, ") + QString::fromLatin1(Pattern_Query(grid).keyField);
}

std::vector<StatGridRow> Pattern_Grid_Rows(StatGrid grid, Recordset& rs)
{
    const PatternQuery& q = Pattern_Query(grid);
    const int key = rs.fieldIndex(QString::fromLatin1(q.keyField));
    const int cnt = rs.fieldIndex(QStringLiteral("Cnt"));
    std::vector<StatGridRow> rows;
    rows.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back(Stat_Grid_Row(rs.value(key), q.numeric, rs.value(cnt)));
    return rows;
}

bool Pattern_Grid_Read(StatGrid grid, const QString& filter, std::vector<StatGridRow>& rows)
{
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        DB_Connect_Error();
        return false;
    }
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QString::fromLatin1(Pattern_Query(grid).query), QString(), filter,
                       Pattern_Grid_Order(grid), false))
        return false;
    rows = Pattern_Grid_Rows(grid, rs);
    return true;
}

bool Pattern_Csv_Open(StatGrid grid, const QString& filter, const QString& order, Recordset& rs)
{
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        DB_Connect_Error();
        return false;
    }
    return DB_Table_Open(cn, rs, QString::fromLatin1(Pattern_Query(grid).query), QString(), filter, order,
                         false);
}

bool Avr_Graph_Read(std::vector<int>& avrs)
{
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        DB_Connect_Error();
        return false;
    }
    // Only the average is read: the draw-list view's 43 display columns are not built.
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, QStringLiteral("SELECT Time_No, Avr AS AVR FROM Q_Data_Disp ORDER BY Time_No DESC"),
                     false))
        return false;
    const int avr = rs.fieldIndex(QStringLiteral("AVR"));
    avrs.clear();
    avrs.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        avrs.push_back(static_cast<int>(VarNum(rs.value(avr))));
    return true;
}

}  // namespace ruzi
