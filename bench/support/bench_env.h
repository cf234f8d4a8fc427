#pragma once
// Process set-up shared by the benchmark programs: a temporary folder holding the data,
// settings and runtime folders (XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR), App_Path
// and Ini_File pointing into it, an offscreen QApplication, a UI service that answers
// every message box with its first button instead of waiting for a click, and a data
// server stand-in that answers every download with an empty file (no benchmark connects
// to a server).
//
//     static void BM_Something(benchmark::State& state) {
//         ruzi::bench::InitBenchEnv();
//         ...
//     }
//     BENCHMARK(BM_Something);
//     BENCHMARK_MAIN();
#include <QString>

namespace ruzi::bench {

// Prepares the process once; later calls do nothing.
void InitBenchEnv();
// Prepares the process as InitBenchEnv does, over the folders another benchmark process
// made in `base` (its BenchTempDir): for a child process that measures one start.
void InitBenchEnvIn(const QString& base);
// The temporary folder InitBenchEnv made (removed when the program ends).
QString BenchTempDir();

}  // namespace ruzi::bench
