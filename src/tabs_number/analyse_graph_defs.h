#pragma once
// The analysis graph as data: which kind is drawn, the draw condition a kind and its
// chosen value give over Q_past_data, the texts of the title and of the grid's first
// cell, the colours, and the 43 bars computed from the 43 values. No widgets here; the
// panel (analyse_graph.h) paints what these functions give.
#include "platform/vb_color.h"
#include "platform/vb_value.h"

#include <QString>
#include <QVariantList>
#include <array>
#include <cstdint>
#include <optional>

namespace ruzi {

inline constexpr int kGraphNumbers = 43;
// The tallest bar, in twips.
inline constexpr int kGraphBarMax = 800;

// The kinds Analyse_Graph is asked for: the statistics grids' kinds and the seven
// analysis options (their index as text, "0" to "6").
enum class GraphKind {
    AVR, Pattern, APattern, SetBall, No,
    Current,   // "0" 当回数字
    Next,      // "1" 次回数字
    AvgGap,    // "2" 平均間隔
    LastGap,   // "3" 直近間隔
    LongGap,   // "4" 最長間隔
    Runs,      // "5" ２週連続
    Position,  // "6" 位別出現回数
};

// The kind of a kind text; nullopt for a text no caller passes.
std::optional<GraphKind> graphKindOf(const QString& text);
bool isPatternKind(GraphKind k);
// Kinds whose values come from walking the period's draws.
bool isWalkKind(GraphKind k);
// Kinds whose values are sums of Q_past_data's number columns over the matching draws.
bool isSumKind(GraphKind k);
// Kinds 2 to 5: a value 0 still shows its label "0".
bool isIntervalKind(GraphKind k);

// The three settings of the per-position kind, as texts ("1".."6", "1".."43", "1".."6").
struct KuraiChoice {
    QString pos, no, disp;
};

// A condition over Q_past_data with its bound values.
struct GraphCondition {
    QString where;
    QVariantList params;
};

// The draw condition of a kind: the pattern kinds compare their column with the chosen
// value (bound), the number kind follows `noKind` (optNo 0 単 .. 8 素数; a skipped number
// of a pair or triple may be the bonus or absent, never among the six), kinds "0" and
// "2" give one number and every draw. Kind "6" fixes the number at a position. nullopt
// when the value names no number 1..43 where one is needed: nothing can match.
std::optional<GraphCondition> graphCondition(GraphKind k, const QString& value, int noKind,
                                             const KuraiChoice& position = {});

// lblTitle's caption and the text of msgGraph's cell (0, 0).
QString graphTitle(GraphKind k, const KuraiChoice& position = {});
QString graphCornerText(GraphKind k, const QString& value, const KuraiChoice& position = {});

// The colour of bar `n` (1..43); `fixedNo` is kind 6's fixed number.
VbColor graphBarColor(GraphKind k, int n, int fixedNo = 0);

// Header colours of msgGraph.
inline constexpr VbColor kGraphHeadBack = 0xE0E0E0;
inline constexpr VbColor kGraphNextMark = 0x80FF;  // orange

// A currency value rounded to a whole number, halves away from zero: 2.5 -> 3, -2.5 -> -3,
// 2.4999 -> 2.
Currency RoundOff(Currency x);
// `draws` / `count` (count > 0) as a currency value: four decimals, the rest rounded half
// to even, computed exactly.
Currency currencyQuotient(std::int64_t draws, std::int64_t count);
// The average interval of a number found in `count` of `draws` listed draws; 0 when it
// was never found.
int averageInterval(std::int64_t draws, std::int64_t count);

// What the 43 values of Q_past_data_Graph are: nullopt for Null.
using GraphValues = std::array<std::optional<std::int64_t>, kGraphNumbers>;

// One bar with its value label.
struct GraphBar {
    bool barVisible = false;
    int height = 0;          // twips, kGraphBarMax for the largest value
    VbColor color = 0;
    bool labelVisible = false;
    QString caption;         // the value, also the tool tip of bar and label
};
using GraphBars = std::array<GraphBar, kGraphNumbers>;

// The value shown for a field: 0 for Null or 0; the average interval for kind "2"
// (`draws` listed draws), the field itself otherwise.
std::int64_t graphValue(GraphKind k, const std::optional<std::int64_t>& field, std::int64_t draws);
// The bars of a read-back row: every bar scaled to the largest value. `values` nullopt
// (no row) hides every bar and label.
GraphBars graphBars(GraphKind k, const std::optional<GraphValues>& values, std::int64_t draws, int fixedNo = 0);

}  // namespace ruzi
