#pragma once
// Kind 2, 回数間隔別出現回数: for every number 1 to 43, how often it was drawn (as one of
// the six, never as the bonus) in each stage of the whole draw table counted back from the
// reference draw, with its newest appearance, average interval, draws since, longest gap
// and runs in consecutive draws over the span of the stages. The work table Kankaku_Data
// is rebuilt before the save dialog (a cancelled save leaves it rebuilt); the file is
// written from the same rows.
#include "core/csv/csv_writer.h"
#include "data_export/export_kinds.h"
#include "data_export/export_sql.h"

#include <vector>

namespace ruzi {

// The row of one number, as Kankaku_Data holds it.
struct KankakuRow {
    int no = 0;               // wNo
    std::vector<int> cnt;     // Cnt01.. : draws of each stage that drew the number
    int newTime = 0;          // New_Time: its newest appearance in the span, 0 none
    int avr = 0;              // AVR_Cnt: Stage_Total / appearances, rounded half up
    int cyokin = 0;           // Cyokin_Cnt: draws since (Stage_Total when none)
    int longest = 0;          // Long_Cnt: the longest gap
    int runs = 0;             // Double_Cnt: runs of appearances in consecutive draws
    int total() const;
};

// The 43 rows in number order, counted from the span's draws (any order).
std::vector<KankakuRow> Kankaku_Count(const StagePlan& stages, const std::vector<ExportDraw>& span);
// The file's row order: ascending by the count of stage A, then B .. , then by number.
void Kankaku_Order(std::vector<KankakuRow>& rows);

// The two title lines and the two header lines; `timeNoText` is the reference draw as
// typed, `reference` its draw.
bool Out_Kankaku_Data_Head(CsvWriter& w, const QString& timeNoText, const ExportDraw& reference,
                           const StagePlan& stages);
bool Out_Kankaku_Data_Line(CsvWriter& w, const KankakuRow& row, const ExportDraw& reference);

// The message of a reference draw that past_data does not hold.
QString Missing_Draw_Message(int timeNo);

// The builder: p.stages set by the check of kind 2.
CsvOutResult Out_Kankaku_Data(const ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
