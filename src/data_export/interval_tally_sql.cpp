// The work tables of the interval tallies (declared in interval_tally.h).
#include "core/db/db_access.h"
#include "data_export/export_sql.h"
#include "data_export/interval_tally.h"

#include <algorithm>

namespace ruzi {

namespace {

// Drops the table and then creates a two-integer table, inserting the ranking in its ranked order.
// The result of the drop is not checked, but the result of the create and of every insert is.
bool StoreCounts(DbConnection& cn, const QString& table, const IntervalRanking& r)
{
    DB_Table_Drop(cn, table);
    if (!DB_SQL_Exec(cn, QStringLiteral("CREATE TABLE %1 (Kankaku INTEGER, wCnt INTEGER)").arg(table), QString()))
        return false;
    DbBatch batch(cn, QStringLiteral("INSERT INTO %1 (Kankaku, wCnt) VALUES (?, ?)").arg(table), QString());
    for (const IntervalCount& c : r)
        if (!batch.exec({c.interval, c.count}))
            return false;
    return true;
}

}  // namespace

bool Interval_Tables_Store(const std::array<IntervalRanking, 7>& r)
{
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    DbTransaction tx(cn, kExportAction);
    // Kankaku_DataW receives index 5, the sixth position, and Kankaku_Data2 receives index 6, the
    // ranking over all positions.
    if (!tx.ok() || !StoreCounts(cn, QStringLiteral("Kankaku_DataW"), r[5]) ||
        !StoreCounts(cn, QStringLiteral("Kankaku_Data2"), r[6]))
        return false;
    DB_Table_Drop(cn, QStringLiteral("Kankaku_Data1"));
    QString create = QStringLiteral("CREATE TABLE Kankaku_Data1 (wNo INTEGER");
    QString cols = QStringLiteral("wNo");
    // Builds the wide table: wNo is the rank starting at 1, followed by a Kankaku<i> text column
    // and a wCnt<i> integer column for each of the six positions.
    for (int i = 1; i <= 6; ++i) {
        create += QStringLiteral(", Kankaku%1 TEXT, wCnt%1 INTEGER").arg(i);
        cols += QStringLiteral(", Kankaku%1, wCnt%1").arg(i);
    }
    if (!DB_SQL_Exec(cn, create + QLatin1Char(')'), QString()))
        return false;
    // This gives thirteen markers, one "?" plus twelve ", ?", matching wNo and the twelve position
    // columns.
    DbBatch batch(cn, QStringLiteral("INSERT INTO Kankaku_Data1 (%1) VALUES (?%2)").arg(cols, QStringLiteral(", ?").repeated(12)),
                  QString());
    size_t ranks = 0;
    for (size_t i = 0; i < 6; ++i)
        ranks = std::max(ranks, r[i].size());
    for (size_t j = 0; j < ranks; ++j) {
        QVariantList v{static_cast<int>(j + 1)};
        for (size_t i = 0; i < 6; ++i) {
            if (j < r[i].size())
                v << QString::number(r[i][j].interval) << r[i][j].count;
            else
                v << QString() << 0;
        }
        if (!batch.exec(v))
            return false;
    }
    // Every early return above leaves the function before commit.
    return tx.commit();
}

}  // namespace ruzi
