#include "core/db/db_files.h"

#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/db/db_history.h"
#include "core/db/db_journal.h"
#include "core/db/db_recovery.h"
#include "core/db/db_rotation.h"
#include "core/db/db_schema.h"
#include "core/db/db_vfs.h"
#include "platform/file_causes.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <vector>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcDbFiles, "ruzi.db.files")

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

std::function<int(const QString&, const QString&)>& RenameFault()
{
    static std::function<int(const QString&, const QString&)> fault;
    return fault;
}

std::function<int(const QString&)>& SyncFault()
{
    static std::function<int(const QString&)> fault;
    return fault;
}

QString& LastError()
{
    static QString text;
    return text;
}

DbFileFault& LastFault()
{
    static DbFileFault fault = DbFileFault::None;
    return fault;
}

// Keeps the failure of a file operation for dbLastFileError(), with the system's reason.
void Fail(const QString& what, int err)
{
    LastError() = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    LastFault() = isNoRoomError(err) ? DbFileFault::Full : DbFileFault::Io;
}

// The tables and saved queries a file of schema version `version` has, as the schema
// steps up to that version make them (a file newer than the program: every step's).
QSet<QString> FixedObjects(qint64 version)
{
    // Per step, the names the steps up to it have made.
    static const std::vector<QSet<QString>> names = [] {
        std::vector<QSet<QString>> out;
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) == SQLITE_OK) {
            for (const SchemaStep& step : dbSchemaSteps()) {
                for (const QString& sql : step.statements)
                    DbExecAll(db, sql.toUtf8());
                QSet<QString> made;
                DbStmt st;
                if (st.prepare(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')"))
                    while (sqlite3_step(st.get()) == SQLITE_ROW)
                        made.insert(DbColumn(st.get(), 0).toString().toLower());
                out.push_back(made);
            }
        }
        sqlite3_close(db);
        return out;
    }();
    size_t had = 0;
    for (const SchemaStep& step : dbSchemaSteps())
        had += step.version <= version ? 1 : 0;
    return names.empty() ? QSet<QString>() : names[std::clamp<size_t>(had, 1, names.size()) - 1];
}

// The rows of a one-column query as text.
QStringList Column(sqlite3* db, const QByteArray& sql)
{
    QStringList out;
    DbStmt st;
    if (st.prepare(db, sql))
        while (sqlite3_step(st.get()) == SQLITE_ROW)
            out << DbColumn(st.get(), 0).toString();
    return out;
}

}  // namespace

QString dbLastFileError() { return LastError(); }
void dbFileFailed(const QString& what, int err) { Fail(what, err); }
DbFileFault dbLastFileFault() { return LastFault(); }

qint64 dbNumber(sqlite3* db, const QByteArray& sql, const QVariantList& params)
{
    DbStmt st;
    if (!st.prepare(db, sql))
        return -1;
    for (int i = 0; i < params.size(); ++i)
        DbBind(st.get(), i + 1, params[i]);
    return dbStep(st.get()) == SQLITE_ROW ? sqlite3_column_int64(st.get(), 0) : -1;
}

void SetRenameFaultForTest(std::function<int(const QString& from, const QString& to)> fault)
{
    RenameFault() = std::move(fault);
}

void SetSyncFaultForTest(std::function<int(const QString& path)> fault) { SyncFault() = std::move(fault); }

bool dbSyncPath(const QString& path)
{
    if (const int injected = SyncFault() ? SyncFault()(path) : 0) {
        Fail(QStringLiteral("fsync ") + path, injected);
        return false;
    }
    const int fd = ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(QStringLiteral("open ") + path, errno);
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    if (!ok)
        Fail(QStringLiteral("fsync ") + path, errno);
    ::close(fd);
    return ok;
}

bool dbSyncFolder() { return dbSyncPath(QFileInfo(DB_Path()).absolutePath()); }

bool dbRemoveIfPresent(const QString& path)
{
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    if (std::remove(Native(path).constData()) == 0)
        return true;
    const int err = errno;
    Fail(QStringLiteral("delete ") + path, err);
    qCWarning(lcDbFiles) << "cannot delete" << path << std::strerror(err);
    return false;
}

bool dbRenameOver(const QString& from, const QString& to)
{
    const int injected = RenameFault() ? RenameFault()(from, to) : 0;
    if (injected == 0 && std::rename(Native(from).constData(), Native(to).constData()) == 0)
        return true;
    const int err = injected ? injected : errno;
    Fail(QStringLiteral("rename ") + from + QStringLiteral(" -> ") + to, err);
    qCWarning(lcDbFiles) << "cannot rename" << from << "to" << to << std::strerror(err);
    return false;
}

namespace {

// Writes all of `data` to `fd`. A write cut short is tried again for the rest, so that a
// disk without room answers with its own error (ENOSPC) rather than a count; false with
// the system's error in `err`.
bool WriteAll(int fd, const char* data, ssize_t size, int& err)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            err = n < 0 ? errno : ENOSPC;  // nothing written of what is left: no room
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

}  // namespace

bool dbCopySynced(const QString& from, const QString& to)
{
    const QString what = QStringLiteral("copy ") + from + QStringLiteral(" -> ") + to;
    const auto failed = [&](int err) {
        Fail(what, err);
        qCWarning(lcDbFiles) << "cannot copy" << from << "to" << to << std::strerror(err);
        return false;
    };
    const int in = ::open(Native(from).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return failed(errno);
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        const int err = errno;
        ::close(in);
        return failed(err);
    }
    const int out = ::open(Native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        return failed(err);
    }
    int err = 0;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            err = errno;
        if (n <= 0 || !WriteAll(out, buf, n, err))
            break;
    }
    if (err == 0 && ::fchmod(out, st.st_mode & 07777) != 0)
        err = errno;
    // The copy's own sync answers the test seam of dbSyncPath as well.
    if (err == 0 && SyncFault())
        err = SyncFault()(to);
    if (err == 0 && ::fsync(out) != 0)
        err = errno;
    ::close(in);
    if (::close(out) != 0 && err == 0)
        err = errno;
    return err == 0 || failed(err);
}

bool dbPlaceCopy(const QString& from, const QString& to, const char* step)
{
    const QString tmp = to + QStringLiteral(".tmp");
    if (dbRemoveIfPresent(tmp) && dbCopySynced(from, tmp) && (!step || (dbFileStepReached(step), true)) &&
        dbRenameOver(tmp, to)) {
        dbSyncPath(QFileInfo(to).absolutePath());
        return true;
    }
    QFile::remove(tmp);
    return false;
}

bool dbSameFile(const QString& a, const QString& b)
{
    struct stat sa {};
    struct stat sb {};
    return ::stat(Native(a).constData(), &sa) == 0 && ::stat(Native(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void dbSeparateLinkFromKept(DbRecoveryReport& report)
{
    const QString link = DB_Path();
    const QString target = dbLinkTarget(link);
    if (target == link || !QFileInfo(target).isFile())
        return;
    static const QRegularExpression kept(
        QRegularExpression::wildcardToRegularExpression(QStringLiteral("Ruzi_Tessen*.unused-*")));
    if (!kept.match(QFileInfo(target).fileName()).hasMatch() && !dbSameFile(target, dbBakPath()))
        return;
    if (dbPlaceCopy(target, link)) {
        qCWarning(lcDbFiles) << link << "was a link to" << target << "and is a file of its own now";
        return;
    }
    qCWarning(lcDbFiles) << link << "is still a link to" << target << ":" << dbLastFileError();
    report.linkNotSeparated = target;
}

bool dbCopyMode(const QString& from, const QString& to)
{
    struct stat st {};
    if (::stat(Native(from).constData(), &st) != 0) {
        Fail(QStringLiteral("stat ") + from, errno);
        return false;
    }
    if (::chmod(Native(to).constData(), st.st_mode & 07777) == 0)
        return true;
    const int err = errno;
    Fail(QStringLiteral("chmod ") + to, err);
    qCWarning(lcDbFiles) << "cannot set the mode of" << to << std::strerror(err);
    return false;
}

QString dbAsideName(const QString& path)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".unused-") + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(dbJournalPath(aside)); ++n)
        aside = path + QStringLiteral(".unused-") + stamp + QLatin1Char('-') + QString::number(n);
    return aside;
}

QString dbKeepAside(const QString& path)
{
    const QString aside = dbAsideName(path);
    return dbKeepAsideAs(path, aside) ? aside : QString();
}

bool dbKeepAsideAs(const QString& path, const QString& aside)
{
    if (!dbRenameOver(path, aside))
        return false;
    // A rollback journal belongs to its file by name: it goes along, or a later file
    // under the old name would be rolled back with another file's pages.
    const QString journal = dbJournalPath(path);
    if (QFileInfo::exists(journal))
        dbRenameOver(journal, dbJournalPath(aside));
    // The folder where the renames happened (for a database reached through a link, the
    // folder of the file it leads to).
    dbSyncPath(QFileInfo(aside).absolutePath());
    qCWarning(lcDbFiles) << "kept aside" << path << "as" << aside;
    return true;
}

QString dbKeepCopyAside(const QString& path)
{
    const QString aside = dbAsideName(path);
    return dbKeepCopyAsideAs(path, aside) ? aside : QString();
}

bool dbKeepCopyAsideAs(const QString& path, const QString& aside)
{
    const int injected = RenameFault() ? RenameFault()(path, aside) : 0;
    if (injected != 0) {
        Fail(QStringLiteral("copy ") + path + QStringLiteral(" -> ") + aside, injected);
        return false;
    }
    // A file of its own, never a second name: whatever is later written into `path` in
    // place (a copy over the backup) must leave the kept file as it was.
    if (!dbCopySynced(path, aside)) {
        QFile::remove(aside);
        qCWarning(lcDbFiles) << "cannot keep a copy of" << path << "as" << aside;
        return false;
    }
    if (!dbSyncFolder()) {
        QFile::remove(aside);
        return false;
    }
    qCWarning(lcDbFiles) << "kept a copy of" << path << "as" << aside;
    return true;
}

namespace {

// Read from the file's header: a plain (unkeyed) database begins with these bytes.
bool PlainHeader(const QByteArray& head) { return head.startsWith(QByteArray("SQLite format 3\0", 16)); }

// An encrypted database reads as random bytes from its first byte on: nearly every byte
// value occurs in its first page. Text, a run of one byte or a file of zeros does not.
bool LooksEncrypted(const QByteArray& head)
{
    if (head.size() < 1024)
        return false;
    bool seen[256] = {};
    int distinct = 0;
    for (char c : head) {
        auto& s = seen[static_cast<unsigned char>(c)];
        if (!s) {
            s = true;
            ++distinct;
        }
    }
    return distinct >= 200;
}

// The key opened the file's first page (the engine checks each encrypted page on its
// own) and the engine still found the file malformed. When even the header's counters
// cannot be read, the first page holds a database longer than the file: it was cut off.
// When they can, a later page is damaged.
DbFileState MalformedState(const QString& path, const QByteArray& key)
{
    sqlite3* db = nullptr;
    dbInstallJournalReadAhead();
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK && !key.isEmpty())
        rc = sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "PRAGMA user_version", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return (rc & 0xff) == SQLITE_CORRUPT ? DbFileState::CutOff : DbFileState::Damaged;
}

// A plain file's header says how long the database is (when its count is valid): a file
// shorter than that was cut off.
bool PlainHeaderSaysLonger(const QByteArray& head, qint64 size)
{
    if (head.size() < 100)
        return false;
    const auto u32 = [&](int at) {
        return (quint32(quint8(head[at])) << 24) | (quint32(quint8(head[at + 1])) << 16) |
               (quint32(quint8(head[at + 2])) << 8) | quint32(quint8(head[at + 3]));
    };
    const quint32 rawSize = (quint32(quint8(head[16])) << 8) | quint8(head[17]);
    const qint64 pageSize = rawSize == 1 ? 65536 : rawSize;
    const quint32 pages = u32(28);
    const bool countValid = pages != 0 && u32(24) == u32(92);
    return countValid && pageSize >= 512 && qint64(pages) * pageSize > size;
}


}  // namespace

std::optional<DbFileState> dbHeldState(const QString& path)
{
    // Read-only, without a key and without waiting: the engine says that a journal would
    // be played (SQLITE_READONLY_ROLLBACK) before it reads page 1, plays nothing, and
    // answers busy where another program's cache spilled into the file. A write that
    // spilled nothing yet holds only the file's reserved lock, which the engine's own
    // check sees (another process's lock, or another connection's in this one).
    sqlite3* db = nullptr;
    dbInstallJournalReadAhead();
    std::optional<DbFileState> held;
    if (sqlite3_open_v2(Native(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 0);
        sqlite3_file* file = nullptr;
        int reserved = 0;
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file &&
            file->pMethods && file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && reserved) {
            held = DbFileState::InUse;
        } else {
            const int rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
            if (rc == SQLITE_READONLY_ROLLBACK)
                held = DbFileState::JournalBeside;
            else if ((rc & 0xff) == SQLITE_BUSY)
                held = DbFileState::InUse;
        }
    }
    sqlite3_close(db);
    if (held)
        qCWarning(lcDbFiles) << path
                             << (held == DbFileState::InUse ? "is held by another program's write"
                                                            : "has a journal beside it that the engine would play");
    return held;
}

DbFileState dbCheckFile(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.exists())
        return DbFileState::Missing;
    if (!fi.isFile())
        return DbFileState::NotDatabase;
    if (fi.size() == 0)
        return DbFileState::CutOff;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return DbFileState::Unreadable;
    const QByteArray head = f.read(4096);
    f.close();
    // Opening with the key reads the file, and the engine would play a journal beside it
    // into it, whoever's it is: such a file, and one another program is writing, is told
    // as such and read no further.
    if (const std::optional<DbFileState> held = dbHeldState(path))
        return *held;
    const auto key = DbKeyFromSettings();
    const bool plain = PlainHeader(head);
    int code = SQLITE_OK;
    sqlite3* db = key ? DbOpenKeyed(path, *key, false, nullptr, &code) : nullptr;
    if (!db) {
        if (plain && PlainHeaderSaysLonger(head, fi.size()))
            return DbFileState::CutOff;
        if ((code & 0xff) == SQLITE_CORRUPT)
            return MalformedState(path, *key);
        if (plain)
            return key && key->isEmpty() ? DbFileState::Damaged : DbFileState::WrongKey;
        if (!LooksEncrypted(head))
            return DbFileState::NotDatabase;
        // An encrypted database is a whole number of pages, whatever its key.
        if (fi.size() % 512 != 0)
            return DbFileState::CutOff;
        return key && key->isEmpty() ? DbFileState::NotDatabaseOrKeyMissing : DbFileState::WrongKey;
    }
    DbFileState state = DbFileState::Complete;
    const qint64 pages = dbNumber(db, "PRAGMA page_count");
    const qint64 pageSize = dbNumber(db, "PRAGMA page_size");
    if (pages < 0 || pageSize <= 0 || pages * pageSize > fi.size()) {
        state = DbFileState::CutOff;
    } else if (dbNumber(db, "PRAGMA user_version") < 1) {
        // The compaction writes the version last: a copy without one was cut off.
        state = DbFileState::CutOff;
    } else {
        const qint64 version = dbNumber(db, "PRAGMA user_version");
        const QStringList names = Column(db, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')");
        QSet<QString> present;
        for (const QString& n : names)
            present.insert(n.toLower());  // names in SQL are not case-sensitive
        if (!present.contains(FixedObjects(version)))
            state = DbFileState::Incomplete;
        else if (Column(db, "PRAGMA integrity_check") != QStringList{QStringLiteral("ok")})
            state = DbFileState::Damaged;
    }
    sqlite3_close(db);
    return state;
}

bool dbIsComplete(const QString& path)
{
    const DbFileState state = dbCheckFile(path);
    if (state != DbFileState::Complete)
        qCWarning(lcDbFiles) << path << "is not a complete database:" << static_cast<int>(state);
    return state == DbFileState::Complete;
}

}  // namespace ruzi
