/*
 * Database reads and one table rebuild behind the condition window. Every public function opens
 * its own connection through Connect, which reports a failed connection before returning false. It
 * then opens a recordset with DB_Table_Open and walks it from first record to eof. Each output
 * container is cleared only after the open succeeded, so on a failure the caller's data is left as
 * it was. The period-draw, difference-row and position-item reads call DoEvents for each row.
 */
#include "conditions/conditions_sql.h"

#include "core/db/db_access.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

namespace ruzi {

namespace {

bool Connect(DbConnection& cn)
{
    if (DB_Connect(cn, DB_Path()))
        return true;
    DB_Connect_Error();
    return false;
}

// Reads the columns prefix1 to prefix6, for example TNo1..TNo6 or sa1..sa6, converting each
// variant to int through VarNum.
SixNumbers RowNumbers(const Recordset& rs, const QString& prefix)
{
    SixNumbers no{};
    for (int k = 0; k < 6; ++k)
        no[static_cast<size_t>(k)] = static_cast<int>(VarNum(rs.value(prefix + QString::number(k + 1))));
    return no;
}

// Only the digits of a partial pattern reach the filter text.
QString Digits(const QString& text)
{
    QString d;
    for (QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

// The list starts with an empty item so that position 0 of the combo stays blank. Rows arrive most
// frequent first through the Cnt DESC order, and each row's count is taken from its cnt column.
bool ReadPatternItems(const QString& query, const QString& column, const QString& filter, QStringList& items)
{
    DbConnection cn;
    if (!Connect(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, query, QString(), filter, QStringLiteral("Cnt DESC"), false))
        return false;
    items.clear();
    items << QString();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        items << Pattern_Item(rs.text(column), static_cast<qint64>(VarNum(rs.value(QStringLiteral("cnt")))));
    return true;
}

// The draws of the period, newest first.
bool openPeriodNewestFirst(DbConnection& cn, Recordset& rs)
{
    return Connect(cn) && DB_Table_Open(cn, rs, QStringLiteral("Q_Data_Disp"), QString(), QString(),
                                        QStringLiteral("Time_No DESC"), false);
}

}  // namespace

bool Read_Period_Draws(std::vector<SixNumbers>& newestFirst)
{
    DbConnection cn;
    Recordset rs;
    if (!openPeriodNewestFirst(cn, rs))
        return false;
    newestFirst.clear();
    // recordCount only sizes the reservation; the loop alone decides how many draws are pushed.
    newestFirst.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        newestFirst.push_back(RowNumbers(rs, QStringLiteral("TNo")));
        DoEvents();
    }
    return true;
}

bool readRunDraws(std::vector<RunDraw>& newestFirst)
{
    DbConnection cn;
    Recordset rs;
    if (!openPeriodNewestFirst(cn, rs))
        return false;
    newestFirst.clear();
    newestFirst.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        RunDraw d;
        d.timeNo = static_cast<int>(VarNum(rs.value(QStringLiteral("Time_No"))));
        d.no = RowNumbers(rs, QStringLiteral("TNo"));
        d.pattern = rs.text(QStringLiteral("Pattern"));
        d.apattern = rs.text(QStringLiteral("APattern"));
        newestFirst.push_back(std::move(d));
    }
    return true;
}

bool Build_Susa_Table()
{
    DbConnection cn;
    if (!Connect(cn))
        return false;
    // The drop's result is not tested, so a table that does not exist yet does not stop the
    // rebuild.
    DB_Table_Drop(cn, QStringLiteral("Susa1_Data"));
    QString select = QStringLiteral("SELECT ");
    // Builds TNo2 - TNo1 AS sa1 up to TNo6 - TNo5 AS sa5; sa6 is then TNo6 - TNo1, the last number
    // minus the first.
    for (int i = 1; i <= 5; ++i)
        select += QStringLiteral("TNo%1 - TNo%2 AS sa%2, ").arg(i + 1).arg(i);
    select += QStringLiteral("TNo6 - TNo1 AS sa6, Time_No FROM q_past_data");
    const QString sql = QStringLiteral(
                            "CREATE TABLE Susa1_Data (sa1 INTEGER, sa2 INTEGER, sa3 INTEGER, sa4 INTEGER, "
                            "sa5 INTEGER, sa6 INTEGER, Time_No INTEGER); "
                            "INSERT INTO Susa1_Data (sa1, sa2, sa3, sa4, sa5, sa6, Time_No) ") +
                        select;
    // The create and the insert run as one SQL text inside the transaction; commit is reached only
    // if execution succeeded, otherwise the transaction object leaves scope uncommitted.
    DbTransaction tx(cn, QStringLiteral("数差テーブル作成"));
    return DB_SQL_Exec(cn, sql, QString()) && tx.commit();
}

bool Read_Susa_Rows(std::vector<SixNumbers>& rows)
{
    DbConnection cn;
    if (!Connect(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Susa1_Data"), QString(), QString(),
                       QStringLiteral("sa1,sa2,sa3,sa4,sa5,sa6,Time_No"), false))
        return false;
    rows.clear();
    rows.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        rows.push_back(RowNumbers(rs, QStringLiteral("sa")));
        DoEvents();
    }
    return true;
}

const std::array<PositionListDef, 11>& Position_List_Defs()
{
    static const std::array<PositionListDef, 11> defs{{
        {Ctl::cmb5Ren_Kurai, 4},
        {Ctl::cmb51tobi_Kurai, 5},
        {Ctl::cmb52tobi_Kurai, 6},
        {Ctl::cmb6Sosu_Kurai, 1},
        {Ctl::cmb11Ods_Kurai, 2},
        {Ctl::cmb14Shimo_Kurai, 3},
        {Ctl::cmb18Slide_Kurai, 8},
        {Ctl::cmb20Wa1_Kurai, 9},
        {Ctl::cmb21Wa2_Kurai, 10},
        {Ctl::cmb22Wa3_Kurai, 11},
        {Ctl::cmb23Wa4_Kurai, 12},
    }};
    return defs;
}

bool Read_Position_Items(std::array<QStringList, 11>& items)
{
    DbConnection cn;
    if (!Connect(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("KuraiA_Data"), QString(), QString(), QStringLiteral("wNo"), false))
        return false;
    for (QStringList& list : items)
        list.clear();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // Every row is offered to all eleven lists. A row whose Kurai<n>w column is empty adds
        // nothing to that list, so the lists can end up with different lengths. With attribute 4
        // (cmb5Ren_Kurai), the item comes from Kurai4 and its count from wCnt4.
        for (size_t i = 0; i < items.size(); ++i) {
            const QString n = QString::number(Position_List_Defs()[i].attribute);
            if (rs.text(QStringLiteral("Kurai") + n + QLatin1Char('w')).isEmpty())
                continue;
            items[i] << Kurai_Item(rs.text(QStringLiteral("Kurai") + n),
                                   static_cast<qint64>(VarNum(rs.value(QStringLiteral("wCnt") + n))));
        }
        DoEvents();
    }
    return true;
}

bool Read_APattern_Items(const QString& partialItem, QStringList& items)
{
    // An item containing 先頭に filters on the digits of its first two characters as a prefix match
    // (Like '12%'). Any other item filters on the digits of its first three characters anywhere in
    // the pattern (like '%000%').
    const QString filter = partialItem.contains(QStringLiteral("先頭に"))
                               ? QStringLiteral("APattern Like '%1%'").arg(Digits(partialItem.left(2)))
                               : QStringLiteral("APattern like '%%1%'").arg(Digits(partialItem.left(3)));
    return ReadPatternItems(QStringLiteral("Q_past_data_APattern"), QStringLiteral("APattern"), filter, items);
}

bool Read_Pattern_Items(const std::vector<int>& oddCounts, QStringList& items)
{
    // Each odd count adds an "(Ods_Cnt = n)" clause, and the clauses are joined with or: {2,3}
    // gives "(Ods_Cnt = 2) or (Ods_Cnt = 3)". An empty vector gives an empty filter.
    QStringList parts;
    for (int i : oddCounts)
        parts << QStringLiteral("(Ods_Cnt = %1)").arg(i);
    return ReadPatternItems(QStringLiteral("Q_past_data_Pattern"), QStringLiteral("Pattern"),
                            parts.join(QStringLiteral(" or ")), items);
}

}  // namespace ruzi
