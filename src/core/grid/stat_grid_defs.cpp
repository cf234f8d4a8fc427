/*
 * Holds one StatGridDef per statistics grid, built once on first use. Each definition points at
 * that grid's shared row, column and sort globals. statGridDef looks an entry up by the enum's
 * integer value, so the table must stay in StatGrid order. A header click uses statGridSortKey to
 * choose a key for the clicked column and statGridSortCode to turn the key and button into a sort
 * code. statGridSortText then builds the message reporting that sort.
 */
#include "core/grid/stat_grid_defs.h"

#include "core/globals.h"

#include <array>

namespace ruzi {

namespace {

// Num marks a key column that sorts as numbers; Txt marks one that sorts as text.
constexpr SortKey Num(int col) { return {col, true}; }
constexpr SortKey Txt(int col) { return {col, false}; }

// Columns 0 and 1 show the value and "N回"; hidden column 2 holds the plain count. The
// 和2 to 和4 grids keep a sortable "01+02 (3)" form of the pair in hidden column 3; the
// number grid keeps its count in column 3 and the item (or the bonus count) in column 4.
const std::array<StatGridDef, kStatGridCount>& Table()
{
    using enum StatGrid;
    using F = PickFocus;
    // The function-local static is initialised on the first call only. The table's row, column and
    // sort pointers are the same globals other code reads, so writes through a definition change
    // that shared state.
    static const std::array<StatGridDef, kStatGridCount> defs{{
        {AVR, "msgAVR", "AVR", "平均値出現回数を", Num(0), Num(0), Num(2), Num(2), 2,
         true, true, F::WhenGraphDrawn, true, &AVR_Row, &AVR_Col, &AVR_Sort},
        {Pattern, "msgPattern", "Pattern", "奇数偶数パターンを", Txt(0), Txt(0), Num(2), Num(2), 2,
         true, true, F::WhenGraphDrawn, true, &Pattern_Row, &Pattern_Col, &Pattern_Sort},
        {APattern, "msgAPattern", "APattern", "エリアパターンを", Txt(0), Txt(0), Num(2), Num(2), 2,
         true, true, F::WhenGraphDrawn, true, &APattern_Row, &APattern_Col, &APattern_Sort},
        {SetBall, "msgSetBall", "SetBall", "セット球パターンを", Txt(0), Txt(0), Num(2), Num(2), 2,
         true, true, F::WhenGraphDrawn, true, &SetBall_Row, &SetBall_Col, &SetBall_Sort},
        {No, "msgNo", "No", "数字別出現回数を", Num(0), Txt(4), Num(3), Num(4), 3,
         true, true, F::Never, false, &No_Row, &No_Col, &No_Sort},
        {Aisyo, "msgAisyo", "Aisyo", "数字別相性を", Num(0), Num(0), Num(2), Num(2), 2,
         false, false, F::Never, false, &Aisyo_Row, &Aisyo_Col, &Aisyo_Sort},
        {Shimo, "msgShimo", "Shimo", "下１桁出現回数を", Num(0), Num(0), Num(2), Num(2), 2,
         true, false, F::Always, true, &Shimo_Row, &Shimo_Col, &Shimo_Sort},
        {Wa, "msgWa", "Wa", "和１出現回数を", Num(0), Num(0), Num(2), Num(2), 2,
         true, false, F::Always, true, &Wa_Row, &Wa_Col, &Wa_Sort},
        {Wa2, "msgWa2", "Wa2", "和２出現回数を", Txt(3), Txt(3), Num(2), Num(2), 2,
         true, false, F::Always, true, &Wa2_Row, &Wa2_Col, &Wa2_Sort},
        {Wa3, "msgWa3", "Wa3", "和３出現回数を", Txt(3), Txt(3), Num(2), Num(2), 2,
         true, false, F::Always, true, &Wa3_Row, &Wa3_Col, &Wa3_Sort},
        {Wa4, "msgWa4", "Wa4", "和４出現回数を", Txt(3), Txt(3), Num(2), Num(2), 2,
         true, false, F::Always, true, &Wa4_Row, &Wa4_Col, &Wa4_Sort},
    }};
    return defs;
}

}  // namespace

const StatGridDef& statGridDef(StatGrid grid) { return Table()[static_cast<size_t>(grid)]; }

SortKey statGridSortKey(const StatGridDef& def, int clickedCol, bool singleKind)
{
    // Only column 0 depends on singleKind. Column 1 always uses col1, and every column past 1,
    // hidden ones included, uses other.
    if (clickedCol == 0)
        return singleKind ? def.col0 : def.col0Multi;
    if (clickedCol == 1)
        return def.col1;
    return def.other;
}

int statGridSortCode(SortKey key, int button)
{
    // Any button value other than 1 counts as descending. For example, a numeric key gives 3 for
    // button 1 and 4 for button 2, and a text key gives 7 and 8.
    const bool ascending = button == 1;
    if (key.numeric)
        return ascending ? 3 : 4;
    return ascending ? 7 : 8;
}

QString statGridSortText(const StatGridDef& def, const QString& caption, bool ascending)
{
    // The message joins def.prefix, the clicked caption, "の", the direction and a closing phrase.
    // For example, caption 回数 with ascending false gives prefix + "回数の降順にソートしました！".
    return QString::fromUtf8(def.prefix) + caption + QStringLiteral("の") +
           (ascending ? QStringLiteral("昇順") : QStringLiteral("降順")) +
           QStringLiteral("にソートしました！");
}

}  // namespace ruzi
