#pragma once
// Settings keys of the pattern statistics tabs.
#include "platform/ini_keys.h"

namespace ruzi {

// The odd-count filter of the odd/even grid, as the text of its list item ("全", "1".."6").
inline constexpr IniKey Ods_Cnt_Key{"Ods_Cnt", "全"};
// The area filter of the area grid, as the index of its list item (0 to 15).
inline constexpr IniKey APattern_Listindex_Key{"APattern_Listindex", "0"};

}  // namespace ruzi
