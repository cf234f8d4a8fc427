/*
 * Puts a file system in front of the engine's default one that passes every file call through to
 * it and counts, for main database files and their journals, writes, syncs and journal removals.
 * When the armed count of one kind reaches zero it calls the armed function once, just before that
 * step goes on. The counters, the armed function, the name filter and the read fault are
 * file-scope globals shared by DatabaseWriteWatch and KillAtDatabaseWrite, so the most recent
 * setup applies. MakeDefault must run before the connections open, because Open marks each file as
 * counted or not when it is opened.
 */
#include "support/kill_vfs.h"

#include "core/db/db_vfs.h"

#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sqlite3.h>
#include <utility>

namespace ruzi::test {

namespace {

// The default file system found when MakeDefault first ran; every call is forwarded to it, and the
// destructor makes it the default again.
sqlite3_vfs* gReal = nullptr;
// Counts down once per watched step; the function fires on the step that takes it from 1 to 0, so
// n = 3 fires on the third.
int gWritesLeft = 0;
FileStep gKind = FileStep::DatabaseWrite;
std::function<void()> gThen;
QByteArray gOnly;  // the database file whose steps count; empty: every one
int gReadFault = 0;  // the result every read of a main database file gives; 0: none

// The engine's file of the real file system, after ours in one allocation.
struct KillFile {
    // Must come first, so the engine's sqlite3_file pointer and a KillFile pointer share one
    // address; the real file's storage follows the struct, which is why szOsFile adds both sizes.
    sqlite3_file base;
    bool mainDb;
    bool journal;
};

// The engine passes full paths, so only the ending is compared: with gOnly "a.db" and suffix
// "-journal", "/tmp/a.db-journal" counts and "/tmp/b.db-journal" does not.
bool Counted(const char* name, const char* suffix)
{
    return gOnly.isEmpty() || (name && QByteArrayView(name).endsWith(gOnly + suffix));
}

// A step of the kind watched: the function called before its `n`-th.
void Reached(FileStep kind)
{
    // After the count reaches 0 it stays 0, so later steps never fire again; std::exchange empties
    // gThen before the call, so reached() is already true inside the function and a step it causes
    // cannot call it a second time.
    if (kind == gKind && gWritesLeft > 0 && --gWritesLeft == 0 && gThen)
        std::exchange(gThen, {})();
}
sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<KillFile*>(f) + 1); }

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 at)
{
    // Fails only files marked as a main database file when they were opened, and never touches the
    // real file.
    if (gReadFault != 0 && reinterpret_cast<KillFile*>(f)->mainDb)
        return gReadFault;
    return Real(f)->pMethods->xRead(Real(f), b, n, at);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 at)
{
    const auto* k = reinterpret_cast<KillFile*>(f);
    if (k->mainDb)
        Reached(FileStep::DatabaseWrite);
    else if (k->journal)
        Reached(FileStep::JournalWrite);
    return Real(f)->pMethods->xWrite(Real(f), b, n, at);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags)
{
    const auto* k = reinterpret_cast<KillFile*>(f);
    if (k->mainDb || k->journal)
        Reached(FileStep::Sync);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int Reserved(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int Control(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int Device(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

// Version 1: no shared memory (the program keeps a rollback journal) and no mapping, so
// every write of a page goes through Write.
const sqlite3_io_methods kMethods = {1,       Close,      Read,    Write,   Truncate, Sync,    FileSize,
                                     Lock,    Unlock,     Reserved, Control, SectorSize, Device, nullptr,
                                     nullptr, nullptr,    nullptr, nullptr, nullptr};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* k = reinterpret_cast<KillFile*>(f);
    k->mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0 && Counted(name, "");
    k->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0 && Counted(name, "-journal");
    const int rc = gReal->xOpen(gReal, name, Real(f), flags, outFlags);
    // A null method table after a failed open means the engine will not call Close on a file that
    // never opened.
    f->pMethods = rc == SQLITE_OK ? &kMethods : nullptr;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    // Matched by name, because the journal is already closed when it is removed.
    if (QByteArrayView(name).endsWith("-journal") && Counted(name, "-journal"))
        Reached(FileStep::JournalRemoval);
    return gReal->xDelete(gReal, name, syncDir);
}

// Our file system, made once and the default from then on.
void MakeDefault()
{
    // Static because the engine keeps this pointer after registration; it is filled only once, so
    // a later call cannot wrap our own layer.
    static sqlite3_vfs vfs;
    if (!gReal) {
        // Over the program's own layer, as the program opens its files.
        dbInstallJournalReadAhead();
        gReal = sqlite3_vfs_find(nullptr);
        vfs = *gReal;
        vfs.zName = "ruzi_write_watch";
        vfs.szOsFile = static_cast<int>(sizeof(KillFile)) + gReal->szOsFile;
        vfs.xOpen = Open;
        vfs.xDelete = Delete;
    }
    // Registering again with 1 makes it the default once more after a destructor has put the real
    // one back.
    sqlite3_vfs_register(&vfs, 1);
}

}  // namespace

DatabaseWriteWatch::DatabaseWriteWatch() { MakeDefault(); }

DatabaseWriteWatch::~DatabaseWriteWatch()
{
    // Disarms everything, so a connection that outlives the watch can no longer fire the function
    // or fail its reads.
    gThen = {};
    gWritesLeft = 0;
    gOnly.clear();
    gReadFault = 0;
    sqlite3_vfs_register(gReal, 1);
}

void DatabaseWriteWatch::arm(int n, std::function<void()> then) { arm(FileStep::DatabaseWrite, n, std::move(then)); }

void DatabaseWriteWatch::arm(FileStep kind, int n, std::function<void()> then)
{
    gKind = kind;
    gWritesLeft = n;
    gThen = std::move(then);
}

// Also true when nothing was ever armed, or when the destructor cleared the function.
bool DatabaseWriteWatch::reached() { return !gThen; }

// Only the file name is kept, in the native encoding, because Counted compares endings of the
// paths the engine passes.
void DatabaseWriteWatch::only(const QString& path) { gOnly = QFile::encodeName(QFileInfo(path).fileName()); }

void DatabaseWriteWatch::failReads(int code) { gReadFault = code; }

void KillAtDatabaseWrite(int n)
{
    MakeDefault();
    gKind = FileStep::DatabaseWrite;
    gWritesLeft = n;
    // SIGKILL cannot be caught, so nothing is flushed or cleaned up, and the files stay exactly as
    // they were on disk before this write.
    gThen = [] { ::raise(SIGKILL); };
}

}  // namespace ruzi::test
