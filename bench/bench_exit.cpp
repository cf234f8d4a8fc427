// The exit as the user waits for it (frmMain_Form_Unload): the settings, the prediction
// list stored under the coming draw, the compaction and the backup, on a generated
// 3,000-draw history with 1,000 predictions in the list, plain and encrypted (keyed:1,
// where the first open of a file of each salt derives its key). The main window is loaded before each
// measured exit (not timed).
#include "core/db/db_access.h"
#include "core/db/db_rotation.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "results/result_panel.h"
#include "shell/frm_main.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

constexpr int kPredictions = 1000;

// 1,000 different combinations as Kumi_Key texts, stored for `timeNo`.
bool StorePredictions(int timeNo)
{
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path()))
        return false;
    DbTransaction tx(cn);
    if (!DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data"), QStringLiteral("bench")))
        return false;
    int seq = 0;
    for (int a = 1; a <= 38 && seq < kPredictions; ++a)
        for (int b = a + 1; b <= 39 && seq < kPredictions; ++b)
            for (int c = b + 1; c <= 40 && seq < kPredictions; ++c) {
                ++seq;
                if (!DB_SQL_Exec(cn,
                                 QStringLiteral("INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, "
                                                "TNo5, TNo6) VALUES (?, ?, ?, ?, ?, 41, 42, 43)"),
                                 {timeNo, seq, a, b, c}, QStringLiteral("bench")))
                    return false;
            }
    return tx.commit();
}

void BM_Form_Unload(benchmark::State& state)
{
    bench::InitBenchEnv();
    DB_Close_All();
    for (const QString& path : {DB_Path(), dbBakPath(), dbNewPath()})
        QFile::remove(path);
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), state.range(0) ? QStringLiteral("bench key") : QString());
    const auto draws = bench::GeneratedHistory();
    if (!test::LoadDraws(draws) || !StorePredictions(static_cast<int>(draws.back().timeNo) + 1)) {
        state.SkipWithError("preparing the database failed");
        return;
    }
    DB_Close_All();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<frmMain>();
        const bool loaded = w->Form_Load();
        w->show();
        QApplication::processEvents();
        if (!loaded || w->results->lstResult->count() != kPredictions) {
            state.SkipWithError("the main window did not load its predictions");
            break;
        }
        state.ResumeTiming();
        if (!w->close()) {
            state.SkipWithError("the exit failed");
            break;
        }
        state.PauseTiming();
        w.reset();
        DB_Close_All();
        state.ResumeTiming();
    }
    state.counters["draws"] = static_cast<double>(draws.size());
    state.counters["db_kib"] = static_cast<double>(QFile(DB_Path()).size()) / 1024.0;
}
BENCHMARK(BM_Form_Unload)->ArgName("keyed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
