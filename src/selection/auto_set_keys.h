#pragma once
// Settings keys of the automatic candidate setting (frmAPattern_Sel): one per rule box,
// values "0" or "1", default "0".
#include "platform/ini_keys.h"

namespace ruzi {

inline constexpr IniKey chkPast_Auto_Key{"chkPast_Auto", "0"};
inline constexpr IniKey chkSlide_Auto_Key{"chkSlide_Auto", "0"};
inline constexpr IniKey chkWa1_Auto_Key{"chkWa1_Auto", "0"};
inline constexpr IniKey chkWa2_Auto_Key{"chkWa2_Auto", "0"};
inline constexpr IniKey chkWa3_Auto_Key{"chkWa3_Auto", "0"};
inline constexpr IniKey chkWa4_Auto_Key{"chkWa4_Auto", "0"};
inline constexpr IniKey chkArea_Auto_Key{"chkArea_Auto", "0"};
// "chkWa1No1_Auto" to "chkWa1No6_Auto" and "chkAreaNo1_Auto" to "chkAreaNo5_Auto".
inline QString chkWa1No_Auto_Key(int i) { return QStringLiteral("chkWa1No%1_Auto").arg(i); }
inline QString chkAreaNo_Auto_Key(int i) { return QStringLiteral("chkAreaNo%1_Auto").arg(i); }
inline constexpr const char* kAutoBoxDefault = "0";

}  // namespace ruzi
