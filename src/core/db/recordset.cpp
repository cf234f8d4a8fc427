/*
 * A record set held in memory. Rows are vectors of values, and pos_ picks the row that value()
 * reads. An edit of one row at a time is tracked in editRow_, editCols_ and editOld_ until
 * update() writes it or cancelUpdate() undoes it. rowIds_ runs parallel to rows_ and holds each
 * row's rowid, with -1 for a row added but not yet written. update() turns the changed columns
 * into a bound INSERT or an UPDATE by rowid on table_, then reads the row back.
 */
#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/db/jet_sql.h"
#include "platform/vb_value.h"

namespace ruzi {

Recordset Recordset::fromRows(std::vector<QString> fields, std::vector<std::vector<QVariant>> rows)
{
    Recordset rs;
    rs.fields_ = std::move(fields);
    // Walking backwards lets an earlier column overwrite a later one of the same name, so fields
    // {"A", "B", "A"} map A to 0.
    for (int i = static_cast<int>(rs.fields_.size()) - 1; i >= 0; --i)
        rs.exactIndex_.insert(rs.fields_[static_cast<size_t>(i)], i);   // first of a name wins
    // Each row is padded with nulls or cut to the field count, so value() can index any column of
    // any row.
    for (auto& r : rows)
        r.resize(rs.fields_.size());
    rs.rows_ = std::move(rows);
    rs.open_ = true;
    return rs;
}

void Recordset::close()
{
    open_ = false;
    handle_.reset();
    table_.clear();
    fields_.clear();
    exactIndex_.clear();
    rows_.clear();
    rowIds_.clear();
    editRow_ = -1;
    editAdded_ = false;
    editCols_.clear();
    editOld_.clear();
    lastError_.clear();
    pos_ = 0;
}

int Recordset::fieldIndex(const QString& name) const
{
    auto it = exactIndex_.constFind(name);
    if (it != exactIndex_.constEnd())
        return it.value();
    // The exact map is tried first, then a case-insensitive scan in column order. With fields
    // {"Name", "NAME"}, the lookup "name" gives 0 and "NAME" gives 1. No match gives -1, which
    // value() turns into an empty QVariant.
    for (int i = 0; i < static_cast<int>(fields_.size()); ++i)
        if (fields_[static_cast<size_t>(i)].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::value(int index) const
{
    // Before the first record, past the last, or with an unknown field, the result is an empty
    // QVariant rather than an error.
    if (pos_ < 0 || pos_ >= recordCount() || index < 0 || index >= fieldCount())
        return QVariant();
    return rows_[static_cast<size_t>(pos_)][static_cast<size_t>(index)];
}

QVariant Recordset::value(const QString& field) const { return value(fieldIndex(field)); }

QString Recordset::text(const QString& field) const { return VarText(value(field)); }

bool Recordset::addNew()
{
    if (!open_ || !updatable()) {
        lastError_ = QStringLiteral("read-only record set");
        return false;
    }
    leaveRecord();
    // The new row holds only nulls and has rowid -1 until update() inserts it. No column is
    // marked, so update() without setValue() inserts DEFAULT VALUES.
    rows_.emplace_back(fields_.size());
    rowIds_.push_back(-1);
    pos_ = recordCount() - 1;
    editRow_ = pos_;
    editAdded_ = true;
    editCols_.assign(fields_.size(), 0);
    editOld_.clear();
    return true;
}

bool Recordset::setValue(const QString& field, const QVariant& v)
{
    if (!open_ || !updatable()) {
        lastError_ = QStringLiteral("read-only record set");
        return false;
    }
    const int idx = fieldIndex(field);
    if (idx < 0 || pos_ < 0 || pos_ >= recordCount()) {
        lastError_ = QStringLiteral("no such field or no current record: ") + field;
        return false;
    }
    // The first setValue() on a row starts its edit and copies the old values into editOld_ for
    // cancelUpdate(). Later calls on the same row only mark more columns.
    if (editRow_ != pos_) {
        leaveRecord();
        editRow_ = pos_;
        editAdded_ = false;
        editCols_.assign(fields_.size(), 0);
        editOld_ = rows_[static_cast<size_t>(pos_)];
    }
    rows_[static_cast<size_t>(pos_)][static_cast<size_t>(idx)] = v;
    editCols_[static_cast<size_t>(idx)] = 1;
    return true;
}

void Recordset::cancelUpdate()
{
    if (editRow_ < 0)
        return;
    const auto r = static_cast<size_t>(editRow_);
    // An added row is removed together with its rowid entry. If pos_ then points past the rows, it
    // is set to recordCount(), one past the last.
    if (editAdded_) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(r));
        rowIds_.erase(rowIds_.begin() + static_cast<std::ptrdiff_t>(r));
        if (pos_ >= recordCount())
            pos_ = recordCount();   // past the end, as after the last record
    } else {
        rows_[r] = editOld_;
    }
    editRow_ = -1;
    editAdded_ = false;
    editCols_.clear();
    editOld_.clear();
}

bool Recordset::update()
{
    if (!open_ || !updatable()) {
        lastError_ = QStringLiteral("read-only record set");
        return false;
    }
    // With no edit open there is nothing to write, and the call counts as success.
    if (editRow_ < 0)
        return true;
    sqlite3* db = handle_ ? handle_->db() : nullptr;
    const auto r = static_cast<size_t>(editRow_);
    const QString table = jet::QuoteName(table_);
    QStringList cols;
    QVariantList params;
    // Only columns touched by setValue() are written, in field order. With A and C changed on
    // rowid 12, this gives UPDATE "t" SET "A" = ?, "C" = ? WHERE rowid = ?, bound to the two
    // values and then 12.
    for (size_t c = 0; c < fields_.size(); ++c) {
        if (editCols_[c]) {
            cols << jet::QuoteName(fields_[c]);
            params << rows_[r][c];
        }
    }
    QString sql;
    if (editAdded_) {
        if (cols.isEmpty()) {
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (int i = 0; i < cols.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                  cols.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                  marks.join(QStringLiteral(", ")) + QStringLiteral(")");
        }
    } else if (!cols.isEmpty()) {
        QStringList sets;
        for (const QString& c : cols)
            sets << c + QStringLiteral(" = ?");
        sql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
              sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?");
        params << rowIds_[r];
    }
    // An existing row with no changed column leaves sql empty, so nothing runs and the edit is
    // simply closed.
    if (!sql.isEmpty()) {
        // An UPDATE that changed anything other than exactly one row counts as a failure, such as
        // when the rowid is no longer in the table.
        if (!DbExecBound(db, sql.toUtf8(), params) ||
            (!editAdded_ && sqlite3_changes(db) != 1)) {
            lastError_ = db ? DbLastError(db).message : QStringLiteral("not connected");
            // The record set keeps what the table holds: the refused change is undone.
            cancelUpdate();
            return false;
        }
        // The inserted row's rowid is kept so that the read-back and later edits find it.
        if (editAdded_)
            rowIds_[r] = sqlite3_last_insert_rowid(db);
        // Read the row back so defaults and the column types of the table show.
        DbStmt st;
        // The row is read back only when the table's column count equals the record set's.
        // Otherwise the values as written stay in the row.
        if (st.prepare(db, ("SELECT * FROM " + table + " WHERE rowid = ?").toUtf8()) &&
            st.bindAll({rowIds_[r]}) && sqlite3_step(st.get()) == SQLITE_ROW &&
            sqlite3_column_count(st.get()) == static_cast<int>(fields_.size())) {
            for (size_t c = 0; c < fields_.size(); ++c)
                rows_[r][c] = DbColumn(st.get(), static_cast<int>(c));
        }
    }
    editRow_ = -1;
    editAdded_ = false;
    editCols_.clear();
    editOld_.clear();
    return true;
}

}  // namespace ruzi
