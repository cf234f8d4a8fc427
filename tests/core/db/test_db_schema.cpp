/*
 * Checks what a newly created database holds and how its creation behaves, through the DbTest
 * fixture: createAndConnect builds the file and connects, scalar and the local Column helper read
 * query results, readFile compares raw bytes, and ui().messages collects the boxes the program
 * would show. The tests cover the shipped tables and views and their lookup rows, the column order
 * and types of the draw tables, the keys, the saved analysis views, and the file cases: existing,
 * missing folder, empty file, password set, and a blocked temporary file.
 */
#include "core/db/db_test_env.h"

#include "core/globals.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFile>
#include <set>

namespace ruzi::test {
namespace {

using DbSchema = DbTest;

// Reads the first column of every row as text, by that field's name; a failed open is recorded
// without stopping the test.
QStringList Column(DbConnection& cn, const QString& sql)
{
    Recordset rs;
    EXPECT_TRUE(DB_SQL_Open(cn, rs, sql, false)) << sql.toStdString();
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(rs.fieldName(0));
    return out;
}

TEST_F(DbSchema, NewFileHoldsTheTablesAndQueriesThatComeWithIt)
{
    DbConnection cn;
    createAndConnect(cn);
    // The default binary ordering puts upper-case names before lower-case ones, which is why
    // AVR_Bunseki comes before apattern among the tables.
    EXPECT_EQ(Column(cn, "SELECT type || ' ' || name FROM sqlite_master WHERE type IN ('table', 'view') "
                         "ORDER BY type, name").join(", ").toStdString(),
              "table AVR_Bunseki, table apattern, table avr, table exit_digest, table exit_draw_sets, table exit_draws, "
              "table exit_history, "
              "table judged_backup, "
              "table past_data, "
              "table pattern, "
              "table result_data, view Q_AVR_Bunseki_Graph, view Q_AVR_Bunseki_Sum, "
              "view Q_past_data_NoB_Sum");
    // A new file is stamped with the newest schema version, so no schema step runs on it later.
    EXPECT_EQ(scalar(cn, "PRAGMA user_version").toInt(), kDbSchemaVersion);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM past_data").toInt(), 0);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM result_data").toInt(), 0);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM AVR_Bunseki").toInt(), 0);
    // Creation builds the file under the ".tmp" name first; none may be left behind once it
    // succeeds.
    EXPECT_FALSE(QFile::exists(DB_Path() + ".tmp"));
}

TEST_F(DbSchema, DrawTableColumnsAreDeclaredInTheirOrder)
{
    DbConnection cn;
    createAndConnect(cn);
    // 4 leading columns, TNo1..TNo6, TNoB, No01..No43 and SetBall: 55 in all, in declared order.
    QStringList want = {"Time_No INTEGER", "YMD TEXT", "Total INTEGER", "Avr INTEGER"};
    for (int i = 1; i <= 6; ++i)
        want << QStringLiteral("TNo%1 INTEGER").arg(i);
    want << "TNoB INTEGER";
    // Padded to two digits, so the names run No01, No02 … No43.
    for (int n = 1; n <= 43; ++n)
        want << QStringLiteral("No%1 INTEGER").arg(n, 2, 10, QLatin1Char('0'));
    want << "SetBall TEXT";
    Recordset rs;
    ASSERT_TRUE(DB_SQL_Open(cn, rs, "PRAGMA table_info(past_data)", true));
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << rs.text("name") + " " + rs.text("type");
    // Joined strings are compared so that a failure prints both whole lists.
    EXPECT_EQ(got.join(", ").toStdString(), want.join(", ").toStdString());

    ASSERT_TRUE(DB_SQL_Open(cn, rs, "PRAGMA table_info(result_data)", true));
    got.clear();
    for (; !rs.eof(); rs.moveNext())
        got << rs.text("name");
    EXPECT_EQ(got.join(",").toStdString(), "Time_No,SEQ,TNo1,TNo2,TNo3,TNo4,TNo5,TNo6,result");
}

TEST_F(DbSchema, NumbersStayNumbersAndTheKeyIsUnique)
{
    DbConnection cn;
    createAndConnect(cn);
    // Values arriving as text (a file, hand entry) are stored as numbers.
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, YMD, TNo1, Avr) VALUES (?, ?, ?, ?)",
                            {"500", "2010-01-04", "3", "22"}, "x"));
    // INTEGER affinity turns the bound texts "500", "3" and "22" into integers, so each typeof
    // answers integer.
    EXPECT_EQ(scalar(cn, "SELECT typeof(Time_No) || typeof(TNo1) || typeof(Avr) FROM past_data").toString(),
              "integerintegerinteger");
    // Avr = '22' still matches, because the text literal takes the column's integer affinity
    // before it is compared.
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM past_data WHERE TNo1 = 3 AND Avr = '22'").toInt(), 1);
    // Time_No alone is the key: a second row for draw 500 is refused.
    EXPECT_FALSE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (500)", "dup"));
    ui().messages.clear();
    // Saved predictions: one row per draw and list position.
    EXPECT_TRUE(DB_SQL_Exec(cn, "INSERT INTO result_data ( Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 ) "
                                "SELECT 1234, 1,1,5,12,23,34,43", ""));
    // A second row for draw 1234 at list position 1 is refused; the key is the draw and its
    // position together.
    EXPECT_FALSE(DB_SQL_Exec(cn, "INSERT INTO result_data ( Time_No, SEQ ) SELECT 1234, 1", ""));
    // A result that is not given stays NULL.
    EXPECT_EQ(scalar(cn, "SELECT result IS NULL FROM result_data").toInt(), 1);
}

TEST_F(DbSchema, AverageTableHoldsEveryPossibleAverage)
{
    DbConnection cn;
    createAndConnect(cn);
    // The smallest and largest sums of six different numbers of 1..43.
    const int lo = (1 + 2 + 3 + 4 + 5 + 6) / 6, hi = (38 + 39 + 40 + 41 + 42 + 43) / 6;
    QStringList want;
    for (int a = lo; a <= hi; ++a)   // every sum in between is reachable
        want << QString::number(a);
    EXPECT_EQ(Column(cn, "SELECT AVR FROM avr ORDER BY AVR").join(",").toStdString(),
              want.join(",").toStdString());
    // 3 to 40 inclusive is 38 averages.
    EXPECT_EQ(want.size(), 38);
}

TEST_F(DbSchema, PatternTableHoldsAll64OddEvenPatternsWithTheirOddCounts)
{
    DbConnection cn;
    createAndConnect(cn);
    Recordset rs;
    ASSERT_TRUE(DB_Table_Open(cn, rs, "pattern", "", "", "", true));
    std::set<QString> seen;
    for (; !rs.eof(); rs.moveNext()) {
        const QString p = rs.text("Pattern");
        ASSERT_EQ(p.size(), 6);
        int odd = 0;
        for (QChar c : p) {
            ASSERT_TRUE(c == QChar(0x25A0) || c == QChar(0x25A1)) << p.toStdString();   // ■ □
            odd += c == QChar(0x25A0);
        }
        // Ods_Cnt must equal the count of filled squares, which mark the odd places.
        EXPECT_EQ(rs.value("Ods_Cnt").toInt(), odd) << p.toStdString();
        seen.insert(p);
    }
    // Six places of two kinds give 2^6 = 64 patterns, and each must appear once.
    EXPECT_EQ(rs.recordCount(), 64);
    EXPECT_EQ(seen.size(), 64u);
}

TEST_F(DbSchema, AreaTableHoldsExactlyTheTensPatternsOfAllCombinations)
{
    DbConnection cn;
    createAndConnect(cn);
    // Every combination of six of 1..43, ascending, and its tens digits run together.
    std::set<QString> possible;
    char p[7] = {};
    // The upper bounds leave room for the numbers after each one, so a runs to 38 and f to 43.
    for (int a = 1; a <= 38; ++a)
        for (int b = a + 1; b <= 39; ++b)
            for (int c = b + 1; c <= 40; ++c)
                for (int d = c + 1; d <= 41; ++d)
                    for (int e = d + 1; e <= 42; ++e)
                        for (int f = e + 1; f <= 43; ++f) {
                            const int n[6] = {a, b, c, d, e, f};
                            for (int i = 0; i < 6; ++i)
                                p[i] = static_cast<char>('0' + n[i] / 10);
                            possible.insert(QString::fromLatin1(p, 6));
                        }
    const QStringList table = Column(cn, "SELECT APattern FROM apattern ORDER BY APattern");
    const std::set<QString> stored(table.begin(), table.end());
    EXPECT_EQ(stored.size(), static_cast<size_t>(table.size()));   // no duplicates
    EXPECT_EQ(stored, possible);
    EXPECT_EQ(possible.size(), 205u);
    // Stored as text, the leading zeros survive; '000000' comes from numbers such as 1..6, whose
    // tens digits are all 0.
    EXPECT_EQ(scalar(cn, "SELECT typeof(APattern) FROM apattern WHERE APattern = '000000'").toString(), "text");
}

TEST_F(DbSchema, AverageAnalysisQueriesCountTheExtraction)
{
    DbConnection cn;
    createAndConnect(cn);
    Recordset rs;
    // Empty table: the sum query has no row, the graph query still has every bar.
    ASSERT_TRUE(DB_Table_Open(cn, rs, "Q_AVR_Bunseki_Sum", "", "", "Cnt DESC", false));
    // With no extractions the sum view has no rows, while the graph view still shows one bar per
    // average in avr.
    EXPECT_EQ(rs.recordCount(), 0);
    ASSERT_TRUE(DB_Table_Open(cn, rs, "Q_AVR_Bunseki_Graph", "", "", "AVR", false));
    EXPECT_EQ(rs.recordCount(), 38);

    ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM AVR_Bunseki;", "平均値分析TR削除"));
    for (int avr : {21, 21, 21, 5, 40})
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("INSERT INTO AVR_Bunseki ( AVR, wCnt ) SELECT %1, 1;").arg(avr), ""));

    ASSERT_TRUE(DB_Table_Open(cn, rs, "Q_AVR_Bunseki_Sum", "", "", "Cnt DESC", false));
    // Three distinct averages were inserted (21, 5, 40); ordered by Cnt DESC, 21 with its three
    // rows comes first.
    ASSERT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value("AVR").toInt(), 21);
    EXPECT_EQ(rs.value("Cnt").toInt(), 3);

    ASSERT_TRUE(DB_Table_Open(cn, rs, "Q_AVR_Bunseki_Graph", "", "", "AVR", false));
    ASSERT_EQ(rs.recordCount(), 38);
    for (int bar = 0; !rs.eof(); rs.moveNext(), ++bar) {
        // The first bar is average 3, so bar index + 3 gives each bar's average.
        const int avr = bar + 3;
        EXPECT_EQ(rs.value("AVR").toInt(), avr);
        EXPECT_EQ(rs.value("wcnt").toInt(), avr == 21 ? 3 : (avr == 5 || avr == 40) ? 1 : 0) << avr;
    }
}

TEST_F(DbSchema, BonusSumQueryWorksOnceTheBonusQueryExists)
{
    DbConnection cn;
    createAndConnect(cn);
    // Draws 1 and 2 have bonus 7 and draw 3 has bonus 12.
    for (auto [t, b] : std::vector<std::pair<int, int>>{{1, 7}, {2, 7}, {3, 12}})
        ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, TNoB) VALUES (?, ?)", {t, b}, "x"));
    // As the statistics engine and the number grid build them.
    ASSERT_TRUE(DB_View_Create(cn, "SELECT * FROM past_data order by Time_No DESC", "Q_past_data"));
    ASSERT_TRUE(DB_View_Create(cn, "SELECT Q_past_data.TNoB AS Sel_No, 1 AS Cnt FROM Q_past_data;",
                               "Q_past_data_NoB"));
    Recordset rs;
    ASSERT_TRUE(DB_Table_Open(cn, rs, "Q_past_data_NoB_Sum", "", "", "Sel_No", true));
    // Grouped by Sel_No: bonus 7 with a count of 2, then bonus 12 with a count of 1.
    ASSERT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.value("Sel_No").toInt(), 7);
    EXPECT_EQ(rs.value("CNT_G").toInt(), 2);
    rs.moveNext();
    EXPECT_EQ(rs.value("Sel_No").toInt(), 12);
    EXPECT_EQ(rs.value("CNT_G").toInt(), 1);
}

TEST_F(DbSchema, ExistingFileIsLeftAlone)
{
    DbConnection cn;
    createAndConnect(cn);
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No) VALUES (1)", "x"));
    const QByteArray before = readFile(DB_Path());
    // Calling creation again on a file that exists must not touch a byte of it.
    ASSERT_TRUE(DB_Ensure_Created());
    EXPECT_EQ(readFile(DB_Path()), before);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM past_data").toInt(), 1);
}

TEST_F(DbSchema, MissingDataFolderIsCreated)
{
    // A data folder several levels deep that does not exist yet; creation must make it.
    App_Path = tmpPath() + "/data/fresh/Ruzi_Tessen/";
    DbConnection cn;
    createAndConnect(cn);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM pattern").toInt(), 64);
}

TEST_F(DbSchema, EmptyFileIsReplacedByANewDatabase)
{
    // A zero-byte file counts as no database and is replaced; the 38 avr rows show the new
    // contents.
    writeFile(DB_Path(), QByteArray());
    DbConnection cn;
    createAndConnect(cn);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM avr").toInt(), 38);
}

TEST_F(DbSchema, NewFileIsEncryptedWithTheSetPassword)
{
    INI_Write(Ini_File, "DB_PassWord", "鉄扇");
    DbConnection cn;
    createAndConnect(cn);
    // An encrypted file does not begin with the plain SQLite header.
    EXPECT_FALSE(readFile(DB_Path()).startsWith("SQLite format 3"));
    DB_Close_All();
    INI_Write(Ini_File, "DB_PassWord", "");
    // With the password cleared from the settings, the same file can no longer be opened.
    EXPECT_FALSE(DB_Connect(cn, DB_Path()));
}

TEST_F(DbSchema, FailedCreationLeavesNoFile)
{
    // Something in the way of the temporary file makes the creation fail.
    ASSERT_TRUE(QDir().mkpath(DB_Path() + ".tmp/x"));
    // The failure must show one connection error box and leave no database file behind.
    EXPECT_FALSE(DB_Ensure_Created());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, "指定データベースに接続できません！");
    EXPECT_EQ(ui().messages[0].title, "ＤＢ接続エラー");
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_FALSE(QFile::exists(DB_Path()));
}

}  // namespace
}  // namespace ruzi::test
