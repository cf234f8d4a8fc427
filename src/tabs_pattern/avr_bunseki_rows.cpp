/*
 * Builds the texts of the average analysis window from the picked kind, reads its two queries,
 * scales the counts into bar heights and writes its CSV lines. Caption and legend both look the
 * kind up in kPlain first; "No" and every other kind fall through to texts built by hand. Each
 * reader opens its own connection per call and returns false on a database failure. The rows from
 * readAvrBunsekiGraph feed both avrBunsekiBarHeights and AVR_Bunseki_Out_Line.
 */
#include "tabs_pattern/avr_bunseki_rows.h"

#include "core/csv/csv_writer.h"
#include "core/db/db_access.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ruzi {

namespace {

// One row per plain kind: the Bunseki_Target text it must equal exactly, then its caption prefix
// and legend as UTF-8 literals, which are decoded with fromUtf8 when used.
struct TargetText {
    const char* target;
    const char* prefix;  // the caption up to the value, ending in an ideographic blank
    const char* legend;
};

// The kinds whose caption is prefix & value & "の分析結果". "No" and "Aisyo" are built apart.
constexpr std::array<TargetText, 9> kPlain{{
    {"AVR", "【平均値出現回数】　", "次回平均値の出現回数"},
    {"Pattern", "【奇数偶数パターン出現回数】　", "当該パターンの平均値出現回数"},
    {"APattern", "【エリアパターン出現回数】　", "当該パターンの平均値出現回数"},
    {"SetBall", "【セット球出現回数】　", "当該セット球の平均値出現回数"},
    {"Shimo", "【下１桁出現回数】　", "当該桁平均値の出現回数"},
    {"Wa", "【和１出現回数】　", "当該桁平均値の出現回数"},
    {"Wa2", "【和２出現回数】　", "当該桁平均値の出現回数"},
    {"Wa3", "【和３出現回数】　", "当該桁平均値の出現回数"},
    {"Wa4", "【和４出現回数】　", "当該桁平均値の出現回数"},
}};

// Linear, case-sensitive search over the nine rows; nullptr means "No" or a compatibility kind,
// which the callers handle themselves.
const TargetText* plainText(const QString& target)
{
    for (const TargetText& t : kPlain)
        if (target == QLatin1String(t.target))
            return &t;
    return nullptr;
}

// The opening of the base number's part for Aisyo_Syu 1 to 4, ending in "(" that the caption
// closes; any other value gives an empty string, which drops the base part from the caption.
QString aisyoBaseWord(int aisyoSyu)
{
    switch (aisyoSyu) {
    case 1: return QStringLiteral("単(");
    case 2: return QStringLiteral("連(");
    case 3: return QStringLiteral("1飛(");
    case 4: return QStringLiteral("2飛(");
    default: break;
    }
    return {};
}

// The suffix shared by every caption.
const QString kOf = QStringLiteral("の分析結果");

}  // namespace

QString avrBunsekiCaption(const AvrBunsekiChoice& c)
{
    if (const TargetText* t = plainText(c.target))
        return QString::fromUtf8(t->prefix) + c.value + kOf;
    if (c.target == QLatin1String("No"))
        return QStringLiteral("【数字別出現回数】　") + c.optionCaption + QStringLiteral("(") + c.value +
               QStringLiteral(")") + kOf;
    // Any other kind is the compatibility tab's.
    const QString word = aisyoBaseWord(c.aisyoSyu);
    // Example: aisyoSyu 1 and aisyoBase "22" give "単(22),"; with aisyoSyu 0 the caption goes
    // straight from the blank to the partner's option caption.
    const QString base = word.isEmpty() ? QString() : word + c.aisyoBase + QStringLiteral("),");
    return QStringLiteral("【数字別相性】　") + base + c.optionCaption + QStringLiteral("(") + c.value +
           QStringLiteral(")") + kOf;
}

QString avrBunsekiLegend(const QString& target)
{
    if (const TargetText* t = plainText(target))
        return QString::fromUtf8(t->legend);
    return QStringLiteral("当該数字を含む時の平均値出現回数");  // "No" and "Aisyo"
}

bool readAvrBunsekiAny(bool& any)
{
    // Reset first, so a failed read also leaves any false.
    any = false;
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_AVR_Bunseki_Sum"), QString(), QString(),
                       QStringLiteral("Cnt DESC"), false))
        return false;
    // Right after opening, eof means the query gave no record; the sort order plays no part in
    // this test.
    any = !rs.eof();
    return true;
}

bool readAvrBunsekiGraph(std::vector<AvrBunsekiRow>& rows)
{
    // Cleared first, so a failure returns an empty vector rather than stale rows.
    rows.clear();
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_AVR_Bunseki_Graph"), QString(), QString(),
                       QStringLiteral("AVR"), false))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.push_back({rs.value(QStringLiteral("AVR")).toInt(), rs.value(QStringLiteral("wcnt"))});
    return true;
}

std::vector<int> avrBunsekiBarHeights(const std::vector<AvrBunsekiRow>& rows)
{
    // The first pass finds the largest count, which scales every bar. Example: counts 5 and 10
    // give heights 400 and 800.
    int max = 0;
    for (const AvrBunsekiRow& r : rows)
        max = std::max(max, r.wcnt.toInt());
    std::vector<int> heights;
    heights.reserve(rows.size());
    for (const AvrBunsekiRow& r : rows) {
        const int v = r.wcnt.toInt();
        // The max guard avoids a division by zero when every count is 0 or NULL; zero and negative
        // counts give a height of 0.
        heights.push_back(v <= 0 || max <= 0 ? 0 : static_cast<int>(std::lround(double(v) * 800 / max)));
    }
    return heights;
}

bool AVR_Bunseki_Out_Head(CsvWriter& w, const QString& caption, const QString& legend)
{
    // The && stops after a failed title line, so the heading line is not written then.
    return w.textLine({caption, legend}) &&
           w.textLine({QStringLiteral("【平均値】"), QStringLiteral("【回数】")});
}

bool AVR_Bunseki_Out_Line(CsvWriter& w, const AvrBunsekiRow& row)
{
    w.number(row.avr);
    // Both an invalid and a null variant are written through w.null().
    if (row.wcnt.isValid() && !row.wcnt.isNull())
        w.number(row.wcnt.toLongLong());
    else
        w.null();
    // Only the result of endLine is returned.
    return w.endLine();
}

}  // namespace ruzi
