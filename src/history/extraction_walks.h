#pragma once
// The extraction 抽出 decided without a window. Given the draws of the period as the draw
// list shows them (newest first) and the row chosen last in a statistics grid, each walk
// says which draws match (marked), which draw stays because it comes right after a
// marked one (its follower), which are dropped, and which number cells of a marked draw
// are painted. The draw list only paints and removes rows from this decision.
//
// Matching always walks from the oldest draw to the newest: a marked draw's follower is
// the next newer draw of the period, whatever its draw number. A chosen text that names
// nothing (empty, or without the parts its kind needs) matches no draw.
#include "core/grid/stat_grid_defs.h"
#include "history/draw_list_rows.h"

#include <QString>
#include <cstdint>
#include <set>
#include <vector>

namespace ruzi {

enum class ExtractMark : unsigned char {
    Dropped,   // greyed and removed
    Follower,  // right after a marked draw; keeps the repaint's colours and stays
    Marked,    // matches: white on light red in columns 0, 1 and 45 to 48
};

struct ExtractionDecision {
    std::vector<ExtractMark> marks;         // one per list row, newest first
    std::vector<std::vector<int>> painted;  // per list row: numbers whose cells turn light red
    bool operator==(const ExtractionDecision&) const = default;
};

// The marking rule over the match of each row (newest first). With `followers` the first
// draw after a marked draw that does not match itself stays as its follower; without
// (和3) every draw that does not match is dropped.
std::vector<ExtractMark> extractionMarks(const std::vector<bool>& match, bool followers = true);

// The walks of the kinds. `rows` newest first, as Data_Redisp lists them.
// 平均値: the draw's average equals the chosen average.
ExtractionDecision Sel_Row_AVR(const std::vector<DrawListRow>& rows, const QString& avr);
// 奇偶: the odd/even pattern of TNo1..TNo6 ("■" odd, "□" even) equals the chosen one.
ExtractionDecision Sel_Row_Pattern(const std::vector<DrawListRow>& rows, const QString& pattern);
// ｴﾘｱ: the area pattern equals the chosen one.
ExtractionDecision Sel_Row_APattern(const std::vector<DrawListRow>& rows, const QString& area);
// ｾｯﾄ球: the set ball equals the chosen letter; a draw without a set ball never matches.
ExtractionDecision Sel_Row_SetBall(const std::vector<DrawListRow>& rows, const QString& ball);
// 下１桁: two or more of the six numbers end in the chosen digit ("0" to "9").
ExtractionDecision Sel_Row_Shimo(const std::vector<DrawListRow>& rows, const QString& digit);
// 数字: the number, run or prime set of the chosen row among the six numbers, for the
// kind of optNo (0 単, 1 連, 2 1飛, 3 2飛, 4 連-1飛, 5 1飛-連, 6 連-2飛, 7 2飛-連, 8 素数).
// The numbers a run skips must not be among the six (the bonus may be one of them).
ExtractionDecision Sel_Row_No(const std::vector<DrawListRow>& rows, const QString& text, int kind);
// 和1, 和2, 和4: the draw shows the chosen number (the first number of the chosen pair),
// and the next draw of the period is among `hits`, the draws under which the work table
// records a hit of the chosen row (waHitDraws).
ExtractionDecision Sel_Row_Wa(const std::vector<DrawListRow>& rows, const QString& text,
                              const std::set<std::int64_t>& hits);
ExtractionDecision Sel_Row_Wa2(const std::vector<DrawListRow>& rows, const QString& text,
                               const std::set<std::int64_t>& hits);
ExtractionDecision Sel_Row_Wa4(const std::vector<DrawListRow>& rows, const QString& text,
                               const std::set<std::int64_t>& hits);
// 和3: the pair of the chosen row and its sum all among the six numbers; no followers.
ExtractionDecision Sel_Row_Wa3(const std::vector<DrawListRow>& rows, const QString& text);
// 相性: the draw holds the base and the chosen partner. `partnerKind` is optAisyo's index
// (0 単, 1 連, 2 1飛, 3 2飛); `baseKind` is Aisyo_Syu (1 one number, 2 to 4 a pair one,
// two or three apart) and `baseA` the base's smaller number.
ExtractionDecision Sel_Row_Aisyo(const std::vector<DrawListRow>& rows, const QString& partner,
                                 int partnerKind, int baseKind, int baseA);

// What the handler knows of the chosen row, for the one walk of its kind.
struct ExtractionChoice {
    StatGrid kind = StatGrid::AVR;
    QString text;                   // column 0 of the chosen row
    int noKind = 0;                 // msgNo: optNo's index
    int partnerKind = 0;            // msgAisyo: optAisyo's index
    int baseKind = 0;               // msgAisyo: Aisyo_Syu
    int baseA = 0;                  // msgAisyo: the base's smaller number
    std::set<std::int64_t> hits;    // msgWa, msgWa2, msgWa4: waHitDraws
};
ExtractionDecision decideExtraction(const std::vector<DrawListRow>& rows, const ExtractionChoice& choice);

// The averages that AVR_Bunseki receives, one per draw: for 平均値 the average of every
// draw right after a marked draw (oldest first; also when it is marked itself), for the
// other kinds the average of every marked draw (newest first).
std::vector<int> avrBunsekiValues(const std::vector<DrawListRow>& rows, const ExtractionDecision& decision,
                                    StatGrid kind);

}  // namespace ruzi
