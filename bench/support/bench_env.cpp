#include "support/bench_env.h"

#include "core/globals.h"
#include "platform/ui_service.h"
#include "shell/data_server.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace ruzi::bench {

namespace {

// Shows nothing: reports each message on stderr and answers with the first button.
class QuietUi : public UiService {
public:
    int msgBox(const QString& text, int style, const QString& title) override
    {
        std::fprintf(stderr, "message [%s] %s\n", qPrintable(title), qPrintable(text));
        switch (style & 7) {
        case vbYesNoCancel:
        case vbYesNo: return vbYes;
        default: return vbOK;
        }
    }
    QString saveFileName(const QString&, const QString&, const QString&) override { return {}; }
    void setMousePointer(int pointer) override { pointer_ = pointer; }
    int mousePointer() const override { return pointer_; }
    void processEvents() override { QCoreApplication::processEvents(); }

private:
    int pointer_ = 0;
};

std::unique_ptr<QTemporaryDir>& TempDir()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

}  // namespace

void InitBenchEnv()
{
    if (TempDir())
        return;
    TempDir() = std::make_unique<QTemporaryDir>();
    // For a profiler run over one start: RUZI_BENCH_KEEP_DIR keeps the prepared folder
    // and names it on stderr, so that a child can be started by hand over it.
    if (!qEnvironmentVariableIsEmpty("RUZI_BENCH_KEEP_DIR")) {
        TempDir()->setAutoRemove(false);
        std::fprintf(stderr, "bench folder kept: %s\n", qPrintable(TempDir()->path()));
    }
    InitBenchEnvIn(TempDir()->path());
}

void InitBenchEnvIn(const QString& base)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    for (const char* sub : {"data", "config", "runtime"})
        QDir().mkpath(base + QLatin1Char('/') + QLatin1String(sub));
    QFile::setPermissions(base + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // The offscreen platform's note on every shown window says nothing about speed.
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& msg) {
            if (msg.contains(QLatin1String("propagateSizeHints")))
                return;
            if (previous)
                previous(type, context, msg);
            else
                std::fprintf(stderr, "%s\n", qPrintable(msg));
        });
    qputenv("XDG_DATA_HOME", QFile::encodeName(base + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(base + QStringLiteral("/config")));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(base + QStringLiteral("/runtime")));
    App_Path = base + QStringLiteral("/data/Ruzi_Tessen/");
    QDir().mkpath(App_Path);
    QDir().mkpath(App_Path + QStringLiteral("tmp"));
    Ini_File = base + QStringLiteral("/config/Ruzi_Tessen.ini");
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "ruzi_bench";
        static char* argv[] = {name, nullptr};
        // Never destroyed: static objects of the benchmarks (grids, the UI service) may
        // still need it while the program exits.
        new QApplication(argc, argv);
    }
    SetUiService(std::make_unique<QuietUi>());
    // No benchmark talks to a data server: the main window's start asks for msg.txt, and
    // the settings' default port may be another user's server. Every file comes back
    // empty, as from a server that has nothing to say.
    Set_Data_Server_For_Test([](const FtpRequest&) { return FtpResult{}; });
}

QString BenchTempDir()
{
    InitBenchEnv();
    return TempDir()->path();
}

}  // namespace ruzi::bench
