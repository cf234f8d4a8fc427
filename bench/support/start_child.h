#pragma once
// The start to a shown main window, measured in a process of its own: the benchmark
// program starts itself again with an environment variable set, and the child opens the
// folders the parent prepared (bench::BenchTempDir), shows frmMain and leaves at once
// (no exit steps). Its peak memory (ru_maxrss) is then the start's alone.
//
//     int main(int argc, char** argv) {
//         if (ruzi::bench::IsStartChild())
//             return ruzi::bench::RunAsStartChild();
//         ...
//     }
namespace ruzi::bench {

struct StartFigures {
    double seconds = 0;     // from the child's main() to the shown window
    double cpuSeconds = 0;  // the child's user and system time, its exit included
    long peakKb = 0;        // the child's ru_maxrss
};

// True in the child process.
bool IsStartChild();
// The child's whole life: returns only on a failure to start (nonzero).
int RunAsStartChild();
// Runs one child over the prepared folders; false when it did not reach a shown window.
bool RunStartChild(StartFigures& figures);

}  // namespace ruzi::bench
