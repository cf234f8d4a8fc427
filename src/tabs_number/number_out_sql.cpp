/*
 * Builds and opens the queries behind the last-digit and 和 CSV exports, each on a connection of
 * its own. The last-digit path works inside one transaction: it creates a view of the draws for
 * the digit, refills a work table with one row per draw and its set text, then sums that table per
 * set. 和1 builds a read view of the pairs for one sum value. 和2 to 和4 read existing sum queries.
 * Both 和 paths compute the total that the CSV title shows before opening the rows.
 */
#include "tabs_number/number_out_sql.h"

#include "core/db/db_access.h"
#include "core/db/db_read_view.h"
#include "platform/vb_value.h"
#include "tabs_number/number_csv.h"

#include <array>

namespace ruzi {

namespace {

bool Connect(DbConnection& cn)
{
    // A failed connection shows DB_Connect_Error here, so callers only need to return false.
    if (DB_Connect(cn, DB_Path()))
        return true;
    DB_Connect_Error();
    return false;
}

// The sum of G_Cnt over `query`: 0 for no row or an empty sum.
bool Total(DbConnection& cn, const QString& query, std::int64_t& total)
{
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, QStringLiteral("SELECT Sum(G_Cnt) AS G_Cnt FROM ") + query, false))
        return false;
    total = rs.eof() ? 0 : static_cast<std::int64_t>(VarNum(rs.value(0)));
    return true;
}

bool ShimoTables(DbConnection& cn, int d)
{
    // Example for d 3: "SELECT 3 AS Shimo_No, Shimo_Cnt_TBL.Time_No AS Time_No, past_data.TNo1 AS
    // TNo1", and so on through TNo6, with "WHERE Shimo_Cnt_TBL.Cnt3 <> 0".
    QString out = QStringLiteral("SELECT %1 AS Shimo_No, Shimo_Cnt_TBL.Time_No AS Time_No").arg(d);
    for (int i = 1; i <= 6; ++i)
        out += QStringLiteral(", past_data.TNo%1 AS TNo%1").arg(i);
    out += QStringLiteral(" FROM Shimo_Cnt_TBL LEFT JOIN past_data ON past_data.Time_No = Shimo_Cnt_TBL.Time_No "
                          "WHERE Shimo_Cnt_TBL.Cnt%1 <> 0")
               .arg(d);
    if (!DB_View_Create(cn, out, QStringLiteral("Q_Shimo_data_Out")))
        return false;
    // The work table is dropped and created anew, so each export starts from an empty table.
    DB_Table_Drop(cn, QStringLiteral("Shimo_data_Out"));
    if (!DB_SQL_Exec(cn, QStringLiteral("CREATE TABLE Shimo_data_Out (Time_No INTEGER, wNo TEXT, Cnt_G INTEGER)"),
                     QStringLiteral("下１桁出力用テーブル初期作成")))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_Shimo_data_Out"), QString(), QString(), QStringLiteral("Time_No"),
                       false))
        return false;
    // Every inserted row has Cnt_G 1, so summing Cnt_G per wNo counts the draws that had that set.
    DbBatch batch(cn, QStringLiteral("INSERT INTO Shimo_data_Out (Time_No, wNo, Cnt_G) VALUES (?, ?, 1)"),
                  QStringLiteral("下１桁出力用テーブル追加"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        std::array<int, 6> no{};
        for (int i = 0; i < 6; ++i)
            no[static_cast<size_t>(i)] = static_cast<int>(VarNum(rs.value(QStringLiteral("TNo%1").arg(i + 1))));
        if (!batch.exec({rs.value(QStringLiteral("Time_No")), shimoSetText(no, d)}))
            return false;
    }
    return DB_View_Create(cn,
                          QStringLiteral("SELECT wNo, Sum(Cnt_G) AS Cnt_G FROM Shimo_data_Out GROUP BY wNo"),
                          QStringLiteral("Q_Shimo_data_Out_TR"));
}

}  // namespace

bool buildShimoOut(int digit, Recordset& rs)
{
    // A digit outside 0 to 9 returns false without any message.
    if (digit < 0 || digit > 9)
        return false;
    DbConnection cn;
    if (!Connect(cn))
        return false;
    {
        DbTransaction tx(cn);
        // The views and the table are committed before the summary is opened. A failed step
        // returns before the commit.
        if (!tx.ok() || !ShimoTables(cn, digit) || !tx.commit())
            return false;
    }
    return DB_Table_Open(cn, rs, QStringLiteral("Q_Shimo_data_Out_TR"), QString(), QString(),
                         QStringLiteral("Cnt_G DESC, wNo"), false);
}

bool buildWaSel(int wa, std::int64_t& total, Recordset& rs)
{
    DbConnection cn;
    if (!Connect(cn))
        return false;
    // wa enters the query text through arg as an int, so only a number can appear there.
    const QString sql = QStringLiteral("SELECT Kumi, Sum(Cnt) AS G_Cnt FROM Wa_Cnt_Data WHERE Wa = %1 GROUP BY Kumi")
                            .arg(wa);
    if (!DB_Read_View_Create(cn, sql, QStringLiteral("Q_Wa_data_Sum_Sel")))
        return false;
    // The total is read from the same view before that view is opened for the lines.
    if (!Total(cn, QStringLiteral("Q_Wa_data_Sum_Sel"), total))
        return false;
    return DB_Table_Open(cn, rs, QStringLiteral("Q_Wa_data_Sum_Sel"), QString(), QString(),
                         QStringLiteral("G_Cnt DESC, Kumi"), false);
}

bool openWaSum(int k, const QString& order, std::int64_t& total, Recordset& rs)
{
    DbConnection cn;
    if (!Connect(cn))
        return false;
    // Example: k 3 gives Q_Wa3_Cnt_Data_Sum.
    const QString query = QStringLiteral("Q_Wa%1_Cnt_Data_Sum").arg(k);
    if (!Total(cn, query, total))
        return false;
    return DB_Table_Open(cn, rs, query, QString(), QString(), order, false);
}

}  // namespace ruzi
