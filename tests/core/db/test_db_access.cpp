/*
 * Checks the database layer behaviour by behaviour: connecting with the key kept in the settings,
 * the messages of a failed connect, the message and Err_SQL.txt line left by each failed
 * statement, record sets opened from tables, queries or rows in memory, executed and bound
 * statements, views, work tables, scans, transactions, batches, and compaction into a new file.
 * Each test starts from its own database made through createAndConnect, and every message shown is
 * captured by the scripted UI so its text, style and title can be compared. The helpers below put
 * messages into one comparable string and add draws with bound values.
 */
#include "core/db/db_test_env.h"

#include "core/globals.h"
#include "platform/cp932.h"
#include "platform/ini_file.h"

#include <QFile>
#include <functional>
#include <sqlite3.h>

namespace ruzi::test {
namespace {

using DbAccess = DbTest;

// Text, title and style in one string, so a mismatch prints all three at once.
QString QuoteMsg(const ShownMessage& m)
{
    return m.text + QStringLiteral(" / ") + m.title + QStringLiteral(" / ") + QString::number(m.style);
}

void ExpectMessages(const ScriptedUi& ui, const std::vector<ShownMessage>& want)
{
    // The count is asserted first so the loop never indexes past either list.
    ASSERT_EQ(ui.messages.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(QuoteMsg(ui.messages[i]), QuoteMsg(want[i])) << "message " << i;
}

// Sets only Time_No, YMD and TNo1 (always 1); every other column of the row stays NULL, which
// later checks on Total rely on.
void AddDraw(DbConnection& cn, int timeNo, const QString& ymd)
{
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO past_data (Time_No, YMD, TNo1) VALUES (?, ?, 1)"),
                            {timeNo, ymd}, QStringLiteral("test")));
}

// --- connecting ------------------------------------------------------------------

TEST_F(DbAccess, ConnectsToTheCreatedFileAndSharesOneConnection)
{
    DbConnection a, b;
    createAndConnect(a);
    ASSERT_TRUE(DB_Connect(b, DB_Path()));
    EXPECT_EQ(a.raw(), b.raw());   // one keyed connection per process
    // Closing one holder leaves the shared connection open: b still reads afterwards.
    a.close();
    EXPECT_FALSE(a.isOpen());
    EXPECT_EQ(scalar(b, QStringLiteral("SELECT count(*) FROM past_data")).toInt(), 0);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DbAccess, MissingFileIsAConnectFailureAndIsNotCreated)
{
    DbConnection cn;
    // DB_Connect does not create the missing file; these tests create it with DB_Ensure_Created.
    EXPECT_FALSE(DB_Connect(cn, DB_Path()));
    EXPECT_FALSE(cn.isOpen());
    EXPECT_FALSE(QFile::exists(DB_Path()));
    // Shows the caller's second message after the connect message, which for a missing file names
    // its path on a second line.
    DB_Connect_Error();
    ExpectMessages(ui(), {{"指定データベースに接続できません！データベースファイルがありません！\n" + DB_Path(), 48,
                           "ＤＢ接続エラー"},
                          {"mdbファイルに接続できません。", 48, "mdbファイル接続エラー"}});
}

TEST_F(DbAccess, WrongPasswordGivesTheConnectMessageThenTheCallers)
{
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QStringLiteral("Ruzi-2024"));
    DbConnection cn;
    createAndConnect(cn);
    cn.close();

    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QStringLiteral("wrong"));
    DbConnection bad;
    EXPECT_FALSE(DB_Connect(bad, DB_Path()));   // the cached connection has another key
    EXPECT_FALSE(bad.isOpen());
    // With the file present the connect message carries no path, and the caller's message follows
    // as before.
    DB_Connect_Error();
    ExpectMessages(ui(), {{"指定データベースに接続できません！", 48, "ＤＢ接続エラー"},
                          {"mdbファイルに接続できません。", 48, "mdbファイル接続エラー"}});

    // An empty password does not open an encrypted file either.
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString());
    EXPECT_FALSE(DB_Connect(bad, DB_Path()));

    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QStringLiteral("Ruzi-2024"));
    // The right key connects again through the same object that failed twice.
    EXPECT_TRUE(DB_Connect(bad, DB_Path()));
}

TEST_F(DbAccess, EncryptedFileIsUnreadableWithoutTheKey)
{
    const QString key = QStringLiteral("Ruzi-2024");
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), key);
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 1, QStringLiteral("2000-10-05"));
    // Everything is closed before the bytes are read, so the checks see the file as stored.
    DB_Close_All();

    const QByteArray bytes = readFile(DB_Path());
    ASSERT_GT(bytes.size(), 1024);
    // None of the plain header, the table name, the data or the key text can be found in the
    // file's bytes.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    EXPECT_FALSE(bytes.contains("past_data"));
    EXPECT_FALSE(bytes.contains("2000-10-05"));
    EXPECT_FALSE(bytes.contains(key.toUtf8()));

    sqlite3* db = nullptr;
    // A plain open succeeds without reading the file; the first read then fails as not a database.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(DB_Path()).constData(), &db, SQLITE_OPEN_READONLY,
                              nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr),
              SQLITE_NOTADB);
    sqlite3_close(db);
}

TEST_F(DbAccess, EmptyPasswordMeansAPlainFile)
{
    DbConnection cn;
    createAndConnect(cn);
    DB_Close_All();
    // The 16-byte header, NUL included, of an unencrypted SQLite file.
    EXPECT_TRUE(readFile(DB_Path()).startsWith(QByteArray("SQLite format 3\0", 16)));
}

TEST_F(DbAccess, CloseAllLeavesHeldConnectionsFailingCleanly)
{
    DbConnection cn;
    createAndConnect(cn);
    DB_Close_All();
    // Closing all connections also clears the handle held by cn, so the exec below fails with one
    // message.
    EXPECT_EQ(cn.raw(), nullptr);
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM AVR_Bunseki"), QStringLiteral("x")));
    ASSERT_EQ(ui().messages.size(), 1u);
    ui().messages.clear();
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));   // opens afresh
    EXPECT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM AVR_Bunseki"), QStringLiteral("x")));
}

TEST_F(DbAccess, ReplacedFileIsReopenedNotServedFromTheOldConnection)
{
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 7, QStringLiteral("2000-10-05"));
    // Compaction renames a new file into place: the next connect must see that file.
    ASSERT_TRUE(QFile::rename(DB_Path(), App_Path + QStringLiteral("Ruzi_Tessen.bak")));
    // DB_Ensure_Created makes a fresh empty file, since nothing stands at the path any longer.
    ASSERT_TRUE(DB_Ensure_Created());
    DbConnection again;
    ASSERT_TRUE(DB_Connect(again, DB_Path()));
    // A count of 0 shows the new, empty file is read, not the old one holding draw 7.
    EXPECT_EQ(scalar(again, QStringLiteral("SELECT count(*) FROM past_data")).toInt(), 0);
}

TEST_F(DbAccess, DeletedAndRecreatedFileIsReopened)
{
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 7, QStringLiteral("2000-10-05"));
    // A new file under the old name may get the old file's inode number.
    ASSERT_TRUE(QFile::remove(DB_Path()));
    ASSERT_TRUE(DB_Ensure_Created());
    DbConnection again;
    ASSERT_TRUE(DB_Connect(again, DB_Path()));
    // Again empty: the recreated file is read even under the same name.
    EXPECT_EQ(scalar(again, QStringLiteral("SELECT count(*) FROM past_data")).toInt(), 0);
}

// --- failures: messages and Err_SQL.txt --------------------------------------------

struct FailureCase {
    const char* what;
    // Makes the one failing call on the test's connection.
    std::function<bool(DbConnection&)> call;
    // The single message expected, given as text, style and title.
    ShownMessage message;
    QString errSql;   // expected line of Err_SQL.txt, without CR LF; empty: no file
};

TEST_F(DbAccess, EveryFailureShowsItsMessageAndLeavesItsStatement)
{
    // Each text fails on purpose: a misspelled column, a column past_data lacks, and a misspelled
    // GROUP BY.
    const QString badExec = QStringLiteral("INSERT INTO AVR_Bunseki ( AVRX, wCnt ) SELECT '平均値', 1;");
    const QString badSql = QStringLiteral("SELECT Time_No, 回数 FROM past_data");
    const QString badView = QStringLiteral("SELECT Avr, Sum(1) AS Cntw From Q_past_data GRUOP BY Avr");
    // Read from the cases: the message starts with the caller's label, so an empty label leaves it
    // starting with の; a table open or scan logs the statement it built, extra spaces included
    // where a part is empty; a bound statement is logged with its ? marks, not its values.
    const std::vector<FailureCase> cases = {
        {"exec with a misspelled column",
         [&](DbConnection& cn) { return DB_SQL_Exec(cn, badExec, QStringLiteral("平均値分析TR登録")); },
         {"平均値分析TR登録の実行に失敗しました！！エラーＳＱＬファイルを出力します！", 48, "ＳＱＬ実行エラー"},
         badExec},
        {"bound exec",
         [&](DbConnection& cn) {
             return DB_SQL_Exec(cn, QStringLiteral("INSERT INTO nosuch VALUES (?)"), {1}, QString());
         },
         {"の実行に失敗しました！！エラーＳＱＬファイルを出力します！", 48, "ＳＱＬ実行エラー"},
         "INSERT INTO nosuch VALUES (?)"},
        {"table open with filter and order",
         [&](DbConnection& cn) {
             Recordset rs;
             // A filter and an order give the Where and Order by parts; "past_dat" lacks its last
             // letter so the open fails.
             return DB_Table_Open(cn, rs, QStringLiteral("past_dat"), QString(),
                                  QStringLiteral("Time_No = 5"), QStringLiteral("Time_No DESC"), false);
         },
         {"past_datの読み込みに失敗しました！！エラーＳＱＬファイルを出力します！", 48, "past_dat読み込みエラー"},
         "Select * From past_dat   Where Time_No = 5 Order by  Time_No DESC;"},
        {"table open, neither filter nor order",
         [&](DbConnection& cn) {
             Recordset rs;
             return DB_Table_Open(cn, rs, QStringLiteral("Q_nothing"), QStringLiteral("R"), QString(),
                                  QString(), true);
         },
         {"Q_nothingの読み込みに失敗しました！！エラーＳＱＬファイルを出力します！", 48, "Q_nothing読み込みエラー"},
         "Select * From Q_nothing ;"},
        {"scan of a missing saved query",
         [&](DbConnection& cn) {
             return DB_Table_Scan(cn, QStringLiteral("Q_nothing"), QStringLiteral("Time_No, TNo1"),
                                  QStringLiteral("Time_No"), [](const DbRow&) {});
         },
         {"Q_nothingの読み込みに失敗しました！！エラーＳＱＬファイルを出力します！", 48, "Q_nothing読み込みエラー"},
         "Select Time_No, TNo1 From Q_nothing  Order by  Time_No;"},
        {"sql open",
         [&](DbConnection& cn) {
             Recordset rs;
             return DB_SQL_Open(cn, rs, badSql, true);
         },
         {"SQLの読み込みに失敗しました！！エラーＳＱＬファイルを出力します！", 48, "SQL読み込みエラー"},
         badSql},
        {"view with a syntax error",
         [&](DbConnection& cn) { return DB_View_Create(cn, badView, QStringLiteral("Q_past_data_AVRW")); },
         {"Q_past_data_AVRWのビュー作成に失敗しました！！エラーＳＱＬファイルを出力します！", 48, "ビュー作成エラー"},
         badView},
    };
    DbConnection cn;
    createAndConnect(cn);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui().messages.clear();
        // Every call fails, shows exactly its one message, and replaces Err_SQL.txt.
        EXPECT_FALSE(c.call(cn));
        ExpectMessages(ui(), {c.message});
        // One CP932 line with CR LF; the later failure replaced the earlier one.
        EXPECT_EQ(errSql(), *ToCp932(c.errSql + QStringLiteral("\r\n")));
    }
}

// A UI that looks at Err_SQL.txt while the message box is up.
class PeekingUi : public ScriptedUi {
public:
    int msgBox(const QString& text, int style, const QString& title) override
    {
        QFile f(App_Path + QStringLiteral("Err_SQL.txt"));
        fileWhileShown = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
        return ScriptedUi::msgBox(text, style, title);
    }
    QByteArray fileWhileShown;
};

TEST_F(DbAccess, ErrSqlIsWrittenAfterTheMessageIsClosed)
{
    DbConnection cn;
    createAndConnect(cn);
    auto owned = std::make_unique<PeekingUi>();
    // The raw pointer is kept before ownership moves, so the test can still read fileWhileShown.
    PeekingUi* peek = owned.get();
    SetUiService(std::move(owned));   // the fixture's ScriptedUi is gone from here on
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("SELEC 1"), QString()));
    // No file while the message was up; the statement is written only after the box closes.
    EXPECT_EQ(peek->fileWhileShown, QByteArray("<none>"));
    EXPECT_EQ(errSql(), QByteArray("SELEC 1\r\n"));
}

TEST_F(DbAccess, ErrSqlNeverHoldsThePassword)
{
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QStringLiteral("s3cret!"));
    DbConnection cn;
    createAndConnect(cn);
    // Each of these four fails and holds a KEY clause, a rekey or the configured key as a literal;
    // each leaves the same fixed line instead of its text.
    const char* statements[] = {
        "ATTACH DATABASE 'x.db' AS nw KEY 's3cret!' WHERE",
        "ATTACH DATABASE 'x.db' AS nw KEY 'other key' WHERE",
        "PRAGMA main.rekey = 'another' WHERE",
        "SELECT 's3cret!' FROM nosuch",
    };
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(DB_SQL_Exec(cn, QString::fromUtf8(sql), QString()));
        const QByteArray file = errSql();
        EXPECT_FALSE(file.contains("s3cret!"));
        // Not even masked: masks would show the key's length and places.
        EXPECT_EQ(file, *ToCp932(QStringLiteral("（データベースの鍵を含む文のため出力しません）\r\n")));
    }
}

TEST_F(DbAccess, ErrSqlKeepsAMultiLineStatementOnOneLine)
{
    DbConnection cn;
    createAndConnect(cn);
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("SELECT *\r\nFROM nosuch\nWHERE 1"), QString()));
    // CR LF and LF inside the statement each become one space.
    EXPECT_EQ(errSql(), QByteArray("SELECT * FROM nosuch WHERE 1\r\n"));
}

TEST_F(DbAccess, StatementThatCp932CannotHoldStillLeavesItsLine)
{
    DbConnection cn;
    createAndConnect(cn);
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("SELECT '😀番' FROM nosuch"), QString()));
    // The emoji becomes ? and the rest of the statement is still written.
    EXPECT_EQ(errSql(), *ToCp932(QStringLiteral("SELECT '?番' FROM nosuch\r\n")));
}

// --- record sets -------------------------------------------------------------------

TEST_F(DbAccess, ReportEmptyShowsItsMessageAndLeavesTheRecordSetOpen)
{
    DbConnection cn;
    createAndConnect(cn);
    Recordset rs;
    // Reporting an empty past_data shows a message named after the table; the SQL form names SQL
    // instead.
    EXPECT_FALSE(DB_Table_Open(cn, rs, QStringLiteral("past_data"), QString(), QString(), QString(), true));
    // A report of no rows returns false but keeps the set open, at EOF with no records.
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_TRUE(rs.eof());
    Recordset rs2;
    EXPECT_FALSE(DB_SQL_Open(cn, rs2, QStringLiteral("SELECT * FROM result_data"), true));
    EXPECT_TRUE(rs2.isOpen());
    ExpectMessages(ui(), {{"past_dataの読み込みレコードが存在しません！！", 48, "past_data読み込みレコードなし"},
                          {"SQLの読み込みレコードが存在しません！！", 48, "SQL読み込みレコードなし"}});
    // No statement failed, so no Err_SQL.txt is written.
    EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));

    ui().messages.clear();
    // The same opens without the report return true on an empty result and show nothing.
    EXPECT_TRUE(DB_Table_Open(cn, rs, QStringLiteral("past_data"), QString(), QString(), QString(), false));
    EXPECT_TRUE(DB_SQL_Open(cn, rs2, QStringLiteral("SELECT * FROM result_data"), false));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DbAccess, ModeRTakesNewAndChangedRows)
{
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 10, QStringLiteral("2001-01-01"));
    Recordset rs;
    ASSERT_TRUE(DB_Table_Open(cn, rs, QStringLiteral("past_data"), QStringLiteral("R"), QString(),
                              QString(), false));
    EXPECT_TRUE(rs.updatable());
    ASSERT_TRUE(rs.addNew());
    EXPECT_TRUE(rs.setValue(QStringLiteral("time_no"), 500));   // names are case-insensitive
    EXPECT_TRUE(rs.setValue(QStringLiteral("YMD"), QStringLiteral("2010-01-04")));
    // Text "3" goes into the number column TNo1 and reads back below as the integer 3.
    EXPECT_TRUE(rs.setValue(QStringLiteral("TNo1"), QStringLiteral("3")));   // text into a number column
    EXPECT_TRUE(rs.setValue(QStringLiteral("No07"), 0));
    EXPECT_TRUE(rs.setValue(QStringLiteral("SetBall"), QStringLiteral("D")));
    ASSERT_TRUE(rs.update()) << rs.lastError().toStdString();
    // The new row counts at once: 2 rows.
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value(QStringLiteral("TNo1")), QVariant(qlonglong(3)));   // read back typed

    // Change the first row; moving on saves it, as the old record set did.
    rs.moveFirst();
    ASSERT_EQ(rs.value(QStringLiteral("Time_No")).toInt(), 10);
    EXPECT_TRUE(rs.setValue(QStringLiteral("Total"), 137));
    // Moving off the changed first row saves Total 137 before the set closes.
    rs.moveNext();
    rs.close();

    Recordset check;
    ASSERT_TRUE(DB_Table_Open(cn, check, QStringLiteral("past_data"), QString(), QString(),
                              QStringLiteral("Time_No"), false));
    ASSERT_EQ(check.recordCount(), 2);
    // check is ordered by Time_No, so draw 10 with its saved Total comes first and draw 500
    // second.
    EXPECT_EQ(check.value(QStringLiteral("Total")).toInt(), 137);
    check.moveNext();
    EXPECT_EQ(check.value(QStringLiteral("Time_No")).toInt(), 500);
    EXPECT_EQ(check.text(QStringLiteral("YMD")), QStringLiteral("2010-01-04"));
    // The added row kept every value given, No07 as the integer 0.
    EXPECT_EQ(check.value(QStringLiteral("No07")), QVariant(qlonglong(0)));
    // No08 was never set: its value is invalid and its text empty.
    EXPECT_FALSE(check.value(QStringLiteral("No08")).isValid());   // Null
    EXPECT_EQ(check.text(QStringLiteral("No08")), QString());
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DbAccess, ReadOnlyRecordSetsRefuseChanges)
{
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 10, QStringLiteral("2001-01-01"));
    // No mode, lowercase r and RW all give read-only sets; each change is refused without a
    // message.
    for (const QString& mode : {QString(), QStringLiteral("r"), QStringLiteral("RW")}) {
        SCOPED_TRACE(mode.toStdString());
        Recordset rs;
        ASSERT_TRUE(DB_Table_Open(cn, rs, QStringLiteral("past_data"), mode, QString(), QString(), false));
        EXPECT_FALSE(rs.updatable());
        EXPECT_FALSE(rs.addNew());
        EXPECT_EQ(rs.recordCount(), 1);
        EXPECT_FALSE(rs.setValue(QStringLiteral("Total"), 99));
        EXPECT_FALSE(rs.update());
    }
    Recordset sql;
    ASSERT_TRUE(DB_SQL_Open(cn, sql, QStringLiteral("SELECT * FROM past_data"), false));
    // A set opened from SQL refuses new rows too.
    EXPECT_FALSE(sql.addNew());
    // A saved query opened with "R" reads, but takes no rows.
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT * FROM past_data"), QStringLiteral("Q_all")));
    Recordset view;
    ASSERT_TRUE(DB_Table_Open(cn, view, QStringLiteral("Q_all"), QStringLiteral("R"), QString(), QString(), false));
    EXPECT_EQ(view.recordCount(), 1);
    EXPECT_FALSE(view.addNew());

    // Total is still NULL on the one row, so none of the refused calls reached the table.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM past_data WHERE Total IS NULL")).toInt(), 1);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DbAccess, RefusedRowLeavesTableAndRecordSetAsTheyWere)
{
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 10, QStringLiteral("2001-01-01"));
    Recordset rs;
    ASSERT_TRUE(DB_Table_Open(cn, rs, QStringLiteral("past_data"), QStringLiteral("R"), QString(), QString(), false));
    ASSERT_TRUE(rs.addNew());
    rs.setValue(QStringLiteral("Time_No"), 10);   // the key exists
    // Time_No 10 exists already, so the update fails, keeps its error in lastError, shows no
    // message and leaves the count at 1.
    EXPECT_FALSE(rs.update());
    EXPECT_FALSE(rs.lastError().isEmpty());
    EXPECT_EQ(rs.recordCount(), 1);
    EXPECT_TRUE(ui().messages.empty());   // the caller's failure path reports
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM past_data")).toInt(), 1);
}

TEST_F(DbAccess, RecordSetRowsRollBackWithTheTransaction)
{
    DbConnection cn;
    createAndConnect(cn);
    {
        DbTransaction tr(cn);
        ASSERT_TRUE(tr.ok());
        Recordset rs;
        ASSERT_TRUE(DB_Table_Open(cn, rs, QStringLiteral("past_data"), QStringLiteral("R"), QString(), QString(), false));
        for (int t = 1; t <= 3; ++t) {
            ASSERT_TRUE(rs.addNew());
            rs.setValue(QStringLiteral("Time_No"), t);
            ASSERT_TRUE(rs.update());
        }
        // Inside the transaction the three rows are visible to other reads on the same connection.
        EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM past_data")).toInt(), 3);
        // Rows added through the record set belong to the transaction, so the rollback removes all
        // three.
        tr.rollback();
    }
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM past_data")).toInt(), 0);
}

TEST_F(DbAccess, RecordSetReadsTypesAndMovesLikeAStaticCursor)
{
    DbConnection cn;
    createAndConnect(cn);
    // Inserted as 3, 1, 2 so the order below comes from the query, not from insertion.
    for (int t : {3, 1, 2})
        AddDraw(cn, t, QStringLiteral("2001-01-0%1").arg(t));
    Recordset rs;
    // The filter keeps 3 and 2, the order puts 3 first.
    ASSERT_TRUE(DB_Table_Open(cn, rs, QStringLiteral("past_data"), QString(), QStringLiteral("Time_No >= 2"),
                              QStringLiteral("Time_No DESC"), true));
    ASSERT_EQ(rs.recordCount(), 2);
    // past_data has 55 columns with SetBall last, at index 54; names match without regard to case.
    EXPECT_EQ(rs.fieldCount(), 55);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("SETBALL")), 54);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("nothing")), -1);
    EXPECT_FALSE(rs.value(QStringLiteral("nothing")).isValid());
    EXPECT_EQ(rs.value(QStringLiteral("Time_No")).toInt(), 3);
    rs.moveNext();
    // value(0) is Time_No, the first column.
    EXPECT_EQ(rs.value(0).toInt(), 2);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // Past the last row the set is at EOF and value(0) is invalid.
    EXPECT_FALSE(rs.value(0).isValid());
    rs.moveLast();
    // moveLast lands on the last row, Time_No 2.
    EXPECT_EQ(rs.value(0).toInt(), 2);
    rs.moveFirst();
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());

    // A set built from rows in memory reads like one from the database but never takes changes;
    // the null second CNT_G reads as empty text.
    Recordset mem = Recordset::fromRows({QStringLiteral("Sel_No"), QStringLiteral("CNT_G")},
                                        {{1, 5}, {2, QVariant()}});
    EXPECT_TRUE(mem.isOpen());
    EXPECT_FALSE(mem.updatable());
    EXPECT_EQ(mem.value(QStringLiteral("cnt_g")).toInt(), 5);
    mem.moveNext();
    EXPECT_EQ(mem.text(QStringLiteral("CNT_G")), QString());
    EXPECT_FALSE(mem.addNew());

    // Two columns of one name: the name reads the first, wherever the record set
    // comes from.
    ASSERT_TRUE(DB_SQL_Open(cn, rs, QStringLiteral("SELECT 1 AS x, 2 AS x"), true));
    EXPECT_EQ(rs.value(QStringLiteral("x")).toInt(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("X")).toInt(), 1);
    Recordset twice = Recordset::fromRows({QStringLiteral("x"), QStringLiteral("x")}, {{1, 2}});
    EXPECT_EQ(twice.value(QStringLiteral("x")).toInt(), 1);

    // An empty record set stays at EOF after any move, so a read loop never runs.
    ASSERT_TRUE(DB_Table_Open(cn, rs, QStringLiteral("result_data"), QString(), QString(), QString(), false));
    ASSERT_EQ(rs.recordCount(), 0);
    rs.moveLast();
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    rs.movePrevious();
    EXPECT_TRUE(rs.eof());
}

TEST_F(DbAccess, JoinedColumnsAreNamedWithoutTheirTableAsTheOldEngineDid)
{
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 1, QStringLiteral("2001-01-01"));
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT *, TNo1 * 2 AS Twice FROM past_data"),
                               QStringLiteral("Q_past_data")));
    Recordset rs;
    // Joined columns lose their alias prefix, an alias wins over the column name, and the avr join
    // finds the row with AVR 3.
    ASSERT_TRUE(DB_SQL_Open(cn, rs, QStringLiteral("SELECT q.Time_No, q.Twice, avr.AVR, q.TNo1 AS First, "
                                                   "q.YMD, p.YMD FROM Q_past_data q LEFT JOIN avr ON avr.AVR = 3 "
                                                   "LEFT JOIN past_data p ON p.Time_No = q.Time_No"), true));
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.fieldName(i);
    // Two columns of one name keep their tables, as they did.
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("Time_No,Twice,AVR,First,q.YMD,p.YMD"));
    EXPECT_EQ(rs.value(QStringLiteral("Twice")).toInt(), 2);
    // Looking up avr finds the AVR column regardless of case.
    EXPECT_EQ(rs.value(QStringLiteral("avr")).toInt(), 3);
}

// --- statements ------------------------------------------------------------------

TEST_F(DbAccess, BoundValuesAreStoredAsGivenNeverAsSql)
{
    DbConnection cn;
    createAndConnect(cn);
    const QString hostile = QStringLiteral("x'); DROP TABLE past_data; --");
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO past_data (Time_No, SetBall, YMD) VALUES (?, ?, ?)"),
                            {1, hostile, QDate(2024, 3, 7)}, QStringLiteral("x")));
    Recordset rs;
    ASSERT_TRUE(DB_Table_Open(cn, rs, QStringLiteral("past_data"), QString(), QString(), QString(), true));
    EXPECT_EQ(rs.text(QStringLiteral("SetBall")), hostile);
    EXPECT_EQ(rs.text(QStringLiteral("YMD")), QStringLiteral("2024-03-07"));
    // A wrong number of values is a failure, not a half-bound statement.
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO AVR_Bunseki (AVR, wCnt) VALUES (?, ?)"), {1},
                             QStringLiteral("x")));
    // So is a second statement after the bound one.
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM AVR_Bunseki WHERE AVR = ?; DROP TABLE avr"), {1},
                             QStringLiteral("x")));
    // The avr count is unchanged, so DROP TABLE avr never ran.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM avr")).toInt(), 38);
}

TEST_F(DbAccess, ExecRunsEveryStatementOfItsText)
{
    DbConnection cn;
    createAndConnect(cn);
    EXPECT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO AVR_Bunseki ( AVR, wCnt ) SELECT 21, 1;"),
                            QString()));
    EXPECT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO AVR_Bunseki VALUES (5, 1); "
                                               "INSERT INTO AVR_Bunseki VALUES (6, 1);"), QString()));
    // 21 + 5 + 6 = 32: both statements of the second text ran.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT sum(AVR) FROM AVR_Bunseki")).toInt(), 32);
    EXPECT_TRUE(ui().messages.empty());
    // A failing later statement takes the earlier ones of its text back with it.
    EXPECT_FALSE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM AVR_Bunseki; INSERT INTO nosuch VALUES (1)"),
                             QStringLiteral("x")));
    // Still the three rows: the failing insert undid the DELETE before it.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM AVR_Bunseki")).toInt(), 3);
}

TEST_F(DbAccess, TableDropIgnoresEveryFailure)
{
    DbConnection cn;
    createAndConnect(cn);
    DB_Table_Drop(cn, QStringLiteral("Shimo_Cnt_Data"));            // missing
    DB_Table_Drop(cn, QStringLiteral("Q_AVR_Bunseki_Sum"));         // a view, not a table
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("CREATE TABLE \"3set_Data\" (wNo INTEGER)"), QString()));
    DB_Table_Drop(cn, QStringLiteral("3set_Data"));                  // a name starting with a digit
    DbConnection closed;
    DB_Table_Drop(closed, QStringLiteral("past_data"));              // no connection
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Err_SQL.txt")));
    // Only 3set_Data is gone: the view, and past_data whose drop went through an unopened
    // connection, are still listed, so the count is 2.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name IN "
                                        "('3set_Data', 'Q_AVR_Bunseki_Sum', 'past_data')")).toInt(), 2);
}

TEST_F(DbAccess, ViewCreateCreatesReplacesAndKeepsTheOldOnABadText)
{
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 1, QStringLiteral("2001-01-01"));
    AddDraw(cn, 2, QStringLiteral("2001-01-04"));
    const QString name = QStringLiteral("Q_past_data");
    // A trailing ; is accepted.
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT * FROM past_data WHERE Time_No = 1;"), name));
    // Two draws, so the first view (Time_No = 1) counts 1 and the second, newest first, starts at
    // 2.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM Q_past_data")).toInt(), 1);
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT * FROM past_data order by Time_No DESC"), name));
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT Time_No FROM Q_past_data")).toInt(), 2);

    // Refused texts: syntax, a column the database lacks (found only when the view is
    // read), a second statement. Each keeps the last good definition.
    for (const QString& bad : {QStringLiteral("SELEKT * FROM past_data"),
                               QStringLiteral("SELECT Time_Nr FROM past_data"),
                               QStringLiteral("SELECT * FROM past_data; DROP TABLE result_data")}) {
        SCOPED_TRACE(bad.toStdString());
        ui().messages.clear();
        EXPECT_FALSE(DB_View_Create(cn, bad, name));
        ExpectMessages(ui(), {{"Q_past_dataのビュー作成に失敗しました！！エラーＳＱＬファイルを出力します！", 48,
                               "ビュー作成エラー"}});
        // The refused text is written as given, its bytes the same in UTF-8 and CP932 as all three
        // are ASCII.
        EXPECT_EQ(errSql(), bad.toUtf8() + "\r\n");
        // The last good view still gives both rows.
        EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM Q_past_data")).toInt(), 2);
    }
    // result_data can still be counted, so the DROP in the third text never ran.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM result_data")).toInt(), 0);

    // The connection argument is not needed: the program's database is used.
    DbConnection none;
    // Made through an unopened connection, yet cn sees the view at once.
    ASSERT_TRUE(DB_View_Create(none, QStringLiteral("SELECT 1 AS One"), QStringLiteral("Q_one")));
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT One FROM Q_one")).toInt(), 1);
}

TEST_F(DbAccess, ViewCreateLeavesAnUnchangedViewAndTheSchemaAlone)
{
    DbConnection cn;
    createAndConnect(cn);
    const QString name = QStringLiteral("Q_past_data");
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT * FROM past_data WHERE Time_No = 1;"), name));
    // schema_version changes whenever the file's schema is written, so it shows whether the view
    // was touched.
    const int version = scalar(cn, QStringLiteral("PRAGMA schema_version")).toInt();
    // The same text (its trailing ";" aside) changes nothing in the file.
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT * FROM past_data WHERE Time_No = 1"), name));
    EXPECT_EQ(scalar(cn, QStringLiteral("PRAGMA schema_version")).toInt(), version);
    // Another text, or the same under a name spelt otherwise, is written.
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT * FROM past_data WHERE Time_No = 2"), name));
    const int changed = scalar(cn, QStringLiteral("PRAGMA schema_version")).toInt();
    EXPECT_GT(changed, version);
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT * FROM past_data WHERE Time_No = 2"),
                               QStringLiteral("Q_Past_Data")));
    // A name spelt with other case is written again, and the stored definition quotes the new
    // spelling.
    EXPECT_GT(scalar(cn, QStringLiteral("PRAGMA schema_version")).toInt(), changed);
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Q_Past_Data'")).toString(),
              QStringLiteral("CREATE VIEW \"Q_Past_Data\" AS SELECT * FROM past_data WHERE Time_No = 2"));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DbAccess, AWorkTableIsEmptiedInPlaceOnlyWhenItHasTheSameColumns)
{
    DbConnection cn;
    createAndConnect(cn);
    const QString columns = QStringLiteral("Wa INTEGER, Kumi TEXT");
    ASSERT_TRUE(resetWorkTable(cn, QStringLiteral("Wa_Cnt_Data"), columns, QStringLiteral("作成")));
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO Wa_Cnt_Data VALUES (1, 'a')"), QStringLiteral("x")));
    // Kept to show the same columns leave the schema as it was.
    const int version = scalar(cn, QStringLiteral("PRAGMA schema_version")).toInt();
    // The same columns: emptied, the schema untouched.
    ASSERT_TRUE(resetWorkTable(cn, QStringLiteral("Wa_Cnt_Data"), columns, QStringLiteral("作成")));
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM Wa_Cnt_Data")).toInt(), 0);
    EXPECT_EQ(scalar(cn, QStringLiteral("PRAGMA schema_version")).toInt(), version);
    // Other columns: made again with the new ones.
    ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO Wa_Cnt_Data VALUES (1, 'a')"), QStringLiteral("x")));
    ASSERT_TRUE(resetWorkTable(cn, QStringLiteral("Wa_Cnt_Data"), QStringLiteral("Wa INTEGER"), QStringLiteral("作成")));
    // Different columns make the table again from the new definition, and its rows are gone.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Wa_Cnt_Data'")).toString(),
              QStringLiteral("CREATE TABLE Wa_Cnt_Data (Wa INTEGER)"));
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM Wa_Cnt_Data")).toInt(), 0);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DbAccess, ScanReadsTheNamedColumnsRowByRowInOrder)
{
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 1, QStringLiteral("2001-01-01"));
    AddDraw(cn, 2, QStringLiteral("2001-01-04"));
    // The view adds a text column Mark, a NULL column and an empty text, each read by the scan
    // below.
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT *, 'x' || Time_No AS Mark, NULL AS Nothing, '' AS Blank FROM past_data"),
                               QStringLiteral("Q_marks")));
    QStringList seen;
    ASSERT_TRUE(DB_Table_Scan(cn, QStringLiteral("Q_marks"), QStringLiteral("Time_No, Mark, Nothing, YMD, Blank"),
                              QStringLiteral("Time_No DESC"), [&](const DbRow& row) {
                                  // Integers come back as LongLong; utf8 fails on the integer and
                                  // the NULL and succeeds on the texts.
                                  EXPECT_EQ(row.value(0).typeId(), QMetaType::LongLong);
                                  QByteArrayView text;
                                  EXPECT_FALSE(row.utf8(0, text));
                                  EXPECT_FALSE(row.utf8(2, text));
                                  EXPECT_FALSE(row.value(2).isValid());
                                  EXPECT_TRUE(row.utf8(4, text));   // an empty text is a text
                                  EXPECT_TRUE(text.isEmpty());
                                  EXPECT_TRUE(row.utf8(1, text));
                                  seen << row.value(0).toString() + QLatin1Char(' ') + QString::fromUtf8(text) +
                                              QLatin1Char(' ') + row.value(3).toString();
                              }));
    // The DESC order comes through: draw 2 first, with its Mark x2.
    EXPECT_EQ(seen, QStringList({QStringLiteral("2 x2 2001-01-04"), QStringLiteral("1 x1 2001-01-01")}));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(DbAccess, ViewCreateInsideATransactionKeepsTheCallersWork)
{
    DbConnection cn;
    createAndConnect(cn);
    DbTransaction tr(cn);
    ASSERT_TRUE(tr.ok());
    AddDraw(cn, 1, QStringLiteral("2001-01-01"));
    // A failed view creation inside the caller's transaction does not undo the caller's row, as
    // the count after commit shows.
    EXPECT_FALSE(DB_View_Create(cn, QStringLiteral("SELEKT"), QStringLiteral("Q_x")));
    EXPECT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT * FROM past_data"), QStringLiteral("Q_x")));
    ASSERT_TRUE(tr.commit());
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM Q_x")).toInt(), 1);
}

TEST_F(DbAccess, TransactionsCommitRollBackAndNest)
{
    DbConnection cn;
    createAndConnect(cn);
    {
        DbTransaction outer(cn);
        AddDraw(cn, 1, QStringLiteral("2001-01-01"));
        {
            DbTransaction inner(cn);
            AddDraw(cn, 2, QStringLiteral("2001-01-04"));
        }   // not committed: only the inner row goes
        ASSERT_TRUE(outer.commit());
        // A committed transaction cannot commit again.
        EXPECT_FALSE(outer.commit());
    }
    { DbTransaction dropped(cn); AddDraw(cn, 3, QStringLiteral("2001-01-08")); }
    // Draw 3 was never committed, so only 1 is left.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT group_concat(Time_No) FROM past_data")).toString(),
              QStringLiteral("1"));
}

TEST_F(DbAccess, BatchBindsEveryRowAndReportsTheFirstFailureOnce)
{
    DbConnection cn;
    createAndConnect(cn);
    {
        DbTransaction tr(cn);
        DbBatch batch(cn, QStringLiteral("INSERT INTO past_data (Time_No, YMD) VALUES (?, ?)"), QStringLiteral("取込"));
        ASSERT_TRUE(batch.ok());
        // 1000 rows through the one prepared statement, all inside the transaction.
        for (int t = 1; t <= 1000; ++t)
            ASSERT_TRUE(batch.exec({t, QStringLiteral("2001-01-01")}));
        // Draw 5 exists already: this row fails and reports; every later exec fails without
        // another message.
        EXPECT_FALSE(batch.exec({5, QStringLiteral("dup")}));
        EXPECT_FALSE(batch.exec({2000, QStringLiteral("after")}));
        EXPECT_FALSE(batch.ok());
        // The batch failure does not roll back the transaction: the 1000 rows before it are
        // committed.
        ASSERT_TRUE(tr.commit());
    }
    ExpectMessages(ui(), {{"取込の実行に失敗しました！！エラーＳＱＬファイルを出力します！", 48, "ＳＱＬ実行エラー"}});
    // The logged statement keeps its ? marks, not the row's values.
    EXPECT_EQ(errSql(), QByteArray("INSERT INTO past_data (Time_No, YMD) VALUES (?, ?)\r\n"));
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM past_data")).toInt(), 1000);

    ui().messages.clear();
    DbBatch bad(cn, QStringLiteral("INSERT INTO nosuch VALUES (?)"), QStringLiteral("x"));
    // A statement that does not prepare fails at construction, with one message, and every exec
    // then fails.
    EXPECT_FALSE(bad.ok());
    EXPECT_FALSE(bad.exec({1}));
    // Only one message in all: the failing exec adds none.
    EXPECT_EQ(ui().messages.size(), 1u);
}

TEST_F(DbAccess, BatchBoundByTypeWritesNumbersAndTextsAndReportsItsFirstFailure)
{
    DbConnection cn;
    createAndConnect(cn);
    DbTransaction tr(cn);
    DbBatch batch(cn, QStringLiteral("INSERT INTO past_data (Time_No, YMD, SetBall) VALUES (?, ?, 'A'), (?, ?, 'B')"),
                  QStringLiteral("取込"));
    const QByteArray first = QStringLiteral("平成").toUtf8();
    // Positions count from 1 across both value groups.
    batch.bind(1, 7);
    batch.bind(2, first);
    // A value past 32 bits is stored as an integer, as the typeof check below shows.
    batch.bind(3, Q_INT64_C(9000000000));
    batch.bind(4, QByteArrayView());
    // run executes the statement with the four values bound.
    ASSERT_TRUE(batch.run());
    Recordset rs;
    ASSERT_TRUE(DB_SQL_Open(cn, rs,
                            QStringLiteral("SELECT Time_No || '|' || typeof(Time_No) || '|' || YMD || '|' || "
                                           "typeof(YMD) || '|' || SetBall AS r FROM past_data ORDER BY Time_No"),
                            true));
    QStringList got;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        got << rs.text(QStringLiteral("r"));
    // An empty text stays a text, not a NULL.
    EXPECT_EQ(got, QStringList({"7|integer|平成|text|A", "9000000000|integer||text|B"}));
    // A refused row: reported once, and the batch stays failed.
    batch.bind(1, 7);
    // 7 is taken already, so the row is refused; the second run fails again without another
    // message.
    batch.bind(3, 8);
    EXPECT_FALSE(batch.run());
    EXPECT_FALSE(batch.run());
    ASSERT_TRUE(tr.commit());
    ExpectMessages(ui(), {{"取込の実行に失敗しました！！エラーＳＱＬファイルを出力します！", 48, "ＳＱＬ実行エラー"}});
    // Only the first two rows are stored: the refused run added none.
    EXPECT_EQ(scalar(cn, QStringLiteral("SELECT count(*) FROM past_data")).toInt(), 2);
}

// --- compaction ------------------------------------------------------------------

class DbCompact : public DbTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DbCompact, CopyKeepsRowsViewsVersionAndKey)
{
    // Each key is used for both the source and the checks on the copy.
    const QString key = QString::fromUtf8(GetParam());
    INI_Write(Ini_File, QStringLiteral("DB_PassWord"), key);
    DbConnection cn;
    createAndConnect(cn);
    AddDraw(cn, 1, QStringLiteral("2000-10-05"));
    // A view in the source must appear in the copy as well.
    ASSERT_TRUE(DB_View_Create(cn, QStringLiteral("SELECT * FROM past_data"), QStringLiteral("Q_past_data")));
    const QString target = App_Path + QStringLiteral("Ruzi_Tessen_New.mdb");
    // A leftover file at the target must be replaced by the copy.
    writeFile(target, "leftover of an earlier exit");
    ASSERT_TRUE(DB_Compact_Database(DB_Path(), target));
    EXPECT_TRUE(ui().messages.empty());
    // The copy is plain exactly when the key is empty.
    EXPECT_EQ(readFile(target).startsWith("SQLite format 3"), key.isEmpty());

    // Put the copy in place as the shut-down does; the next connection reads it.
    ASSERT_TRUE(QFile::rename(DB_Path(), App_Path + QStringLiteral("Ruzi_Tessen.bak")));
    ASSERT_TRUE(QFile::rename(target, DB_Path()));
    DbConnection again;
    ASSERT_TRUE(DB_Connect(again, DB_Path()));
    // A handle other than cn's, so the file put in place is opened afresh.
    EXPECT_NE(again.raw(), cn.raw());
    EXPECT_EQ(scalar(again, QStringLiteral("SELECT count(*) FROM Q_past_data")).toInt(), 1);
    // The 205 rows of apattern made with the schema survive the copy, and so does user_version.
    EXPECT_EQ(scalar(again, QStringLiteral("SELECT count(*) FROM apattern")).toInt(), 205);
    EXPECT_EQ(scalar(again, QStringLiteral("PRAGMA user_version")).toInt(), kDbSchemaVersion);
    if (!key.isEmpty()) {
        INI_Write(Ini_File, QStringLiteral("DB_PassWord"), QString());
        // The copy is still encrypted: an empty key no longer opens it.
        EXPECT_FALSE(DB_Connect(again, DB_Path()));
    }
}

// An empty key, a plain key, and one with non-ASCII letters, a quote and --.
INSTANTIATE_TEST_SUITE_P(Keys, DbCompact, ::testing::Values("", "Ruzi-2024", "鉄扇'; --"));

TEST_F(DbAccess, FailedCompactionLeavesNoTargetAndShowsNothing)
{
    DbConnection cn;
    createAndConnect(cn);
    EXPECT_FALSE(DB_Compact_Database(DB_Path(), App_Path + QStringLiteral("no/such/dir/Ruzi_Tessen_New.mdb")));
    EXPECT_FALSE(DB_Compact_Database(App_Path + QStringLiteral("missing.mdb"),
                                     App_Path + QStringLiteral("Ruzi_Tessen_New.mdb")));
    // Neither failure leaves a target file or shows a message.
    EXPECT_FALSE(QFile::exists(App_Path + QStringLiteral("Ruzi_Tessen_New.mdb")));
    EXPECT_TRUE(ui().messages.empty());
    // The source connection still works (nothing stays attached).
    EXPECT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DELETE FROM AVR_Bunseki"), QString()));
}

}  // namespace
}  // namespace ruzi::test
