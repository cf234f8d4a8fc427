// The prediction list at its limit of 32,767 combinations: the result window's セット of
// every survivor into an empty list and into a list that already holds them all (each a
// duplicate answered OK), and Result_Disp loading 32,767 stored predictions of the coming
// draw with 32,767 past records of the last draw (the list as it was stored before that
// draw came in). The result window and the main window's corner are shown offscreen, so
// their repaints count.
#include "core/db/db_access.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "generator/prediction_run.h"
#include "platform/ui_service.h"
#include "results/frm_no_disp.h"
#include "results/result_panel.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace ruzi;

constexpr int kListMax = 32767;

// The first `count` six-number combinations of 1 to 43 in key order.
std::vector<std::array<int, 6>> FirstCombinations(int count)
{
    std::vector<std::array<int, 6>> out;
    out.reserve(static_cast<size_t>(count));
    std::array<int, 6> a{1, 2, 3, 4, 5, 6};
    while (static_cast<int>(out.size()) < count) {
        out.push_back(a);
        int i = 5;
        while (a[static_cast<size_t>(i)] == 38 + i)
            --i;
        ++a[static_cast<size_t>(i)];
        for (int j = i + 1; j < 6; ++j)
            a[static_cast<size_t>(j)] = a[static_cast<size_t>(j - 1)] + 1;
    }
    return out;
}

std::vector<NumberMask> Masks(const std::vector<std::array<int, 6>>& combinations)
{
    std::vector<NumberMask> out;
    out.reserve(combinations.size());
    for (const auto& c : combinations) {
        NumberMask m = 0;
        for (int n : c)
            m |= NumberMask{1} << n;
        out.push_back(m);
    }
    return out;
}

// Answers every question with OK and only counts them: the benchmark measures what
// happens around the questions, not a message box.
class CountingUi : public UiService {
public:
    int msgBox(const QString&, int, const QString&) override
    {
        ++asked;
        return vbOK;
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    void setMousePointer(int pointer) override { pointer_ = pointer; }
    int mousePointer() const override { return pointer_; }
    void processEvents() override { QCoreApplication::processEvents(); }

    long asked = 0;

private:
    int pointer_ = 0;
};

// The main window's corner with the prediction list, shown offscreen.
std::unique_ptr<ResultPanel> ShownPanel()
{
    auto panel = std::make_unique<ResultPanel>();
    panel->resize(300, 500);
    panel->show();
    QApplication::processEvents();
    return panel;
}

// The result window's セット of all 32,767 survivors; range(0) 0: into an empty list,
// 1: into a list that holds them all already (every one asked and answered OK).
void BM_Result_Set_All(benchmark::State& state)
{
    bench::InitBenchEnv();
    const bool duplicates = state.range(0) != 0;
    const std::vector<NumberMask> survivors = Masks(FirstCombinations(kListMax));
    const QString caption = Survivor_Count_Text(kListMax);
    auto ui = std::make_unique<CountingUi>();
    CountingUi* counting = ui.get();
    SetUiService(std::move(ui));
    auto panel = ShownPanel();
    long asked = 0;
    for (auto _ : state) {
        state.PauseTiming();
        panel->lstResult->clear();
        frmNo_Disp w(survivors, caption, panel.get());
        w.resize(400, 500);
        w.show();
        if (duplicates) {
            w.cmdAll_Sel->click();
            w.cmdSet->click();
        }
        QApplication::processEvents();
        w.cmdAll_Sel->click();
        counting->asked = 0;
        state.ResumeTiming();

        w.cmdSet->click();
        QApplication::processEvents();  // the main window repaints its list

        state.PauseTiming();
        asked = counting->asked;
        if (panel->lstResult->count() != kListMax)
            state.SkipWithError("the list does not hold every survivor");
        state.ResumeTiming();
    }
    state.counters["questions"] = static_cast<double>(asked);
}
BENCHMARK(BM_Result_Set_All)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Result_Disp over 32,767 stored predictions of the coming draw and 32,767 past records of
// the last draw, on the generated 3,000-draw history.
void BM_Result_Disp_Many(benchmark::State& state)
{
    bench::InitBenchEnv();
    const auto draws = bench::GeneratedHistory();
    if (!test::LoadDraws(draws)) {
        state.SkipWithError("loading the history failed");
        return;
    }
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    const auto combinations = FirstCombinations(kListMax);
    {
        DbConnection cn;
        if (!DB_Connect(cn, DB_Path())) {
            state.SkipWithError("no database");
            return;
        }
        DbTransaction tx(cn);
        DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data"), QStringLiteral("bench"));
        DbBatch insert(cn,
                       QStringLiteral("INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       QStringLiteral("bench"));
        const int last = static_cast<int>(draws.size());
        for (int timeNo : {last, last + 1}) {
            // SEQ in ascending text order, as the exit stores the list.
            for (int k = 0; k < kListMax; ++k) {
                const auto& c = combinations[static_cast<size_t>(k)];
                QVariantList v{timeNo, k + 1};
                for (int n : c)
                    v << n;
                insert.exec(v);
            }
        }
        if (!tx.commit()) {
            state.SkipWithError("storing the predictions failed");
            return;
        }
    }
    auto panel = ShownPanel();
    for (auto _ : state) {
        if (!panel->Result_Disp()) {
            state.SkipWithError("Result_Disp failed");
            break;
        }
        QApplication::processEvents();
    }
    state.counters["predictions"] = static_cast<double>(panel->lstResult->count());
    state.counters["past_rows"] = static_cast<double>(Result_Row_Cnt);
}
BENCHMARK(BM_Result_Disp_Many)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
