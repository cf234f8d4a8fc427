#include "core/db/db_access.h"

#include "core/db/db_handle.h"
#include "core/db/jet_sql.h"
#include "core/globals.h"
#include "platform/ui_service.h"

#include <QRegularExpression>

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

}  // namespace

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
    cn.handle_ = DbAcquire(path);
    if (!cn.handle_) {
        MsgBox(QStringLiteral("指定データベースに接続できません！"), kStyle,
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

bool DB_Table_Open(DbConnection& cn, Recordset& rs, const QString& name, const QString& mode,
                   const QString& filter, const QString& order, bool reportEmpty)
{
    const QString sql = TableSql(name, filter, order, QStringLiteral("*"));
    bool ok = false;
    if (sqlite3* db = cn.raw()) {
        // Mode "R" on a table reads the rowid too, by which changes are written back.
        // Anything else (views included) is read-only.
        if (mode == QLatin1String("R") && IsTable(db, name))
            ok = RecordsetLoader::load(cn.handle_, rs,
                                       TableSql(name, filter, order, QStringLiteral("rowid, *")), name);
        else
            ok = RecordsetLoader::load(cn.handle_, rs, sql, QString());
    }
    if (!ok) {
        MsgBox(name + QStringLiteral("の読み込みに失敗しました！！エラーＳＱＬファイルを出力します！"),
               kStyle, name + QStringLiteral("読み込みエラー"));
        Write_Err_SQL(sql);
        return false;
    }
    if (reportEmpty && rs.recordCount() == 0) {
        MsgBox(name + QStringLiteral("の読み込みレコードが存在しません！！"), kStyle,
               name + QStringLiteral("読み込みレコードなし"));
        return false;   // the record set stays open for the caller to close
    }
    return true;
}

bool DB_SQL_Open(DbConnection& cn, Recordset& rs, const QString& sql, bool reportEmpty)
{
    return DB_SQL_Open(cn, rs, sql, QVariantList(), reportEmpty);
}

bool DB_SQL_Open(DbConnection& cn, Recordset& rs, const QString& sql, const QVariantList& params,
                 bool reportEmpty)
{
    if (!cn.raw() || !RecordsetLoader::load(cn.handle_, rs, sql, QString(), params)) {
        MsgBox(QStringLiteral("SQLの読み込みに失敗しました！！エラーＳＱＬファイルを出力します！"),
               kStyle, QStringLiteral("SQL読み込みエラー"));
        Write_Err_SQL(sql);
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

void ReportExecFailure(const QString& sql, const QString& stepName)
{
    MsgBox(stepName + QStringLiteral("の実行に失敗しました！！エラーＳＱＬファイルを出力します！"),
           kStyle, QStringLiteral("ＳＱＬ実行エラー"));
    Write_Err_SQL(sql);
}
}  // namespace

bool DB_SQL_Exec(DbConnection& cn, const QString& sql, const QString& stepName)
{
    sqlite3* db = cn.raw();
    const QByteArray text = sql.toUtf8();
    bool ok;
    if (!MoreThanOneStatement(db, text)) {
        ok = DbExecAll(db, text);
    } else {
        // Several statements in one text run all or none, as one statement would.
        const QByteArray sp = cn.handle_->nextSavepoint();
        ok = DbExecAll(db, "SAVEPOINT " + sp) && DbExecAll(db, text) && DbExecAll(db, "RELEASE " + sp);
        if (!ok) {
            DbExecAll(db, "ROLLBACK TO " + sp);
            DbExecAll(db, "RELEASE " + sp);
        }
    }
    if (!ok) {
        ReportExecFailure(sql, stepName);
        return false;
    }
    return true;
}

bool DB_SQL_Exec(DbConnection& cn, const QString& sql, const QVariantList& params,
                 const QString& stepName)
{
    if (!DbExecBound(cn.raw(), sql.toUtf8(), params)) {
        ReportExecFailure(sql, stepName);   // the statement only: bound values stay out
        return false;
    }
    return true;
}

bool DB_View_Create(DbConnection& cn, const QString& sql, const QString& name)
{
    // The saved query lives in the file, not in the caller's connection: use the
    // caller's when it has one, else the shared one of the program's database.
    std::shared_ptr<DbHandle> h = cn.raw() ? cn.handle_ : DbAcquire(DB_Path());
    sqlite3* db = Raw(h);
    bool ok = false;
    if (db) {
        // Drop and create in one savepoint and try the new view before keeping it, so a
        // text the database refuses leaves the previous definition in place.
        const QByteArray sp = h->nextSavepoint();
        if (DbExecAll(db, "SAVEPOINT " + sp)) {
            const QString q = jet::QuoteName(name);
            ok = DbExecAll(db, ("DROP VIEW IF EXISTS " + q).toUtf8());
            if (ok) {
                const QByteArray create =
                    ("CREATE VIEW " + q + " AS " + StripStatementEnd(sql)).toUtf8();
                DbStmt st;
                QByteArray tail;
                ok = st.prepare(db, create, &tail) && st.get() && tail.trimmed().isEmpty() &&
                     sqlite3_step(st.get()) == SQLITE_DONE;
            }
            if (ok) {
                DbStmt probe;
                ok = probe.prepare(db, ("SELECT * FROM " + q + " LIMIT 0").toUtf8()) &&
                     probe.get() && sqlite3_step(probe.get()) == SQLITE_DONE;
            }
            if (ok)
                ok = DbExecAll(db, "RELEASE " + sp);
            if (!ok) {
                DbExecAll(db, "ROLLBACK TO " + sp);
                DbExecAll(db, "RELEASE " + sp);
            }
        }
    }
    if (!ok) {
        MsgBox(name + QStringLiteral("のビュー作成に失敗しました！！エラーＳＱＬファイルを出力します！"),
               kStyle, QStringLiteral("ビュー作成エラー"));
        Write_Err_SQL(sql);
        return false;
    }
    DoEvents();
    return true;
}

void DB_Table_Drop(DbConnection& cn, const QString& name)
{
    DbExecAll(cn.raw(), ("drop table " + jet::QuoteNameIfNeeded(name)).toUtf8());
}

DbTransaction::DbTransaction(DbConnection& cn) : cn_(cn), handle_(cn.handle_)
{
    if (sqlite3* db = Raw(handle_)) {
        savepoint_ = handle_->nextSavepoint();
        active_ = DbExecAll(db, "SAVEPOINT " + savepoint_);
    }
}

DbTransaction::~DbTransaction()
{
    if (active_)
        rollback();
}

bool DbTransaction::commit()
{
    if (!active_)
        return false;
    if (!DbExecAll(Raw(handle_), "RELEASE " + savepoint_)) {
        rollback();
        return false;
    }
    active_ = false;
    return true;
}

void DbTransaction::rollback()
{
    if (!active_)
        return;
    sqlite3* db = Raw(handle_);
    DbExecAll(db, "ROLLBACK TO " + savepoint_);
    DbExecAll(db, "RELEASE " + savepoint_);
    active_ = false;
}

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
        ReportExecFailure(sql_, step_);
}

DbBatch::~DbBatch() { sqlite3_finalize(static_cast<sqlite3_stmt*>(stmt_)); }

bool DbBatch::exec(const QVariantList& params)
{
    if (!ok_)
        return false;
    auto* st = static_cast<sqlite3_stmt*>(stmt_);
    bool done = false;
    if (handle_ && handle_->db() && sqlite3_bind_parameter_count(st) == params.size()) {
        for (int i = 0; i < params.size(); ++i)
            DbBind(st, i + 1, params[i]);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        }
        done = rc == SQLITE_DONE;
    }
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!done) {
        ok_ = false;
        ReportExecFailure(sql_, step_);
    }
    return done;
}

}  // namespace ruzi
