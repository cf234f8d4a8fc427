#pragma once
// The work table of the position number tables (kinds 9 and 10), shared with the analysis
// graph, which rebuilds it with the same columns: Kurai_Data (Su, wCnt1..wCnt6, wCnt), one
// row per number and position of the counted draws of Q_past_data, and the saved query
// Q_Kurai_Data summing it per number. False after the database layer's message.
#include "data_export/gap_rows.h"

#include <optional>
#include <utility>

namespace ruzi {

// The draws counted: all of the period, or those whose number at position `first`
// (1..6) is `second`.
bool Kurai_Data_Build(const std::optional<std::pair<int, int>>& filter);
// Q_Kurai_Data in ascending Su: wCnt1..wCnt6 and wCnt as the counts.
bool Kurai_Data_Read(std::vector<CountRow>& out);

}  // namespace ruzi
