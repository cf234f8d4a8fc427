#pragma once
// The co-appearance counts above the draw list: for each number, in how many draws of
// the period it was drawn together with all the six direct picks (the view
// Q_past_data_Sum over Q_past_data, a temporary one of the connection), and what the
// bars then show.
#include "core/globals.h"

#include <QString>
#include <array>

namespace ruzi {

// One row of Q_past_data_Sum: per number the count (0 for an empty sum), and whether
// the query had a row at all (none when no draw of the period holds every pick).
struct CoCounts {
    bool hasRow = false;
    std::array<int, 44> count{};  // index 1..43
};

// The statement of Q_past_data_Sum for the picks in `six` (entries 1..count; 0 skipped).
QString Q_Past_Data_Sum_Sql(const NumberGroup& six, int count);
// Replaces Q_past_data_Sum for the current six direct picks and reads its row. False
// when the query could not be replaced, the database not be connected (message shown)
// or the query not be opened; `out` is then untouched.
bool Co_Counts_Read(CoCounts& out);

// What bar n shows: hidden, or its height in twips (the tallest 800) and its count.
struct CoBar {
    bool visible = false;
    int heightTwips = 0;
    int count = 0;
};
// Bars for the counts: the numbers picked, and those with no count, are hidden; the
// rest scale to the largest count among the numbers not picked.
std::array<CoBar, 44> Co_Bars(const CoCounts& counts, const NumberGroup& six, int sixCount);

// "組合数 : " and the number of combinations the picks leave, "#,##0".
QString Combination_Count_Text(int picked);
// The average of the picks (whole part of sum / count); -1 when there is none.
int Picks_Average(const NumberGroup& six, int count);

}  // namespace ruzi
