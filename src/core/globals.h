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

// The kind of statistics grid whose row was chosen last.
inline QString Bunseki_Target;

}  // namespace ruzi
