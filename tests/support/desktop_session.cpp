/*
 * Builds a small X11 desktop for tests. VirtualDisplay forks Xvfb and reads the display number it
 * writes on a pipe. SessionManager listens on local ICE sockets through libSM/libICE for one XSMP
 * client and records what that client does in its Client record from the library's callbacks.
 * ChildProgram runs the test binary again with a named life and two pipe descriptors in its
 * environment. The test drives everything by polling: ChildProgram::pump waits on the state pipe
 * and the manager's descriptors, reads state lines, lets the manager handle ICE messages and reaps
 * the child, while in the child runChildLifeIfAsked, tellState and onCommand use the descriptors
 * named in the environment.
 */
#include "support/desktop_session.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's environment, copied and extended for the child program's execve.
extern char** environ;

namespace ruzi::test {

namespace {

// Uses the monotonic clock, so changes to the wall clock neither shorten nor stretch the waits
// that use it.
qint64 NowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    // For example, 5 s and 250000000 ns give 5250 ms.
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// True while fewer than limitMs milliseconds have passed since `since`, a value taken from NowMs.
bool ElapsedUnder(qint64 since, int limitMs) { return NowMs() - since < limitMs; }

// Every fd of the parent's but stdin/out/err and `keep` closed in a child about to exec.
void CloseOtherFds(std::initializer_list<int> keep)
{
    // sysconf can return -1 when no limit is known; 1024 is used then, and 65536 caps the loop in
    // either case. Each number is closed whether or not it is open.
    const long max = ::sysconf(_SC_OPEN_MAX);
    for (int fd = 3; fd < (max > 0 ? max : 1024) && fd < 65536; ++fd) {
        bool kept = false;
        for (int k : keep)
            kept = kept || k == fd;
        if (!kept)
            ::close(fd);
    }
}

}  // namespace

// --- the virtual X server ---

QString desktopMissing()
{
    // Returns the first thing missing: Xvfb on PATH, then Qt's xcb platform plugin in the plugin
    // folder; an empty string when both are there.
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return QStringLiteral("Xvfb is not installed (scripts/setup --tests installs xvfb)");
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    if (!QFileInfo::exists(plugin))
        return QStringLiteral("Qt's xcb platform plugin is missing: ") + plugin;
    return {};
}

VirtualDisplay::VirtualDisplay()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        why_ = QStringLiteral("no Xvfb");
        return;
    }
    // Both ends are close-on-exec, so the pipe leaks into no other program; the child clears the
    // flag on the write end only.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why_ = QStringLiteral("no pipe");
        return;
    }
    const QByteArray program = QFile::encodeName(xvfb);
    const QByteArray fdArg = QByteArray::number(fds[1]);
    // In the child the write end is made inheritable so Xvfb can write its display number to it
    // through -displayfd, and standard input, output and error go to /dev/null.
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        ::fcntl(fds[1], F_SETFD, 0);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        CloseOtherFds({fds[1]});
        ::execl(program.constData(), "Xvfb", "-displayfd", fdArg.constData(), "-nolisten", "tcp", "-screen", "0",
                "1366x768x24", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent closed its write end first, so the read below sees end-of-file once Xvfb closes
    // or exits.
    if (pid_ < 0) {
        ::close(fds[0]);
        why_ = QStringLiteral("no fork");
        return;
    }
    // The display's number, written once the server takes connections.
    QByteArray number;
    const qint64 since = NowMs();
    // Reads one byte at a time until a newline, polling in 100 ms steps for at most 60 s; a failed
    // or empty read ends the loop early.
    while (!number.endsWith('\n') && ElapsedUnder(since, 60000)) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1)
            break;
        number += c;
    }
    ::close(fds[0]);
    // Without a full line the server is killed and waited for, and pid_ set to -1, so the
    // destructor sends it no second signal.
    if (!number.endsWith('\n')) {
        why_ = QStringLiteral("Xvfb gave no display");
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    // For example, "7\n" becomes ":7".
    display_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
}

VirtualDisplay::~VirtualDisplay()
{
    // SIGTERM, then a blocking wait so no zombie stays behind.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

// --- the session manager ---

struct SessionManager::Impl {
    // Back pointer so the library's callbacks, which get this Impl, can reach the owning manager's
    // Client record.
    SessionManager* self = nullptr;
    int listenCount = 0;
    // Filled by IceListenForConnections; listenCount entries, freed in the destructor.
    IceListenObj* listenObjs = nullptr;
    // Accepted ICE connections in accept order; pump relies on fds listing them in this order
    // after the listeners.
    std::vector<IceConn> conns;
    // The one XSMP client connection, or null while none is attached.
    SmsConn sms = nullptr;
    // Each callback is given this Impl as manager_data in NewClient; this turns it back into the
    // manager's Client record.
    static Client& clientOf(SmPointer data) { return static_cast<Impl*>(data)->self->client_; }
};

namespace {

// NewClient receives no manager of its own, so it finds the listening manager here; set only at
// the end of a successful constructor.
SessionManager::Impl* gManager = nullptr;  // the one listening

// Host-based authentication that accepts only connection strings starting with "local/".
Bool LocalHostOnly(char* hostname) { return hostname && std::strncmp(hostname, "local/", 6) == 0; }

// Replaces the library's default I/O error handler and does nothing; pump sees the failure through
// IceProcessMessages' status instead.
void NoIoErrorExit(IceConn) {}

// Does nothing in place of the library's default ICE error handler.
void IceErrorLogged(IceConn, Bool, int, unsigned long, int, int, IcePointer) {}

void SmsErrorLogged(SmsConn, Bool, int, unsigned long, int, int, SmPointer) {}

SessionManager::Client& ClientOf(SmPointer data) { return SessionManager::Impl::clientOf(data); }

// A client's previous ID is freed and not reused: each registration gets a newly generated ID, or
// a fixed fallback when generation fails. Returning 1 accepts the registration.
Status RegisterClient(SmsConn c, SmPointer data, char* previousId)
{
    if (previousId)
        ::free(previousId);
    char* id = SmsGenerateClientID(c);
    if (!id)
        id = ::strdup("1ruzitest0000000000000000000000000000000");
    SmsRegisterClientReply(c, id);
    ClientOf(data).registered = true;
    return 1;
}

// Each request is counted and granted at once with Interact.
void InteractRequest(SmsConn c, SmPointer data, int)
{
    ++ClientOf(data).interactRequests;
    SmsInteract(c);
}

// Counts the client's InteractDone and records whether it asked to cancel the shutdown.
void InteractDone(SmsConn, SmPointer data, Bool cancelShutdown)
{
    ++ClientOf(data).interactsDone;
    if (cancelShutdown)
        ClientOf(data).cancelledShutdown = true;
}

// Ignored: a SaveYourself is sent only when the test calls saveYourself.
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}

// A phase-2 request is granted at once.
void SaveYourselfPhase2Request(SmsConn c, SmPointer) { SmsSaveYourselfPhase2(c); }

// Counts each SaveYourselfDone and keeps the success flag of the latest one.
void SaveYourselfDone(SmsConn, SmPointer data, Bool success)
{
    ++ClientOf(data).savesDone;
    ClientOf(data).lastSaveSucceeded = success;
}

// Frees the reasons, drops the XSMP connection, closes its ICE connection without shutdown
// negotiation and removes it from conns, so fds and pump no longer watch it.
void CloseConnection(SmsConn c, SmPointer data, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    auto* d = static_cast<SessionManager::Impl*>(data);
    ClientOf(data).closed = true;
    IceConn ice = SmsGetIceConnection(c);
    SmsCleanUp(c);
    d->sms = nullptr;
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
    std::erase(d->conns, ice);
}

// Properties are not kept; each one and the array are freed here.
void SetProperties(SmsConn, SmPointer, int count, SmProp** props)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    ::free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        ::free(names[i]);
    ::free(names);
}

// Answers every property request with an empty list.
void GetProperties(SmsConn c, SmPointer) { SmsReturnProperties(c, 0, nullptr); }

// Called by libSM for each new XSMP client. It refuses when no manager listens or when one client
// is already attached, returning the reason in a heap string; otherwise it records the connection
// and installs every callback above.
Status NewClient(SmsConn c, SmPointer, unsigned long* mask, SmsCallbacks* cb, char** failure)
{
    SessionManager::Impl* d = gManager;
    if (!d || d->sms) {
        *failure = ::strdup("one client at a time");
        return 0;
    }
    // The mask names each callback set below; each gets d as manager_data, which ClientOf casts
    // back.
    d->sms = c;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    cb->register_client.callback = &RegisterClient;
    cb->register_client.manager_data = d;
    cb->interact_request.callback = &InteractRequest;
    cb->interact_request.manager_data = d;
    cb->interact_done.callback = &InteractDone;
    cb->interact_done.manager_data = d;
    cb->save_yourself_request.callback = &SaveYourselfRequest;
    cb->save_yourself_request.manager_data = d;
    cb->save_yourself_phase2_request.callback = &SaveYourselfPhase2Request;
    cb->save_yourself_phase2_request.manager_data = d;
    cb->save_yourself_done.callback = &SaveYourselfDone;
    cb->save_yourself_done.manager_data = d;
    cb->close_connection.callback = &CloseConnection;
    cb->close_connection.manager_data = d;
    cb->set_properties.callback = &SetProperties;
    cb->set_properties.manager_data = d;
    cb->delete_properties.callback = &DeleteProperties;
    cb->delete_properties.manager_data = d;
    cb->get_properties.callback = &GetProperties;
    cb->get_properties.manager_data = d;
    return 1;
}

}  // namespace

// On any failure why_ is set, address_ stays empty (listening() false) and gManager is left
// unchanged.
SessionManager::SessionManager() : impl_(std::make_unique<Impl>())
{
    impl_->self = this;
    // Only one manager may listen per process because NewClient reaches it through gManager.
    if (gManager) {
        why_ = QStringLiteral("another session manager listens in this process");
        return;
    }
    // SmsInitialize registers the protocol once per process; the static flag keeps later managers
    // from calling it again, and the error handlers installed with it stay in place.
    static bool initialized = false;
    char error[256] = {};
    if (!initialized) {
        // The library's default handlers end the process at a lost connection.
        IceSetIOErrorHandler(&NoIoErrorExit);
        IceSetErrorHandler(&IceErrorLogged);
        SmsSetErrorHandler(&SmsErrorLogged);
        if (!SmsInitialize("ruzi-tests", "1", &NewClient, nullptr, &LocalHostOnly, sizeof error, error)) {
            why_ = QStringLiteral("SmsInitialize: ") + QString::fromLocal8Bit(error);
            return;
        }
        initialized = true;
    }
    // Listens on every transport ICE offers; only the local ones end up in the address.
    if (!IceListenForConnections(&impl_->listenCount, &impl_->listenObjs, sizeof error, error)) {
        why_ = QStringLiteral("IceListenForConnections: ") + QString::fromLocal8Bit(error);
        return;
    }
    QStringList local;
    for (int i = 0; i < impl_->listenCount; ++i) {
        // Each listen object gets local-only host authentication; connection strings not starting
        // with "local/" are left out of the address.
        IceSetHostBasedAuthProc(impl_->listenObjs[i], &LocalHostOnly);
        char* id = IceGetListenConnectionString(impl_->listenObjs[i]);
        const QString text = QString::fromLocal8Bit(id);
        ::free(id);
        if (text.startsWith(QLatin1String("local/")))
            local << text;
    }
    if (local.isEmpty()) {
        why_ = QStringLiteral("no local ICE socket");
        return;
    }
    // SESSION_MANAGER takes several addresses separated by commas.
    address_ = local.join(QLatin1Char(','));
    // Set last, so NewClient sees only a manager whose constructor succeeded.
    gManager = impl_.get();
}

// Closes the client's connections without shutdown negotiation and resets client_, so all counters
// start from zero for the next client.
void SessionManager::forgetClient()
{
    if (impl_->sms)
        SmsCleanUp(impl_->sms);
    impl_->sms = nullptr;
    for (IceConn ice : impl_->conns) {
        IceSetShutdownNegotiation(ice, False);
        IceCloseConnection(ice);
    }
    impl_->conns.clear();
    client_ = Client{};
}

// Clears gManager only when it points at this manager, then drops the client and frees the listen
// objects.
SessionManager::~SessionManager()
{
    if (gManager == impl_.get())
        gManager = nullptr;
    forgetClient();
    if (impl_->listenObjs)
        IceFreeListenObjs(impl_->listenCount, impl_->listenObjs);
}

// Listen sockets first, by index, then connections in the order of conns; pump indexes its poll
// array by this order.
std::vector<int> SessionManager::fds() const
{
    std::vector<int> out;
    for (int i = 0; i < impl_->listenCount; ++i)
        out.push_back(IceGetListenConnectionNumber(impl_->listenObjs[i]));
    for (IceConn ice : impl_->conns)
        out.push_back(IceConnectionNumber(ice));
    return out;
}

// Waits at most ms for input on any watched descriptor, then handles client connections and new
// connections.
void SessionManager::pump(int ms)
{
    std::vector<pollfd> p;
    for (int fd : fds())
        p.push_back({fd, POLLIN, 0});
    // Returns on timeout, on a poll error or when nothing is watched.
    if (p.empty() || ::poll(p.data(), p.size(), ms) <= 0)
        return;
    // Connections first (a listen object's place in the list is its index).
    const std::vector<IceConn> conns = impl_->conns;
    for (size_t i = 0; i < conns.size(); ++i) {
        // With two listen objects, for example, the first connection's entry is p[2].
        if (!(p[impl_->listenCount + i].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        IceConn ice = conns[i];
        // May call the XSMP callbacks above, which update client_.
        const IceProcessMessagesStatus status = IceProcessMessages(ice, nullptr, nullptr);
        const bool rejected = IceConnectionStatus(ice) == IceConnectRejected;
        // On an I/O error or a rejected connection, the client's XSMP state is cleaned up if this
        // was its connection, and the ICE connection is closed and forgotten.
        if (status == IceProcessMessagesIOError || rejected) {
            if (impl_->sms && SmsGetIceConnection(impl_->sms) == ice) {
                SmsCleanUp(impl_->sms);
                impl_->sms = nullptr;
                client_.closed = true;
            }
            IceSetShutdownNegotiation(ice, False);
            IceCloseConnection(ice);
            std::erase(impl_->conns, ice);
        } else if (status == IceProcessMessagesConnectionClosed) {
            std::erase(impl_->conns, ice);
            client_.closed = true;
        }
    }
    // Listeners come after connections, so a connection accepted now has no entry in p to look up.
    for (int i = 0; i < impl_->listenCount; ++i) {
        if (!(p[i].revents & POLLIN))
            continue;
        IceAcceptStatus status = IceAcceptSuccess;
        IceConn ice = IceAcceptConnection(impl_->listenObjs[i], &status);
        if (ice && status == IceAcceptSuccess) {
            impl_->conns.push_back(ice);
            // Each accepted connection starts a fresh Client record.
            client_ = Client{};
            client_.connected = true;
        }
    }
}

// Without an attached client nothing is sent; the same holds for every message method below.
void SessionManager::saveYourself(bool shutdown, int interactStyle)
{
    if (impl_->sms)
        SmsSaveYourself(impl_->sms, SmSaveBoth, shutdown ? True : False, interactStyle, False);
}

void SessionManager::saveYourselfLocal()
{
    if (impl_->sms)
        SmsSaveYourself(impl_->sms, SmSaveLocal, False, SmInteractStyleNone, False);
}

void SessionManager::die()
{
    if (impl_->sms)
        SmsDie(impl_->sms);
}

void SessionManager::shutdownCancelled()
{
    if (impl_->sms)
        SmsShutdownCancelled(impl_->sms);
}

void SessionManager::saveComplete()
{
    if (impl_->sms)
        SmsSaveComplete(impl_->sms);
}

// --- the program's process ---

ChildProgram::ChildProgram(const std::string& life, const std::map<std::string, std::string>& env)
{
    // states carries lines from the child to the test, commands the other way; both are
    // close-on-exec so only the two ends the child needs survive into it.
    int states[2];
    int commands[2];
    if (::pipe2(states, O_CLOEXEC) != 0)
        return;
    if (::pipe2(commands, O_CLOEXEC) != 0) {
        ::close(states[0]);
        ::close(states[1]);
        return;
    }
    // The serial makes log paths unique within this process, the process ID across processes.
    static int serial = 0;
    logPath_ = QDir::tempPath() + QStringLiteral("/ruzi-child-%1-%2.log").arg(::getpid()).arg(++serial);
    const QByteArray log = QFile::encodeName(logPath_);
    char self[4096] = {};
    // The test binary itself is run again; when its path can't be read, no child is started and
    // started() stays false.
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return;
    // The environment: the test's own, with the child's life and `env` over it.
    std::map<std::string, std::string> all;
    // Entries without '=' are skipped; later assignments win, so `env` overrides the test's
    // environment and the life and descriptor variables override both.
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        const size_t eq = entry.find('=');
        if (eq != std::string::npos)
            all[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto& [k, v] : env)
        all[k] = v;
    all["RUZI_TEST_CHILD_LIFE"] = life;
    // Descriptor numbers are passed as decimal text; the child reads them back with EnvFd.
    all["RUZI_TEST_CHILD_STATE_FD"] = std::to_string(states[1]);
    all["RUZI_TEST_CHILD_COMMAND_FD"] = std::to_string(commands[0]);
    std::vector<std::string> entries;
    for (const auto& [k, v] : all)
        entries.push_back(k + "=" + v);
    std::vector<char*> envp;
    // envp points into entries, both built before fork, so the child only has to call execve.
    for (std::string& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    char* argv[] = {self, nullptr};

    pid_ = ::fork();
    if (pid_ == 0) {
        ::fcntl(states[1], F_SETFD, 0);
        ::fcntl(commands[0], F_SETFD, 0);
        const int out = ::open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        CloseOtherFds({states[1], commands[0]});
        ::execve(self, argv, envp.data());
        ::_exit(127);
    }
    ::close(states[1]);
    ::close(commands[0]);
    // The parent keeps the read end of states and the write end of commands; the state end is
    // non-blocking so readStates can drain it without waiting.
    stateFd_ = states[0];
    commandFd_ = commands[1];
    ::fcntl(stateFd_, F_SETFL, O_NONBLOCK);
    // On a failed fork the descriptors are closed and set to -1, so send and pump skip them.
    if (pid_ < 0) {
        ::close(stateFd_);
        ::close(commandFd_);
        stateFd_ = commandFd_ = -1;
    }
}

// A child still running is killed and waited for; the pipes are closed and the log file is
// removed.
ChildProgram::~ChildProgram()
{
    if (pid_ > 0 && !ended_) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    if (stateFd_ >= 0)
        ::close(stateFd_);
    if (commandFd_ >= 0)
        ::close(commandFd_);
    if (!logPath_.isEmpty())
        QFile::remove(logPath_);
}

// One newline-terminated line per command, which onCommand in the child splits again; a failed
// write is ignored.
void ChildProgram::send(const QString& command)
{
    const QByteArray line = command.toUtf8() + '\n';
    if (commandFd_ >= 0)
        [[maybe_unused]] const ssize_t n = ::write(commandFd_, line.constData(), line.size());
}

std::string ChildProgram::log() const
{
    QFile f(logPath_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().toStdString();
}

// Drains every byte available (a read on the empty non-blocking pipe returns -1, and 0 at its
// end), then moves each complete line into states_; for example "ready\nsav" adds "ready" and
// keeps "sav" for later.
void ChildProgram::readStates()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = stateFd_ >= 0 ? ::read(stateFd_, buffer, sizeof buffer) : -1;
        if (n <= 0)
            break;
        partial_.append(buffer, n);
    }
    qsizetype at = 0;
    while ((at = partial_.indexOf('\n')) >= 0) {
        states_ << QString::fromUtf8(partial_.left(at));
        partial_.remove(0, at + 1);
    }
}

// Does not block: returns while the child still runs. States are read first so lines written just
// before the exit are recorded.
void ChildProgram::reap()
{
    if (ended_ || pid_ <= 0)
        return;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_)
        return;
    readStates();
    ended_ = true;
    // A child ended by a signal has exited_ false and status_ -1.
    exited_ = WIFEXITED(status);
    status_ = exited_ ? WEXITSTATUS(status) : -1;
    signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

// Waits at most ms on the state pipe and the manager's descriptors together, then handles whatever
// came without waiting again: pump(0) for the manager.
void ChildProgram::pump(SessionManager* manager, int ms)
{
    std::vector<pollfd> p;
    if (stateFd_ >= 0)
        p.push_back({stateFd_, POLLIN, 0});
    if (manager)
        for (int fd : manager->fds())
            p.push_back({fd, POLLIN, 0});
    ::poll(p.data(), p.size(), ms);
    readStates();
    if (manager)
        manager->pump(0);
    reap();
}

// done() is checked before the end, so a state told just before the child exits still counts as
// reached.
bool ChildProgram::waitUntil(SessionManager* manager, const std::function<bool()>& done, int limitMs)
{
    const qint64 since = NowMs();
    for (;;) {
        if (done())
            return true;
        if (ended_ || !ElapsedUnder(since, limitMs))
            return false;
        pump(manager, 20);
    }
}

// At the limit the child is killed and reaped, signal_ records SIGKILL and the result is false;
// exited_ stays false then.
bool ChildProgram::waitForEnd(SessionManager* manager, int limitMs)
{
    const qint64 since = NowMs();
    while (!ended_ && ElapsedUnder(since, limitMs))
        pump(manager, 20);
    if (!ended_ && pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        ended_ = true;
        signal_ = SIGKILL;
        return false;
    }
    return ended_;
}

// --- in the child ---

namespace {

// Created on first use, so lives registered from static initializers in any file find the map
// built.
std::map<std::string, std::function<int()>>& Lives()
{
    static std::map<std::string, std::function<int()>> lives;
    return lives;
}

// -1 when the variable is unset or not a number.
int EnvFd(const char* name)
{
    const QByteArray v = qgetenv(name);
    bool ok = false;
    const int fd = v.toInt(&ok);
    return ok ? fd : -1;
}

}  // namespace

void registerChildLife(const std::string& name, std::function<int()> life) { Lives()[name] = std::move(life); }

// -1 when no life is named (the test program itself), 125 for a name never registered, otherwise
// the life's own exit status.
int runChildLifeIfAsked()
{
    const QByteArray name = qgetenv("RUZI_TEST_CHILD_LIFE");
    if (name.isEmpty())
        return -1;
    const auto it = Lives().find(name.toStdString());
    if (it == Lives().end()) {
        std::fprintf(stderr, "no child life %s\n", name.constData());
        return 125;
    }
    return it->second();
}

// The descriptor is read once; a state equal to the last one, or any state without a descriptor,
// writes nothing.
void tellState(const QString& state)
{
    static QString last;
    static const int fd = EnvFd("RUZI_TEST_CHILD_STATE_FD");
    if (state == last || fd < 0)
        return;
    last = state;
    const QByteArray line = state.toUtf8() + '\n';
    [[maybe_unused]] const ssize_t n = ::write(fd, line.constData(), line.size());
}

// Needs a QCoreApplication: the notifier is its child and lives as long as it does. The buffer is
// shared so a partial line carries over between reads.
void onCommand(std::function<void(const QString&)> handle)
{
    const int fd = EnvFd("RUZI_TEST_CHILD_COMMAND_FD");
    if (fd < 0)
        return;
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, QCoreApplication::instance());
    auto partial = std::make_shared<QByteArray>();
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, partial, handle, notifier] {
        char buffer[1024];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // At end-of-file or on an error the notifier is disabled so it stops firing on the closed
        // pipe.
        if (n <= 0) {
            notifier->setEnabled(false);
            return;
        }
        partial->append(buffer, n);
        qsizetype at = 0;
        // Each complete line goes to handle in the order sent; a trailing partial line waits for
        // the next read.
        while ((at = partial->indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(partial->left(at));
            partial->remove(0, at + 1);
            handle(line);
        }
    });
}

}  // namespace ruzi::test
