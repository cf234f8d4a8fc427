#pragma once
// Reads the draws of the current period (the saved query Q_past_data) into memory once,
// and the newest draw of the draw list's view (Q_Data_Disp).
#include "core/attributes/period_history.h"

#include <array>
#include <optional>

namespace ruzi {

class DbConnection;

// Every draw of Q_past_data. False after a database failure: a failed connection shows
// "mdbファイルに接続できません。" after the database layer's own message; a failed read
// has been reported by the database layer.
bool readPeriodHistory(PeriodHistory& out);
bool readPeriodHistory(DbConnection& cn, PeriodHistory& out);

// The six numbers of the first record of Q_Data_Disp in the order "Time_No DESC" (the
// newest draw of the period), nothing when the period holds no draw. False after a
// database failure, reported as above.
bool readNewestDraw(std::optional<std::array<int, 6>>& out);
bool readNewestDraw(DbConnection& cn, std::optional<std::array<int, 6>>& out);

}  // namespace ruzi
