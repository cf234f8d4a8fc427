#include "core/db/db_vfs.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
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

namespace {

// The pages served, by name; each lives as long as its DbPageOneFile.
struct PageOne {
    QByteArray page;
    sqlite3_int64 size = 0;
};
std::mutex gPagesLock;
std::map<QByteArray, PageOne>& Pages()
{
    static std::map<QByteArray, PageOne> pages;
    return pages;
}
sqlite3_vfs* gDefault = nullptr;  // randomness, time and sleep

// An open page: the bytes of its entry, which outlives the connection.
struct PageFile {
    sqlite3_file base;
    const char* bytes;
    sqlite3_int64 length;  // of the page
    sqlite3_int64 size;    // the file's, as its size says
};
PageFile* Page(sqlite3_file* f) { return reinterpret_cast<PageFile*>(f); }

int PageClose(sqlite3_file*) { return SQLITE_OK; }

// The page where it lies, zeros elsewhere; past the file's size a short read, as the
// engine's own file system answers it.
int PageRead(sqlite3_file* f, void* out, int n, sqlite3_int64 at)
{
    const PageFile* p = Page(f);
    std::memset(out, 0, static_cast<size_t>(n));
    if (at < p->length)
        std::memcpy(out, p->bytes + at, static_cast<size_t>(std::min<sqlite3_int64>(n, p->length - at)));
    return at + n <= p->size ? SQLITE_OK : SQLITE_IOERR_SHORT_READ;
}
int PageWrite(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int PageTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
int PageSync(sqlite3_file*, int) { return SQLITE_OK; }
int PageSize(sqlite3_file* f, sqlite3_int64* size)
{
    *size = Page(f)->size;
    return SQLITE_OK;
}
int PageLock(sqlite3_file*, int) { return SQLITE_OK; }
int PageReserved(sqlite3_file*, int* out)
{
    *out = 0;
    return SQLITE_OK;
}
int PageControl(sqlite3_file*, int, void*) { return SQLITE_NOTFOUND; }
int PageSectorSize(sqlite3_file*) { return 512; }
// Immutable: the engine takes no lock and looks for no journal.
int PageDevice(sqlite3_file*) { return SQLITE_IOCAP_IMMUTABLE; }

const sqlite3_io_methods kPageMethods = {1,        PageClose, PageRead, PageWrite,    PageTruncate,  PageSync,
                                         PageSize, PageLock,  PageLock, PageReserved, PageControl,   PageSectorSize,
                                         PageDevice, nullptr, nullptr,  nullptr,      nullptr,       nullptr,
                                         nullptr};

// Only a registered page opens, and only as a main database: no journal, no temporary file.
int PageOpen(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    f->pMethods = nullptr;
    if (!name || !(flags & SQLITE_OPEN_MAIN_DB))
        return SQLITE_CANTOPEN;
    std::lock_guard lock(gPagesLock);
    const auto found = Pages().find(QByteArray(name));
    if (found == Pages().end())
        return SQLITE_CANTOPEN;
    PageFile* p = Page(f);
    p->bytes = found->second.page.constData();
    p->length = found->second.page.size();
    p->size = found->second.size;
    f->pMethods = &kPageMethods;
    if (outFlags)
        *outFlags = SQLITE_OPEN_READONLY;
    return SQLITE_OK;
}
int PageDelete(sqlite3_vfs*, const char*, int) { return SQLITE_OK; }
int PageAccess(sqlite3_vfs*, const char*, int, int* out)
{
    *out = 0;
    return SQLITE_OK;
}
int PageFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    sqlite3_snprintf(n, out, "%s", name);
    return SQLITE_OK;
}
int PageRandomness(sqlite3_vfs*, int n, char* out) { return gDefault->xRandomness(gDefault, n, out); }
int PageSleep(sqlite3_vfs*, int us) { return gDefault->xSleep(gDefault, us); }
int PageTime(sqlite3_vfs*, double* now) { return gDefault->xCurrentTime(gDefault, now); }
int PageLastError(sqlite3_vfs*, int, char*) { return 0; }
int PageTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    if (gDefault->iVersion >= 2 && gDefault->xCurrentTimeInt64)
        return gDefault->xCurrentTimeInt64(gDefault, now);
    double day = 0;
    const int rc = gDefault->xCurrentTime(gDefault, &day);
    *now = static_cast<sqlite3_int64>(day * 86400000.0);
    return rc;
}

bool InstallPageOne()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        gDefault = sqlite3_vfs_find(nullptr);
        if (!gDefault)
            return;
        static sqlite3_vfs vfs{};
        vfs.iVersion = 2;
        vfs.szOsFile = static_cast<int>(sizeof(PageFile));
        vfs.mxPathname = 512;
        vfs.zName = kPageOneVfs;
        vfs.xOpen = PageOpen;
        vfs.xDelete = PageDelete;
        vfs.xAccess = PageAccess;
        vfs.xFullPathname = PageFullPathname;
        vfs.xRandomness = PageRandomness;
        vfs.xSleep = PageSleep;
        vfs.xCurrentTime = PageTime;
        vfs.xGetLastError = PageLastError;
        vfs.xCurrentTimeInt64 = PageTimeInt64;
        installed = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
    });
    return installed;
}

}  // namespace

DbPageOneFile::DbPageOneFile(const QByteArray& page, qint64 size)
{
    if (!InstallPageOne())
        return;
    static std::atomic<quint64> next{0};
    name_ = "/ruzi-page-one-" + QByteArray::number(++next);
    std::lock_guard lock(gPagesLock);
    Pages()[name_] = PageOne{page, std::max<sqlite3_int64>(size, page.size())};
}

DbPageOneFile::~DbPageOneFile()
{
    if (name_.isEmpty())
        return;
    std::lock_guard lock(gPagesLock);
    Pages().erase(name_);
}

}  // namespace ruzi
