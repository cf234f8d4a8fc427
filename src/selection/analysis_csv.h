#pragma once
// The candidate analysis CSV (Analysis_Out): for the candidate numbers of a condition mode
// (the axis and other numbers), which of them are primes or odd, share a last digit, form
// a number and its double or swapped digits, belong to or lie next to the previous draw,
// take part in 和1 to 和4, how long each has been absent, and how often each set of three
// of them has been drawn in the period. One record per attribute, then one per set.
#include "core/attributes/period_history.h"

#include <array>
#include <optional>
#include <vector>

namespace ruzi {

class CsvWriter;

struct CandidateAnalysisInput {
    int nowTime = 0;                                  // the next draw number
    std::vector<int> candidates;                      // ascending, distinct
    std::optional<std::array<int, 6>> newestDraw;     // Q_Data_Disp's newest: 直前回, スライド
    std::optional<std::array<int, 6>> drawListDraw;   // the draw list's first row: 和1, 和2, 和4
    const PeriodHistory* history = nullptr;           // the period: 直前間隔 and the sets
};

// The candidates: the axis and other numbers, each once, ascending; an excluded number is
// never a candidate.
std::vector<int> analysisCandidates();

// Writes the whole file; false when the writer failed.
bool Analysis_Out(CsvWriter& w, const CandidateAnalysisInput& in);

// The export's fill: reads the candidates, the newest draw of Q_Data_Disp and the period
// (Q_past_data), then writes the file. False after a database failure (reported) or a
// failed writer.
bool analysisCsvFill(CsvWriter& w, int nowTime, const std::optional<std::array<int, 6>>& drawListDraw);

}  // namespace ruzi
