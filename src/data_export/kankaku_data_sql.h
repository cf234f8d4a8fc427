#pragma once
// The work table of kind 2, Kankaku_Data: wSyu (text), wNo, Cnt01.. (one per stage),
// New_Time, AVR_Cnt, Cyokin_Cnt, Long_Cnt, Double_Cnt (integers). It holds a placeholder
// row (wSyu "" and every number 0) and the 43 number rows; readers skip the placeholder
// by wNo <> 0.
#include "data_export/kankaku_data.h"

namespace ruzi {

// Drops and re-creates the table and writes its rows in one transaction. False after the
// database layer's message; the previous table then stays.
bool Kankaku_Data_Store(const StagePlan& stages, const std::vector<KankakuRow>& rows);

}  // namespace ruzi
