/*
 * Builds the SQL text and bound values that write one draw into past_data, and reads a draw back.
 * Past_Data_Insert_Sql and Past_Data_Values must list the same 55 columns in the same order:
 * Time_No, YMD, Total, Avr, the six numbers, the bonus, 43 flags and the set ball.
 */
#include "shell/draw_store.h"

#include <QVariant>

#include <algorithm>

namespace ruzi {

namespace {

// Zero-padded to two digits: 7 gives "No07", 43 gives "No43".
QString FlagColumn(int n) { return QStringLiteral("No%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

int DrawValues::total() const
{
    int sum = 0;
    for (int n : no)
        sum += n;
    return sum;
}

QString Past_Data_Insert_Sql(bool orReplace)
{
    QString cols = QStringLiteral("Time_No, YMD, Total, Avr, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    for (int n = 1; n <= 43; ++n) {
        cols += QStringLiteral(", ") + FlagColumn(n);
        marks += QStringLiteral(", ?");
    }
    cols += QStringLiteral(", SetBall");
    marks += QStringLiteral(", ?");
    return QStringLiteral("INSERT %1INTO past_data (%2) VALUES (%3)")
        .arg(orReplace ? QStringLiteral("OR REPLACE ") : QString(), cols, marks);
}

QVariantList Past_Data_Values(const DrawValues& d)
{
    // Avr uses integer division: numbers 1..6 total 21, giving Avr 3.
    QVariantList v{d.timeNo, d.ymd.toString(Qt::ISODate), d.total(), d.avr()};
    for (int n : d.no)
        v << n;
    v << d.bonus;
    for (int n = 1; n <= 43; ++n) {
        // A drawn number is tested before the bonus, so it gets 1 even when the bonus equals it; a
        // bonus of 0 matches no flag.
        if (std::find(d.no.begin(), d.no.end(), n) != d.no.end())
            v << 1;
        else if (n == d.bonus)
            v << 0;
        else
            v << QVariant();
    }
    // An empty set ball is bound as NULL rather than an empty text.
    v << (d.setBall.isEmpty() ? QVariant() : QVariant(d.setBall));
    return v;
}

DrawLookup Past_Data_Find(DbConnection& cn, qint64 timeNo, DrawValues* out)
{
    Recordset rs;
    if (!DB_SQL_Open(cn, rs,
                     QStringLiteral("SELECT Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, "
                                    "SetBall FROM past_data WHERE Time_No = ?"),
                     QVariantList{timeNo}, false))
        return DrawLookup::Failed;
    // No row gives Missing and leaves `out` untouched.
    if (rs.recordCount() == 0)
        return DrawLookup::Missing;
    if (out) {
        out->timeNo = rs.value(QStringLiteral("Time_No")).toLongLong();
        // left(10) keeps just yyyy-mm-dd when the stored text is longer.
        out->ymd = QDate::fromString(rs.text(QStringLiteral("YMD")).left(10), Qt::ISODate);
        for (int i = 0; i < 6; ++i)
            out->no[static_cast<size_t>(i)] = rs.value(QStringLiteral("TNo%1").arg(i + 1)).toInt();
        const QVariant b = rs.value(QStringLiteral("TNoB"));
        // A NULL bonus is read as 0.
        out->bonus = b.isValid() && !b.isNull() ? b.toInt() : 0;
        out->setBall = rs.text(QStringLiteral("SetBall"));
    }
    return DrawLookup::Found;
}

}  // namespace ruzi
