// The grid control under the loads of the draw list and the statistics grids: a fill of
// 3,000 rows x 49 columns with text and colours ending in one model update, the row
// writers of the statistics grids, and a header-click sort.
#include "core/db/db_access.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"
#include "platform/vb_color.h"
#include "support/bench_env.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

constexpr int kDraws = 3000;

// The draw list's shape: 49 columns, two fixed; each row is written through the current
// cell with its text and colours, as the draw list's repaint does.
void FillDrawList(FlexGrid& grid, int draws)
{
    Grid_Init(grid, Data_Col_Def, 2, Data_Row_Cnt);
    for (int r = 1; r <= draws; ++r) {
        // The row-counter protocol: the first row goes into row 1, the others are added.
        if (r > 1)
            grid.addItem(QStringLiteral(" "), r);
        grid.setRow(r);
        grid.setRowHeight(r, 300);
        for (int c = 0; c < 49; ++c) {
            grid.setCol(c);
            const bool hit = (r * 7 + c) % 7 == 0;
            grid.setText(c == 0 ? QString::number(kDraws - r + 1) : hit ? QString::number(c - 1) : QString());
            grid.setCellBackColor(hit ? QBColor(14) : 0xE0E0E0);
            grid.setCellForeColor(c == 1 ? vbMenuText : QBColor(0));
        }
    }
    Data_Row_Cnt = draws;
}

void BM_DrawListFill3000x49(benchmark::State& state)
{
    bench::InitBenchEnv();
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    FlexGrid grid;
    grid.resize(1000, 600);
    for (auto _ : state) {
        FillDrawList(grid, kDraws);
        grid.setVisible(true);   // the one model update reaches the views here
        QApplication::processEvents();
        benchmark::DoNotOptimize(grid.textMatrix(kDraws, 48));
    }
    state.counters["cells"] = benchmark::Counter(static_cast<double>(kDraws) * 49 * state.iterations(),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawListFill3000x49)->Unit(benchmark::kMillisecond);

// The same fill on a grid that stays shown, with repainting switched off meanwhile.
void BM_DrawListFillVisibleNoRedraw(benchmark::State& state)
{
    bench::InitBenchEnv();
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    FlexGrid grid;
    grid.resize(1000, 600);
    grid.show();
    for (auto _ : state) {
        grid.setRedraw(false);
        FillDrawList(grid, kDraws);
        grid.setVisible(true);
        grid.setRedraw(true);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DrawListFillVisibleNoRedraw)->Unit(benchmark::kMillisecond);

// A statistics grid through its row writer (which runs the message pump after every cell).
void BM_StatisticsRowWriter3000(benchmark::State& state)
{
    bench::InitBenchEnv();
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    std::vector<std::vector<QVariant>> rows;
    for (int i = 0; i < kDraws; ++i)
        rows.push_back({QStringLiteral("%1+%2").arg(i % 43 + 1).arg(i / 43 + 1),
                        QStringLiteral("%1+%2").arg(i % 43 + 1, 2, 10, QLatin1Char('0')).arg(i / 43 + 1, 2, 10, QLatin1Char('0')),
                        (i * 37) % 200});
    FlexGrid grid;
    grid.resize(300, 600);
    for (auto _ : state) {
        Recordset rs = Recordset::fromRows({"Kumi", "KumiS", "G_cnt"}, rows);
        Grid_Init(grid, Wa2_Col_Def, 0, Wa2_Row_Cnt);
        std::int32_t rowPos = 1;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            Grid_Add_Wa2(rowPos, rs, grid);
        grid.setVisible(true);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StatisticsRowWriter3000)->Unit(benchmark::kMillisecond);

// A header click on the count column: numeric sort of 3,000 rows by the hidden column.
void BM_HeaderSortNumeric3000(benchmark::State& state)
{
    bench::InitBenchEnv();
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    FlexGrid grid;
    grid.resize(1000, 600);
    FillDrawList(grid, kDraws);
    grid.setVisible(true);
    int code = 3;
    for (auto _ : state) {
        grid.setCol(0);
        grid.sort(code);
        code = code == 3 ? 4 : 3;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_HeaderSortNumeric3000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
