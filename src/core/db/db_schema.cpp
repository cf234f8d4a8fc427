#include "core/db/db_schema.h"

#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/db/db_history.h"
#include "core/db/db_mark.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ruzi {

namespace {

// "No01, No02, .." (twoDigits) or "TNo1, TNo2, ..".
QString ColumnNames(const QString& prefix, int from, int to, bool twoDigits, const QString& type = QString())
{
    QStringList cols;
    for (int n = from; n <= to; ++n)
        cols << prefix + (twoDigits ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'))
                                    : QString::number(n)) +
                    type;
    return cols.join(QStringLiteral(", "));
}

QString NumberColumns(const QString& prefix, int from, int to, bool twoDigits)
{
    return ColumnNames(prefix, from, to, twoDigits, QStringLiteral(" INTEGER"));
}

// Every tens-digit pattern six ascending numbers of 1 to 43 can have: six digits 0..4
// in non-decreasing order, with at most as many of a digit as there are numbers with
// that tens digit (0: 1-9, 1 to 3: ten each, 4: 40-43).
QStringList AreaPatterns()
{
    static const int avail[5] = {9, 10, 10, 10, 4};
    QStringList out;
    for (int c0 = 0; c0 <= 6; ++c0)
        for (int c1 = 0; c0 + c1 <= 6; ++c1)
            for (int c2 = 0; c0 + c1 + c2 <= 6; ++c2)
                for (int c3 = 0; c0 + c1 + c2 + c3 <= 6; ++c3) {
                    const int c[5] = {c0, c1, c2, c3, 6 - c0 - c1 - c2 - c3};
                    bool ok = true;
                    QString p;
                    for (int d = 0; d < 5; ++d) {
                        ok = ok && c[d] <= avail[d];
                        p += QString(c[d], QChar(QLatin1Char('0' + d)));
                    }
                    if (ok)
                        out << p;
                }
    out.sort();
    return out;
}

void Sync(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

namespace {

// Step 1: the file as it first came: the draw history, the saved predictions, the
// lookup tables of the count queries and the saved queries that come with the file.
// A file can hold all of it without its version (a copy made by hand with
// sqlcipher_export, which does not copy user_version): every statement leaves what is
// already there and adds only what is missing, so such a file is taken as it is.
QStringList BaseFileStatements()
{
    QStringList s;
    // The draw history. Declared types keep numbers numbers; YMD is ISO yyyy-mm-dd text.
    s << QStringLiteral("CREATE TABLE IF NOT EXISTS past_data (Time_No INTEGER PRIMARY KEY, YMD TEXT, "
                        "Total INTEGER, Avr INTEGER, ") +
             NumberColumns(QStringLiteral("TNo"), 1, 6, false) +
             QStringLiteral(", TNoB INTEGER, ") + NumberColumns(QStringLiteral("No"), 1, 43, true) +
             QStringLiteral(", SetBall TEXT)");
    // Saved predictions: one row per combination of a predicted draw.
    s << QStringLiteral("CREATE TABLE IF NOT EXISTS result_data (Time_No INTEGER NOT NULL, SEQ INTEGER NOT NULL, ") +
             NumberColumns(QStringLiteral("TNo"), 1, 6, false) +
             QStringLiteral(", result TEXT, PRIMARY KEY (Time_No, SEQ))");
    // Lookup tables of the count queries: every value the derived columns can take.
    s << QStringLiteral("CREATE TABLE IF NOT EXISTS avr (AVR INTEGER PRIMARY KEY)");
    s << QStringLiteral("CREATE TABLE IF NOT EXISTS pattern (Pattern TEXT PRIMARY KEY, Ods_Cnt INTEGER NOT NULL)");
    s << QStringLiteral("CREATE TABLE IF NOT EXISTS apattern (APattern TEXT PRIMARY KEY)");
    // Averages of the draws the last extraction kept, one row each.
    s << QStringLiteral("CREATE TABLE IF NOT EXISTS AVR_Bunseki (AVR INTEGER, wCnt INTEGER)");

    // The integer part of a sum of six different numbers of 1..43, divided by 6:
    // 21/6 = 3 to 243/6 = 40.
    QStringList rows;
    for (int a = 3; a <= 40; ++a)
        rows << QStringLiteral("(%1)").arg(a);
    s << QStringLiteral("INSERT OR IGNORE INTO avr (AVR) VALUES ") + rows.join(QStringLiteral(", "));
    // Odd/even patterns: "■" odd, "□" even, in the order TNo1 to TNo6.
    rows.clear();
    for (int mask = 0; mask < 64; ++mask) {
        QString p;
        int odd = 0;
        for (int i = 5; i >= 0; --i) {
            const bool isOdd = (mask >> i) & 1;
            p += isOdd ? QStringLiteral("■") : QStringLiteral("□");
            odd += isOdd;
        }
        rows << QStringLiteral("('%1', %2)").arg(p).arg(odd);
    }
    s << QStringLiteral("INSERT OR IGNORE INTO pattern (Pattern, Ods_Cnt) VALUES ") + rows.join(QStringLiteral(", "));
    rows.clear();
    for (const QString& p : AreaPatterns())
        rows << QStringLiteral("('%1')").arg(p);
    s << QStringLiteral("INSERT OR IGNORE INTO apattern (APattern) VALUES ") + rows.join(QStringLiteral(", "));

    // Saved queries that come with the file.
    // Averages present in AVR_Bunseki with their number of rows; no row when it is empty.
    s << QStringLiteral("CREATE VIEW IF NOT EXISTS Q_AVR_Bunseki_Sum AS SELECT AVR, Count(*) AS Cnt "
                        "FROM AVR_Bunseki GROUP BY AVR");
    // One row per average 3..40 (the bars of the graph), 0 where the average is absent.
    s << QStringLiteral("CREATE VIEW IF NOT EXISTS Q_AVR_Bunseki_Graph AS SELECT avr.AVR AS AVR, "
                        "Count(AVR_Bunseki.AVR) AS wcnt FROM avr LEFT JOIN AVR_Bunseki "
                        "ON avr.AVR = AVR_Bunseki.AVR GROUP BY avr.AVR ORDER BY avr.AVR");
    // Bonus numbers of the period with how often each occurs. It reads Q_past_data_NoB,
    // which the number grid's fill replaces (over Q_past_data) before each read of this
    // view. SQLite resolves a view's tables when it is used, not when it is created, so
    // the file opens and works while Q_past_data_NoB does not exist yet; only a read of
    // this view before the first fill would fail, and nothing reads it then. Keeping no
    // stand-in copy of the engine's queries here leaves one definition of each.
    s << QStringLiteral("CREATE VIEW IF NOT EXISTS Q_past_data_NoB_Sum AS SELECT Sel_No, Count(*) AS CNT_G "
                        "FROM Q_past_data_NoB GROUP BY Sel_No");
    return s;
}

}  // namespace

namespace {

// The newest-first index of the draws with every column of a draw.
QString NewestIndexBody()
{
    return QStringLiteral("past_data_newest ON past_data (Time_No DESC, YMD, Total, Avr, ") +
           ColumnNames(QStringLiteral("TNo"), 1, 6, false) + QStringLiteral(", TNoB, ") +
           ColumnNames(QStringLiteral("No"), 1, 43, true) + QStringLiteral(", SetBall)");
}

// The program's own bookkeeping tables as the newest step leaves them.
struct BookkeepingTable {
    const char* name;
    const char* columns;
    QString definition() const { return QLatin1String(name) + QLatin1Char(' ') + QLatin1String(columns); }
};
constexpr BookkeepingTable kExitHistoryTable{"exit_history", "(Seq INTEGER PRIMARY KEY, Exit_Id INTEGER NOT NULL UNIQUE)"};
constexpr BookkeepingTable kExitDigestTable{"exit_digest", "(Exit_Id INTEGER PRIMARY KEY, Digest BLOB NOT NULL)"};
constexpr BookkeepingTable kExitDrawsTable{"exit_draws",
                                           "(Exit_Id INTEGER PRIMARY KEY, Newest_Draw INTEGER NOT NULL, "
                                           "Draws_Digest BLOB NOT NULL)"};
constexpr BookkeepingTable kExitDrawSetsTable{"exit_draw_sets",
                                              "(Draws_Digest BLOB PRIMARY KEY, Draws BLOB NOT NULL)"};
constexpr BookkeepingTable kJudgedBackupTable{"judged_backup",
                                              "(Device INTEGER NOT NULL, Inode INTEGER NOT NULL, Size INTEGER NOT NULL, "
                                              "Modified INTEGER NOT NULL, Changed INTEGER NOT NULL)"};

}  // namespace

const std::vector<SchemaStep>& dbSchemaSteps()
{
    static const std::vector<SchemaStep> steps{
        {1, BaseFileStatements()},
        // Step 2: the draws newest first as an index, which the period's saved query
        // Q_past_data reads in its order (see Q_Past_Data_Sql).
        {2, {QStringLiteral("CREATE INDEX IF NOT EXISTS past_data_newest ON past_data (Time_No DESC)")}},
        // Step 3: that index holds every column of a draw, so the period's reads and
        // counts find all they need in it instead of looking up each draw in the table.
        {3,
         {QStringLiteral("DROP INDEX IF EXISTS past_data_newest"), QStringLiteral("CREATE INDEX ") + NewestIndexBody()}},
        // Step 4: the exit mark, a number that every exit's compaction raised in the file
        // it put in place; step 5 drops it again.
        {4, {QStringLiteral("CREATE TABLE IF NOT EXISTS exit_mark (Mark INTEGER NOT NULL)")}},
        // Step 5: the exit history, one row per exit that wrote this file or one it
        // descends from: an identity no other database's exit has (see the table of
        // moments in db_rotation.cpp), in the order the file met them; and the backup a
        // start judged by content, by its place on disk and its last change. They replace
        // the exit mark, a count, which ordered the exits of one database but could not
        // tell whether a file descends from another.
        {5,
         {QStringLiteral("DROP TABLE IF EXISTS exit_mark"),
          QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kExitHistoryTable.definition(),
          QStringLiteral("CREATE TABLE IF NOT EXISTS judged_backup (Device INTEGER NOT NULL, Inode INTEGER NOT NULL, "
                         "Size INTEGER NOT NULL, Modified INTEGER NOT NULL)")}},
        // Step 6: the digest of the draws and stored predictions each exit of this file
        // left, so that an exit that changed nothing takes no new identity; and the
        // judged backup also by its inode's last change, which no copy of a file sets back
        // (a backup recorded without it is judged once more).
        {6,
         {QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kExitDigestTable.definition(),
          QStringLiteral("DROP TABLE IF EXISTS judged_backup"),
          QStringLiteral("CREATE TABLE ") + kJudgedBackupTable.definition()}},
        // ------------------------------------------------------------------------------
        // Step 7: the draws each exit of this file left: the newest draw number and the
        // digest of every draw (see db_compare.cpp), so that a start tells a draw the
        // database deleted after it parted from a kept file from one entered in that file.
        {7, {QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kExitDrawsTable.definition()}},
        // ------------------------------------------------------------------------------
        // Step 8: the draws each exit left draw by draw (see db_exit_draws.cpp), once per
        // set under the digest exit_draws names, so that a draw the database deleted
        // after it parted from a kept file is known whatever else either file corrected
        // since. An earlier version's exits are recorded as they are met.
        {8, {QStringLiteral("CREATE TABLE IF NOT EXISTS ") + kExitDrawSetsTable.definition()}},
        // ------------------------------------------------------------------------------
        // Step 9: each set of draws kept as what changed since the set before it (see
        // db_exit_draws.cpp), so that an exit that changes one draw adds the bytes of that
        // draw: the sets the version before kept whole are rewritten so, once.
        {9, {}, dbChainWholeDrawSets},
        // ------------------------------------------------------------------------------
    };
    return steps;
}

QStringList DB_Schema_Statements()
{
    QStringList s;
    for (const SchemaStep& step : dbSchemaSteps())
        s << step.statements;
    s << QStringLiteral("PRAGMA user_version = %1").arg(kDbSchemaVersion);
    return s;
}

bool runSchemaSteps(DbConnection& cn, const std::vector<SchemaStep>& steps)
{
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, QStringLiteral("PRAGMA user_version"), false))
        return false;
    const int have = rs.eof() ? 0 : rs.value(0).toInt();
    for (const SchemaStep& step : steps) {
        if (step.version <= have)
            continue;
        DbTransaction tx(cn);
        if (!tx.ok())
            return false;
        for (const QString& sql : step.statements)
            if (!DB_SQL_Exec(cn, sql, QStringLiteral("データベース更新")))
                return false;  // rolled back: the file stays at the version before
        if (step.rewrite && !step.rewrite(cn))
            return false;  // rolled back as well
        if (!DB_SQL_Exec(cn, QStringLiteral("PRAGMA user_version = %1").arg(step.version),
                         QStringLiteral("データベース更新")) ||
            !tx.commit())
            return false;
    }
    return true;
}

std::vector<std::pair<QString, QString>> dbRequiredIndexes()
{
    return {{QStringLiteral("past_data_newest"), QStringLiteral("CREATE INDEX IF NOT EXISTS ") + NewestIndexBody()}};
}

std::vector<std::pair<QString, QString>> dbRequiredTables()
{
    std::vector<std::pair<QString, QString>> out;
    for (const BookkeepingTable& t : {kExitHistoryTable, kExitDigestTable, kExitDrawsTable, kExitDrawSetsTable,
                                        kJudgedBackupTable})
        out.emplace_back(QLatin1String(t.name), QStringLiteral("CREATE TABLE IF NOT EXISTS ") + t.definition());
    return out;
}

namespace {

// Makes again every required index and bookkeeping table that the file lacks, all in one
// transaction. They are looked up first: a file that has them all is only read, so a
// read-only file that has them starts as before.
bool RestoreRequiredObjects(DbConnection& cn)
{
    QStringList missing;
    const std::pair<const char*, std::vector<std::pair<QString, QString>>> kinds[] = {
        {"index", dbRequiredIndexes()}, {"table", dbRequiredTables()}};
    for (const auto& [type, objects] : kinds)
        for (const auto& [name, sql] : objects) {
            Recordset rs;
            if (!DB_SQL_Open(cn, rs, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = ? AND name = ?"),
                             {QString::fromLatin1(type), name}, false))
                return false;
            if (rs.eof() || rs.value(0).toInt() == 0)
                missing << sql;
        }
    if (missing.isEmpty())
        return true;
    DbTransaction tx(cn);
    if (!tx.ok())
        return false;
    for (const QString& sql : missing)
        if (!DB_SQL_Exec(cn, sql, QStringLiteral("データベース更新")))
            return false;  // rolled back: nothing half made
    return tx.commit();
}

}  // namespace

bool upgradeDbSchema()
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    if (!runSchemaSteps(cn, dbSchemaSteps()))
        return false;
    // A file newer than the program keeps what its own program made of it.
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, QStringLiteral("PRAGMA user_version"), false))
        return false;
    if (!rs.eof() && rs.value(0).toInt() > kDbSchemaVersion)
        return true;
    return RestoreRequiredObjects(cn);
}

bool DB_Ensure_Created()
{
    const QString path = DB_Path();
    const QFileInfo fi(path);
    if (fi.exists() && fi.size() > 0)
        return true;
    // Built under a temporary name and renamed when complete: a failure leaves no half
    // file, and an empty file left by an interrupted copy is replaced.
    // A key that cannot be read as stored must not turn into a plain (or other) key.
    const auto key = DbKeyFromSettings();
    if (!key) {
        INI_Report_Unreadable_Value(Ini_File, QStringLiteral("DB_PassWord"));
        return false;
    }
    const QString tmp = path + QStringLiteral(".tmp");
    QDir().mkpath(fi.absolutePath());
    QFile::remove(tmp);
    bool ok = false;
    if (sqlite3* db = DbOpenKeyed(tmp, *key, true)) {
        // A new file starts a line of its own: a random mark (see db_mark.cpp), given as
        // the first write of the transaction that fills it.
        ok = DbExecAll(db, "BEGIN IMMEDIATE") && dbWriteMark(db, "main", dbNewFileMark(0));
        for (const QString& sql : DB_Schema_Statements()) {
            if (!ok)
                break;
            ok = DbExecAll(db, sql.toUtf8());
        }
        ok = ok && DbExecAll(db, "COMMIT");
        ok = (sqlite3_close(db) == SQLITE_OK) && ok;
    }
    if (ok) {
        Sync(tmp);
        ok = std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(path).constData()) == 0;
        if (ok)
            Sync(fi.absolutePath());
    }
    if (!ok) {
        QFile::remove(tmp);
        MsgBox(QStringLiteral("指定データベースに接続できません！"), vbExclamation,
               QStringLiteral("ＤＢ接続エラー"));
    }
    return ok;
}

}  // namespace ruzi
