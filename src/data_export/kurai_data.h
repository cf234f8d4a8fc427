#pragma once
// The position number tables: for every number 1 to 43, how often it stood at each of the
// six positions (the n-th smallest number of a draw) and in how many draws it stood at all.
//   9  位別数字出現回数1  every draw of the period
//   10 位別数字出現回数2  the draws whose number at the chosen position is the chosen number
// Kurai_Data and Q_Kurai_Data are rebuilt before the save dialog.
#include "core/csv/csv_writer.h"
#include "data_export/export_kinds.h"
#include "data_export/gap_rows.h"

namespace ruzi {

// "数位別出現回数1", or for kind 10 "第3位　[07]　の時の各数位別数字出現回数".
QString Kurai_Data_Title(const std::optional<std::pair<QString, QString>>& chosen);
bool Kurai_Data_Write(CsvWriter& w, const QString& title, const std::vector<CountRow>& rows);

CsvOutResult Out_Kurai_Data(const ExportParams& p, const ExportTarget& target);
CsvOutResult Out_Kurai_Data2(const ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
