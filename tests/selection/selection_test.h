#pragma once
// A history test that also starts and ends with empty number groups.
#include "history/history_test.h"

#include "core/globals.h"

#include <vector>

namespace ruzi::test {

inline void SetGroup(NumberGroup& table, std::int16_t& count, const std::vector<int>& numbers)
{
    table.assign(1, 0);
    for (int n : numbers)
        table.push_back(static_cast<std::int16_t>(n));
    count = static_cast<std::int16_t>(numbers.size());
}

inline void ClearGroups()
{
    SetGroup(Sel_No_TBL, Sel_No_Cnt, {});
    SetGroup(Sel_No_TBL1, Sel_No_Cnt1, {});
    SetGroup(Sel_No_TBL2, Sel_No_Cnt2, {});
    SetGroup(Sel_No_TBL3, Sel_No_Cnt3, {});
    SetGroup(Sel_No_TBL4, Sel_No_Cnt4, {});
    Sel_No_Syu = 4;
    Dlg_OK = false;
    Data_Change = false;
}

class SelectionTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        ClearGroups();
    }
    void TearDown() override
    {
        ClearGroups();
        HistoryTest::TearDown();
    }
};

// The period of the candidate analysis example: the newest draw 103 holds 02 03 13; 23 was
// only ever a bonus; 02 03 13 were drawn together twice, last in the newest draw.
inline std::vector<DrawRecord> AnalysisHistory()
{
    return {
        MakeDraw(100, "2021-03-01", {2, 3, 13, 30, 31, 32}, 23),
        MakeDraw(101, "2021-03-04", {1, 2, 3, 20, 30, 40}, 13),
        MakeDraw(102, "2021-03-08", {1, 2, 13, 25, 35, 41}, 5),
        MakeDraw(103, "2021-03-11", {2, 3, 13, 20, 33, 43}, 1),
    };
}

}  // namespace ruzi::test
