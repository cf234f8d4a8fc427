#include "platform/unattended_end.h"

#include "platform/ui_service.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcEnd, "ruzi.end")

bool gEnding = false;

std::function<void(const UnshownBox&)>& Sink()
{
    static std::function<void(const UnshownBox&)> sink;
    return sink;
}

std::function<int(const UnshownBox&)>& Answer()
{
    static std::function<int(const UnshownBox&)> answer;
    return answer;
}

std::function<void(int)>& Request()
{
    static std::function<void(int)> request;
    return request;
}

// The pipe from the handler to the event loop: [0] read by the notifier, [1] written by
// the handler. Both ends never block.
int gPipe[2] = {-1, -1};

extern "C" void OnEndSignal(int signal)
{
    // Only what is safe in a handler: one write of one byte, errno kept.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(gPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

bool unattendedEnd() { return gEnding; }

void beginUnattendedEnd(const QString& why)
{
    if (gEnding)
        return;
    gEnding = true;
    qCWarning(lcEnd).noquote() << "ending unattended:" << why;
}

int defaultAnswer(int style)
{
    const int index = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    switch (style & 0x7) {
    case vbOKCancel: return index == 1 ? vbCancel : vbOK;
    case vbYesNoCancel: return index == 2 ? vbCancel : index == 1 ? vbNo : vbYes;
    case vbYesNo: return index == 1 ? vbNo : vbYes;
    default: return vbOK;
    }
}

int boxNotShown(const QString& text, int style, const QString& title)
{
    const int answer = Answer() ? Answer()({text, style, title}) : defaultAnswer(style);
    qCWarning(lcEnd).noquote() << "box not shown:" << title << "|" << text << "| answered" << answer;
    if (Sink())
        Sink()({text, style, title});
    return answer;
}

void setUnshownBoxSink(std::function<void(const UnshownBox&)> sink) { Sink() = std::move(sink); }

void setUnattendedAnswer(std::function<int(const UnshownBox&)> answer) { Answer() = std::move(answer); }

void resetUnattendedEndForTest() { gEnding = false; }

void installEndSignals(std::function<void(int signal)> request)
{
    Request() = std::move(request);
    if (gPipe[0] < 0) {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, gPipe) != 0) {
            qCWarning(lcEnd) << "no pipe for the end signals:" << ::strerror(errno);
            return;
        }
        auto* notifier = new QSocketNotifier(gPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
            unsigned char byte = 0;
            while (::read(gPipe[0], &byte, 1) == 1)
                if (Request())
                    Request()(byte);
        });
    }
    struct sigaction sa {};
    sa.sa_handler = &OnEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal that whoever started the program ignores stays ignored: `nohup` ignores
        // SIGHUP so that the program outlives its terminal, and a shell ignores SIGINT
        // for what it starts in the background.
        struct sigaction was {};
        if (::sigaction(s, nullptr, &was) == 0 && was.sa_handler == SIG_IGN) {
            qCInfo(lcEnd) << "signal" << s << "is ignored, as the program was started";
            continue;
        }
        ::sigaction(s, &sa, nullptr);
    }
}

}  // namespace ruzi
