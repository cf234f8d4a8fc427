#pragma once
// What frmAVR_Bunseki is named after, read from the main window: the kind picked last
// (Bunseki_Target), the value in column 0 of that kind's grid at its chosen row (the
// number and compatibility grids: at their current row), the caption of the chosen kind
// option of those two tabs and the compatibility base. The extraction (抽出) calls it
// just before it opens the window:
//
//     showAvrBunseki(avrBunsekiChoice(host), &host);
#include "tabs_pattern/avr_bunseki_rows.h"

namespace ruzi {

class frmMain;

AvrBunsekiChoice avrBunsekiChoice(const frmMain& host);

}  // namespace ruzi
