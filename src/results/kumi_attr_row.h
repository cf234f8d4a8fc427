#pragma once
// Kumi_Attr_Row: the CSV row of one combination with its attributes, worked out in memory
// from the attribute library (core/attributes) and the draws of the period read once per
// export, so an export of 32,767 rows asks the database nothing per row.
//
// The prediction-list row (50 cells under a 44-cell header):
//   【回数】 Now_Time, 【SEQ】 the item's index + 1 (numbers), 【No】 the Kumi_Key, the 40
//   attribute texts of kumiAttrTexts() (【平均値】 to the fourth 和４ cell, all text), six
//   intervals 【直前間隔】 (number, or "" when the number was not drawn in the period before
//   Now_Time), and a closing "".
// The condition-summary row of the result window (46 cells under a 40-cell header) differs:
//   the Kumi_Key with " ◎" when checked stands in place of the three leading cells, the
//   average is a number, 【奇数】 and its 位 are left out, and the pairs of 【倍数】 and
//   【前後入替】 are joined by "-" ([05-10]).
#include "core/attributes/combo_attributes.h"
#include "core/attributes/period_history.h"
#include "core/csv/csv_writer.h"

#include <QString>
#include <optional>

namespace ruzi {

// What every row of one export compares against.
struct KumiAttrContext {
    int nowTime = 0;                      // Now_Time, the draw the combinations are for
    std::optional<PreviousDraw> hitDraw;  // 直前回, スライド: the newest draw of the period
    std::optional<PreviousDraw> sumDraw;  // 和１, 和２, 和４ (the prediction list: the draw
                                          // list's first draw; the summary: the newest draw)
    const PeriodHistory* history = nullptr;  // for the intervals; nullptr: every interval ""
};

// The attributes of a Kumi_Key ("01-05-12-23-34-43"). False when it has fewer than six parts.
bool kumiKeyAttributes(const QString& key, const KumiAttrContext& ctx, ComboAttributes& out);

// The prediction-list row of `key` at 0-based `index`, ended with CR LF. False when the key
// is not six numbers or the writer failed.
bool Kumi_Attr_Row(CsvWriter& w, const KumiAttrContext& ctx, int index, const QString& key);

// The condition-summary row of `key`, " ◎" added when `checked`.
bool kumiAttrSummaryRow(CsvWriter& w, const KumiAttrContext& ctx, const QString& key, bool checked);

}  // namespace ruzi
