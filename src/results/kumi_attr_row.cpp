/*
 * Writes the two kinds of combination CSV rows from attributes computed in memory.
 * kumiKeyAttributes parses the key into six numbers and runs analyseNumbers against the context's
 * draws. Both row writers call it first and write nothing for a bad key. The intervals helper,
 * shared by both rows, appends one gap cell per number from the period history and then a closing
 * empty cell.
 */
#include "results/kumi_attr_row.h"

#include "core/attributes/attribute_texts.h"
#include "results/result_store.h"

namespace ruzi {

namespace {

// Positions in kumiAttrTexts().
constexpr int kOddCell = 7;      // 【奇数】, then its 位
constexpr int kDoublesCell = 18;  // 【倍数】
constexpr int kSwapsCell = 19;    // 【前後入替】

void intervals(CsvWriter& w, const KumiAttrContext& ctx, const ComboAttributes& c)
{
    for (int n : c.numbers) {
        const std::optional<int> gap = ctx.history ? ctx.history->interval(n, ctx.nowTime) : std::nullopt;
        if (gap)
            w.number(*gap);
        else
            w.text(QString());
    }
    w.text(QString());
}

}  // namespace

bool kumiKeyAttributes(const QString& key, const KumiAttrContext& ctx, ComboAttributes& out)
{
    std::array<int, 6> no{};
    if (!kumiKeyNumbers(key, no))
        return false;
    out = analyseNumbers(no, ctx.hitDraw, ctx.sumDraw);
    return true;
}

bool Kumi_Attr_Row(CsvWriter& w, const KumiAttrContext& ctx, int index, const QString& key)
{
    ComboAttributes c;
    if (!kumiKeyAttributes(key, ctx, c))
        return false;
    w.number(ctx.nowTime).number(index + 1).text(key);
    for (const QString& cell : kumiAttrTexts(c))
        w.text(cell);
    intervals(w, ctx, c);
    return w.endLine();
}

bool kumiAttrSummaryRow(CsvWriter& w, const KumiAttrContext& ctx, const QString& key, bool checked)
{
    ComboAttributes c;
    if (!kumiKeyAttributes(key, ctx, c))
        return false;
    int sum = 0;
    for (int n : c.numbers)
        sum += n;
    // sum / 6 is integer division: 1+5+12+23+34+43 = 118 gives 19.
    w.text(checked ? key + QStringLiteral(" ◎") : key).number(sum / 6);
    const QStringList cells = kumiAttrTexts(c);
    // Starting at 1 drops the average text, which the number written before it replaces.
    for (int i = 1; i < cells.size(); ++i) {
        if (i == kOddCell || i == kOddCell + 1)
            continue;
        if (i == kDoublesCell || i == kSwapsCell)
            w.text(QString(cells[i]).replace(QLatin1Char(','), QLatin1Char('-')));
        else
            w.text(cells[i]);
    }
    intervals(w, ctx, c);
    return w.endLine();
}

}  // namespace ruzi
