#pragma once
// The difference tables, kinds 3 to 8, over the period's draws (susa_data_sql.h builds
// their work tables and saved queries before the save dialog, so a cancelled save leaves
// them rebuilt):
//   3 数差1  every draw by its differences, "*" where the first three recur
//   4 数差2  per difference value 1..42: draws with it at each neighbour position and as spread
//   5 数差3  spread in range: per number 1..43, how often at each position
//   6 数差4  average in range: draws per spread 5..42
//   7 数差5  spread in range: draws per average 3..32 (further to the largest present)
//   8 数差6  spread in range: per difference value 1..42, draws with it at each neighbour position
#include "core/csv/csv_writer.h"
#include "data_export/export_kinds.h"
#include "data_export/gap_rows.h"
#include "data_export/susa_data_sql.h"

#include <vector>

namespace ruzi {

bool Susa1_Data_Write(CsvWriter& w, const std::vector<SusaDraw>& rows);
bool Susa2_Data_Write(CsvWriter& w, const std::vector<CountRow>& rows);
bool Susa3_Data_Write(CsvWriter& w, const QString& lowest, const QString& highest, const std::vector<CountRow>& rows);
// Kinds 6, 7 and 8: the title with the range and the number of draws in range.
bool Susa4_Data_Write(CsvWriter& w, const QString& lowest, const QString& highest, long long draws,
                      const std::vector<CountRow>& rows);
bool Susa5_Data_Write(CsvWriter& w, const QString& lowest, const QString& highest, long long draws,
                      const std::vector<CountRow>& rows);
bool Susa6_Data_Write(CsvWriter& w, const QString& lowest, const QString& highest, long long draws,
                      const std::vector<CountRow>& rows);

CsvOutResult Out_Susa1_Data(const ExportParams& p, const ExportTarget& target);
CsvOutResult Out_Susa2_Data(const ExportParams& p, const ExportTarget& target);
CsvOutResult Out_Susa3_Data(const ExportParams& p, const ExportTarget& target);
CsvOutResult Out_Susa4_Data(const ExportParams& p, const ExportTarget& target);
CsvOutResult Out_Susa5_Data(const ExportParams& p, const ExportTarget& target);
CsvOutResult Out_Susa6_Data(const ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
