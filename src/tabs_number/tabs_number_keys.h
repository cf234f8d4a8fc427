#pragma once
// Settings keys of the number statistics tabs and the analysis graph.
#include "platform/ini_keys.h"

namespace ruzi {

// The position dialog frmKurai_Sel of the per-position analysis: the list index (0-based)
// of the fixed position, the fixed number and the counted position.
inline constexpr IniKey Sel_Kurai1_Key{"Sel_Kurai1", "0"};
inline constexpr IniKey Sel_Kurai2_Key{"Sel_Kurai2", "0"};
inline constexpr IniKey Sel_Kurai3_Key{"Sel_Kurai3", "1"};

}  // namespace ruzi
