/*
 * Writes the count tables of the odd/even, set-ball and area tabs as CSV. The tab calls
 * patternCsvOrder to turn its grid's sort state into an ORDER BY text. It builds the title from
 * the period and the filter text, then hands an open record set to writePatternCsv. That function
 * picks a head-and-line pair by grid and writes the head once, then one line per record. It stops
 * at the first write that fails.
 */
#include "tabs_pattern/pattern_csv.h"

#include "core/csv/csv_writer.h"
#include "core/db/db_access.h"
#include "platform/ui_service.h"
#include "tabs_pattern/pattern_sql.h"

#include <QStringList>

namespace ruzi {

QString patternCsvOrder(StatGrid grid, int sortedCol, int sortCode)
{
    const QString key = QString::fromLatin1(patternQuery(grid).keyField);
    // Column 2 is the count column. For example, code 4 gives "Cnt DESC, Pattern" and any other
    // code gives "Cnt ASC, Pattern". Equal counts always follow the value in ascending order.
    if (sortedCol == 2)
        return (sortCode == 4 ? QStringLiteral("Cnt DESC, ") : QStringLiteral("Cnt ASC, ")) + key;
    // For the value column only code 8 sorts descending. For example, the SetBall key with code 8
    // gives "SetBall DESC".
    return key + (sortCode == 8 ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

QString patternCsvTitle(const QString& kikan, const QString& odsCntText)
{
    QString t = kikan + QStringLiteral("－奇数偶数パターン出現回数");
    // The odd-count text goes into the title only when a filter is set. For example, "3" adds
    // "(奇数3個分)".
    if (!odsCntText.isEmpty())
        t += QStringLiteral("(奇数") + odsCntText + QStringLiteral("個分)");
    return t;
}

QString setBallCsvTitle(const QString& kikan) { return kikan + QStringLiteral("－セット球使用回数"); }

QString apatternCsvTitle(const QString& kikan, const QString& areaText)
{
    QString t = kikan + QStringLiteral("－エリアパターン出現回数");
    if (!areaText.isEmpty())
        t += QStringLiteral("(") + areaText + QStringLiteral("分)");
    return t;
}

bool Pattern_Out_Head(CsvWriter& w, const QString& title)
{
    return w.textLine({title}) &&
           w.textLine({QStringLiteral("【パターン】"), QStringLiteral("【奇数数】"), QStringLiteral("【回数】"),
                       QStringLiteral("【最新回数】")});
}

bool Pattern_Out_Line(CsvWriter& w, const Recordset& rs)
{
    const QString pattern = rs.text(QStringLiteral("Pattern"));
    return w.text(pattern)
        .number(static_cast<int>(pattern.count(QStringLiteral("■"))))
        .value(rs.value(QStringLiteral("Cnt")))
        .value(rs.value(QStringLiteral("Time_No")))
        .endLine();
}

bool SetBall_Out_Head(CsvWriter& w, const QString& title)
{
    return w.textLine({title}) && w.textLine({QStringLiteral("【セット球】"), QStringLiteral("【回数】")});
}

bool SetBall_Out_Line(CsvWriter& w, const Recordset& rs)
{
    return w.value(rs.value(QStringLiteral("SetBall"))).value(rs.value(QStringLiteral("Cnt"))).endLine();
}

bool APattern_Out_Head(CsvWriter& w, const QString& title)
{
    return w.textLine({title}) &&
           w.textLine({QStringLiteral("【パターン】"), QStringLiteral("【回数】"), QStringLiteral("【最新回数】")});
}

bool APattern_Out_Line(CsvWriter& w, const Recordset& rs)
{
    const QString digits = rs.text(QStringLiteral("APattern"));
    // Each character of the area pattern becomes one field joined by "-". For example, "011234"
    // becomes "0-1-1-2-3-4".
    QStringList parts;
    for (const QChar c : digits)
        parts << QString(c);
    return w.text(parts.join(QLatin1Char('-')))
        .value(rs.value(QStringLiteral("Cnt")))
        .value(rs.value(QStringLiteral("Time_No")))
        .endLine();
}

bool writePatternCsv(CsvWriter& w, StatGrid grid, const QString& title, Recordset& rs)
{
    using Head = bool (*)(CsvWriter&, const QString&);
    using Line = bool (*)(CsvWriter&, const Recordset&);
    // Every grid other than SetBall and APattern, the AVR grid included, gets the odd/even head
    // and line.
    Head head = Pattern_Out_Head;
    Line line = Pattern_Out_Line;
    if (grid == StatGrid::SetBall) {
        head = SetBall_Out_Head;
        line = SetBall_Out_Line;
    } else if (grid == StatGrid::APattern) {
        head = APattern_Out_Head;
        line = APattern_Out_Line;
    }
    if (!head(w, title))
        return false;
    // moveFirst rewinds the record set, so its position on entry does not matter.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (!line(w, rs))
            return false;
        DoEvents();
    }
    return true;
}

}  // namespace ruzi
