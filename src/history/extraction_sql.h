#pragma once
// What the extraction reads and writes in the database: the draws under which a
// sum-relation work table records a hit of the chosen row, and the averages of the
// extracted draws in AVR_Bunseki for the average analysis window.
#include "core/grid/stat_grid_defs.h"

#include <QString>
#include <cstdint>
#include <set>
#include <vector>

namespace ruzi {

class DbConnection;

// The Time_No of every row of Wa_Cnt_Data whose Wa is the number of `text` (msgWa), or
// of Wa2_Cnt_Data / Wa4_Cnt_Data whose Kumi is `text` as the grid shows it (msgWa2,
// msgWa4). A hit is recorded under the later draw of its pair. Other kinds, and a text
// that names no number, give an empty set without a query. False after a database
// failure (shown).
bool waHitDraws(DbConnection& cn, StatGrid kind, const QString& text, std::set<std::int64_t>& out);

// Empties AVR_Bunseki and writes one row (AVR = the average, wCnt = 1) per value, in one
// transaction: after a failure (shown) the table keeps what it held. False after a
// failed connection or statement.
bool refillAvrBunseki(const std::vector<int>& averages);

}  // namespace ruzi
