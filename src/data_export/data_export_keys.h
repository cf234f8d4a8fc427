#pragma once
// Settings of the data-table export dialog frmData_Sel, section "Setting". Every value is
// a decimal text; the list positions are 0-based (-1: nothing chosen).
#include "platform/ini_keys.h"

#include <array>

namespace ruzi {

// The reference draw of kind 2; its default, the newest draw number, is given at the read.
inline constexpr IniKey Out_Time_No_Key{"Out_Time_No", ""};
// The chosen kind, 1 to 16.
inline constexpr IniKey Out_Syu_Key{"Out_Syu", "1"};
// List positions of cmbTime(1) to cmbTime(10): 0 the empty item, k the interval k.
inline constexpr std::array<IniKey, 10> Out_Time_Keys{{
    {"Out_Time1", "7"}, {"Out_Time2", "7"}, {"Out_Time3", "7"}, {"Out_Time4", "7"}, {"Out_Time5", "7"},
    {"Out_Time6", "7"}, {"Out_Time7", "7"}, {"Out_Time8", "7"}, {"Out_Time9", "7"}, {"Out_Time10", "7"},
}};
// List positions of cmbSusa(1) ("30"), cmbSusa(2) ("33"), cmbKurai ("1") and cmbNo ("1").
inline constexpr IniKey Out_SusaS_Key{"Out_SusaS", "25"};
inline constexpr IniKey Out_SusaE_Key{"Out_SusaE", "28"};
inline constexpr IniKey Out_Kurai_Key{"Out_Kurai", "0"};
inline constexpr IniKey Out_No_Key{"Out_No", "0"};

}  // namespace ruzi
