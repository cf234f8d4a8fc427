/*
 * Builds and runs the co-appearance query and turns its sums into bars. Q_Past_Data_Sum_Sql sums
 * each number's column over the draws that hold every pick; Co_Counts_Read creates that view for
 * Sel_No_TBL and reads its single row into CoCounts. Co_Bars then scales the counts, the average
 * and combination texts are plain helpers.
 */
#include "selection/co_graph_sql.h"

#include "core/db/db_read_view.h"
#include "core/db/jet_sql.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"
#include "selection/number_groups.h"

#include <algorithm>

namespace ruzi {

namespace {

// Two digits: 5 → "05", matching column names such as No05.
QString Nn(int n) { return Format(n, QStringLiteral("00")); }

bool Picked(const NumberGroup& six, int count, int n)
{
    // Only entries 1..count are considered, capped by the group's size.
    const int k = std::min<int>(count, static_cast<int>(six.size()) - 1);
    for (int i = 1; i <= k; ++i)
        if (six[static_cast<size_t>(i)] == n)
            return true;
    return false;
}

}  // namespace

QString Q_Past_Data_Sum_Sql(const NumberGroup& six, int count)
{
    QString sql = QStringLiteral("SELECT ");
    for (int n = 1; n <= 43; ++n)
        sql += QStringLiteral("Sum(No%1) AS No%1_G, ").arg(Nn(n));
    // Rec_Cnt is a constant column after the 43 sums.
    sql += QStringLiteral("1 AS Rec_Cnt FROM Q_past_data ");
    QString where;
    const int k = std::min<int>(count, static_cast<int>(six.size()) - 1);
    for (int i = 1; i <= k; ++i) {
        const int n = six[static_cast<size_t>(i)];
        // A 0 entry is an empty slot and adds no condition.
        if (n == 0)
            continue;
        if (!where.isEmpty())
            where += QStringLiteral(" AND ");
        where += QStringLiteral("(No%1 = 1)").arg(Nn(n));
    }
    if (!where.isEmpty())
        sql += QStringLiteral("WHERE ") + where + QLatin1Char(' ');
    // One row of sums over the matching draws, none when no draw matches.
    return sql + jet::kGroupAll;
}

bool Co_Counts_Read(CoCounts& out)
{
    // A database moved away is told as every connection tells it, before anything else.
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    // The counts are the window's own: the view is a temporary one of the connection,
    // which writes nothing of the file, so another program's read costs the click nothing.
    if (!DB_Read_View_Create(cn, Q_Past_Data_Sum_Sql(Sel_No_TBL, Sel_No_Cnt), QStringLiteral("Q_past_data_Sum")))
        return false;
    DoEvents();
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_past_data_Sum"), QString(), QString(), QString(), false))
        return false;
    CoCounts c;
    // With no matching draw there is no row, so hasRow stays false and every count stays 0.
    if (!rs.eof()) {
        c.hasRow = true;
        for (int n = 1; n <= 43; ++n)
            c.count[static_cast<size_t>(n)] =
                static_cast<int>(VarNum(rs.value(QStringLiteral("No%1_G").arg(Nn(n)))));
    }
    // `out` is assigned only after every step has succeeded.
    out = c;
    return true;
}

std::array<CoBar, 44> Co_Bars(const CoCounts& counts, const NumberGroup& six, int sixCount)
{
    std::array<CoBar, 44> bars{};
    if (!counts.hasRow)
        return bars;
    // The scale ignores picked numbers: every matching draw holds them, so their sums equal the
    // row count and would always be the largest.
    int scale = 0;
    for (int n = 1; n <= 43; ++n)
        if (!Picked(six, sixCount, n))
            scale = std::max(scale, counts.count[static_cast<size_t>(n)]);
    for (int n = 1; n <= 43; ++n) {
        const int c = counts.count[static_cast<size_t>(n)];
        if (c == 0 || Picked(six, sixCount, n) || scale == 0)
            continue;
        CoBar& b = bars[static_cast<size_t>(n)];
        b.visible = true;
        b.count = c;
        // A count of 3 with scale 8 gives 3 / 8 × 800 = 300 twips; exact halves round to the even
        // value.
        b.heightTwips = static_cast<int>(RoundHalfEven(static_cast<double>(c) / scale * 800.0));
    }
    return bars;
}

QString Combination_Count_Text(int picked)
{
    return QStringLiteral("組合数 : ") +
           Format(NumberGroups::Combination_Count(picked), QStringLiteral("#,##0"));
}

int Picks_Average(const NumberGroup& six, int count)
{
    const int k = std::min<int>(count, static_cast<int>(six.size()) - 1);
    if (k <= 0)
        return -1;
    int sum = 0;
    for (int i = 1; i <= k; ++i)
        sum += six[static_cast<size_t>(i)];
    // Integer division truncates: picks 5, 12 and 20 give 37 / 3 = 12.
    return sum / k;
}

}  // namespace ruzi
