/*
 * Wraps the engine's default file-system layer in a copy whose sleep hook counts each call before
 * passing it on, and makes that copy the default while a watch lives. The first watch installs the
 * program's layer and copies it once; later watches reuse the copy and only reset the count.
 * Destruction makes the wrapped layer the default again.
 */
#include "support/busy_wait_watch.h"

#include "core/db/db_vfs.h"

#include <atomic>
#include <chrono>
#include <sqlite3.h>
#include <thread>

namespace ruzi::test {

namespace {

sqlite3_vfs* gReal = nullptr;
std::atomic<int> gSleeps{0};

int Sleep(sqlite3_vfs*, int us)
{
    ++gSleeps;
    return gReal->xSleep(gReal, us);
}

}  // namespace

BusyWaitWatch::BusyWaitWatch()
{
    // Static because registration keeps this struct's address after the constructor returns.
    static sqlite3_vfs vfs;
    if (!gReal) {
        // Over the program's own layer, as the program opens its files.
        dbInstallJournalReadAhead();
        gReal = sqlite3_vfs_find(nullptr);
        vfs = *gReal;
        vfs.pNext = nullptr;
        vfs.zName = "ruzi_busy_wait_watch";
        vfs.xSleep = Sleep;
    }
    gSleeps = 0;
    sqlite3_vfs_register(&vfs, 1);
}

BusyWaitWatch::~BusyWaitWatch() { sqlite3_vfs_register(gReal, 1); }

int BusyWaitWatch::sleeps() { return gSleeps; }

bool BusyWaitWatch::waitForASleep(int after)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (gSleeps <= after) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace ruzi::test
