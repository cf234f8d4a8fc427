#pragma once
// The rows of the draw list and the colours of its repaint, worked out without a window:
// the draw list panel only copies them into the grid.
#include "platform/vb_color.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace ruzi {

class DbConnection;

constexpr int kDataCols = 49;     // columns of msgData
constexpr int kDataAvrCol = 45;   // ＠
constexpr int kDataBallCol = 46;  // 球
constexpr int kDataPatternCol = 47;
constexpr int kDataAreaCol = 48;

// Colours of the draw list.
constexpr VbColor kDataGreyBack = 0xE0E0E0;
constexpr VbColor kDataSkipBack = 0xFF8080;   // one-skip pair and the number between
constexpr VbColor kDataPairBack = 0xFF0000;   // consecutive pair
constexpr VbColor kDataRepeatFore = 0x80FF;   // drawn again in the next draw (orange)

// One row of Q_Data_Disp as the list shows it.
struct DrawListRow {
    std::array<QString, kDataCols> cell;  // texts of columns 0..48
    std::array<int, 6> no{};               // TNo1..TNo6
    std::int64_t timeNo = 0;               // Time_No
};

struct CellColors {
    VbColor fore = 0;
    VbColor back = 0;
    bool operator==(const CellColors&) const = default;
};
using RowColors = std::array<CellColors, kDataCols>;

// Reads every draw of Q_Data_Disp, newest first, into display rows. A failure is shown
// (titled "Q_Data_Disp読み込みエラー") and leaves no rows.
bool Data_Rows_Load(DbConnection& cn, std::vector<DrawListRow>& rows);

// Colours the row writer gives a new row: columns 45..48 grey, number cells yellow for
// the bonus and white otherwise; `backSet`/`foreSet` say which cells it touches.
struct RowWriterColors {
    RowColors colors;
    std::array<bool, kDataCols> foreSet{};
    std::array<bool, kDataCols> backSet{};
};
RowWriterColors Data_Row_Writer_Colors(const DrawListRow& row);

// The colours of every data row after the repaint (rows in list order, newest first).
std::vector<RowColors> Data_Repaint_Colors(const std::vector<DrawListRow>& rows);

}  // namespace ruzi
