#pragma once
// Program-wide shared variables. One instance each; set where their owners say.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace ruzi {

// Start-up
inline QString App_Path;          // data folder of the program, ending in "/"
inline QString Ini_File;          // full path of Ruzi_Tessen.ini
inline QString Connect = QStringLiteral("0");
inline std::int16_t Sel_No_Syu = 4;

constexpr int kVersionMajor = RUZI_VERSION_MAJOR;
constexpr int kVersionMinor = RUZI_VERSION_MINOR;
// "【zo６riduv　ルジ鉄扇】", the program's name in captions and messages.
inline const QString kAppTitle = QStringLiteral("【zo６riduv　ルジ鉄扇】");

// Confirmation flags of the dialog protocol.
inline bool Dlg_OK = false;
inline bool Data_Change = false;

// The five number groups: numbers in elements 1..count, element 0 unused.
using NumberGroup = std::vector<std::int16_t>;
inline NumberGroup Sel_No_TBL{0};    // six direct picks
inline NumberGroup Sel_No_TBL1{0};   // axis numbers
inline NumberGroup Sel_No_TBL2{0};   // linked numbers
inline NumberGroup Sel_No_TBL3{0};   // other numbers
inline NumberGroup Sel_No_TBL4{0};   // excluded numbers
inline std::int16_t Sel_No_Cnt = 0;
inline std::int16_t Sel_No_Cnt1 = 0;
inline std::int16_t Sel_No_Cnt2 = 0;
inline std::int16_t Sel_No_Cnt3 = 0;
inline std::int16_t Sel_No_Cnt4 = 0;

// The next draw number: the largest Time_No of past_data plus 1 (1 for an empty history).
// Only Result_Disp sets it.
inline std::int32_t Now_Time = 1;

// The kind of statistics grid whose row was chosen last.
inline QString Bunseki_Target;

// --- Draw history and statistics engine ---
// Which pattern column the draw list shows: "Pattern" (odd/even) or "APattern" (area).
inline QString Disp_Area = QStringLiteral("Pattern");
// Set while the main window's own code changes its option buttons and combo boxes; the
// handlers it guards return at once.
inline bool Click_Skip = false;
// Sort state of the statistics grids: row chosen last (-1 none), column sorted last and
// the sort code of the last header sort (3 ascending, 4 descending).
inline std::int16_t AVR_Row = 1, AVR_Col = 2, AVR_Sort = 4;
inline std::int16_t Pattern_Row = -1, Pattern_Col = 2, Pattern_Sort = 4;
inline std::int16_t APattern_Row = -1, APattern_Col = 2, APattern_Sort = 4;
inline std::int16_t SetBall_Row = -1, SetBall_Col = 2, SetBall_Sort = 4;
inline std::int16_t No_Row = -1, No_Col = 3, No_Sort = 4;
inline std::int16_t Aisyo_Row = -1, Aisyo_Col = 2, Aisyo_Sort = 4;
inline std::int16_t Shimo_Row = 1, Shimo_Col = 2, Shimo_Sort = 4;
inline std::int16_t Wa_Row = 1, Wa_Col = 2, Wa_Sort = 4;
inline std::int16_t Wa2_Row = 1, Wa2_Col = 2, Wa2_Sort = 4;
inline std::int16_t Wa3_Row = 1, Wa3_Col = 2, Wa3_Sort = 4;
inline std::int16_t Wa4_Row = 1, Wa4_Col = 2, Wa4_Sort = 4;

}  // namespace ruzi
