#pragma once
// The database's write lock, asked for at the start of a write so that another program's
// hold is waited for. The engine waits on a busy lock only for a transaction that asks
// for the write lock at its start (BEGIN IMMEDIATE): one that reads first and asks for
// the lock at its first write is refused at once while another program holds it, without
// waiting. The exit's store of the prediction list runs inside one; the layer's own
// transactions (DbTransaction) nest in it as savepoints, and the store is one commit.
#include "core/db/db_access.h"

namespace ruzi {

class DbWriteLock {
public:
    enum class State {
        Taken,     // this connection holds the lock until commit() or the lock's end
        Held,      // another program held the database past the wait: nothing was written
        NotTaken,  // any other cause (a read-only file, a closed connection): the writes
                   // inside meet it and tell it as they do without a lock
    };
    // Asks for the lock on the connection of `cn`, waiting as every statement waits.
    explicit DbWriteLock(DbConnection& cn);
    // Rolls back what was not committed.
    ~DbWriteLock();
    DbWriteLock(const DbWriteLock&) = delete;
    DbWriteLock& operator=(const DbWriteLock&) = delete;
    State state() const { return state_; }
    enum class Commit {
        Done,    // written
        Held,    // another program's read kept the commit waiting past the wait: rolled back
        Failed,  // any other cause, told as a failed commit of `step` and rolled back
    };
    // Commits what was written inside. A lock not taken has nothing to commit: Done.
    Commit commit(const QString& step);
    void rollback();
private:
    DbConnection& cn_;
    State state_ = State::NotTaken;
    bool open_ = false;
};

}  // namespace ruzi
