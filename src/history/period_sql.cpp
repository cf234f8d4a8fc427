#include "history/period_sql.h"

#include <QStringList>

namespace ruzi {

namespace {

QString Tno(int k) { return QStringLiteral("TNo%1").arg(k); }

// Pattern, APattern and Ods_Cnt over the six numbers, then the table.
QString DerivedColumns()
{
    QStringList pattern, area, odd;
    for (int k = 1; k <= 6; ++k) {
        pattern << QStringLiteral("(CASE WHEN (%1 % 2) = 0 THEN '□' ELSE '■' END)").arg(Tno(k));
        area << QStringLiteral("(CAST(%1 AS INTEGER) / 10)").arg(Tno(k));
        odd << QStringLiteral("(CASE WHEN (%1 % 2) = 0 THEN 0 ELSE 1 END)").arg(Tno(k));
    }
    return pattern.join(QStringLiteral(" || ")) + QStringLiteral(" AS Pattern, ") +
           area.join(QStringLiteral(" || ")) + QStringLiteral(" AS APattern, ") +
           odd.join(QStringLiteral(" + ")) + QStringLiteral(" AS Ods_Cnt FROM past_data INDEXED BY past_data_newest ");
}

}  // namespace

// The view has no ORDER BY and no LIMIT: the engine then merges it into the queries that
// read it (counts, joins, ordered reads) instead of working out every column of every
// draw again for each of them. A plain read still sees the draws newest first, the order
// of the index it is read through; the index is usable (and so allowed) only with a
// condition on Time_No, which every kind has: the newest `recent` draws are those from
// the recent-th newest on, the other kinds start at the first draw.
QString Q_Past_Data_Sql(const PeriodChoice& period)
{
    const QString head = QStringLiteral("SELECT *, ") + DerivedColumns();
    const QString fromFirst = QStringLiteral("Time_No >= (SELECT MIN(Time_No) FROM past_data)");
    switch (period.kind) {
    case PeriodKind::MonthWeek: {
        QString sql = head + QStringLiteral("WHERE ") + fromFirst +
                      QStringLiteral(" AND (CAST(strftime('%m', YMD) AS INTEGER) = %1)").arg(period.month);
        if (period.week != 0)
            sql += QStringLiteral(" AND (((CAST(strftime('%d', YMD) AS INTEGER) - 1) / 7 + 1) = %1)")
                       .arg(period.week);
        return sql;
    }
    case PeriodKind::Average:
        return head + QStringLiteral("WHERE ") + fromFirst + QStringLiteral(" AND (Avr = %1)").arg(period.avr);
    case PeriodKind::All:
    case PeriodKind::Recent:
        break;
    }
    if (period.recent <= 0)  // as the engine reads LIMIT: 0 keeps no draw, a negative one every draw
        return head + QStringLiteral("ORDER BY Time_No DESC LIMIT %1").arg(period.recent);
    return head + QStringLiteral("WHERE Time_No >= IFNULL((SELECT Time_No FROM past_data ORDER BY Time_No DESC "
                                 "LIMIT 1 OFFSET %1), (SELECT MIN(Time_No) FROM past_data))")
                      .arg(period.recent - 1);
}

// Newest first as Q_past_data, without an ORDER BY of its own for the same reason. Each
// mark reads its number's column once.
QString Q_Data_Disp_Sql()
{
    QString sql = QStringLiteral("SELECT Time_No, YMD, ");
    for (int n = 1; n <= 43; ++n) {
        const QString nn = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        sql += QStringLiteral("CASE No%1 WHEN 0 THEN '◎' WHEN 1 THEN '%2' ELSE '' END AS wno%1, ")
                   .arg(nn)
                   .arg(n);
    }
    return sql + QStringLiteral("Avr, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, Pattern, APattern, "
                                "SetBall FROM Q_past_data");
}

std::vector<ViewDef> Count_Query_Defs()
{
    return {
        {QStringLiteral("Q_past_data_AVRW"),
         QStringLiteral("SELECT Avr, Sum(1) AS Cntw FROM Q_past_data GROUP BY Avr")},
        {QStringLiteral("Q_past_data_AVR"),
         QStringLiteral("SELECT avr.AVR AS AVR, IFNULL(Q_past_data_AVRW.Cntw, 0) AS Cnt "
                        "FROM avr LEFT JOIN Q_past_data_AVRW ON avr.AVR = Q_past_data_AVRW.Avr")},
        {QStringLiteral("Q_past_data_Patternw"),
         QStringLiteral("SELECT Pattern, Sum(1) AS Cntw, Max(Time_No) AS Time_Now "
                        "FROM Q_past_data GROUP BY Pattern")},
        {QStringLiteral("Q_past_data_Pattern"),
         QStringLiteral("SELECT pattern.Pattern AS Pattern, pattern.Ods_Cnt AS Ods_Cnt, "
                        "IFNULL(Q_past_data_Patternw.Cntw, 0) AS Cnt, "
                        "IFNULL(Q_past_data_Patternw.Time_Now, 0) AS Time_No "
                        "FROM pattern LEFT JOIN Q_past_data_Patternw "
                        "ON pattern.Pattern = Q_past_data_Patternw.Pattern")},
        {QStringLiteral("Q_past_data_APatternw"),
         QStringLiteral("SELECT APattern, Sum(1) AS Cntw, Max(Time_No) AS Time_Now "
                        "FROM Q_past_data GROUP BY APattern")},
        {QStringLiteral("Q_past_data_APattern"),
         QStringLiteral("SELECT apattern.APattern AS APattern, "
                        "substr(apattern.APattern, 1, 2) AS APattern1, "
                        "IFNULL(Q_past_data_APatternw.Cntw, 0) AS Cnt, "
                        "IFNULL(Q_past_data_APatternw.Time_Now, 0) AS Time_No "
                        "FROM apattern LEFT JOIN Q_past_data_APatternw "
                        "ON apattern.APattern = Q_past_data_APatternw.APattern")},
        {QStringLiteral("Q_past_data_SetBall"),
         // Draws whose set ball is unknown are not a set ball of their own.
         QStringLiteral("SELECT SetBall, Sum(1) AS Cnt FROM Q_past_data "
                        "WHERE SetBall IS NOT NULL AND SetBall <> '' GROUP BY SetBall")},
    };
}

}  // namespace ruzi
