#pragma once
// A draw history for the drill-downs: seven draws numbered 1 to 8 with draw 5 missing,
// so a chain through the gap breaks, and a newest draw whose area pattern is its own.
//
//   no  numbers              odd/even  area    average
//   1   1 3 5 7 11 13        ■■■■■■    000011  6
//   2   2 4 6 8 10 12        □□□□□□    000011  7
//   3   1 3 5 7 11 13        ■■■■■■    000011  6
//   4   13 15 17 19 21 23    ■■■■■■    111122  18
//   6   2 4 6 8 10 12        □□□□□□    000011  7
//   7   1 3 5 7 11 13        ■■■■■■    000011  6
//   8   31 33 35 37 39 41    ■■■■■■    333334  36
#include "../history/history_test.h"
#include "history/stats_rebuild.h"

namespace ruzi::test {

inline const QString kOdd6 = QStringLiteral("■■■■■■");
inline const QString kEven6 = QStringLiteral("□□□□□□");

inline std::vector<DrawRecord> DrillHistory()
{
    return {
        MakeDraw(1, "2020-01-02", {1, 3, 5, 7, 11, 13}, 20, "A"),
        MakeDraw(2, "2020-01-06", {2, 4, 6, 8, 10, 12}, 20, "B"),
        MakeDraw(3, "2020-01-09", {1, 3, 5, 7, 11, 13}, 20, "A"),
        MakeDraw(4, "2020-01-13", {13, 15, 17, 19, 21, 23}, 2, "C"),
        MakeDraw(6, "2020-01-20", {2, 4, 6, 8, 10, 12}, 20, "A"),
        MakeDraw(7, "2020-01-23", {1, 3, 5, 7, 11, 13}, 20, "A"),
        MakeDraw(8, "2020-01-27", {31, 33, 35, 37, 39, 41}, 2, "D"),
    };
}

class DrillTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        load(DrillHistory());
        ASSERT_TRUE(Period_Queries_Build(PeriodChoice{}));
    }
};

}  // namespace ruzi::test
