/*
 * Keeps one shared, keyed SQLite connection per database path and the statement helpers built on
 * it. DbAcquire reuses the cached handle while the file's device and inode, the key from the
 * settings and the engine's has-moved check all still agree; otherwise it opens anew through
 * DbOpenKeyed, which tries the per-salt key first and the passphrase second. Prepare, step and
 * bind failures are passed to every live DbReadWatch on the same connection. DB_Close_All closes
 * every handle ever issued, including those callers still hold.
 */
#include "core/db/db_handle.h"
#include "core/db/db_history.h"

#include "core/db/db_access.h"
#include "core/db/db_busy_wait.h"
#include "core/db/db_key.h"
#include "core/db/db_mark.h"
#include "core/db/db_vfs.h"

#include "core/globals.h"
#include "platform/ini_file.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <map>
#include <sys/stat.h>
#include <vector>

namespace ruzi {

Q_LOGGING_CATEGORY(lcDbOpen, "ruzi.db.open")

namespace {

// byPath owns the cached connection per path; issued keeps weak pointers so DB_Close_All can still
// reach handles that callers own after their map entry was replaced or erased.
struct Registry {
    std::map<QString, std::shared_ptr<DbHandle>> byPath;
    std::vector<std::weak_ptr<DbHandle>> issued;   // every handle ever handed out
};

Registry& Reg()
{
    static Registry r;
    return r;
}

// False for a missing path or anything but a regular file, such as a directory; device plus inode
// tell a file put in place under the same name apart from the one that was opened.
bool FileId(const QString& path, dev_t& dev, ino_t& ino)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    dev = st.st_dev;
    ino = st.st_ino;
    return true;
}

}  // namespace

DbHandle::DbHandle(sqlite3* db, QString path, QByteArray key, dev_t dev, ino_t ino)
    : db_(db), path_(std::move(path)), key_(std::move(key)), dev_(dev), ino_(ino)
{
}

DbHandle::~DbHandle() { closeNow(); }

// Nulling db_ keeps the destructor from closing twice, and makes DbAcquire's db() check refuse to
// reuse the handle.
void DbHandle::closeNow()
{
    if (db_) {
        // close_v2 waits for statements a DbBatch may still hold.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// Per handle and increasing, so the first name is "ruzi_sp1", then "ruzi_sp2"; nested savepoints
// never share a name.
QByteArray DbHandle::nextSavepoint() { return "ruzi_sp" + QByteArray::number(++savepoints_); }

std::optional<QByteArray> DbKeyFromSettings()
{
    const IniValue v = INI_Read_Value(Ini_File, QStringLiteral("DB_PassWord"), QString());
    if (!v.valid)
        return std::nullopt;
    return v.text.toUtf8();
}

namespace {
// Called only on connections DbAcquire newly opens, never on a reused handle or a direct
// DbOpenKeyed.
std::function<void(sqlite3*)> gSharedOpenHook;
}

void SetDbSharedOpenHookForTest(std::function<void(sqlite3*)> hook) { gSharedOpenHook = std::move(hook); }

namespace {
qint64 gFileOpens = 0;
}  // namespace

qint64 DbFileOpensForTest() { return gFileOpens; }

bool DbStatementCarriesKey(const QString& sql)
{
    static const QRegularExpression pragmaKey(
        QStringLiteral(R"(\bPRAGMA\s+(?:[\w"`\[\]]+\s*\.\s*)?(?:hex)?(?:re)?key\b)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attachKey(QStringLiteral(R"(\bATTACH\b.*\bKEY\b)"),
                                              QRegularExpression::CaseInsensitiveOption |
                                                  QRegularExpression::DotMatchesEverythingOption);
    if (pragmaKey.match(sql).hasMatch() || attachKey.match(sql).hasMatch())
        return true;
    const QString key = INI_Read(Ini_File, QStringLiteral("DB_PassWord"), QString());
    return !key.isEmpty() && sql.contains(key);
}

sqlite3* DbOpenKeyed(const QString& path, const QByteArray& key, bool create, QString* err, int* code)
{
    // Counted once per call, even when the call makes two tries or refuses a missing file.
    ++gFileOpens;
    sqlite3* db = nullptr;
    // The flags of the main database are also those of the files it attaches: CREATE
    // lets the compaction write its new file. A missing database is refused before.
    // The program uses its connections from the window thread alone: the engine's
    // per-call lock of the connection is left out (it is taken on every step and
    // column read).
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    // The flags always include CREATE, so without this check a missing file would be created.
    if (!create && !QFile::exists(path)) {
        if (err)
            *err = QStringLiteral("no such file");
        if (code)
            *code = SQLITE_CANTOPEN;
        return nullptr;
    }
    // The key derived once per salt (db_key.h); a file whose salt changed between its read
    // here and the engine's (another file put in its place) is opened again with the
    // passphrase, as the engine alone would open it.
    const auto salt = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(512) : QByteArray();
    };
    // With no key the file is plain and no salt is read.
    const QByteArray page = key.isEmpty() ? QByteArray() : salt();
    int rc = SQLITE_OK;
    dbInstallJournalReadAhead();
    // The first pass keys with the key derived from the salt just read; the second uses the
    // passphrase. Example: a wrong key on an unchanged file fails once and stops, because the
    // first 16 bytes still match.
    for (const bool raw : {true, false}) {
        rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        // Another program reading or writing the file is waited for, from the first read on,
        // once per user action (db_busy_wait.h).
        if (rc == SQLITE_OK)
            dbWaitForOtherPrograms(db);
        if (rc == SQLITE_OK && !key.isEmpty())
            rc = raw ? dbKeyConnectionFor(db, page, key)
                     : sqlite3_key(db, key.constData(), static_cast<int>(key.size()));
        if (rc == SQLITE_OK) {
            // Opening and keying succeed whatever the key; reading the schema tells.
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        // Stops after the second pass, on success, with no key, or when the salt is unchanged,
        // since a retry would then fail the same way.
        if (!raw || rc == SQLITE_OK || key.isEmpty() || salt().left(16) == page.left(16))
            break;
        sqlite3_close_v2(db);
        db = nullptr;
    }
    // A null db means sqlite3_open_v2 could not allocate a connection; closing a null connection
    // does nothing.
    if (rc != SQLITE_OK) {
        if (err)
            *err = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        if (code)
            *code = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close_v2(db);
        return nullptr;
    }
    dbMarkConnection(db);
    return db;
}

std::shared_ptr<DbHandle> DbAcquire(const QString& path)
{
    auto& reg = Reg();
    dev_t dev{};
    ino_t ino{};
    if (!FileId(path, dev, ino))
        return nullptr;   // a missing database is not created behind the user's back
    const auto storedKey = DbKeyFromSettings();
    if (!storedKey)
        return nullptr;
    const QByteArray& key = *storedKey;
    auto it = reg.byPath.find(path);
    if (it != reg.byPath.end()) {
        const auto& h = it->second;
        int moved = 0;
        // Reuse needs an open handle on the same inode, with the same key, that the engine does
        // not report as unlinked or renamed.
        if (h->db() && h->sameFile(dev, ino) && h->key() == key &&
            sqlite3_file_control(h->db(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
            !moved)
            return h;
    }
    QString reason;
    int code = SQLITE_OK;
    sqlite3* db = DbOpenKeyed(path, key, false, &reason, &code);
    if (!db) {
        qCWarning(lcDbOpen).noquote() << "cannot open" << path << ":" << reason;
        DbFaultWatch::note(code);
        return nullptr;
    }
    if (gSharedOpenHook)
        gSharedOpenHook(db);
    auto h = std::make_shared<DbHandle>(db, path, key, dev, ino);
    // Replacing the entry drops only the map's reference; an older handle stays open while others
    // hold it.
    reg.byPath[path] = h;
    // Forget connections whose files are gone (test folders, renamed databases).
    for (auto i = reg.byPath.begin(); i != reg.byPath.end();) {
        dev_t d{};
        ino_t n{};
        if (!FileId(i->first, d, n) || !i->second->sameFile(d, n))
            i = reg.byPath.erase(i);
        else
            ++i;
    }
    std::erase_if(reg.issued, [](const std::weak_ptr<DbHandle>& w) { return w.expired(); });
    reg.issued.push_back(h);
    return h;
}

// The map is cleared first so no handle is handed out again; holders keep a DbHandle whose db() is
// null.
void DB_Close_All()
{
    auto& reg = Reg();
    reg.byPath.clear();
    for (auto& w : reg.issued)
        if (auto h = w.lock())
            h->closeNow();
    reg.issued.clear();
}

bool DbStmt::prepare(sqlite3* db, const QByteArray& sql, QByteArray* tail)
{
    // Finalizing first lets one DbStmt be prepared again without leaking the earlier statement.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (!db)
        return false;
    const char* rest = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), static_cast<int>(sql.size()), &stmt_, &rest);
    if (tail)
        *tail = rest ? QByteArray(rest, static_cast<qsizetype>(sql.constData() + sql.size() - rest))
                     : QByteArray();
    if (rc != SQLITE_OK)
        DbReadWatch::note(db, rc);
    return rc == SQLITE_OK;
}

namespace {
// Head of a chain linked through outer_; watches must end in reverse order of their start, as
// scoped locals do.
DbReadWatch* gInnermostReadWatch = nullptr;  // the window thread alone compares
}  // namespace

DbReadWatch::DbReadWatch(sqlite3* db) : db_(db), outer_(gInnermostReadWatch) { gInnermostReadWatch = this; }

DbReadWatch::~DbReadWatch() { gInnermostReadWatch = outer_; }

void DbReadWatch::note(sqlite3* db, int rc)
{
    // Each watch on this connection keeps only its first failure; watches on other connections are
    // left alone.
    for (DbReadWatch* w = gInnermostReadWatch; w; w = w->outer_)
        if (w->db_ == db && w->failed_ == SQLITE_OK)
            w->failed_ = rc;
}

int dbStep(sqlite3_stmt* st)
{
    const int rc = sqlite3_step(st);
    // ROW and DONE are the only results not counted as failures.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        DbReadWatch::note(sqlite3_db_handle(st), rc);
    return rc;
}

bool DbStmt::bindAll(const QVariantList& params)
{
    // The count must match exactly: more or fewer values bind nothing and give false; no
    // placeholders and no values give true.
    if (!stmt_ || sqlite3_bind_parameter_count(stmt_) != params.size())
        return false;
    for (int i = 0; i < params.size(); ++i)
        DbBind(stmt_, i + 1, params[i]);
    return true;
}

void DbBind(sqlite3_stmt* st, int index, const QVariant& v)
{
    // Both an invalid and a null QVariant bind NULL, which DbColumn reads back as an invalid
    // QVariant.
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(st, index);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, index, v.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        sqlite3_bind_int64(st, index, v.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, index, v.toDouble());
        break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes the engine copy the bytes, as the local array ends with this
        // case.
        sqlite3_bind_blob(st, index, b.constData(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDate: {
        // Dates are stored as ISO text yyyy-mm-dd.
        const QByteArray t = v.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        // Seconds precision, no time zone or milliseconds.
        const QByteArray t = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text(st, index, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QVariant DbColumn(sqlite3_stmt* st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER:
        return QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, col)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, col));
    case SQLITE_TEXT:
        // The byte length is passed so text holding NUL characters is kept whole.
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                          sqlite3_column_bytes(st, col)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, col)),
                                   sqlite3_column_bytes(st, col)));
    default:
        return QVariant();
    }
}

bool DbExecAll(sqlite3* db, const QByteArray& sql)
{
    if (!db)
        return false;
    QByteArray rest = sql;
    // An empty or whitespace-only text runs nothing and gives true.
    while (!rest.trimmed().isEmpty()) {
        DbStmt st;
        QByteArray tail;
        if (!st.prepare(db, rest, &tail))
            return false;
        // null for a text of only comments or ";"
        if (st.get() && dbStepMarked(db, st.get()) != SQLITE_DONE)
            return false;
        // Guards against a loop when the engine consumed nothing.
        if (tail.size() >= rest.size())
            break;
        rest = tail;
    }
    return true;
}

bool DbExecBound(sqlite3* db, const QByteArray& sql, const QVariantList& params)
{
    // Only an upper-case leading ATTACH is counted.
    if (sql.startsWith("ATTACH"))
        ++gFileOpens;
    DbStmt st;
    QByteArray tail;
    // A text that prepares to no statement, such as only a comment, fails here.
    if (!st.prepare(db, sql, &tail) || !st.get())
        return false;
    const QByteArray t = tail.trimmed();
    // A trailing lone ";" is accepted; any further statement refuses the whole call before
    // anything runs.
    if (!t.isEmpty() && t != ";")
        return false;
    if (!st.bindAll(params))
        return false;
    return dbStepMarked(db, st.get()) == SQLITE_DONE;
}

}  // namespace ruzi
