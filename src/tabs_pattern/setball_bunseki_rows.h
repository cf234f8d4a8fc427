#pragma once
// The set-ball next-draw tally: over the draw list (newest first), which set ball the
// draw right after each draw with the chosen set ball used, kept as the one-row view
// Q_past_data_Next_SetBall (No00_G .. No09_G for "A" .. "J", Rec_Cnt 1; the window's own
// reading, a temporary view of the connection, db_read_view.h), and the bar heights of
// its graph.
//
// A following draw whose set ball is empty or not one of "A" to "J" has no slot and is
// skipped.
#include <QString>
#include <array>
#include <vector>

namespace ruzi {

using SetBallTally = std::array<int, 10>;  // index 0 "A" .. 9 "J"

// The slot of a set-ball letter, -1 when it is not one of "A" to "J".
int setBallIndex(const QString& setBall);

// Walks `setBalls` (one per draw, newest first) from the oldest to the newest, counting
// the set ball of each draw that follows a draw with `chosen`.
SetBallTally setBallNextTally(const std::vector<QString>& setBalls, const QString& chosen);

// The view text: "SELECT 3 AS No00_G, …, 2 AS No09_G, 1 AS Rec_Cnt From Past_Data Where
// Time_No = 1234", one row when draw `newestTimeNo` exists.
QString setBallNextSql(const SetBallTally& tally, long long newestTimeNo);

// Replaces Q_past_data_Next_SetBall. False after a failure, which has been shown.
bool buildSetBallNext(const SetBallTally& tally, long long newestTimeNo);

// Reads the ten counts of Q_past_data_Next_SetBall. False after a database failure
// (shown); `found` false when the query has no row.
bool readSetBallNext(SetBallTally& tally, bool& found);

// Bar heights in twips: count / largest count x 2350; 0 for a count of 0 (a hidden bar).
std::array<int, 10> setBallBarHeights(const SetBallTally& tally);

}  // namespace ruzi
