#pragma once
// Shared variables of the prediction results and records.
#include <cstdint>

namespace ruzi {

// Combinations shown as selected in the result window: set by its 全件選択 (every
// survivor) and 全件選択解除 (0); a prediction run starts it at 0.
inline std::int32_t Sel_Kumi_Cnt = 0;
// The draw number the old-records dialog returns with Dlg_OK: every stored prediction up
// to and including it is deleted (0 while none was chosen).
inline std::int32_t Del_Time_No = 0;

}  // namespace ruzi
