// The database layer under the loads of the rebuild and the imports: a connect on the
// shared keyed connection, reading the whole history into a record set, replacing a
// saved query, a work table filled by one prepared statement inside one transaction,
// and the row-by-row writes of an updatable record set.
#include "core/db/db_access.h"
#include "core/db/db_schema.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "support/bench_env.h"
#include "support/history_gen.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

// A fresh database with the generated history; `key` empty gives a plain file.
void Prepare(const QString& key)
{
    bench::InitBenchEnv();
    DB_Close_All();
    QFile::remove(DB_Path());
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), key);
    if (!test::LoadDraws(bench::GeneratedHistory()))
        std::abort();
}

void BM_ConnectShared(benchmark::State& state)
{
    Prepare(state.range(0) ? QStringLiteral("Ruzi-2024") : QString());
    for (auto _ : state) {
        DbConnection cn;
        benchmark::DoNotOptimize(DB_Connect(cn, DB_Path()));
    }
}
BENCHMARK(BM_ConnectShared)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FirstConnectKeyed(benchmark::State& state)
{
    Prepare(QStringLiteral("Ruzi-2024"));
    for (auto _ : state) {
        DB_Close_All();   // the key derivation of a new connection
        DbConnection cn;
        benchmark::DoNotOptimize(DB_Connect(cn, DB_Path()));
    }
}
BENCHMARK(BM_FirstConnectKeyed)->Unit(benchmark::kMillisecond);

void BM_TableOpenHistory(benchmark::State& state)
{
    Prepare(state.range(0) ? QStringLiteral("Ruzi-2024") : QString());
    DbConnection cn;
    DB_Connect(cn, DB_Path());
    for (auto _ : state) {
        Recordset rs;
        DB_Table_Open(cn, rs, QStringLiteral("past_data"), QString(), QString(),
                      QStringLiteral("Time_No DESC"), true);
        benchmark::DoNotOptimize(rs.recordCount());
    }
    state.SetItemsProcessed(state.iterations() * bench::kGeneratedDraws);
}
BENCHMARK(BM_TableOpenHistory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A saved query replaced by another text, as a period change does. The texts alternate:
// the same text again is left as it is and would time nothing.
void BM_ViewReplace(benchmark::State& state)
{
    Prepare(QString());
    DbConnection cn;
    DB_Connect(cn, DB_Path());
    const QString texts[2] = {QStringLiteral("SELECT * FROM past_data ORDER BY Time_No DESC LIMIT 9999"),
                              QStringLiteral("SELECT * FROM past_data ORDER BY Time_No ASC LIMIT 9999")};
    int pass = 0;
    for (auto _ : state) {
        if (!DB_View_Create(cn, texts[pass++ % 2], QStringLiteral("Q_past_data"))) {
            state.SkipWithError("the saved query was not replaced");
            break;
        }
    }
}
BENCHMARK(BM_ViewReplace)->Unit(benchmark::kMillisecond);

void BM_WorkTableBatch(benchmark::State& state)
{
    Prepare(QString());
    DbConnection cn;
    DB_Connect(cn, DB_Path());
    for (auto _ : state) {
        DB_Table_Drop(cn, QStringLiteral("Wa_Cnt_Data"));
        DB_SQL_Exec(cn, QStringLiteral("CREATE TABLE Wa_Cnt_Data (Wa INTEGER, Cnt INTEGER, Kumi TEXT, Time_No INTEGER)"),
                    QString());
        DbTransaction tr(cn);
        DbBatch batch(cn, QStringLiteral("INSERT INTO Wa_Cnt_Data (Wa, Cnt, Kumi, Time_No) VALUES (?, 1, ?, ?)"),
                      QString());
        for (int i = 0; i < 10000; ++i)
            batch.exec({i % 43 + 1, QStringLiteral("01-02"), i});
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_WorkTableBatch)->Unit(benchmark::kMillisecond);

void BM_UpdatableRecordSetAdds(benchmark::State& state)
{
    Prepare(QString());
    DbConnection cn;
    DB_Connect(cn, DB_Path());
    for (auto _ : state) {
        DB_Table_Drop(cn, QStringLiteral("Kankaku_Data"));
        DB_SQL_Exec(cn, QStringLiteral("CREATE TABLE Kankaku_Data (wNo INTEGER, Cnt01 INTEGER, New_Time INTEGER)"),
                    QString());
        DbTransaction tr(cn);
        Recordset rs;
        DB_Table_Open(cn, rs, QStringLiteral("Kankaku_Data"), QStringLiteral("R"), QString(), QString(), false);
        for (int n = 1; n <= 43; ++n) {
            rs.addNew();
            rs.setValue(QStringLiteral("wNo"), n);
            rs.setValue(QStringLiteral("Cnt01"), n * 3);
            rs.setValue(QStringLiteral("New_Time"), 2000 + n);
            rs.update();
        }
        tr.commit();
    }
    state.SetItemsProcessed(state.iterations() * 43);
}
BENCHMARK(BM_UpdatableRecordSetAdds)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
