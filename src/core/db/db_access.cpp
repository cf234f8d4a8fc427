#include "core/db/db_access.h"
#include "core/db/db_scan.h"
#include "core/db/db_read_view.h"

#include "core/db/db_handle.h"
#include "core/db/db_mark.h"
#include "core/db/db_rotation.h"
#include "core/db/jet_sql.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace ruzi {

namespace {

constexpr int kStyle = vbExclamation;   // 48: every database failure

sqlite3* Raw(const std::shared_ptr<DbHandle>& h) { return h ? h->db() : nullptr; }

// " Where x" / " Order by y" as the old layer built them.
QString TableSql(const QString& name, const QString& filter, const QString& order,
                 const QString& columns)
{
    const QString wherePart = filter.isEmpty() ? QString() : QStringLiteral("  Where ") + filter;
    const QString orderPart = order.isEmpty() ? QString() : QStringLiteral(" Order by  ") + order;
    return QStringLiteral("Select ") + columns + QStringLiteral(" From ") + jet::QuoteNameIfNeeded(name) +
           QStringLiteral(" ") + wherePart + orderPart + QStringLiteral(";");
}

bool IsTable(sqlite3* db, const QString& name)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"))
        return false;
    st.bindAll({name});
    return sqlite3_step(st.get()) == SQLITE_ROW;
}

// The trailing ";" and blanks of a statement, which CREATE VIEW ... AS cannot take.
QString StripStatementEnd(QString sql)
{
    while (!sql.isEmpty() && (sql.back().isSpace() || sql.back() == QLatin1Char(';')))
        sql.chop(1);
    return sql;
}

// SQLite names a result column written "q.Pattern" in a join "q.Pattern"; the old
// engine named it "Pattern" unless two columns had that name. Callers read fields by
// the old names.
void ShortenQualifiedNames(std::vector<QString>& names)
{
    static const QRegularExpression qualified(
        QStringLiteral(R"(^(?:[A-Za-z_][A-Za-z0-9_]*|"[^"]+"|\[[^\]]+\])\.([A-Za-z_][A-Za-z0-9_]*)$)"));
    std::vector<QString> shortNames(names.size());
    QHash<QString, int> uses;
    for (size_t i = 0; i < names.size(); ++i) {
        const auto m = qualified.match(names[i]);
        shortNames[i] = m.hasMatch() ? m.captured(1) : names[i];
        ++uses[shortNames[i].toLower()];
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (uses.value(shortNames[i].toLower()) == 1)
            names[i] = shortNames[i];
}

// The statement that created the `type` ("view", "table") `name`, as the file keeps it;
// empty when there is no such object or it cannot be read.
QByteArray StoredSql(sqlite3* db, const char* type, const QString& name)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT sql FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"))
        return QByteArray();
    st.bindAll({QString::fromLatin1(type), name});
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)),
                      sqlite3_column_bytes(st.get(), 0));
}

// True when the view `quotedName` can be read: every table and column it names exists.
bool ViewReads(sqlite3* db, const QString& quotedName)
{
    DbStmt probe;
    return probe.prepare(db, ("SELECT * FROM " + quotedName + " LIMIT 0").toUtf8()) && probe.get() &&
           sqlite3_step(probe.get()) == SQLITE_DONE;
}

// The failure of a read of the table or saved query `name` by `sql`.
void ReportTableReadFailure(sqlite3* db, const QString& name, const QString& sql)
{
    DbReportFailure(DbLastError(db), name + QStringLiteral("の読み込み"),
                    name + QStringLiteral("の読み込みに失敗しました！！エラーＳＱＬファイルを出力します！"),
                    name + QStringLiteral("読み込みエラー"), sql);
}

// Why a database `path` that is gone (renamed, deleted, its drive removed while the
// program runs) cannot be connected, with the file, or the link and the file it leads
// to; empty for a file that is there.
QString MissingFileCause(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.exists())
        return {};
    if (fi.isSymLink())
        return QStringLiteral("データベースのシンボリックリンクの先にファイルがありません！\nリンク：\n") +
               QDir::toNativeSeparators(path) + QStringLiteral("\nリンク先：\n") +
               QDir::toNativeSeparators(dbLinkTarget(path)) +
               QStringLiteral("\nリンク先のドライブやフォルダをつないで下さい！");
    return QStringLiteral("データベースファイルがありません！\n") + QDir::toNativeSeparators(path);
}

// Steps the one statement `sql` on `db`, its `params` bound, handing each row to `each`;
// false when it cannot be prepared or a step fails (the engine's error stays on `db`).
bool ScanRows(sqlite3* db, const QString& sql, const QVariantList& params,
              const std::function<void(const DbRow&)>& each)
{
    if (!db)
        return false;
    DbStmt st;
    if (!st.prepare(db, sql.toUtf8()) || !st.get() || !st.bindAll(params))
        return false;
    const DbRow row(st.get());
    int rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        each(row);
    return rc == SQLITE_DONE;
}

// The failed read of an SQL text, as DB_SQL_Open and DB_SQL_Scan report it.
void ReportSqlReadFailure(sqlite3* db, const QString& sql)
{
    DbReportFailure(DbLastError(db), QStringLiteral("SQLの読み込み"),
                    QStringLiteral("SQLの読み込みに失敗しました！！エラーＳＱＬファイルを出力します！"),
                    QStringLiteral("SQL読み込みエラー"), sql);
}

}  // namespace

// A savepoint on the shared connection. The outermost one is the transaction itself,
// begun with the write lock (BEGIN IMMEDIATE): a transaction that has read cannot wait
// for it later, so another program's lock is waited for here, before anything is read
// (db_busy_wait.h). Its rollback ends the transaction, also after a commit the engine
// refused (busy, disk full), which a ROLLBACK TO would leave open.
class DbSavepoint {
public:
    explicit DbSavepoint(const std::shared_ptr<DbHandle>& h) : h_(h)
    {
        if (sqlite3* db = Raw(h_)) {
            name_ = h_->nextSavepoint();
            outer_ = sqlite3_get_autocommit(db) != 0;
            active_ = DbExecAll(db, outer_ ? QByteArray("BEGIN IMMEDIATE") : "SAVEPOINT " + name_);
            if (!active_)
                beginError_ = DbLastError(db);
        }
    }
    bool active() const { return active_; }
    // Why the transaction could not begin (another program held the write lock past the
    // wait): the engine's code and reason; SQLITE_OK when it began or had no connection.
    const DbError& beginError() const { return beginError_; }
    // False when the engine refused; `error` then holds its reason and nothing is kept.
    bool release(DbError& error)
    {
        if (!active_)
            return false;
        sqlite3* db = Raw(h_);
        if (DbExecAll(db, outer_ ? QByteArray("COMMIT") : "RELEASE " + name_)) {
            active_ = false;
            return true;
        }
        error = DbLastError(db);
        rollback();
        return false;
    }
    void rollback()
    {
        if (!active_)
            return;
        active_ = false;
        sqlite3* db = Raw(h_);
        if (!db)
            return;
        if (outer_) {
            if (!sqlite3_get_autocommit(db))
                DbExecAll(db, "ROLLBACK");
        } else {
            DbExecAll(db, "ROLLBACK TO " + name_);
            DbExecAll(db, "RELEASE " + name_);
        }
    }

private:
    std::shared_ptr<DbHandle> h_;
    QByteArray name_;
    bool outer_ = false;
    bool active_ = false;
    DbError beginError_{SQLITE_OK, QString()};
};

// Reads a whole result into a record set.
class RecordsetLoader {
public:
    static bool load(const std::shared_ptr<DbHandle>& h, Recordset& rs, const QString& sql,
                     const QString& table, const QVariantList& params = {})
    {
        rs.close();
        sqlite3* db = Raw(h);
        DbStmt st;
        QByteArray tail;
        if (!st.prepare(db, sql.toUtf8(), &tail) || !st.get())
            return false;
        const QByteArray rest = tail.trimmed();
        if (!rest.isEmpty() && rest != ";")
            return false;   // one statement only
        if (!params.isEmpty() && !st.bindAll(params))
            return false;
        const bool withRowid = !table.isEmpty();
        const int cols = sqlite3_column_count(st.get());
        const int first = withRowid ? 1 : 0;
        for (int c = first; c < cols; ++c)
            rs.fields_.push_back(QString::fromUtf8(sqlite3_column_name(st.get(), c)));
        ShortenQualifiedNames(rs.fields_);
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            std::vector<QVariant> row;
            row.reserve(static_cast<size_t>(cols - first));
            for (int c = first; c < cols; ++c)
                row.push_back(DbColumn(st.get(), c));
            rs.rows_.push_back(std::move(row));
            if (withRowid)
                rs.rowIds_.push_back(sqlite3_column_int64(st.get(), 0));
        }
        if (rc != SQLITE_DONE) {
            rs.close();
            return false;
        }
        // Two result columns of one name: the name reads the first, as the old engine did.
        for (int i = static_cast<int>(rs.fields_.size()) - 1; i >= 0; --i)
            rs.exactIndex_.insert(rs.fields_[static_cast<size_t>(i)], i);
        rs.handle_ = h;
        rs.table_ = table;
        rs.open_ = true;
        rs.pos_ = 0;
        return true;
    }
};

sqlite3* DbConnection::raw() const { return handle_ ? handle_->db() : nullptr; }

QString DB_Path() { return App_Path + QStringLiteral("Ruzi_Tessen.mdb"); }

bool DB_Connect(DbConnection& cn, const QString& path)
{
    if (!DbKeyFromSettings()) {
        // A key that does not read back as the text stored is refused, never guessed.
        cn.handle_.reset();
        INI_Report_Unreadable_Value(Ini_File, QStringLiteral("DB_PassWord"));
        return false;
    }
    cn.handle_ = DbAcquire(path);
    if (!cn.handle_) {
        MsgBox(QStringLiteral("指定データベースに接続できません！") + MissingFileCause(path), kStyle,
               QStringLiteral("ＤＢ接続エラー"));
        return false;
    }
    return true;
}

void DB_Connect_Error()
{
    MsgBox(QStringLiteral("mdbファイルに接続できません。"), kStyle,
           QStringLiteral("mdbファイル接続エラー"));
}

bool connectOrReport(DbConnection& cn)
{
    if (DB_Connect(cn, DB_Path()))
        return true;
    DB_Connect_Error();
    return false;
}

bool DB_Table_Open(DbConnection& cn, Recordset& rs, const QString& name, const QString& mode,
                   const QString& filter, const QString& order, bool reportEmpty)
{
    const QString sql = TableSql(name, filter, order, QStringLiteral("*"));
    bool ok = false;
    sqlite3* db = cn.raw();
    if (db) {
        // Mode "R" on a table reads the rowid too, by which changes are written back.
        // Anything else (views included) is read-only.
        if (mode == QLatin1String("R") && IsTable(db, name))
            ok = RecordsetLoader::load(cn.handle_, rs,
                                       TableSql(name, filter, order, QStringLiteral("rowid, *")), name);
        else
            ok = RecordsetLoader::load(cn.handle_, rs, sql, QString());
    }
    if (!ok) {
        ReportTableReadFailure(db, name, sql);
        return false;
    }
    if (reportEmpty && rs.recordCount() == 0) {
        MsgBox(name + QStringLiteral("の読み込みレコードが存在しません！！"), kStyle,
               name + QStringLiteral("読み込みレコードなし"));
        return false;   // the record set stays open for the caller to close
    }
    return true;
}

QVariant DbRow::value(int col) const { return DbColumn(st_, col); }

bool DbRow::utf8(int col, QByteArrayView& text) const
{
    if (sqlite3_column_type(st_, col) != SQLITE_TEXT)
        return false;
    // The length first: most texts read this way are empty, and need no pointer.
    const int size = sqlite3_column_bytes(st_, col);
    text = size == 0 ? QByteArrayView("", 0)
                     : QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(st_, col)), size);
    return true;
}

bool DB_Table_Scan(DbConnection& cn, const QString& name, const QString& columns, const QString& order,
                   const std::function<void(const DbRow&)>& each)
{
    const QString sql = TableSql(name, QString(), order, columns);
    const bool ok = ScanRows(cn.raw(), sql, {}, each);
    if (!ok)
        ReportTableReadFailure(cn.raw(), name, sql);
    return ok;
}

bool DB_SQL_Scan(DbConnection& cn, const QString& sql, const QVariantList& params,
                 const std::function<void(const DbRow&)>& each, bool quiet)
{
    const bool ok = ScanRows(cn.raw(), sql, params, each);
    if (!ok && !quiet)
        ReportSqlReadFailure(cn.raw(), sql);
    return ok;
}

bool DB_SQL_Open(DbConnection& cn, Recordset& rs, const QString& sql, bool reportEmpty)
{
    return DB_SQL_Open(cn, rs, sql, QVariantList(), reportEmpty);
}

bool DB_SQL_Open(DbConnection& cn, Recordset& rs, const QString& sql, const QVariantList& params,
                 bool reportEmpty)
{
    if (!cn.raw() || !RecordsetLoader::load(cn.handle_, rs, sql, QString(), params)) {
        ReportSqlReadFailure(cn.raw(), sql);
        return false;
    }
    if (reportEmpty && rs.recordCount() == 0) {
        MsgBox(QStringLiteral("SQLの読み込みレコードが存在しません！！"), kStyle,
               QStringLiteral("SQL読み込みレコードなし"));
        return false;
    }
    return true;
}

namespace {
bool MoreThanOneStatement(sqlite3* db, const QByteArray& sql)
{
    DbStmt st;
    QByteArray tail;
    if (!db || !st.prepare(db, sql, &tail))
        return false;
    for (char c : tail)
        if (c != ';' && !QChar::isSpace(static_cast<unsigned char>(c)))
            return true;
    return false;
}

// The names of the open transactions that have one, innermost last (one UI thread).
QStringList& ActionNames()
{
    static QStringList names;
    return names;
}

// What a failure of the file names when its statement or commit has no name of its own.
QString CurrentAction()
{
    return ActionNames().isEmpty() ? QStringLiteral("データベースの更新") : ActionNames().constLast();
}

void ReportExecFailure(const DbError& e, const QString& sql, const QString& stepName)
{
    DbReportFailure(e, stepName.isEmpty() ? CurrentAction() : stepName + QStringLiteral("の実行"),
                    stepName + QStringLiteral("の実行に失敗しました！！エラーＳＱＬファイルを出力します！"),
                    QStringLiteral("ＳＱＬ実行エラー"), sql);
}
}  // namespace

bool DB_SQL_Exec(DbConnection& cn, const QString& sql, const QString& stepName)
{
    sqlite3* db = cn.raw();
    const QByteArray text = sql.toUtf8();
    bool ok;
    DbError error;
    if (!MoreThanOneStatement(db, text)) {
        ok = DbExecAll(db, text);
        if (!ok)
            error = DbLastError(db);
    } else {
        // Several statements in one text run all or none, as one statement would.
        DbSavepoint sp(cn.handle_);
        ok = sp.active() && DbExecAll(db, text);
        if (!ok) {
            error = DbLastError(db);
            sp.rollback();
        } else {
            ok = sp.release(error);
        }
    }
    if (!ok) {
        ReportExecFailure(error, sql, stepName);
        return false;
    }
    return true;
}

bool DB_SQL_Exec(DbConnection& cn, const QString& sql, const QVariantList& params,
                 const QString& stepName)
{
    if (!DbExecBound(cn.raw(), sql.toUtf8(), params)) {
        // The statement only: bound values stay out of the file and the log.
        ReportExecFailure(DbLastError(cn.raw()), sql, stepName);
        return false;
    }
    return true;
}

namespace {

// The statement that created the view `name` among the temporary objects of the
// connection; empty when there is none.
QByteArray StoredTempViewSql(sqlite3* db, const QString& name)
{
    DbStmt st;
    if (!st.prepare(db, "SELECT sql FROM sqlite_temp_master WHERE type = 'view' AND name = ? COLLATE NOCASE"))
        return QByteArray();
    st.bindAll({name});
    if (sqlite3_step(st.get()) != SQLITE_ROW)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)),
                      sqlite3_column_bytes(st.get(), 0));
}

// Runs `sql` on the connection's temporary objects alone: it writes nothing of the file,
// so it takes none of the file's locks and raises no write mark (db_mark.h).
bool ExecTemp(sqlite3* db, const QByteArray& sql)
{
    DbUnmarkedWrites temporary(db);
    return DbExecAll(db, sql);
}

// The view `name` replaced by `sql` on the connection of `cn` (connected first when it is
// not open), in the file or, when `temporary`, among the connection's temporary objects.
bool ReplaceView(DbConnection& cn, const QString& sql, const QString& name, bool temporary)
{
    std::shared_ptr<DbHandle> h = cn.handle_;
    if (!cn.raw()) {
        // The program's database, as DB_Connect names it when it is gone.
        DbConnection own;
        if (!connectOrReport(own))
            return false;
        h = own.handle_;
    }
    sqlite3* db = Raw(h);
    const QString q = jet::QuoteName(name);
    // The engine keeps the text without TEMP; the schema says where the view lives.
    const QByteArray create = ("CREATE VIEW " + q + " AS " + StripStatementEnd(sql)).toUtf8();
    const QByteArray schema = temporary ? "temp." : "main.";
    if ((temporary ? StoredTempViewSql(db, name) : StoredSql(db, "view", name)) == create) {
        // Already the stored text: replacing it would change the schema for nothing,
        // which the engine then reads again before its next statement. (Were a table it
        // reads gone, the read would say so.)
        DoEvents();
        return true;
    }
    bool ok = false;
    DbError error = DbLastError(db);
    const auto exec = [&](const QByteArray& text) { return temporary ? ExecTemp(db, text) : DbExecAll(db, text); };
    // Drop and create in one savepoint and try the new view before keeping it, so a text
    // the database refuses leaves the previous definition in place. A temporary view's
    // savepoint is a plain one: begun with the write lock, as every write of the file
    // is, it would wait for another program's read at its end.
    std::optional<DbSavepoint> sp;
    bool plainBegun = false;
    if (temporary) {
        plainBegun = ExecTemp(db, "SAVEPOINT ruzi_temp_view");
        if (!plainBegun)
            error = DbLastError(db);
    } else {
        sp.emplace(h);
        if (!sp->active())
            error = DbLastError(db);
    }
    if (plainBegun || (sp && sp->active())) {
        ok = exec("DROP VIEW IF EXISTS " + schema + q.toUtf8());
        if (ok) {
            DbUnmarkedWrites temporaryOnly(temporary ? db : nullptr);
            const QByteArray text =
                temporary ? "CREATE TEMP VIEW " + q.toUtf8() + " AS " + StripStatementEnd(sql).toUtf8() : create;
            DbStmt st;
            QByteArray tail;
            ok = st.prepare(db, text, &tail) && st.get() && tail.trimmed().isEmpty() &&
                 dbStepMarked(db, st.get()) == SQLITE_DONE;
        }
        if (ok)
            ok = ViewReads(db, QString::fromUtf8(schema) + q);
        if (!ok)
            error = DbLastError(db);
        if (temporary) {
            if (!ok)
                ExecTemp(db, "ROLLBACK TO ruzi_temp_view");
            if (!ExecTemp(db, "RELEASE ruzi_temp_view") && ok) {
                error = DbLastError(db);
                ok = false;
            }
        } else if (!ok) {
            sp->rollback();
        } else {
            ok = sp->release(error);
        }
    }
    if (!ok) {
        DbReportFailure(error, name + QStringLiteral("のビュー作成"),
                        name + QStringLiteral("のビュー作成に失敗しました！！エラーＳＱＬファイルを出力します！"),
                        QStringLiteral("ビュー作成エラー"), sql);
        return false;
    }
    DoEvents();
    return true;
}

}  // namespace

bool DB_View_Create(DbConnection& cn, const QString& sql, const QString& name)
{
    return ReplaceView(cn, sql, name, false);
}

bool DB_Read_View_Create(DbConnection& cn, const QString& sql, const QString& name)
{
    return ReplaceView(cn, sql, name, true);
}

void DB_Table_Drop(DbConnection& cn, const QString& name)
{
    DbExecAll(cn.raw(), ("drop table " + jet::QuoteNameIfNeeded(name)).toUtf8());
}

bool resetWorkTable(DbConnection& cn, const QString& name, const QString& columns, const QString& stepName)
{
    const QString create = QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns);
    if (cn.raw() && StoredSql(cn.raw(), "table", name) == create.toUtf8())
        return DB_SQL_Exec(cn, QStringLiteral("DELETE FROM %1").arg(name), stepName);
    DB_Table_Drop(cn, name);
    return DB_SQL_Exec(cn, create, stepName);
}

DbTransaction::DbTransaction(DbConnection& cn, const QString& stepName)
    : step_(stepName), savepoint_(std::make_unique<DbSavepoint>(cn.handle_)), named_(!stepName.isEmpty())
{
    if (named_)
        ActionNames().append(step_);
    // Another program's write lock outlasted the wait: the action says so, as a statement
    // of it would.
    if (!savepoint_->active() && savepoint_->beginError().code != SQLITE_OK)
        ReportExecFailure(savepoint_->beginError(), QStringLiteral("BEGIN IMMEDIATE"), QString());
}

DbTransaction::~DbTransaction()
{
    rollback();
    if (named_ && !ActionNames().isEmpty())
        ActionNames().removeLast();
}

bool DbTransaction::ok() const { return savepoint_->active(); }

bool DbTransaction::commit()
{
    if (!savepoint_->active())
        return false;
    DbError error;
    if (savepoint_->release(error))
        return true;
    const QString step = step_.isEmpty() ? CurrentAction() : step_;
    DbReportFailure(error, step + QStringLiteral("の確定"),
                    step + QStringLiteral("の確定に失敗しました！！変更は元に戻しました！"),
                    QStringLiteral("ＤＢ更新エラー"), QStringLiteral("COMMIT"));
    return false;
}

void DbTransaction::rollback() { savepoint_->rollback(); }

DbBatch::DbBatch(DbConnection& cn, const QString& sql, const QString& stepName)
    : cn_(cn), handle_(cn.handle_), sql_(sql), step_(stepName)
{
    sqlite3* db = Raw(handle_);
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (db && sqlite3_prepare_v2(db, text.constData(), static_cast<int>(text.size()), &st, &tail) ==
                  SQLITE_OK && st) {
        const QByteArray rest = QByteArray(tail).trimmed();
        ok_ = rest.isEmpty() || rest == ";";
    }
    stmt_ = st;
    if (!ok_)
        ReportExecFailure(DbLastError(db), sql_, step_);
}

DbBatch::~DbBatch() { sqlite3_finalize(static_cast<sqlite3_stmt*>(stmt_)); }

bool DbBatch::exec(const QVariantList& params)
{
    if (!ok_)
        return false;
    auto* st = static_cast<sqlite3_stmt*>(stmt_);
    if (handle_ && handle_->db() && sqlite3_bind_parameter_count(st) == params.size()) {
        for (int i = 0; i < params.size(); ++i)
            DbBind(st, i + 1, params[i]);
        return run();
    }
    return finish(false);
}

void DbBatch::bind(int index, qint64 value)
{
    if (ok_)
        sqlite3_bind_int64(static_cast<sqlite3_stmt*>(stmt_), index, value);
}

void DbBatch::bind(int index, QByteArrayView utf8)
{
    if (ok_)
        sqlite3_bind_text(static_cast<sqlite3_stmt*>(stmt_), index, utf8.data() ? utf8.data() : "",
                          static_cast<int>(utf8.size()), SQLITE_STATIC);
}

bool DbBatch::run()
{
    if (!ok_)
        return false;
    auto* st = static_cast<sqlite3_stmt*>(stmt_);
    bool done = false;
    if (handle_ && handle_->db())
        done = dbStepMarked(handle_->db(), st) == SQLITE_DONE;
    return finish(done);
}

bool DbBatch::finish(bool done)
{
    auto* st = static_cast<sqlite3_stmt*>(stmt_);
    // The engine's reason is read before the reset, and only for a failure: a batch runs
    // for tens of thousands of rows.
    DbError error;
    if (!done)
        error = DbLastError(handle_ ? handle_->db() : nullptr);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!done) {
        ok_ = false;
        ReportExecFailure(error, sql_, step_);
    }
    return done;
}

}  // namespace ruzi
