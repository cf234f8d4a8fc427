#pragma once
// Sees the program wait for another program's lock: while a watch lives, the engine's
// default file system is one that counts its sleeps, which the engine takes only while
// it waits on a busy lock (sqlite3_busy_timeout). Connections opened while it lives
// count; another thread reads the count to act once the program waits, as a user's
// other program would end its hold while the program waits for it.
//
//     BusyWaitWatch watch;            // before the program opens its database
//     std::thread letGo([&] { if (BusyWaitWatch::waitForASleep()) browser.commit(); });
namespace ruzi::test {

class BusyWaitWatch {
public:
    BusyWaitWatch();
    ~BusyWaitWatch();
    BusyWaitWatch(const BusyWaitWatch&) = delete;
    BusyWaitWatch& operator=(const BusyWaitWatch&) = delete;
    // The sleeps since the watch began.
    static int sleeps();
    // Waits (any thread) until the engine has slept once more than `after` times, within a
    // generous deadline; false when it did not.
    static bool waitForASleep(int after = 0);
};

}  // namespace ruzi::test
