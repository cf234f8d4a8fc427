#pragma once
// The settings of the per-position analysis that the position dialog hands to the
// analysis graph: empty until the dialog has been opened once, then kept for the run.
#include <QString>

namespace ruzi {

inline QString Sel_Kurai_Pos;   // the fixed position, "1" to "6"
inline QString Sel_Kurai_No;    // the number required at that position, "1" to "43"
inline QString Sel_Kurai_Disp;  // the position whose numbers are counted, "1" to "6"

}  // namespace ruzi
