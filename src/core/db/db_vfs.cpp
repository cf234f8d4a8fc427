#include "core/db/db_vfs.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <sqlite3.h>

namespace ruzi {

namespace {

sqlite3_vfs* gBelow = nullptr;  // the default before ours

// A journal: ours first, the file of the file system below after it in one allocation.
// Any other file is the file system's own from the first byte (no wrapping at all).
struct JournalFile {
    sqlite3_file base;
    unsigned char* buffer;   // kJournalReadAhead bytes, made at the first read
    sqlite3_int64 start;     // the file offset of buffer[0]
    int valid;               // bytes of the buffer that are the file's; 0: none
};

JournalFile* Ours(sqlite3_file* f) { return reinterpret_cast<JournalFile*>(f); }
sqlite3_file* Below(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(Ours(f) + 1); }
void Drop(sqlite3_file* f) { Ours(f)->valid = 0; }

int Close(sqlite3_file* f)
{
    sqlite3_free(Ours(f)->buffer);
    Ours(f)->buffer = nullptr;
    return Below(f)->pMethods->xClose(Below(f));
}

bool Holds(const JournalFile* j, int n, sqlite3_int64 at)
{
    return j->valid > 0 && at >= j->start && at + n <= j->start + j->valid;
}

// From the buffer when it holds the whole range; else the buffer is filled from `at` and
// tried again. A read reaching past the file's end, or one as long as the buffer, goes to
// the file below, which answers it as it always does (the short read zero-filled).
int Read(sqlite3_file* f, void* out, int n, sqlite3_int64 at)
{
    JournalFile* j = Ours(f);
    if (!Holds(j, n, at) && n < kJournalReadAhead) {
        if (!j->buffer)
            j->buffer = static_cast<unsigned char*>(sqlite3_malloc(kJournalReadAhead));
        if (j->buffer) {
            j->valid = 0;
            const int rc = Below(f)->pMethods->xRead(Below(f), j->buffer, kJournalReadAhead, at);
            sqlite3_int64 size = 0;
            if (rc == SQLITE_OK)
                j->valid = kJournalReadAhead;
            else if (rc == SQLITE_IOERR_SHORT_READ && Below(f)->pMethods->xFileSize(Below(f), &size) == SQLITE_OK)
                j->valid = static_cast<int>(std::clamp<sqlite3_int64>(size - at, 0, kJournalReadAhead));
            j->start = at;
        }
    }
    if (Holds(j, n, at)) {
        std::memcpy(out, j->buffer + (at - j->start), static_cast<size_t>(n));
        return SQLITE_OK;
    }
    return Below(f)->pMethods->xRead(Below(f), out, n, at);
}

int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at)
{
    Drop(f);
    return Below(f)->pMethods->xWrite(Below(f), b, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size)
{
    Drop(f);
    return Below(f)->pMethods->xTruncate(Below(f), size);
}
int Control(sqlite3_file* f, int op, void* arg)
{
    Drop(f);
    return Below(f)->pMethods->xFileControl(Below(f), op, arg);
}
int Sync(sqlite3_file* f, int flags) { return Below(f)->pMethods->xSync(Below(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Below(f)->pMethods->xFileSize(Below(f), size); }
int Lock(sqlite3_file* f, int level) { return Below(f)->pMethods->xLock(Below(f), level); }
int Unlock(sqlite3_file* f, int level) { return Below(f)->pMethods->xUnlock(Below(f), level); }
int Reserved(sqlite3_file* f, int* out) { return Below(f)->pMethods->xCheckReservedLock(Below(f), out); }
int SectorSize(sqlite3_file* f) { return Below(f)->pMethods->xSectorSize(Below(f)); }
int Device(sqlite3_file* f) { return Below(f)->pMethods->xDeviceCharacteristics(Below(f)); }

// Version 1: a journal is never shared-memory mapped nor fetched.
const sqlite3_io_methods kJournalMethods = {1,        Close,   Read,    Write,   Truncate, Sync,
                                            FileSize, Lock,    Unlock,  Reserved, Control, SectorSize,
                                            Device,   nullptr, nullptr, nullptr, nullptr,  nullptr,
                                            nullptr};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    if (!(flags & SQLITE_OPEN_MAIN_JOURNAL))
        return gBelow->xOpen(gBelow, name, f, flags, outFlags);
    JournalFile* j = Ours(f);
    j->buffer = nullptr;
    j->start = 0;
    j->valid = 0;
    const int rc = gBelow->xOpen(gBelow, name, Below(f), flags, outFlags);
    if (rc != SQLITE_OK) {
        if (Below(f)->pMethods)
            Below(f)->pMethods->xClose(Below(f));
        f->pMethods = nullptr;
        return rc;
    }
    f->pMethods = &kJournalMethods;
    return SQLITE_OK;
}

}  // namespace

void dbInstallJournalReadAhead()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static sqlite3_vfs vfs;
        gBelow = sqlite3_vfs_find(nullptr);
        if (!gBelow)
            return;
        vfs = *gBelow;
        vfs.pNext = nullptr;
        vfs.zName = kJournalReadAheadVfs;
        vfs.szOsFile = std::max(gBelow->szOsFile, static_cast<int>(sizeof(JournalFile)) + gBelow->szOsFile);
        vfs.xOpen = Open;
        sqlite3_vfs_register(&vfs, 1);
    });
}

}  // namespace ruzi
