#pragma once
// The database reads of the condition window: the draws of the period, the difference
// work table Susa1_Data, the position patterns of KuraiA_Data and the area and odd/even
// patterns of the period with their counts. Each function returns false after the
// failure was shown (a failed connection: the database layer's message and
// "mdbファイルに接続できません。").
#include "condition_model/condition_defs.h"
#include "condition_model/condition_rows.h"
#include "conditions/no_sel_run_rows.h"

#include <array>
#include <vector>

namespace ruzi {

// The six numbers of every draw of the period (Q_Data_Disp), newest first.
bool Read_Period_Draws(std::vector<SixNumbers>& newestFirst);

// Every draw of the period as the prediction run reads it (Q_Data_Disp: Time_No, TNo1..TNo6,
// Pattern, APattern), newest first.
bool readRunDraws(std::vector<RunDraw>& newestFirst);

// Drops and rebuilds Susa1_Data (sa1..sa6 and Time_No of every draw of the period).
bool Build_Susa_Table();
// The differences sa1..sa6 of every row of Susa1_Data, ordered sa1..sa6, Time_No.
bool Read_Susa_Rows(std::vector<SixNumbers>& rows);

// The eleven position lists and the KuraiA_Data attribute number each shows, in the
// order the lists are filled.
struct PositionListDef {
    Ctl list;
    int attribute;  // Kurai<n>, Kurai<n>w, wCnt<n>
};
const std::array<PositionListDef, 11>& Position_List_Defs();
// The items of the eleven position lists after their empty first item, in the order of
// Position_List_Defs(): per rank (wNo ascending) one item per attribute whose key column
// holds text.
bool Read_Position_Items(std::array<QStringList, 11>& items);

// The area patterns of the period for the partial pattern chosen in cmb8APattern
// ("12  (先頭に)" those beginning with 12, "000 (どこかに)" those holding 000), most
// frequent first, as list items after an empty item.
bool Read_APattern_Items(const QString& partialItem, QStringList& items);
// The odd/even patterns of the period whose odd count is one of `oddCounts` (all when
// empty), most frequent first, as list items after an empty item.
bool Read_Pattern_Items(const std::vector<int>& oddCounts, QStringList& items);

}  // namespace ruzi
