#pragma once
// Kind 11, 位別属性出現回数: the per-position attribute table KuraiA_Data, rebuilt by
// KuraiA_Data_Make for the current period after the file is chosen (a cancel builds
// nothing), printed as sixteen pairs of pattern and count, rank by rank.
#include "core/csv/csv_writer.h"
#include "data_export/export_kinds.h"

#include <QString>
#include <array>
#include <vector>

namespace ruzi {

// One rank of KuraiA_Data: Kurai1..Kurai16 and wCnt1..wCnt16 (index 0 = column 1).
struct KuraiARank {
    std::array<QString, 16> kurai;
    std::array<long long, 16> cnt{};
};

// KuraiA_Data in ascending wNo. False after the database layer's message.
bool KuraiA_Data_Read(std::vector<KuraiARank>& out);
bool KuraiA_Data_Write(CsvWriter& w, const std::vector<KuraiARank>& ranks);

CsvOutResult Out_KuraiA_Data(const ExportParams& p, const ExportTarget& target);

}  // namespace ruzi
