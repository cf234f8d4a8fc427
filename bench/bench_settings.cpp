// Reading settings from a large settings file (several megabytes, as after a bad edit by
// hand): a read of a file held in memory, and a read of a file that changed on disk since
// the last read (read and parsed again, which every read cost before the file was held).
#include "core/globals.h"
#include "platform/ini_file.h"
#include "support/bench_env.h"

#include <QDateTime>
#include <QFile>
#include <benchmark/benchmark.h>

namespace {

using namespace ruzi;

// `count` keys, then the key the benchmark reads; given a time of an hour ago.
void WriteLargeSettings(int count)
{
    bench::InitBenchEnv();
    QByteArray data = "[Setting]\r\n";
    for (int i = 0; i < count; ++i)
        data += "Key" + QByteArray::number(i) + "=value " + QByteArray::number(i) + "\r\n";
    data += "Disp_Area=Pattern\r\n";
    QFile f(Ini_File);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size() ||
        !f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime))
        std::abort();
}

void BM_SettingsReadHeld(benchmark::State& state)
{
    WriteLargeSettings(static_cast<int>(state.range(0)));
    INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString());   // the one read of the file
    for (auto _ : state)
        benchmark::DoNotOptimize(INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString()));
}
BENCHMARK(BM_SettingsReadHeld)->Arg(200000)->Unit(benchmark::kMicrosecond);

void BM_SettingsReadChanged(benchmark::State& state)
{
    WriteLargeSettings(static_cast<int>(state.range(0)));
    qint64 seconds = 3600;
    for (auto _ : state) {
        state.PauseTiming();
        QFile f(Ini_File);
        if (!f.open(QIODevice::ReadWrite) ||
            !f.setFileTime(QDateTime::currentDateTime().addSecs(-(++seconds)), QFileDevice::FileModificationTime))
            std::abort();
        f.close();
        state.ResumeTiming();
        benchmark::DoNotOptimize(INI_Read(Ini_File, QStringLiteral("Disp_Area"), QString()));
    }
}
BENCHMARK(BM_SettingsReadChanged)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
