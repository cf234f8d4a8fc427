#pragma once
// The last-digit and sum-relation work tables of a period: counted in memory from the
// period's draws (oldest first), then written as finished rows with their sum queries.
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace ruzi {

class DbConnection;

struct RelationDraw {
    std::int64_t timeNo = 0;
    std::array<int, 6> no{};  // TNo1..TNo6, ascending
};

// One row of Shimo_Cnt_TBL: cnt[d] is 1 when two or more numbers of the draw end in d.
struct ShimoRow {
    std::array<int, 10> cnt{};
    std::int64_t timeNo = 0;
};

// One hit of a sum relation (Wa_Cnt_Data .. Wa4_Cnt_Data; kumiS is empty for 和1).
struct WaRow {
    int wa = 0;
    QString kumi;
    std::int64_t timeNo = 0;
    QString kumiS;
    bool operator==(const WaRow&) const = default;
};

struct RelationTables {
    std::vector<ShimoRow> shimo;
    std::array<int, 10> shimoTotals{};  // G_Cnt of Shimo_Cnt_Data per digit
    std::vector<WaRow> wa1, wa2, wa3, wa4;
};

// Pair texts: "5+7" (short), "5+7   (12)" (padded with its value), "05+07 (12)" (long).
// For the difference the larger number comes first: "12-5", "12-5  (7)", "12-05 (7)".
QString Pair_Short(int a, int b, bool difference);
QString Pair_Padded(int a, int b, bool difference);
QString Pair_Long(int a, int b, bool difference);

// Counts everything from the period's draws, oldest first. The previous draw of a draw
// is the row before it in this list.
RelationTables Build_Relation_Tables(const std::vector<RelationDraw>& oldestFirst);

// Drops and re-creates Shimo_Cnt_TBL, Shimo_Cnt_Data and Wa_Cnt_Data..Wa4_Cnt_Data, writes
// their rows in one transaction and replaces Q_past_data_Shimo and the four sum queries.
// A failed statement has shown its message; the result is then false.
bool Write_Relation_Tables(DbConnection& cn, const RelationTables& tables);

}  // namespace ruzi
