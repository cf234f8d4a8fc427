#pragma once
// A write into a database file cut off as a kill or a power loss cuts it: the files as
// they are on disk just before a chosen write into a main database file reaches it, the
// journal beside the file as the engine left it.
#include <QString>
#include <functional>

namespace ruzi::test {

// The steps of a write into a database file that a watch can stop before.
enum class FileStep {
    DatabaseWrite,   // a write into a main database file
    JournalWrite,    // a write into its rollback journal
    Sync,            // a sync of either
    JournalRemoval,  // the journal's removal at the end of a transaction
};

// While it lives, the engine's default file system is one that calls the function given
// to arm() once, just before the `n`-th write (counted from arm()) into a main database
// file of a connection opened meanwhile; the write then goes on. The function must not
// use the database (it may read files). Close the connections before it ends.
class DatabaseWriteWatch {
public:
    DatabaseWriteWatch();
    ~DatabaseWriteWatch();
    DatabaseWriteWatch(const DatabaseWriteWatch&) = delete;
    DatabaseWriteWatch& operator=(const DatabaseWriteWatch&) = delete;
    void arm(int n, std::function<void()> then);
    // The same before the `n`-th step of the kind `kind`.
    void arm(FileStep kind, int n, std::function<void()> then);
    // The step armed was reached (its function called), or none is armed.
    static bool reached();
    // Only the steps on the database file named as `path` is (and its journal) count.
    static void only(const QString& path);
    // From now on every read of a main database file (of the name only() gave) fails with
    // the engine's result `code` (an I/O error, or SQLITE_IOERR_NOMEM for no memory), of
    // connections opened while the watch lives; 0 lets them read again.
    static void failReads(int code);
};

// For a child process (fork) only: connections opened after the first call end the
// process by SIGKILL just before their `n`-th write (counted from this call) into a main
// database file: n = 1 before any page of the write is in the file (the journal whole and
// synced), a larger n after some of them are. A later call counts anew; 0 never ends it.
void KillAtDatabaseWrite(int n);

}  // namespace ruzi::test
