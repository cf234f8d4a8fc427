#pragma once
// Kind 1, 当籤データ = 数字属性データ表: every draw of the period, newest first, with the
// attributes every other reader shows (the combination attribute library), the next older
// draw of the period taking the place of the previous draw, and the interval since each
// number was last drawn, counted back from the draw's own number. Worked out in memory
// from one read of Q_past_data; the database is left as it was.
#include "core/csv/csv_writer.h"
#include "data_export/export_kinds.h"
#include "data_export/export_sql.h"

#include <vector>

namespace ruzi {

class PeriodHistory;

// The title line (title, empty cell, legend) and the 50 header captions.
bool Out_Past_Data_Head(CsvWriter& w);
// The 56 cells of one draw; `previous` is the next older draw of the period (nullptr for
// the oldest), `history` the period for the intervals.
bool Out_Past_Data_Line(CsvWriter& w, const ExportDraw& draw, const ExportDraw* previous,
                        const PeriodHistory& history);
// The whole file for the period's draws, newest first.
bool Past_Data_Write(CsvWriter& w, const std::vector<ExportDraw>& newestFirst);

// The builder: asks for the file first (a cancel reads nothing), then reads and writes.
CsvOutResult Out_Past_Data(const ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
