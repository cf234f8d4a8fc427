/*
 * Times one start of the main window in a fresh process: RunStartChild re-executes this program
 * with RUZI_BENCH_START_CHILD naming the parent's temporary folder, and main then calls
 * RunAsStartChild. The child prints its elapsed nanoseconds on a pipe; the parent adds CPU time
 * and peak memory from wait4.
 */
#include "support/start_child.h"

#include "results/result_panel.h"
#include "shell/frm_main.h"
#include "support/bench_env.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::bench {

namespace {

constexpr const char* kChildEnv = "RUZI_BENCH_START_CHILD";

double SecondsOf(const timeval& t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

bool IsStartChild()
{
    return !qgetenv(kChildEnv).isEmpty();
}

// Writes the nanoseconds to stdout and leaves at once.
int RunAsStartChild()
{
    QElapsedTimer clock;
    clock.start();
    InitBenchEnvIn(QString::fromLocal8Bit(qgetenv(kChildEnv)));
    auto* w = new frmMain;
    const bool loaded = w->Form_Load();
    w->show();
    QApplication::processEvents();
    // Exit 1, which the parent reports as a failed start, unless the load succeeded, the window is
    // visible and the result panel's msgResult is set.
    const bool shown = loaded && w->isVisible() && w->results->msgResult != nullptr;
    std::printf("%lld\n", static_cast<long long>(clock.nsecsElapsed()));
    std::fflush(stdout);
    std::_Exit(shown ? 0 : 1);
}

bool RunStartChild(StartFigures& figures)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        setenv(kChildEnv, qPrintable(BenchTempDir()), 1);
        char self[] = "/proc/self/exe";
        char* args[] = {self, nullptr};
        execv(self, args);
        std::_Exit(127);
    }
    close(out[1]);
    char buf[64] = {};
    size_t got = 0;
    ssize_t n;
    // Reads until the child's end closes; one byte stays zero so atoll sees a terminated number,
    // e.g. "1250000000" gives 1.25 s.
    while ((n = read(out[0], buf + got, sizeof(buf) - 1 - got)) > 0)
        got += static_cast<size_t>(n);
    close(out[0]);
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    figures.seconds = static_cast<double>(std::atoll(buf)) / 1e9;
    figures.peakKb = usage.ru_maxrss;
    figures.cpuSeconds = SecondsOf(usage.ru_utime) + SecondsOf(usage.ru_stime);
    return true;
}

}  // namespace ruzi::bench
