// The import of data.csv: checking every line of a 3,000-draw file, and the whole import
// (check, one transaction, one prepared statement) into an empty history and over a
// history that already holds every draw.
#include "../tests/shell/data_csv_lines.h"
#include "core/db/db_access.h"
#include "core/globals.h"
#include "shell/draw_import.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

QByteArray GeneratedFile()
{
    QByteArray file;
    for (const test::DrawRecord& d : bench::GeneratedHistory()) {
        const QByteArray date = d.ymd.toString(QStringLiteral("yyyy/MM/dd")).toLatin1();
        const QByteArray ball = d.setBall.toLatin1();
        file += test::CsvLine(static_cast<int>(d.timeNo), date.constData(), d.no, d.bonus, ball.constData());
        file += "\r\n";
    }
    return file;
}

void BM_ReadDataCsv(benchmark::State& state)
{
    bench::InitBenchEnv();
    const QByteArray file = GeneratedFile();
    for (auto _ : state) {
        std::vector<DrawValues> draws;
        if (!Read_Data_Csv(file, &draws, nullptr)) {
            state.SkipWithError("a line was refused");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * bench::kGeneratedDraws);
}
BENCHMARK(BM_ReadDataCsv)->Unit(benchmark::kMillisecond);

// Arg 0: into an empty history; 1: over the same draws already stored.
void BM_InportDataCsv(benchmark::State& state)
{
    bench::InitBenchEnv();
    const QByteArray file = GeneratedFile();
    DB_Close_All();
    QFile::remove(DB_Path());
    if (!test::LoadDraws(state.range(0) ? bench::GeneratedHistory() : std::vector<test::DrawRecord>{}))
        std::abort();
    DbConnection cn;
    DB_Connect(cn, DB_Path());
    for (auto _ : state) {
        if (!state.range(0)) {
            state.PauseTiming();
            DB_SQL_Exec(cn, QStringLiteral("DELETE FROM past_data"), QStringLiteral("bench"));
            state.ResumeTiming();
        }
        if (!Inport_Data_Csv(cn, file, nullptr, nullptr)) {
            state.SkipWithError("import failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * bench::kGeneratedDraws);
}
BENCHMARK(BM_InportDataCsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
