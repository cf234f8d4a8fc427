// The past records (tab 過去記録) with many stored predictions: the real history with
// 1,000 stored predictions for each of draws 1838 to 2137 (300,000 records) against 40
// for draw 2137, as a user has them after ten large セット runs.
//
// - BM_Past_Records_Load: Result_Disp of the results corner, shown offscreen.
// - BM_Start: the start to a shown main window, each in a process of its own (this
//   program started again), so that its peak memory (ru_maxrss) is the start's alone.
//   The figure is the time from the child's main() to the shown window.
// - BM_Exit_Draws_Recorded: what the first start of this version adds over a file whose
//   last exit an earlier version wrote (its draws unrecorded): the read that shows the
//   draws are still that exit's (step 6: every row; step 7: the draws), and the draws
//   recorded draw by draw; and (step 8) the check of every later start, which finds them
//   recorded.
// - BM_Hand_Entry_Register / BM_Hand_Entry_Delete: 登録 of the next draw and 削除 of the
//   newest draw in 当籤データ更新 (frmIn answered as a user would), each with the reload
//   of the main window that follows; the other of the two puts the history back, untimed.
//
// The fixture is written with one statement inside one transaction.
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_history.h"
#include "core/globals.h"
#include "platform/date_picker.h"
#include "platform/flex_grid.h"
#include "results/result_panel.h"
#include "shell/draw_data_actions.h"
#include "shell/frm_in.h"
#include "shell/frm_main.h"
#include "support/bench_env.h"
#include "support/history_gen.h"
#include "support/start_child.h"

#include "../tests/support/key_press.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>


namespace {

using namespace ruzi;

constexpr int kNewestDraw = 2137;

// The real history and `records` stored predictions: 1,000 for each draw from the
// newest down (40: all for the newest draw), with numbers that hit now and then.
bool Prepare(benchmark::State& state, int records)
{
    bench::InitBenchEnv();
    DB_Close_All();
    const auto draws = bench::RealHistory();
    if (draws.empty()) {
        state.SkipWithError(bench::kNoPublicHistory);
        return false;
    }
    if (static_cast<int>(draws.back().timeNo) != kNewestDraw || !test::LoadDraws(draws)) {
        state.SkipWithError("loading the history failed");
        return false;
    }
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        state.SkipWithError("no database");
        return false;
    }
    DbTransaction tx(cn);
    const bool ok =
        DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data"), QStringLiteral("bench")) &&
        DB_SQL_Exec(cn,
                    QStringLiteral(
                        "WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k WHERE i + 1 < ?) "
                        "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                        "SELECT ? - i / 1000, i % 1000 + 1, 1 + i % 7, 8 + (i / 7) % 7, 15 + (i / 49) % 7, "
                        "22 + (i / 343) % 7, 29 + (i / 1000) % 7, 36 + (i / 1000) % 8 FROM k"),
                    {records, kNewestDraw}, QStringLiteral("bench")) &&
        tx.commit();
    if (!ok) {
        state.SkipWithError("storing the predictions failed");
        return false;
    }
    DB_Close_All();
    state.counters["records"] = static_cast<double>(records);
    return true;
}

void BM_Past_Records_Load(benchmark::State& state)
{
    if (!Prepare(state, static_cast<int>(state.range(0))))
        return;
    ResultPanel panel;
    panel.resize(300, 500);
    panel.show();
    panel.sstResult->setCurrentIndex(1);
    QApplication::processEvents();
    for (auto _ : state) {
        if (!panel.Result_Disp()) {
            state.SkipWithError("Result_Disp failed");
            break;
        }
        QApplication::processEvents();  // the grid is drawn
    }
    state.counters["rows"] = static_cast<double>(panel.msgResult->rows());
}
BENCHMARK(BM_Past_Records_Load)->Arg(40)->Arg(300000)->Unit(benchmark::kMillisecond);

void BM_Start(benchmark::State& state)
{
    if (!Prepare(state, static_cast<int>(state.range(0))))
        return;
    long peakMin = 0, peakMax = 0;
    double cpu = 0;
    for (auto _ : state) {
        bench::StartFigures start;
        if (!bench::RunStartChild(start)) {
            state.SkipWithError("the start failed");
            break;
        }
        state.SetIterationTime(start.seconds);
        cpu += start.cpuSeconds;
        peakMin = peakMin == 0 ? start.peakKb : std::min(peakMin, start.peakKb);
        peakMax = std::max(peakMax, start.peakKb);
    }
    state.counters["peak_rss_mb_min"] = static_cast<double>(peakMin) / 1024.0;
    state.counters["peak_rss_mb_max"] = static_cast<double>(peakMax) / 1024.0;
    // The child's CPU time per start, its exit of a few milliseconds included.
    state.counters["child_cpu_ms"] = state.iterations() > 0 ? cpu * 1000.0 / static_cast<double>(state.iterations()) : 0.0;
}
BENCHMARK(BM_Start)->Arg(40)->Arg(300000)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_Exit_Draws_Recorded(benchmark::State& state)
{
    if (!Prepare(state, 300000))
        return;
    // 6: an exit as schema step 6 left it (its digest of every row alone); 7: as step 7
    // left it (also its newest draw and the digest of its draws); 8: its draws recorded.
    const int step = static_cast<int>(state.range(0));
    sqlite3* db = dbOpenWithKey(DB_Path());
    const std::optional<QByteArray> digest = db ? dbRowsDigest(db) : std::nullopt;
    const std::optional<QByteArray> draws = db ? dbDrawsDigest(db, "main", 2137) : std::nullopt;
    if (!digest || !draws ||
        !DbExecAll(db, "DELETE FROM exit_history; DELETE FROM exit_digest; DELETE FROM exit_draws; "
                       "DELETE FROM exit_draw_sets; INSERT INTO exit_history (Exit_Id) VALUES (4242)") ||
        !DbExecBound(db, "INSERT INTO exit_digest (Exit_Id, Digest) VALUES (4242, ?)", {*digest}) ||
        (step >= 7 &&
         !DbExecBound(db, "INSERT INTO exit_draws (Exit_Id, Newest_Draw, Draws_Digest) VALUES (4242, 2137, ?)", {*draws}))) {
        state.SkipWithError("preparing the exit failed");
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool emptied = step == 8 || DbExecAll(db, step == 6 ? "DELETE FROM exit_draws; DELETE FROM exit_draw_sets"
                                                                  : "DELETE FROM exit_draw_sets");
        state.ResumeTiming();
        if (!emptied || (!dbLastExitDrawsKnown(db) && !dbRecordLastExitDraws(db)) || !dbLastExitDrawsKnown(db)) {
            state.SkipWithError("recording failed");
            break;
        }
    }
    state.counters["set_bytes"] =
        static_cast<double>(dbNumber(db, "SELECT coalesce(sum(length(Draws)), 0) FROM exit_draw_sets"));
    sqlite3_close(db);
}
BENCHMARK(BM_Exit_Draws_Recorded)->ArgName("step")->Arg(6)->Arg(7)->Arg(8)->Unit(benchmark::kMillisecond);

// frmIn as the user works it: the draw looked up by its number, then 登録 with the
// numbers typed, or 削除 (its question answered yes by the benchmark's UI).
void Register(frmIn& f, int timeNo)
{
    f.txtTime_No->setFocus(Qt::OtherFocusReason);
    f.txtTime_No->setText(QString::number(timeNo));
    test::PressEnter(f.txtTime_No);
    f.dtpYMD->setDate(QDate(2026, 12, 14));
    const int no[6] = {3, 11, 19, 27, 35, 42};
    for (size_t i = 0; i < 6; ++i)
        f.txtTNo[i]->setText(QString::number(no[i]));
    f.txtTNoB->setText(QStringLiteral("7"));
    f.txtSetBall->setText(QStringLiteral("D"));
    f.cmdOK->click();
}

void Delete(frmIn& f, int timeNo)
{
    f.txtTime_No->setFocus(Qt::OtherFocusReason);
    f.txtTime_No->setText(QString::number(timeNo));
    test::PressEnter(f.txtTime_No);
    f.cmdDel->click();
}

// range(0): stored predictions; `timeRegister`: which of the two steps is measured.
void HandEntry(benchmark::State& state, bool timeRegister)
{
    if (!Prepare(state, static_cast<int>(state.range(0))))
        return;
    frmMain w;
    if (!w.Form_Load()) {
        state.SkipWithError("the main window did not load");
        return;
    }
    w.show();
    QApplication::processEvents();
    auto* actions = w.findChild<DrawDataActions*>();
    bool registering = true;
    actions->showModal = [&registering](QDialog& d) {
        if (auto* f = qobject_cast<frmIn*>(&d)) {
            f->show();
            if (registering)
                Register(*f, kNewestDraw + 1);
            else
                Delete(*f, kNewestDraw + 1);
            f->close();
        }
    };
    auto step = [&](bool reg) {
        registering = reg;
        w.cmdIN->click();
        QApplication::processEvents();
        return Now_Time == (reg ? kNewestDraw + 2 : kNewestDraw + 1);
    };
    for (auto _ : state) {
        if (!timeRegister) {
            state.PauseTiming();
            const bool ok = step(true);
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError("登録 failed");
                break;
            }
        }
        if (!step(timeRegister)) {
            state.SkipWithError(timeRegister ? "登録 failed" : "削除 failed");
            break;
        }
        if (timeRegister) {
            state.PauseTiming();
            const bool ok = step(false);
            state.ResumeTiming();
            if (!ok) {
                state.SkipWithError("削除 failed");
                break;
            }
        }
    }
    state.counters["rows"] = static_cast<double>(w.results->msgResult->rows());
    w.hide();
}

void BM_Hand_Entry_Register(benchmark::State& state) { HandEntry(state, true); }
void BM_Hand_Entry_Delete(benchmark::State& state) { HandEntry(state, false); }
BENCHMARK(BM_Hand_Entry_Register)->Arg(40)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hand_Entry_Delete)->Arg(40)->Arg(300000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (ruzi::bench::IsStartChild())
        return ruzi::bench::RunAsStartChild();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
