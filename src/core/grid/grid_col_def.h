#pragma once
// Column definitions of the statistics grids and the grids' row counters.
//
// One Grid_Col_Def per grid column: the array index is the column and the array size the
// number of columns. Hidden columns (width 0) carry the keys a header click sorts by.
#include <QString>
#include <array>
#include <cstdint>
#include <span>

namespace ruzi {

struct Grid_Col_Def {
    QString Col_Caption;        // header caption (row 0)
    bool Col_Show = false;      // false: width 0, caption drawn in the header's back colour
    std::int16_t Col_Align = 0; // 0 left-top, 1 left-centre, 4 centre, 7 right-centre
    std::int32_t Col_Width = 0; // twips, when shown
};

using Grid_Col_Defs = std::span<const Grid_Col_Def>;

// The main window's grids (filled by Grid_Title_Set).
inline std::array<Grid_Col_Def, 49> Data_Col_Def{};
inline std::array<Grid_Col_Def, 3> AVR_Col_Def{};
inline std::array<Grid_Col_Def, 3> Pattern_Col_Def{};
inline std::array<Grid_Col_Def, 3> APattern_Col_Def{};
inline std::array<Grid_Col_Def, 3> SetBall_Col_Def{};
inline std::array<Grid_Col_Def, 5> No_Col_Def{};
inline std::array<Grid_Col_Def, 3> Aisyo_Col_Def{};
inline std::array<Grid_Col_Def, 3> Shimo_Col_Def{};
inline std::array<Grid_Col_Def, 3> Wa_Col_Def{};
inline std::array<Grid_Col_Def, 4> Wa2_Col_Def{};
inline std::array<Grid_Col_Def, 4> Wa3_Col_Def{};
inline std::array<Grid_Col_Def, 4> Wa4_Col_Def{};
inline std::array<Grid_Col_Def, 9> Result_Col_Def{};
inline std::array<Grid_Col_Def, 44> Graph_Col_Def{};
// The analysis windows' grids (filled by those windows when they open).
inline std::array<Grid_Col_Def, 3> APattern_Bunseki_Col_Def{};
inline std::array<Grid_Col_Def, 11> SetBall_Bunseki_Col_Def{};  // a blank column, then A to J
inline std::array<Grid_Col_Def, 39> AVR_Bunseki_Col_Def{};

// Data rows written into each grid since it was last prepared.
inline std::int32_t Data_Row_Cnt = 0;
inline std::int32_t AVR_Row_Cnt = 0;
inline std::int32_t Pattern_Row_Cnt = 0;
inline std::int32_t APattern_Row_Cnt = 0;
inline std::int32_t APattern_Bunseki_Row_Cnt = 0;
inline std::int32_t SetBall_Row_Cnt = 0;
inline std::int32_t SetBall_Bunseki_Row_Cnt = 0;
inline std::int32_t No_Row_Cnt = 0;
inline std::int32_t Aisyo_Row_Cnt = 0;
inline std::int32_t Result_Row_Cnt = 0;
inline std::int32_t Graph_Row_Cnt = 0;
inline std::int32_t Shimo_Row_Cnt = 0;
inline std::int32_t Wa_Row_Cnt = 0;
inline std::int32_t Wa2_Row_Cnt = 0;
inline std::int32_t Wa3_Row_Cnt = 0;
inline std::int32_t Wa4_Row_Cnt = 0;

// Fills the fourteen arrays of the main window. `dispArea` is the draw list's pattern
// column ("Pattern" or "APattern", compared exactly); `noSingleKind` tells whether the
// number tab counts single numbers (its kind option 単 is selected).
void Grid_Title_Set(const QString& dispArea, bool noSingleKind);
// Columns 47 (odd/even) and 48 (area) of Data_Col_Def for `dispArea`: at most one shows.
void Data_Col_Def_Pattern_Set(const QString& dispArea);

}  // namespace ruzi
