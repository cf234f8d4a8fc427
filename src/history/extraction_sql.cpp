/*
 * Carries out the extraction's two database steps. One collects the Time_No values a sum-relation
 * table records for the chosen grid row. The other rewrites AVR_Bunseki from a list of averages
 * inside one transaction.
 */
#include "history/extraction_sql.h"

#include "core/db/db_access.h"
#include "platform/vb_value.h"

namespace ruzi {

bool waHitDraws(DbConnection& cn, StatGrid kind, const QString& text, std::set<std::int64_t>& out)
{
    out.clear();
    QString sql;
    QVariant key;
    switch (kind) {
    case StatGrid::Wa: {
        const double v = Val(text);
        // The negated test also turns away a NaN from Val.
        if (!(v >= 1 && v <= 43))
            return true;
        sql = QStringLiteral("SELECT Time_No FROM Wa_Cnt_Data WHERE Wa = ?");
        // The value is cut to an int, so "12.7" looks up Wa 12.
        key = static_cast<int>(v);
        break;
    }
    case StatGrid::Wa2:
    case StatGrid::Wa4:
        if (text.isEmpty())
            return true;
        sql = QStringLiteral("SELECT Time_No FROM %1 WHERE Kumi = ?")
                  .arg(kind == StatGrid::Wa2 ? QStringLiteral("Wa2_Cnt_Data") : QStringLiteral("Wa4_Cnt_Data"));
        key = text;
        break;
    default:
        return true;
    }
    Recordset rs;
    // The key is bound as a parameter rather than put into the SQL text.
    if (!DB_SQL_Open(cn, rs, sql, {key}, false))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.insert(rs.value(0).toLongLong());
    return true;
}

bool refillAvrBunseki(const std::vector<int>& averages)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    DbTransaction tx(cn, QStringLiteral("平均値分析"));
    if (!tx.ok())
        return false;
    if (!DB_SQL_Exec(cn, QStringLiteral("DELETE FROM AVR_Bunseki;"), QStringLiteral("平均値分析TR削除")))
        return false;
    // With no averages, the commit leaves AVR_Bunseki empty.
    if (!averages.empty()) {
        DbBatch batch(cn, QStringLiteral("INSERT INTO AVR_Bunseki ( AVR, wCnt ) VALUES (?, 1)"), QString());
        for (int avr : averages)
            if (!batch.exec({avr}))
                return false;
    }
    return tx.commit();
}

}  // namespace ruzi
