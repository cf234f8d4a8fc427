#pragma once
// The one gateway to the database file Ruzi_Tessen.mdb. Every feature connects with
// DB_Connect, reads with DB_Table_Open / DB_SQL_Open, runs statements with DB_SQL_Exec,
// replaces saved queries (views) with DB_View_Create and drops work tables with
// DB_Table_Drop. Each reports success as a yes/no result and shows its own message on
// failure; a failed statement also leaves its SQL text in Err_SQL.txt. When the file
// rather than the statement is at fault (another program holds it, it is read-only, the
// disk is full), the message says so instead and Err_SQL.txt is left alone; the engine's
// own reason goes to the log (category "ruzi.db") with the statement, never a key or a
// bound value. Another program's lock is first waited for a few seconds (kDbBusyTimeoutMs),
// once per user action (db_busy_wait.h).
//
// The file is an SQLCipher database keyed with the setting "DB_PassWord" (empty: plain
// file). One keyed connection per process is shared by every DbConnection; record sets
// are read completely into memory when opened.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ruzi {

class DbHandle;

class DbConnection {
public:
    // False also after DB_Close_All closed the shared connection under it.
    bool isOpen() const { return raw() != nullptr; }
    void close() { handle_.reset(); }
    sqlite3* raw() const;
    std::shared_ptr<DbHandle> handle_;
};

// A static record set: all rows in memory, a known record count, a cursor.
// Opened with mode "R" on a table it is updatable: addNew()/setValue()/update() write
// rows back with INSERT or UPDATE.
class Recordset {
public:
    // A read-only record set over rows computed in memory (results built without SQL).
    static Recordset fromRows(std::vector<QString> fields, std::vector<std::vector<QVariant>> rows);

    bool isOpen() const { return open_; }
    void close();

    int recordCount() const { return static_cast<int>(rows_.size()); }
    // An empty record set is at EOF and BOF wherever it was moved.
    bool eof() const { return pos_ >= recordCount() || recordCount() == 0; }
    bool bof() const { return pos_ < 0 || recordCount() == 0; }
    // Moving off a record with unsaved changes saves them first (as update() would).
    void moveFirst() { leaveRecord(); pos_ = 0; }
    void moveLast() { leaveRecord(); pos_ = recordCount() - 1; }
    void moveNext() { leaveRecord(); if (pos_ < recordCount()) ++pos_; }
    void movePrevious() { leaveRecord(); if (pos_ >= 0) --pos_; }
    // 0-based position of the current record.
    int position() const { return pos_; }
    void setPosition(int p) { leaveRecord(); pos_ = p; }

    int fieldCount() const { return static_cast<int>(fields_.size()); }
    QString fieldName(int i) const { return fields_[static_cast<size_t>(i)]; }
    // Index of a field by name, case-insensitive; -1 when absent.
    int fieldIndex(const QString& name) const;
    // Value of the current record; a NULL is an invalid QVariant. An absent field or no
    // current record is a caller error and gives an invalid QVariant too.
    QVariant value(const QString& field) const;
    QVariant value(int index) const;
    // Value as text: "" for NULL, numbers in plain decimal.
    QString text(const QString& field) const;

    bool updatable() const { return !table_.isEmpty(); }
    // Starts a new record (all fields NULL) and makes it current. False (and nothing
    // added) on a read-only record set.
    bool addNew();
    // False on a read-only record set, an unknown field or no current record.
    bool setValue(const QString& field, const QVariant& v);
    // Writes the added or changed current record to the table (INSERT, or UPDATE by
    // rowid) and reads it back, so defaults and column types show. False when the record
    // set is read-only or the database refuses the row; like the old record set it shows
    // no message itself: the caller's failure path reports (lastError() tells why).
    bool update();
    // Drops the unsaved changes of the current record (an added one disappears).
    void cancelUpdate();
    QString lastError() const { return lastError_; }

private:
    friend bool DB_Table_Open(DbConnection&, Recordset&, const QString&, const QString&,
                              const QString&, const QString&, bool);
    friend bool DB_SQL_Open(DbConnection&, Recordset&, const QString&, bool);
    friend class RecordsetLoader;

    void leaveRecord() { if (editRow_ >= 0) update(); }

    bool open_ = false;
    std::shared_ptr<DbHandle> handle_;
    QString table_;                              // set when updatable
    std::vector<QString> fields_;
    QHash<QString, int> exactIndex_;             // field name as read -> index
    std::vector<std::vector<QVariant>> rows_;
    std::vector<qint64> rowIds_;                 // rowid per row when updatable
    int editRow_ = -1;                           // row with unsaved changes, -1 none
    bool editAdded_ = false;                     // that row is new (INSERT)
    std::vector<unsigned char> editCols_;        // fields changed in that row
    std::vector<QVariant> editOld_;              // that row before the changes
    QString lastError_;
    int pos_ = 0;
};

// The current row of a scan (DB_Table_Scan), valid only inside its callback. Columns are
// counted from 0 in the order the scan names them.
class DbRow {
public:
    explicit DbRow(sqlite3_stmt* st) : st_(st) {}
    // The value as a record set holds it: a NULL is an invalid QVariant.
    QVariant value(int col) const;
    // The bytes of a TEXT value as the engine holds it (UTF-8), without a copy; false for
    // any other type.
    bool utf8(int col, QByteArrayView& text) const;
private:
    sqlite3_stmt* st_;
};

// App_Path + "Ruzi_Tessen.mdb".
QString DB_Path();

// A missing file or a key that does not open it is a failure ("指定データベースに接続
// できません！"); the caller then shows DB_Connect_Error().
bool DB_Connect(DbConnection& cn, const QString& path);
// "Select * From <name>  Where <filter> Order by  <order>;". Mode "R" (exactly) on a
// table gives an updatable record set; anything else, and any saved query, read-only.
bool DB_Table_Open(DbConnection& cn, Recordset& rs, const QString& name, const QString& mode,
                   const QString& filter, const QString& order, bool reportEmpty);
// Reads "Select <columns> From <name> Order by  <order>;" one row at a time, without
// keeping the rows: for reads of thousands of rows that the caller turns into its own
// structures at once. Fails, and says so, as DB_Table_Open does; `each` may then have
// seen some of the rows.
bool DB_Table_Scan(DbConnection& cn, const QString& name, const QString& columns, const QString& order,
                   const std::function<void(const DbRow&)>& each);
// One statement. A column written "q.Pattern" is read as "Pattern" unless two columns
// share that name, as the old engine named them.
bool DB_SQL_Open(DbConnection& cn, Recordset& rs, const QString& sql, bool reportEmpty);
// As above with values bound to the "?" placeholders: use for anything from outside.
bool DB_SQL_Open(DbConnection& cn, Recordset& rs, const QString& sql, const QVariantList& params,
                 bool reportEmpty);
// A text of several statements runs all or none.
bool DB_SQL_Exec(DbConnection& cn, const QString& sql, const QString& stepName);
// As above with values bound to the "?" placeholders: use for anything from outside.
// One statement; Err_SQL.txt gets the statement, never the values.
bool DB_SQL_Exec(DbConnection& cn, const QString& sql, const QVariantList& params,
                 const QString& stepName);
// Replaces the saved query (view) `name` in the program's database. The new text is
// tried (SELECT * FROM name LIMIT 0) before it is kept: a text the database refuses
// leaves the previous definition. Uses the caller's connection when it is open, so it
// joins the caller's transaction; otherwise the shared one of DB_Path(). A view whose
// stored text is already the given one is left as it is.
bool DB_View_Create(DbConnection& cn, const QString& sql, const QString& name);
void DB_Table_Drop(DbConnection& cn, const QString& name);
// A work table `name` with `columns` ("Wa INTEGER, Kumi TEXT"), empty: one the file already
// has with exactly these columns is emptied in place, anything else of that name is
// dropped and the table made again. Emptying keeps the file's schema as it is, which the
// engine would otherwise read again before its next statement. A failure is shown with
// `stepName`, as DB_SQL_Exec shows it.
bool resetWorkTable(DbConnection& cn, const QString& name, const QString& columns, const QString& stepName);

class DbSavepoint;

// A transaction for a group of writes; rolls back unless committed. Nested safely: every
// transaction is a named savepoint, the outermost one the transaction itself, begun with
// the write lock (BEGIN IMMEDIATE), so that another program's lock is waited for before
// anything is read. One that cannot begin (the lock held past the wait) says so as a
// failed statement of its step would, and ok() is false.
class DbTransaction {
public:
    // `stepName` names the action the writes belong to ("予想数字の保存"): in the message
    // of a failed commit, and in the message of a statement inside the transaction that
    // has no step name of its own when the file rather than the statement fails
    // ("予想数字の保存に失敗しました！！ディスクの空き容量が足りません！"). Such a
    // statement's own SQL-error message keeps its empty step name. Without a name the
    // transaction takes the name of the one it is nested in ("データベースの更新" when none).
    explicit DbTransaction(DbConnection& cn, const QString& stepName = QString());
    ~DbTransaction();
    bool ok() const;
    // False when the engine refused the commit (another program's lock outlasted the
    // busy wait, a full disk): every change is rolled back and the failure shown, naming
    // the step and the cause; the engine's reason goes to the log.
    bool commit();
    void rollback();
private:
    QString step_;
    std::unique_ptr<DbSavepoint> savepoint_;
    bool named_ = false;  // step_ stands on the stack of actions
};

// One prepared statement run for many rows (imports, work tables). The first failure
// is reported like DB_SQL_Exec and later calls give false.
class DbBatch {
public:
    DbBatch(DbConnection& cn, const QString& sql, const QString& stepName);
    ~DbBatch();
    bool exec(const QVariantList& params);
    // The same for bulk writes of many thousand rows, without a QVariant per value: bind
    // every placeholder by its 1-based index (a text as UTF-8 that stays alive until
    // run()), then run the statement as exec() does.
    void bind(int index, qint64 value);
    void bind(int index, QByteArrayView utf8);
    bool run();
    bool ok() const { return ok_; }
private:
    // Resets the statement for the next row; a failure is reported once.
    bool finish(bool done);
    DbConnection& cn_;
    std::shared_ptr<DbHandle> handle_;
    QString sql_;
    QString step_;
    void* stmt_ = nullptr;
    bool ok_ = false;
};

// The shown-and-stop message every caller gives when DB_Connect fails.
void DB_Connect_Error();
// DB_Connect to the program's database; on failure shows DB_Connect_Error and gives false.
bool connectOrReport(DbConnection& cn);

// Closes the shared connections now (before the database file is renamed or compacted,
// and between tests that change App_Path). DbConnections still held fail cleanly
// afterwards; the next DB_Connect opens afresh.
void DB_Close_All();
// The result of a step of the database layer that shows nothing itself: whether it
// succeeded, and why not.
struct DbStepResult {
    bool ok = false;
    QString reason;  // empty when ok
    // The failure as the engine or the system gave it, without the statement: the
    // engine's message, or the file operation with the system's reason. Empty when ok.
    QString cause;
    explicit operator bool() const { return ok; }
};
// The engine's compaction: writes a clean copy of the database `source` to `target`
// (replacing a leftover), keyed like the source, with its schema version, synced to disk.
// Shows nothing; not ok when the copy could not be made (no target is left then), with
// the reason: the statement with the engine's message ("SELECT
// sqlcipher_export('ruzi_compact') -- database or disk is full"), or the file operation
// with the system's; never a key. The renames that put the copy in place are the caller's.
DbStepResult DB_Compact_Database(const QString& source, const QString& target);
// What was wrong with the file when the layer reported a failure: nothing (the statement
// was refused), another program's lock, a read-only file, a full disk, or a file that
// cannot be read or written.
enum class DbFileFault { None, Busy, ReadOnly, Full, Io };
// The cause of the engine's result code `code` (Busy: another program holds the file).
DbFileFault dbFileFaultOf(int code);
// Collects the cause of the first failure of the file that the layer meets while the
// watch lives, whether it reported it (a failed statement) or not (a database that did
// not open). A step that fails gives its own cause this way: a failure before the watch,
// or after it, never shows in it. Watches nest: the innermost one collects.
class DbFaultWatch {
public:
    DbFaultWatch();
    ~DbFaultWatch();
    DbFaultWatch(const DbFaultWatch&) = delete;
    DbFaultWatch& operator=(const DbFaultWatch&) = delete;
    DbFileFault fault() const { return fault_; }
    // The layer: a failure with the engine's result code `code`.
    static void note(int code);
private:
    DbFileFault fault_ = DbFileFault::None;
    bool noted_ = false;
    DbFaultWatch* outer_ = nullptr;
};
// While one lives, a full disk that the layer reports names the folder of the database
// file (a link followed) on a line of its own after the cause, so that the user knows
// which drive needs room: for a step that the user repeats once there is room (the save
// of the prediction list, at exit or before the history moves on). Scopes nest.
class DbFullDiskNamesFolder {
public:
    DbFullDiskNamesFolder();
    ~DbFullDiskNamesFolder();
    DbFullDiskNamesFolder(const DbFullDiskNamesFolder&) = delete;
    DbFullDiskNamesFolder& operator=(const DbFullDiskNamesFolder&) = delete;
    static bool active();
};
// Writes `sql` as the one CR LF line of Err_SQL.txt in App_Path (CP932), whole or not at
// all, private to the user. A statement that carries a key is replaced by a note saying
// so. A write that fails keeps the previous file and shows a message with the cause: a
// full disk or a data folder that cannot be written (with the folder), else the system's
// reason (with the file).
void Write_Err_SQL(const QString& sql);
// The same without the message: its text when the write failed, else empty. For a caller
// that tells its own failure first (the exit's compaction), then this one.
QString Write_Err_SQL_Quietly(const QString& sql);
inline const QString kErrSqlFailureTitle = QStringLiteral("エラーＳＱＬファイル出力エラー");

// The folder of the database file (a link followed), where the engine writes its journal
// beside the file.
QString dbFileFolder();
// A folder the database needs that takes no new file: the folder of the database file,
// else the program folder (the backup, the compaction copy, Err_SQL.txt); empty when
// both do.
QString dbUnwritableFolder();
// The cause as a box says it: "データフォルダに書き込めません！" for the program folder,
// "データベースファイルのあるフォルダに書き込めません！" for the folder a link leads to.
QString dbFolderNotWritableText(const QString& folder);

}  // namespace ruzi
