#pragma once
// What the CSV exports of the last-digit and sum tabs build and read.
//
// 下１桁: Q_Shimo_data_Out (the draws with two or more numbers ending in the digit), the
// work table Shimo_data_Out (each such draw's set of those numbers, "3,13,33") and
// Q_Shimo_data_Out_TR (how many draws had each set), left in the database afterwards.
// 和1: Q_Wa_data_Sum_Sel, the pairs whose sum was the chosen number of the draw before,
// a temporary view of the connection that never writes the file (db_read_view.h).
// The digit and the 和1 value are whole numbers of the program's own grids; they reach
// the query texts only as numbers written by the program.
#include <QString>
#include <cstdint>

namespace ruzi {

class Recordset;

// Q_Shimo_data_Out, Shimo_data_Out and Q_Shimo_data_Out_TR for `digit` (0 to 9), then
// Q_Shimo_data_Out_TR opened most frequent set first. False after a failure (shown).
bool buildShimoOut(int digit, Recordset& rs);
// Q_Wa_data_Sum_Sel for the 和1 value `wa`, its total, and the query opened most frequent
// pair first. False after a failure (shown).
bool buildWaSel(int wa, std::int64_t& total, Recordset& rs);
// The total of Q_Wa<k>_Cnt_Data_Sum (k 2 to 4) and the query opened in `order`.
bool openWaSum(int k, const QString& order, std::int64_t& total, Recordset& rs);

}  // namespace ruzi
