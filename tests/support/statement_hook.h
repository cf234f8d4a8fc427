#pragma once
// A fault that lasts one statement of the program: while a hook lives, every connection
// the process opens tells it when a statement begins (sqlite3_trace_v2, before the
// statement takes any lock). At the first statement whose text holds `marker`, `begin`
// runs (another program takes its hold, reads start failing); at the next statement, of
// any connection, `end` runs (the hold let go, reads go through again). So the statement
// marked meets the fault and the rest of the step does not: a read that fails part-way.
// Connections of a child process (a test's other program) are not watched, and each
// connection stops being watched at its first statement after that.
#include <QByteArray>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

namespace ruzi::test {

class StatementHook {
public:
    StatementHook(QByteArray marker, std::function<void()> begin, std::function<void()> end)
        : marker_(std::move(marker)), begin_(std::move(begin)), end_(std::move(end))
    {
        Current() = this;
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(&Install));
    }
    ~StatementHook()
    {
        sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&Install));
        if (state_ == State::During && end_)
            end_();
        Current() = nullptr;
    }
    StatementHook(const StatementHook&) = delete;
    StatementHook& operator=(const StatementHook&) = delete;

    // The statement marked was met, and the one after it began.
    bool met() const { return state_ == State::Over; }

private:
    enum class State { Armed, During, Over };
    static StatementHook*& Current()
    {
        static StatementHook* current = nullptr;
        return current;
    }
    static int Install(sqlite3* db, const char**, const void*)
    {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &OnStatement, nullptr);
        return SQLITE_OK;
    }
    static int OnStatement(unsigned, void*, void* p, void*)
    {
        StatementHook* h = Current();
        if (!h || ::getpid() != h->pid_ || h->state_ == State::Over) {
            // Done: the connection is not watched any more (an export of the engine's,
            // which runs statements of its own, must find no trace set).
            sqlite3_trace_v2(sqlite3_db_handle(static_cast<sqlite3_stmt*>(p)), 0, nullptr, nullptr);
            return 0;
        }
        if (h->state_ == State::During) {
            h->state_ = State::Over;
            if (h->end_)
                h->end_();
        } else if (h->state_ == State::Armed) {
            const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(p));
            if (sql && QByteArray(sql).contains(h->marker_)) {
                h->state_ = State::During;
                if (h->begin_)
                    h->begin_();
            }
        }
        return 0;
    }

    QByteArray marker_;
    std::function<void()> begin_;
    std::function<void()> end_;
    State state_ = State::Armed;
    pid_t pid_ = ::getpid();
};

}  // namespace ruzi::test
