/*
 * Builds the work tables and saved queries behind the difference tables, and reads them back. Each
 * SusaN_Data_Build goes through InTransaction: its own connection and transaction. It drops and
 * recreates its table from Q_past_data with Recreate. Kinds 4, 5 and 8 also get per-position views
 * from PositionViews. The commit is reached only when every step returned true. The readers open a
 * fresh connection and fill plain vectors, so they must run after the matching build has
 * committed.
 */
#include "data_export/susa_data_sql.h"

#include "core/db/db_access.h"
#include "data_export/export_sql.h"

namespace ruzi {

namespace {

// The five neighbour differences in position order. For the draw 3,7,12,20,31,40 they are
// 4,5,8,11,9, and its spread TNo6 - TNo1 is 37.
const QString kDiffs = QStringLiteral(
    "TNo2 - TNo1, TNo3 - TNo2, TNo4 - TNo3, TNo5 - TNo4, TNo6 - TNo5");

// The work tables hold the period's draws newest first, as the period lists them.
const QString kNewestFirst = QStringLiteral(" ORDER BY Time_No DESC");

// Drops `table`, creates it with `columns` and fills it with `insert`, all inside the
// caller's transaction. `params` are bound to the insert.
bool Recreate(DbConnection& cn, const QString& table, const QString& columns, const QString& insert,
              const QVariantList& params = {})
{
    // The drop's result is ignored, so a table that does not exist yet, as on a first run, does
    // not stop the build.
    DB_Table_Drop(cn, table);
    if (!DB_SQL_Exec(cn, QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns), QString()))
        return false;
    const QString sql = QStringLiteral("INSERT INTO %1 ").arg(table) + insert;
    // Without params the plain exec runs. With params, the values bind to the ? markers in order,
    // such as {lowest, highest}.
    return params.isEmpty() ? DB_SQL_Exec(cn, sql, QString()) : DB_SQL_Exec(cn, sql, params, QString());
}

// The saved queries that count a table's column per position: name1..n group the table by
// column1..n and give sa_su and Cnt_1..Cnt_n (the count in column k, 0 elsewhere); namew
// puts them one after the other; name sums them per value.
bool PositionViews(DbConnection& cn, const QString& name, const QString& table, const QString& column, int n)
{
    QStringList parts;
    for (int k = 1; k <= n; ++k) {
        // View k gives a count only in Cnt_k. For example, with column sa and n 6, view name3
        // groups by sa3, so a draw with sa3 = 5 adds 1 to Cnt_3 of key 5 and 0 to the other Cnt
        // columns.
        QString sql = QStringLiteral("SELECT %1%2 AS sa_su").arg(column).arg(k);
        for (int c = 1; c <= n; ++c)
            sql += c == k ? QStringLiteral(", COUNT(*) AS Cnt_%1").arg(c) : QStringLiteral(", 0 AS Cnt_%1").arg(c);
        sql += QStringLiteral(" FROM %1 GROUP BY %2%3").arg(table, column).arg(k);
        if (!DB_View_Create(cn, sql, name + QString::number(k)))
            return false;
        parts << QStringLiteral("SELECT * FROM %1%2").arg(name).arg(k);
    }
    // Stacks the n views, so a key appears once for each position it occurs in.
    if (!DB_View_Create(cn, parts.join(QStringLiteral(" UNION ALL ")), name + QLatin1Char('w')))
        return false;
    QString sum = QStringLiteral("SELECT sa_su");
    for (int c = 1; c <= n; ++c)
        sum += QStringLiteral(", SUM(Cnt_%1) AS Cnt_%1").arg(c);
    sum += QStringLiteral(" FROM %1w GROUP BY sa_su").arg(name);
    // Gives one row per value. If difference 4 occurs 10 times at position 1 and 7 times at
    // position 2, this view has sa_su 4 with Cnt_1 10 and Cnt_2 7.
    return DB_View_Create(cn, sum, name);
}

// IntColumns("sa", 1, 3) gives "sa1 INTEGER, sa2 INTEGER, sa3 INTEGER"; when from is greater than
// to, the result is an empty string.
QString IntColumns(const QString& prefix, int from, int to)
{
    QStringList cols;
    for (int i = from; i <= to; ++i)
        cols << QStringLiteral("%1%2 INTEGER").arg(prefix).arg(i);
    return cols.join(QStringLiteral(", "));
}

template <class Body>
bool InTransaction(Body body)
{
    // Each build uses its own connection; if the connect fails, false is returned before any
    // transaction opens.
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    DbTransaction tx(cn, kExportAction);
    // The commit is reached only when the transaction opened and every step in body returned true.
    if (!tx.ok() || !body(cn))
        return false;
    return tx.commit();
}

}  // namespace

bool Susa1_Data_Build()
{
    return InTransaction([](DbConnection& cn) {
        // Every row starts with wSyu '', and the spread goes in sa6. The UPDATE then marks the
        // rows: two draws whose differences start 5,5,8 both get "*". The Time_No <> test stops a
        // draw from matching itself.
        if (!Recreate(cn, QStringLiteral("Susa1_Data"),
                      QStringLiteral("wSyu TEXT, ") + IntColumns(QStringLiteral("sa"), 1, 6) +
                          QStringLiteral(", Time_No INTEGER"),
                      QStringLiteral("SELECT '', ") + kDiffs + QStringLiteral(", TNo6 - TNo1, Time_No FROM Q_past_data") +
                          kNewestFirst))
            return false;
        // Every draw whose first three differences another draw shares.
        return DB_SQL_Exec(cn,
                           QStringLiteral("UPDATE Susa1_Data SET wSyu = '*' WHERE EXISTS (SELECT 1 FROM Susa1_Data o "
                                          "WHERE o.sa1 = Susa1_Data.sa1 AND o.sa2 = Susa1_Data.sa2 AND "
                                          "o.sa3 = Susa1_Data.sa3 AND o.Time_No <> Susa1_Data.Time_No)"),
                           QString());
    });
}

bool Susa1_Data_Read(std::vector<SusaDraw>& out)
{
    // The vector is cleared first, so on a failed connect or open the caller gets an empty vector.
    out.clear();
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    Recordset rs;
    // Sorting on sa1, sa2 and sa3 first puts the draws that share those differences next to each
    // other, so the "*" rows of one pattern sit together.
    if (!DB_SQL_Open(cn, rs,
                     QStringLiteral("SELECT wSyu, sa1, sa2, sa3, sa4, sa5, sa6, Time_No FROM Susa1_Data "
                                    "ORDER BY sa1, sa2, sa3, sa4, sa5, sa6, Time_No"),
                     false))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        SusaDraw d;
        d.mark = rs.text(QStringLiteral("wSyu"));
        for (int i = 0; i < 6; ++i)
            d.sa[static_cast<size_t>(i)] = rs.value(1 + i).toInt();
        d.timeNo = rs.value(7).toInt();
        out.push_back(d);
    }
    return true;
}

bool Susa2_Data_Build()
{
    return InTransaction([](DbConnection& cn) {
        // The same rows as kind 3 without wSyu. Since sa6 is the spread, Cnt_6 of Q_Susa2_Data
        // counts the draws per spread.
        return Recreate(cn, QStringLiteral("Susa2_Data"),
                        IntColumns(QStringLiteral("sa"), 1, 6) + QStringLiteral(", Time_No INTEGER"),
                        QStringLiteral("SELECT ") + kDiffs + QStringLiteral(", TNo6 - TNo1, Time_No FROM Q_past_data") +
                            kNewestFirst) &&
               PositionViews(cn, QStringLiteral("Q_Susa2_Data"), QStringLiteral("Susa2_Data"), QStringLiteral("sa"), 6);
    });
}

bool Susa3_Data_Build(int lowest, int highest)
{
    return InTransaction([&](DbConnection& cn) {
        // Only the six numbers are stored, so the views count how often each number falls at each
        // position. The range is inclusive at both ends: 20 to 25 keeps the spreads 20 and 25.
        return Recreate(cn, QStringLiteral("Susa3_Data"), IntColumns(QStringLiteral("TNo"), 1, 6),
                        QStringLiteral("SELECT TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 FROM Q_past_data "
                                       "WHERE TNo6 - TNo1 >= ? AND TNo6 - TNo1 <= ?") +
                            kNewestFirst,
                        {lowest, highest}) &&
               PositionViews(cn, QStringLiteral("Q_Susa3_Data"), QStringLiteral("Susa3_Data"), QStringLiteral("TNo"),
                             6);
    });
}

bool Susa4_Data_Build(int lowest, int highest)
{
    return InTransaction([&](DbConnection& cn) {
        // One row per spread with its draw count. Spreads with no draw in range get no row.
        return Recreate(cn, QStringLiteral("Susa4_Data"), QStringLiteral("sa6 INTEGER, Cnt INTEGER"),
                        QStringLiteral("SELECT TNo6 - TNo1, COUNT(*) FROM Q_past_data WHERE AVR >= ? AND AVR <= ? "
                                       "GROUP BY TNo6 - TNo1"),
                        {lowest, highest});
    });
}

bool Susa5_Data_Build(int lowest, int highest)
{
    return InTransaction([&](DbConnection& cn) {
        // One row per average with its draw count. Averages with no draw in range get no row.
        return Recreate(cn, QStringLiteral("Susa5_Data"), QStringLiteral("AVR INTEGER, Cnt INTEGER"),
                        QStringLiteral("SELECT AVR, COUNT(*) FROM Q_past_data WHERE TNo6 - TNo1 >= ? AND "
                                       "TNo6 - TNo1 <= ? GROUP BY AVR"),
                        {lowest, highest});
    });
}

bool Susa6_Data_Build(int lowest, int highest)
{
    return InTransaction([&](DbConnection& cn) {
        // There is no sa6 here, so the spread is used only as a filter and the views cover five
        // positions.
        return Recreate(cn, QStringLiteral("Susa6_Data"),
                        IntColumns(QStringLiteral("sa"), 1, 5) + QStringLiteral(", Time_No INTEGER"),
                        QStringLiteral("SELECT ") + kDiffs +
                            QStringLiteral(", Time_No FROM Q_past_data WHERE TNo6 - TNo1 >= ? AND TNo6 - TNo1 <= ?") +
                            kNewestFirst,
                        {lowest, highest}) &&
               PositionViews(cn, QStringLiteral("Q_Susa6_Data"), QStringLiteral("Susa6_Data"), QStringLiteral("sa"), 5);
    });
}

bool Position_Counts_Read(const QString& query, int columns, std::vector<CountRow>& out)
{
    out.clear();
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    Recordset rs;
    // Column 0 is sa_su and columns 1 to n are the Cnt_ columns. SELECT * relies on the column
    // order that PositionViews creates.
    if (!DB_SQL_Open(cn, rs, QStringLiteral("SELECT * FROM %1 ORDER BY sa_su").arg(query), false))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CountRow r;
        r.key = rs.value(0).toInt();
        for (int c = 1; c <= columns; ++c)
            r.counts.push_back(rs.value(c).toLongLong());
        out.push_back(r);
    }
    return true;
}

bool Key_Counts_Read(const QString& table, const QString& key, std::vector<CountRow>& out, long long& total)
{
    out.clear();
    total = 0;
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    Recordset rs;
    // %1 is the table and %2 the key column, used both to select and to sort, as in "SELECT sa6,
    // Cnt FROM Susa4_Data ORDER BY sa6".
    if (!DB_SQL_Open(cn, rs, QStringLiteral("SELECT %2, Cnt FROM %1 ORDER BY %2").arg(table, key), false))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        CountRow r;
        r.key = rs.value(0).toInt();
        r.counts.push_back(rs.value(1).toLongLong());
        // The table is grouped by key, so each draw falls in exactly one row and the sum of Cnt is
        // the number of draws in range.
        total += r.counts.back();
        out.push_back(r);
    }
    return true;
}

bool Table_Count_Read(const QString& table, long long& count)
{
    count = 0;
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, QStringLiteral("SELECT COUNT(*) FROM %1").arg(table), false))
        return false;
    // An empty result leaves count at 0.
    if (!rs.eof())
        count = rs.value(0).toLongLong();
    return true;
}

}  // namespace ruzi
