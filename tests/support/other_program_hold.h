#pragma once
// Another program holding the database as a user's would: its own connection to the file
// (keyed where the file is encrypted), a transaction begun with `sql` and left open, e.g.
//   "BEGIN IMMEDIATE"                          a database browser's unsaved edit (write lock)
//   "BEGIN EXCLUSIVE"                          a tool that keeps everyone out
//   "BEGIN; SELECT count(*) FROM past_data"    a slow reader (a backup copying the file)
// It lets go (COMMIT) when told, or, from a thread of its own, as soon as the program is
// seen waiting for it (a wait begun, db_busy_wait.h): a hold shorter than the wait; or
// once the program's waits have slept a given time.
#include "core/db/db_busy_wait.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <atomic>
#include <sqlite3.h>
#include <thread>

namespace ruzi::test {

class OtherProgramHold {
public:
    OtherProgramHold(const QString& path, const QByteArray& key)
    {
        ok_ = sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) == SQLITE_OK &&
              (key.isEmpty() || sqlite3_key(db_, key.constData(), static_cast<int>(key.size())) == SQLITE_OK);
        // Its own statements wait for the program's locks as a database browser's do: its
        // COMMIT may meet the lock the program takes for a moment as it tries again.
        sqlite3_busy_timeout(db_, 60000);
    }
    ~OtherProgramHold()
    {
        join();
        release();
        sqlite3_close(db_);
    }
    OtherProgramHold(const OtherProgramHold&) = delete;
    OtherProgramHold& operator=(const OtherProgramHold&) = delete;

    // Begins the hold; false when the file did not open or `sql` failed.
    bool hold(const char* sql)
    {
        return ok_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void release()
    {
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Lets go from a thread of its own once the program begins a wait after this call
    // (or at join(), when the program went on without one: sawWait() then says so).
    void releaseWhenWaitedFor()
    {
        const qint64 before = dbBusyWaitsBegunForTest();
        letGo_ = std::thread([this, before] {
            QElapsedTimer t;
            t.start();
            while (dbBusyWaitsBegunForTest() == before && !stop_ && t.elapsed() < 120000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawWait_ = dbBusyWaitsBegunForTest() != before;
            release();
        });
    }
    // Lets go from a thread of its own once the program's waits have slept `ms` more
    // (dbBusySleptForTest) after this call: a hold that lasts part of the wait, by the
    // wait's own count (or at join(), when the program went on without sleeping so long).
    void releaseAfterSleeps(qint64 ms)
    {
        const qint64 before = dbBusySleptForTest();
        const qint64 waitsBefore = dbBusyWaitsBegunForTest();
        letGo_ = std::thread([this, before, waitsBefore, ms] {
            QElapsedTimer t;
            t.start();
            while (dbBusySleptForTest() - before < ms && !stop_ && t.elapsed() < 120000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sawWait_ = dbBusyWaitsBegunForTest() != waitsBefore;
            release();
        });
    }
    // Waits for that thread to have let go (the program's action has returned: a wait it
    // made has been seen or never will be).
    void join()
    {
        stop_ = true;
        if (letGo_.joinable())
            letGo_.join();
        stop_ = false;
    }
    bool sawWait() const { return sawWait_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
    std::thread letGo_;
    std::atomic<bool> sawWait_{false};
    std::atomic<bool> stop_{false};
};

// The holds users meet, by what the other program is.
struct OtherProgramHoldKind {
    const char* what;
    const char* sql;
    bool keyed;  // the database encrypted (the key of the fixtures' settings, "鍵")
    QByteArray key() const { return keyed ? QByteArray("鍵") : QByteArray(); }
};
inline const OtherProgramHoldKind kWriteLock{"a browser's unsaved edit (write lock)", "BEGIN IMMEDIATE", false};
inline const OtherProgramHoldKind kWriteLockKeyed{"a browser's unsaved edit, encrypted", "BEGIN IMMEDIATE", true};
inline const OtherProgramHoldKind kExclusive{"BEGIN EXCLUSIVE", "BEGIN EXCLUSIVE", false};
inline const OtherProgramHoldKind kReader{"a slow reader (a browser's open read)", "BEGIN; SELECT count(*) FROM past_data",
                                          false};
inline const OtherProgramHoldKind kReaderKeyed{"a slow reader, encrypted", "BEGIN; SELECT count(*) FROM past_data", true};

}  // namespace ruzi::test
