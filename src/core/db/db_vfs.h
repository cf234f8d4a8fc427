#pragma once
// The file layers under the engine: the file system that was the engine's default, with a
// read-ahead buffer on rollback journals; and a read-only file system of its own that
// serves one page 1 from memory. Internal to src/core/db.
//
// Playing back a hot journal, the engine reads each record in three small reads (the page
// number, the page, the checksum): an encrypted database of 1 KiB pages makes a journal of
// ten thousand records and thirty thousand reads, each a system call. The buffer serves
// them from memory, kJournalReadAhead bytes read at once.
//
// Only xRead of a file opened as a main journal is served from the buffer; every write and
// truncation of that file (and any file control) drops the buffer first, so a read after
// them sees the file. No other connection writes the journal behind the buffer: the engine
// closes a journal when it lets go of the database's lock (journal_mode DELETE, the
// program's), and a buffer lives as long as its open file. The database file, locks,
// syncs, deletions and every other file are the default file system's own, untouched.
#include <QByteArray>

namespace ruzi {

constexpr int kJournalReadAhead = 64 * 1024;

// The name under which the layer is registered.
inline constexpr const char* kJournalReadAheadVfs = "ruzi_journal_read_ahead";

// Registers the layer as the default once per process, over the default of that moment;
// called before every open of a database file. A file system made default later (a test's)
// wraps this one.
void dbInstallJournalReadAhead();

// A page 1 served from memory, for reading what its header says through the engine (a
// journal's image of page 1, whose owner the start reads): while one lives, an open of
// name() read-only with the file system kPageOneVfs sees a file of `size` bytes whose
// first bytes are `page` and every other byte zero. Nothing reaches the disk, whatever
// the size: no file is made, locked, journaled or written, and the file system says no
// journal is beside it. Randomness, time and sleep are the default file system's.
inline constexpr const char* kPageOneVfs = "ruzi_page_one";

class DbPageOneFile {
public:
    DbPageOneFile(const QByteArray& page, qint64 size);
    ~DbPageOneFile();
    DbPageOneFile(const DbPageOneFile&) = delete;
    DbPageOneFile& operator=(const DbPageOneFile&) = delete;
    // The name to open; empty when the file system could not be registered.
    QByteArray name() const { return name_; }

private:
    QByteArray name_;
};

}  // namespace ruzi
