/*
 * Turns a drill-down kind and its chosen value or average range into a chain of SQL views that
 * ends in Q_past_data_Next_APattern_Sum, creates them, and reads that result back sorted. The kind
 * table gives each kind its name and its source, and the source decides which input is checked.
 * Each view selects from those before it by name, so the list's order is the order of creation.
 * The tallied column is always named APattern and the count cnt, so one reader serves every kind.
 */
#include "tabs_pattern/drill_sql.h"

#include "core/db/db_access.h"
#include "core/db/db_read_view.h"

#include <array>

namespace ruzi {

namespace {

// One row of the kind table: the kind, the name it is stored and compared under, and the source of
// its input.
struct KindInfo {
    DrillKind kind;
    const char* name;
    DrillSource source;
};

constexpr std::array<KindInfo, 9> kKinds{{
    {DrillKind::Pattern, "Pattern", DrillSource::OddEvenPattern},
    {DrillKind::Pattern_APattern, "Pattern_APattern", DrillSource::OddEvenPattern},
    {DrillKind::Pattern_AVR, "Pattern_AVR", DrillSource::OddEvenPattern},
    {DrillKind::APattern, "APattern", DrillSource::AreaPattern},
    {DrillKind::APattern_Pattern, "APattern_Pattern", DrillSource::AreaPattern},
    {DrillKind::APattern_AVR, "APattern_AVR", DrillSource::AreaPattern},
    {DrillKind::AVR_Pattern, "AVR_Pattern", DrillSource::AverageRange},
    {DrillKind::AVR_APattern, "AVR_APattern", DrillSource::AverageRange},
    {DrillKind::AVR_No, "AVR_No", DrillSource::AverageRange},
}};

const KindInfo& info(DrillKind kind)
{
    for (const KindInfo& k : kKinds)
        if (k.kind == kind)
            return k;
    // A kind outside the table falls back to the first row, Pattern.
    return kKinds[0];
}

// The tally of `column` of `source` under the name APattern, largest count first; equal
// counts by the value, so that the order does not depend on the engine's plan.
QString sumSql(const QString& source, const QString& column)
{
    // Example: source Q_past_data_T_Pattern and column APattern select
    // Q_past_data_T_Pattern.APattern AS APattern with Sum(1) AS cnt, grouped by that column.
    return QStringLiteral("SELECT %1.%2 AS APattern, Sum(1) AS cnt FROM %1 GROUP BY %1.%2 "
                          "ORDER BY Sum(1) DESC, %1.%2")
        .arg(source, column);
}

// The draws of Q_past_data that follow a draw of the T view by number.
QString nextSql(const QString& tView)
{
    // With TNo holding Time_No + 1, the join gives the draw after each matching draw; the WHERE
    // drops rows for which no such draw exists.
    return QStringLiteral("SELECT Q_past_data.* FROM %1 LEFT JOIN Q_past_data ON %1.TNo = "
                          "Q_past_data.Time_No WHERE (Q_past_data.Time_No IS NOT NULL)")
        .arg(tView);
}

QString rangeCond(int avrS, int avrE)
{
    // Example: 10 and 15 give "(Avr >= 10) AND (Avr <= 15)".
    return QStringLiteral("(Avr >= %1) AND (Avr <= %2)").arg(avrS).arg(avrE);
}

const QString kResult = QStringLiteral("Q_past_data_Next_APattern_Sum");

}  // namespace

QString drillKindName(DrillKind kind) { return QString::fromLatin1(info(kind).name); }

// Exact, case-sensitive match; kind is left untouched when false is returned.
bool drillKindFromName(const QString& name, DrillKind& kind)
{
    for (const KindInfo& k : kKinds) {
        if (name == QLatin1String(k.name)) {
            kind = k.kind;
            return true;
        }
    }
    return false;
}

DrillSource drillSource(DrillKind kind) { return info(kind).source; }

bool isOddEvenPattern(const QString& v)
{
    // Exactly six UTF-16 units, each ■ or □.
    if (v.size() != 6)
        return false;
    for (QChar c : v)
        if (c != QChar(u'■') && c != QChar(u'□'))
            return false;
    return true;
}

bool isAreaPattern(const QString& v)
{
    // Exactly six digits from 0 to 4.
    if (v.size() != 6)
        return false;
    for (QChar c : v)
        if (c < QLatin1Char('0') || c > QLatin1Char('4'))
            return false;
    return true;
}

// Example: 3 and 3 pass; 10 and 5, or an end above 40, fail.
bool isAverageRange(int avrS, int avrE) { return 3 <= avrS && avrS <= avrE && avrE <= 40; }

std::vector<DrillView> drillViews(DrillKind kind, const QString& value, int avrS, int avrE)
{
    // Only the input the kind's source uses is checked; a failed check gives an empty list, which
    // buildDrillViews treats as failure.
    switch (drillSource(kind)) {
    case DrillSource::OddEvenPattern:
        if (!isOddEvenPattern(value))
            return {};
        break;
    case DrillSource::AreaPattern:
        if (!isAreaPattern(value))
            return {};
        break;
    case DrillSource::AverageRange:
        if (!isAverageRange(avrS, avrE))
            return {};
        break;
    }
    // All three conditions are built for every kind, but each case uses only its own.
    const QString pat = QStringLiteral("(Pattern = '%1')").arg(value);
    const QString apat = QStringLiteral("(APattern = '%1')").arg(value);
    const QString range = rangeCond(avrS, avrE);
    const QString tP = QStringLiteral("Q_past_data_T_Pattern");
    const QString tA = QStringLiteral("Q_past_data_T_APattern");
    switch (kind) {
    case DrillKind::Pattern:
        // Pattern: the draws with the pattern, their next draws, then the tally of those next
        // draws' patterns.
        return {{tP, QStringLiteral("SELECT Time_No + 1 AS TNo, Pattern FROM Q_Data_Disp WHERE ") + pat},
                {QStringLiteral("Q_past_data_Next_Pattern"), nextSql(tP)},
                {kResult, sumSql(QStringLiteral("Q_past_data_Next_Pattern"), QStringLiteral("Pattern"))}};
    case DrillKind::Pattern_APattern:
        // Without + 1 the tally is over the same draws, here of their area patterns; the view name
        // tP is reused with this content.
        return {{tP, QStringLiteral("SELECT Time_No AS TNo, APattern FROM Q_Data_Disp WHERE ") + pat},
                {kResult, sumSql(tP, QStringLiteral("APattern"))}};
    case DrillKind::Pattern_AVR: {
        const QString t = QStringLiteral("Q_past_data_T_Pattern_AVR");
        return {{t, QStringLiteral("SELECT Time_No AS TNo, Avr FROM Q_Data_Disp WHERE ") + pat},
                {kResult, sumSql(t, QStringLiteral("Avr"))}};
    }
    case DrillKind::APattern:
        return {{tA, QStringLiteral("SELECT Time_No + 1 AS TNo, APattern FROM Q_Data_Disp WHERE ") + apat},
                {QStringLiteral("Q_past_data_Next_APattern"), nextSql(tA)},
                {kResult, sumSql(QStringLiteral("Q_past_data_Next_APattern"), QStringLiteral("APattern"))}};
    case DrillKind::APattern_Pattern:
        // The condition is the draw's area pattern; its odd/even pattern goes out as APattern.
        return {{tA, QStringLiteral("SELECT Time_No AS TNo, Pattern AS APattern FROM Q_Data_Disp WHERE ") + apat},
                {kResult, sumSql(tA, QStringLiteral("APattern"))}};
    case DrillKind::APattern_AVR: {
        const QString t = QStringLiteral("Q_past_data_T_APattern_AVR");
        return {{t, QStringLiteral("SELECT Time_No AS TNo, Avr AS Avr FROM Q_Data_Disp WHERE ") + apat},
                {kResult, sumSql(t, QStringLiteral("Avr"))}};
    }
    case DrillKind::AVR_Pattern: {
        const QString t = QStringLiteral("Q_past_data_T_AVR_Pattern");
        return {{t, QStringLiteral("SELECT Time_No AS TNo, Pattern AS Pattern FROM Q_Data_Disp WHERE ") + range},
                {kResult, sumSql(t, QStringLiteral("Pattern"))}};
    }
    case DrillKind::AVR_APattern: {
        const QString t = QStringLiteral("Q_past_data_T_AVR_APattern");
        return {{t, QStringLiteral("SELECT Time_No AS TNo, APattern AS APattern FROM Q_Data_Disp WHERE ") + range},
                {kResult, sumSql(t, QStringLiteral("APattern"))}};
    }
    case DrillKind::AVR_No: {
        // The six position views are named from this name with 1 to 6 appended, and the name
        // itself is reused for their union.
        const QString t = QStringLiteral("Q_past_data_T_AVR_APattern");
        std::vector<DrillView> out;
        QStringList parts;
        for (int n = 1; n <= 6; ++n) {
            const QString pos = t + QString::number(n);
            // Example: n = 3 gives "printf('%02d', TNo3) AS APattern", the third number as two
            // digits.
            out.push_back({pos, QStringLiteral("SELECT Time_No, printf('%02d', TNo%1) AS APattern "
                                               "FROM Q_Data_Disp WHERE ")
                                        .arg(n) + range});
            parts << QStringLiteral("SELECT * FROM ") + pos;
        }
        // UNION ALL keeps duplicates, so each number counts once for every draw and position it
        // appears in.
        out.push_back({t, parts.join(QStringLiteral(" UNION ALL "))});
        out.push_back({kResult, sumSql(t, QStringLiteral("APattern"))});
        return out;
    }
    }
    // Reached only for a kind outside the switch.
    return {};
}

bool buildDrillViews(DrillKind kind, const QString& value, int avrS, int avrE)
{
    const std::vector<DrillView> views = drillViews(kind, value, avrS, avrE);
    // An empty list means the input failed its check; no view is created.
    if (views.empty())
        return false;
    // Views are created in list order, each on its own connection; the first failure stops the
    // loop and leaves the views made so far.
    for (const DrillView& v : views) {
        DbConnection cn;
        if (!connectOrReport(cn))
            return false;
        if (!DB_Read_View_Create(cn, v.sql, v.name))
            return false;
    }
    return true;
}

QString drillResultOrder(int sortCol, int sortCode)
{
    // Column 2 sorts by count, descending for code 4 and ascending otherwise; every other column
    // sorts by the value, descending for code 8.
    if (sortCol == 2)
        return sortCode == 4 ? QStringLiteral("Cnt DESC") : QStringLiteral("Cnt ASC");
    return sortCode == 8 ? QStringLiteral("APattern DESC") : QStringLiteral("APattern ASC");
}

bool readDrillResult(const QString& order, std::vector<DrillRow>& rows)
{
    rows.clear();
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    Recordset rs;
    // Equal counts keep the order of the value, whatever plan the engine picks.
    const QString full = order.startsWith(QLatin1String("Cnt")) ? order + QStringLiteral(", APattern") : order;
    if (!DB_Table_Open(cn, rs, kResult, QStringLiteral("Q"), QString(), full, false))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back({rs.text(QStringLiteral("APattern")), rs.value(QStringLiteral("cnt")).toInt()});
    return true;
}

}  // namespace ruzi
