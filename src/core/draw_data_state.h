#pragma once
// Shared variables of the draw-data maintenance (download, import, hand entry).
#include <QString>

namespace ruzi {

// What frmConnect is asked to confirm: "Inport" (the draw import) or "Connect" (opening
// the author's web page).
inline QString Connect_Mode;

}  // namespace ruzi
