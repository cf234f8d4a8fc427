#pragma once
// Another program (a database browser) holding an open write on a database file: a child
// process runs `sql`, which begins a transaction and leaves it open (a small cache makes
// its pages spill into the file, so a live journal lies beside it), and waits; commit()
// lets it COMMIT and says whether that succeeded.
//
//     OtherProgramWrite browser;
//     ASSERT_TRUE(browser.begin(path, key, "PRAGMA cache_size = 1; BEGIN; UPDATE ..."));
//     ... the program starts beside the live journal ...
//     EXPECT_TRUE(browser.commit()) << "its COMMIT failed";
//
// killedAfterItsCacheSpilled: another program's write killed part-way, as a database
// browser's when the machine or the program dies, its journal left hot beside the file.
#include "core/db/db_handle.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ruzi::test {

class OtherProgramWrite {
public:
    OtherProgramWrite() = default;
    OtherProgramWrite(const OtherProgramWrite&) = delete;
    OtherProgramWrite& operator=(const OtherProgramWrite&) = delete;
    ~OtherProgramWrite()
    {
        if (pid_ > 0)
            commit();
    }

    // False when the child could not be made or did not run `sql` to its end.
    bool begin(const QString& path, const QByteArray& key, const char* sql)
    {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0)
            return false;
        pid_ = ::fork();
        if (pid_ < 0)
            return false;
        if (pid_ == 0) {
            sqlite3* h = DbOpenKeyed(path, key, false);
            char c = h && DbExecAll(h, sql) ? 's' : 'x';
            (void)!::write(toParent_[1], &c, 1);
            (void)!::read(toChild_[0], &c, 1);
            const bool committed = DbExecAll(h, "COMMIT");
            sqlite3_close(h);
            ::_exit(committed ? 0 : 1);
        }
        char c = 0;
        return ::read(toParent_[0], &c, 1) == 1 && c == 's';
    }

    // Lets the child commit and waits for it; true when its COMMIT succeeded.
    bool commit()
    {
        if (pid_ <= 0)
            return false;
        const char c = 'c';
        (void)!::write(toChild_[1], &c, 1);
        int status = 0;
        const bool waited = ::waitpid(pid_, &status, 0) == pid_;
        pid_ = -1;
        for (int fd : {toChild_[0], toChild_[1], toParent_[0], toParent_[1]})
            ::close(fd);
        return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // A child process opens `path` with the engine alone (no write mark raised), runs
    // `first`, writes its cache into the file (sqlite3_db_cacheflush, as a spill does),
    // runs `then` and is killed before its COMMIT. With `first` and `then` each changing a
    // page other than page 1, the journal holds no record of page 1, and the file holds
    // the first change. True when the child was killed so.
    static bool killedAfterItsCacheSpilled(const QString& path, const QByteArray& key, const char* first,
                                           const char* then)
    {
        const QByteArray native = QFile::encodeName(path);
        const pid_t pid = ::fork();
        if (pid == 0) {
            sqlite3* h = nullptr;
            sqlite3_open_v2(native.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
            if (!key.isEmpty())
                sqlite3_key(h, key.constData(), static_cast<int>(key.size()));
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_exec(h, first, nullptr, nullptr, nullptr);
            sqlite3_db_cacheflush(h);
            sqlite3_exec(h, then, nullptr, nullptr, nullptr);
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status);
    }

private:
    pid_t pid_ = -1;
    int toChild_[2] = {-1, -1};
    int toParent_[2] = {-1, -1};
};

}  // namespace ruzi::test
