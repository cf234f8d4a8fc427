#pragma once
// The file layer under the engine: the file system that was the engine's default, with a
// read-ahead buffer on rollback journals. Internal to src/core/db.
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
namespace ruzi {

constexpr int kJournalReadAhead = 64 * 1024;

// The name under which the layer is registered.
inline constexpr const char* kJournalReadAheadVfs = "ruzi_journal_read_ahead";

// Registers the layer as the default once per process, over the default of that moment;
// called before every open of a database file. A file system made default later (a test's)
// wraps this one.
void dbInstallJournalReadAhead();

}  // namespace ruzi
