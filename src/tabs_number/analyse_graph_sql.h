#pragma once
// The analysis graph's database side: the 43 values of every kind end in the one-row
// view Q_past_data_Graph (No01_G to No43_G, and Rec_Cnt except for the per-position
// kind), which the graph reads back: the window's own reading, a temporary view of the
// connection that never writes the file (db_read_view.h). The values of the summing kinds are
// computed with the condition's values bound and kept in the query as numbers; the walk
// kinds hand in their computed values; the per-position kind goes through Kurai_Data.
// False after the database layer's message.
#include "tabs_number/analyse_graph_defs.h"
#include "tabs_number/analyse_walks.h"

#include <optional>
#include <vector>

namespace ruzi {

class DbConnection;

// The text of Q_past_data_Graph holding `values` as numbers (Null for nullopt), one row;
// nullopt gives a query with no row. `recCnt` adds the column Rec_Cnt (1).
QString graphValuesSql(const std::optional<GraphValues>& values, bool recCnt = true);

// The summing kinds: the sums of No01..No43 over the draws of Q_past_data that meet
// `cond`; no row when none does. `draws` is set to the number of matching draws.
bool buildGraphSum(DbConnection& cn, const GraphCondition& cond, std::int64_t& draws);
// The walk kinds: the walk's values in one row; no row for an empty period.
bool buildGraphWalk(DbConnection& cn, const std::optional<WalkValues>& values);
// The per-position kind: Kurai_Data from the draws with `position.no` at `position.pos`,
// counted at `position.disp`, then Q_Kurai_Data, Q_Kurai_DataW and Q_past_data_Graph.
bool buildGraphPosition(DbConnection& cn, const KuraiChoice& position);
// Q_past_data_Graph with no row (nothing can match).
bool buildGraphNone(DbConnection& cn);

// Reads Q_past_data_Graph back: nullopt in `out` when it has no row.
bool readGraph(DbConnection& cn, std::optional<GraphValues>& out);

// The draws of the period (Q_past_data), newest first.
bool graphPeriodDraws(DbConnection& cn, std::vector<WalkDraw>& out);

}  // namespace ruzi
