#pragma once
// A desktop for the program, as X11 desktops have one: a virtual X server (Xvfb) and a
// small session manager speaking XSMP over libSM/libICE (the manager's side), and the
// program run in a process of its own under them (the test program started again, with
// the xcb platform and SESSION_MANAGER set, running a life registered with
// registerChildLife). The program's process tells its state on a pipe, one line at each
// change; the test sends it commands on another. Everything is waited for as a state.
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ruzi::test {

// A virtual X server on a display it chose free (-displayfd). empty(): not started
// (why()).
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    bool empty() const { return display_.isEmpty(); }
    QString display() const { return display_; }  // ":N"
    QString why() const { return why_; }

private:
    int pid_ = -1;
    QString display_;
    QString why_;
};

// What is missing for the program to run on X with session management; empty when
// nothing is.
QString desktopMissing();

// A session manager (XSMP, the manager's side) listening on a local ICE socket, with at
// most one client: the program.
class SessionManager {
public:
    SessionManager();
    ~SessionManager();
    SessionManager(const SessionManager&) = delete;
    SessionManager& operator=(const SessionManager&) = delete;
    bool listening() const { return !address_.isEmpty(); }
    QString why() const { return why_; }
    // The value of SESSION_MANAGER for a client.
    QString address() const { return address_; }

    // What the client did, as the manager saw it.
    struct Client {
        bool connected = false;   // its ICE connection accepted
        bool registered = false;  // RegisterClient answered
        int savesDone = 0;        // SaveYourselfDone received
        bool lastSaveSucceeded = false;
        int interactRequests = 0;  // InteractRequest received (each answered with Interact)
        int interactsDone = 0;
        bool cancelledShutdown = false;  // an InteractDone that asked to cancel the logout
        bool closed = false;             // CloseConnection received or the connection lost
    };
    const Client& client() const { return client_; }
    // The client's connection closed here and forgotten, as before its first connection.
    void forgetClient();

    // Messages to the client. SaveYourself: type SmSaveBoth, fast False.
    void saveYourself(bool shutdown, int interactStyle);
    void saveYourselfLocal();  // type SmSaveLocal, no shutdown, no interaction: as after registering
    void die();
    void shutdownCancelled();
    void saveComplete();

    // Reads what has come within `ms` (at most) and handles it.
    void pump(int ms);
    // The file descriptors pump watches.
    std::vector<int> fds() const;

    // For the library's callbacks.
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    QString address_;
    QString why_;
    Client client_;
};

// The program run in a process of its own: the test program again, running the life
// `life` (registerChildLife) with `env` added to its environment.
class ChildProgram {
public:
    ChildProgram(const std::string& life, const std::map<std::string, std::string>& env);
    ~ChildProgram();  // a child still running is killed
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    bool started() const { return pid_ > 0; }

    // Sends one command line.
    void send(const QString& command);
    // The last state told; the states told so far.
    QString state() const { return states_.isEmpty() ? QString() : states_.last(); }
    const QStringList& states() const { return states_; }
    // Whether it has ended, and how.
    bool ended() const { return ended_; }
    bool exited() const { return exited_; }
    int status() const { return status_; }
    int signal() const { return signal_; }
    // What it wrote to its standard error (its log), for a failure message.
    std::string log() const;

    // Reads what has come within `ms` (at most), the manager's messages too.
    void pump(SessionManager* manager, int ms);
    // Waits until `done()` holds (true), or it ends or the limit passes (false).
    bool waitUntil(SessionManager* manager, const std::function<bool()>& done, int limitMs);
    // Waits for its end; false at the limit (it is then killed).
    bool waitForEnd(SessionManager* manager, int limitMs);

private:
    void readStates();
    void reap();
    int pid_ = -1;
    int stateFd_ = -1;    // read: its states
    int commandFd_ = -1;  // write: commands
    QString logPath_;
    QByteArray partial_;
    QStringList states_;
    bool ended_ = false;
    bool exited_ = false;
    int status_ = -1;
    int signal_ = 0;
};

// In the child: a life runs the program (it returns the process's exit status). The
// states and commands go through the functions below.
void registerChildLife(const std::string& name, std::function<int()> life);
// In the child: the life named in the environment, run; -1 in the test program itself.
int runChildLifeIfAsked();
// In the child: tells the test the state `state` (when it differs from the last told).
void tellState(const QString& state);
// In the child: `handle` gets each command line the test sends.
void onCommand(std::function<void(const QString&)> handle);

}  // namespace ruzi::test
