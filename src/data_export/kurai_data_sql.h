#pragma once
// The work table of the position number tables (kinds 9 and 10), shared with the analysis
// graph's per-position kind: Kurai_Data (Su, wCnt1..wCnt6, wCnt), one row per number and
// position of the counted draws of Q_past_data, and the saved query Q_Kurai_Data summing
// it per number. Both users build them with the statements below. False after the
// database layer's message.
#include "data_export/gap_rows.h"

#include <optional>
#include <utility>

namespace ruzi {

class DbConnection;

// The draws counted: all of the period, or those whose number at position `first`
// (1..6) is `second`.
using KuraiFilter = std::optional<std::pair<int, int>>;

// Drops Kurai_Data and creates it empty with its typed columns.
bool createKuraiData(DbConnection& cn);
// Adds, for position `p` (1..6), one row per number found there in the counted draws:
// its count in wCnt<p> and wCnt, 0 in the other positions. False for a position or a
// filter position outside 1..6 (nothing run).
bool insertKuraiData(DbConnection& cn, int p, const KuraiFilter& filter);
// Replaces Q_Kurai_Data: Kurai_Data summed per Su, in ascending Su.
bool createKuraiDataQuery(DbConnection& cn);

// The whole table of the export: every position of the counted draws, in one transaction.
bool Kurai_Data_Build(const KuraiFilter& filter);
// Q_Kurai_Data in ascending Su: wCnt1..wCnt6 and wCnt as the counts.
bool Kurai_Data_Read(std::vector<CountRow>& out);

}  // namespace ruzi
