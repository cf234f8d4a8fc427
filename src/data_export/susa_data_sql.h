#pragma once
// The work tables and saved queries of the difference tables (kinds 3 to 8), built over
// the period's draws (Q_past_data) and left in the database until the next run of the
// same kind:
//   Susa1_Data  kind 3: wSyu ("*" when sa1..sa3 recur in another draw), sa1..sa6, Time_No
//   Susa2_Data  kind 4: sa1..sa6, Time_No;  Q_Susa2_Data1..6, Q_Susa2_Dataw, Q_Susa2_Data
//   Susa3_Data  kind 5: TNo1..TNo6 of the draws whose spread is in range;  Q_Susa3_Data..
//   Susa4_Data  kind 6: sa6, Cnt  (draws per spread, average in range)
//   Susa5_Data  kind 7: AVR, Cnt  (draws per average, spread in range)
//   Susa6_Data  kind 8: sa1..sa5, Time_No (spread in range);  Q_Susa6_Data1..5, w, Data
// sa1..sa5 are the neighbour differences TNo2-TNo1 .. TNo6-TNo5, sa6 the spread TNo6-TNo1.
// Each build runs in one transaction; false after the database layer's message (a failed
// connection: "mdbファイルに接続できません。").
#include "data_export/gap_rows.h"

#include <QString>
#include <array>
#include <vector>

namespace ruzi {

struct SusaDraw {
    QString mark;               // wSyu
    std::array<int, 6> sa{};    // sa1..sa6
    int timeNo = 0;
};

bool Susa1_Data_Build();
// Susa1_Data in the order sa1, sa2 .. sa6, Time_No.
bool Susa1_Data_Read(std::vector<SusaDraw>& out);

bool Susa2_Data_Build();
bool Susa3_Data_Build(int lowest, int highest);
bool Susa4_Data_Build(int lowest, int highest);
bool Susa5_Data_Build(int lowest, int highest);
bool Susa6_Data_Build(int lowest, int highest);

// The rows of a per-position sum query (Q_Susa2_Data, Q_Susa3_Data, Q_Susa6_Data):
// sa_su and Cnt_1..Cnt_n, ascending sa_su.
bool Position_Counts_Read(const QString& query, int columns, std::vector<CountRow>& out);
// The rows of Susa4_Data or Susa5_Data (key, Cnt) ascending by key, and their total.
bool Key_Counts_Read(const QString& table, const QString& key, std::vector<CountRow>& out, long long& total);
// The rows of Susa6_Data.
bool Table_Count_Read(const QString& table, long long& count);

}  // namespace ruzi
