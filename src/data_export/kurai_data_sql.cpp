/*
 * Fills Kurai_Data with six INSERT…SELECT statements, one per position, each grouping Q_past_data
 * by that position's TNo column. The Q_Kurai_Data query then merges a number's rows from the
 * different positions into one. Kurai_Data_Build runs create, the six inserts and the query in
 * that order within one transaction, and Kurai_Data_Read then reads the query.
 */
#include "data_export/kurai_data_sql.h"

#include "core/db/db_access.h"
#include "data_export/export_sql.h"

namespace ruzi {

bool createKuraiData(DbConnection& cn)
{
    DB_Table_Drop(cn, QStringLiteral("Kurai_Data"));
    return DB_SQL_Exec(cn,
                       QStringLiteral("CREATE TABLE Kurai_Data (Su INTEGER, wCnt1 INTEGER, wCnt2 INTEGER, wCnt3 INTEGER, "
                                      "wCnt4 INTEGER, wCnt5 INTEGER, wCnt6 INTEGER, wCnt INTEGER)"),
                       QString());
}

// For example, p = 3 gives "SELECT TNo3, 0, 0, COUNT(*), 0, 0, 0, COUNT(*) FROM Q_past_data GROUP
// BY TNo3". The filter (2, 7) adds " WHERE TNo2 = ?" with 7 bound to it. Both positions are
// checked first because they are spliced into the SQL text.
bool insertKuraiData(DbConnection& cn, int p, const KuraiFilter& filter)
{
    if (p < 1 || p > 6 || (filter && (filter->first < 1 || filter->first > 6)))
        return false;
    const QString where = filter ? QStringLiteral(" WHERE TNo%1 = ?").arg(filter->first) : QString();
    QString sql = QStringLiteral("INSERT INTO Kurai_Data (Su, wCnt1, wCnt2, wCnt3, wCnt4, wCnt5, wCnt6, wCnt) "
                                 "SELECT TNo%1").arg(p);
    for (int c = 1; c <= 6; ++c)
        sql += c == p ? QStringLiteral(", COUNT(*)") : QStringLiteral(", 0");
    sql += QStringLiteral(", COUNT(*) FROM Q_past_data") + where + QStringLiteral(" GROUP BY TNo%1").arg(p);
    return filter ? DB_SQL_Exec(cn, sql, {filter->second}, QString()) : DB_SQL_Exec(cn, sql, QString());
}

bool createKuraiDataQuery(DbConnection& cn)
{
    // Summing per Su merges up to six rows per number, one from each position, into a single row.
    return DB_View_Create(cn,
                          QStringLiteral("SELECT Su, Sum(wCnt1) AS wCnt1, Sum(wCnt2) AS wCnt2, Sum(wCnt3) AS wCnt3, "
                                         "Sum(wCnt4) AS wCnt4, Sum(wCnt5) AS wCnt5, Sum(wCnt6) AS wCnt6, "
                                         "Sum(wCnt) AS wCnt FROM Kurai_Data GROUP BY Su ORDER BY Su"),
                          QStringLiteral("Q_Kurai_Data"));
}

bool Kurai_Data_Build(const KuraiFilter& filter)
{
    // A bad filter position is rejected before any connection is opened.
    if (filter && (filter->first < 1 || filter->first > 6))
        return false;
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    DbTransaction tx(cn, kExportAction);
    if (!tx.ok() || !createKuraiData(cn))
        return false;
    for (int p = 1; p <= 6; ++p)
        if (!insertKuraiData(cn, p, filter))
            return false;
    if (!createKuraiDataQuery(cn))
        return false;
    return tx.commit();
}

// Each row's key is Su, followed by seven 64-bit counts taken from columns 1 to 7 (wCnt1 to wCnt6,
// then wCnt). The output is cleared first, so a failure leaves it empty.
bool Kurai_Data_Read(std::vector<CountRow>& out)
{
    out.clear();
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, QStringLiteral("SELECT Su, wCnt1, wCnt2, wCnt3, wCnt4, wCnt5, wCnt6, wCnt "
                                            "FROM Q_Kurai_Data ORDER BY Su"),
                     false))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CountRow r;
        r.key = rs.value(0).toInt();
        for (int c = 1; c <= 7; ++c)
            r.counts.push_back(rs.value(c).toLongLong());
        out.push_back(r);
    }
    return true;
}

}  // namespace ruzi
