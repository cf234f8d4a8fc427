// Each Jet form the statistics SQL needs, written for SQLite with the helpers of
// jet_sql.h and run against a real database file.
#include "core/db/db_test_env.h"
#include "core/db/jet_sql.h"

#include "core/globals.h"

#include <QFile>
#include <QTextStream>

namespace ruzi::test {
namespace {

using namespace ruzi::jet;

// Runs the query and joins the text of each row's first column with commas, so two rows 4 and 3
// give "4,3". No rows gives an empty string.
QString Column(DbConnection& cn, const QString& sql)
{
    Recordset rs;
    EXPECT_TRUE(DB_SQL_Open(cn, rs, sql, false)) << sql.toStdString();
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << rs.text(rs.fieldName(0));
    return out.join(QLatin1Char(','));
}

class JetSql : public DbTest {
protected:
    // Every test gets a freshly created database and its own open connection.
    void SetUp() override
    {
        DbTest::SetUp();
        createAndConnect(cn);
    }
    // Prepends SELECT and returns the single value as text, so one("1 & 2") runs "SELECT 1 & 2".
    QString one(const QString& expr) { return scalar(cn, QStringLiteral("SELECT ") + expr).toString(); }
    // Parameters follow the column order of the INSERT. Total is the sum of the six numbers, and
    // Avr is total / 6 in integer division: {1,2,3,4,5,6} gives Total 21 and Avr 3. A failed
    // ASSERT_TRUE returns from addDraw only.
    void addDraw(int t, const QString& ymd, std::array<int, 6> n, int bonus)
    {
        QVariantList p{t, ymd};
        int total = 0;
        for (int v : n) {
            p << v;
            total += v;
        }
        p << bonus << total << total / 6;
        ASSERT_TRUE(DB_SQL_Exec(cn,
                                QStringLiteral("INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, "
                                               "TNo5, TNo6, TNoB, Total, Avr) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                                p, QStringLiteral("draw")));
    }
    DbConnection cn;
};

// `jet` appears only in failure messages. `sqlite` is what gets run, and `want` is compared as
// text.
struct ExprCase {
    QString jet;       // the old form, for the reader
    QString sqlite;    // what it is written as here
    QString want;
};

TEST_F(JetSql, ExpressionsGiveWhatJetGave)
{
    const std::vector<ExprCase> cases = {
        {"1 & 2", Concat({"1", "2"}), "12"},
        {"10 / 5 & 1", Concat({"10 / 5", "1"}), "21"},             // || binds tighter than /
        {"7 Mod 2 & 'x'", Concat({Mod("7", "2"), "'x'"}), "1x"},
        {"43 \\ 10", IntDiv("43", "10"), "4"},
        {"43.0 \\ 10", IntDiv("43.0", "10"), "4"},                  // not 4.3
        {"-7 Mod 3", Mod("-7", "3"), "-1"},                         // sign of the dividend
        {"IIf((8 Mod 2)=0,'□','■')", IIf(Mod("8", "2") + " = 0", "'□'", "'■'"), "□"},
        {"IIf(Null Is Null,0,Null)", Nz("NULL"), "0"},
        {"Nz(5)", Nz("5"), "5"},
        {"left('012234',2)", Left("'012234'", 2), "01"},
        {"left(format(7,'00'),1)", Left(Format00("7"), 1), "0"},
        {"Year(#2024-03-07#)", Year("'2024-03-07'"), "2024"},
        {"Month(#2024-03-07#)", Month("'2024-03-07'"), "3"},
        {"Day(#2024-03-07#)", Day("'2024-03-07'"), "7"},
        {"(Day(#2024-03-29#)-1)\\7+1", IntDiv(Day("'2024-03-29'") + " - 1", "7") + " + 1", "5"},
        {"(Day(#2024-03-28#)-1)\\7+1", IntDiv(Day("'2024-03-28'") + " - 1", "7") + " + 1", "4"},
        {"format(5,'00')", Format00("5"), "05"},
        {"format(43,'00')", Format00("43"), "43"},
        {"format(TNo1,'00') & '-' & format(TNo2,'00')", Concat({Format00("1"), "'-'", Format00("12")}), "01-12"},
    };
    // On a mismatch, both the Jet form and its SQLite form are printed.
    for (const auto& c : cases)
        EXPECT_EQ(one(c.sqlite), c.want) << c.jet.toStdString() << "  ->  " << c.sqlite.toStdString();
    // Left as Jet wrote them these give wrong values without an error: the reason for
    // the helpers.
    EXPECT_EQ(one("1 & 2"), "0");
    // || binds tighter than /, so this is 10 / (5 || 1) = 10 / '51', which is integer 0.
    EXPECT_EQ(one("10 / 5 || 1"), "0");
}

TEST_F(JetSql, MonthFilterTopAndDeleteForms)
{
    // Week of month is (Day-1)\7+1. Only draw 4, on March 31, gives 30\7+1 = 5. Draw 2, on the
    // 28th, gives 27\7+1 = 4, and draw 3 falls in April.
    addDraw(1, "2024-03-04", {1, 2, 3, 4, 5, 6}, 7);
    addDraw(2, "2024-03-28", {1, 2, 3, 4, 5, 7}, 8);
    addDraw(3, "2024-04-01", {1, 2, 3, 4, 5, 8}, 9);
    addDraw(4, "2024-03-31", {1, 2, 3, 4, 5, 9}, 10);
    // Where (month([YMD]) = 3) And ((Day([YMD])-1)\7+1 = 5)
    const QString week5 = QStringLiteral("SELECT group_concat(Time_No) FROM past_data WHERE (") + Month("YMD") +
                          " = 3) AND (" + IntDiv(Day("YMD") + " - 1", "7") + " + 1 = 5)";
    EXPECT_EQ(scalar(cn, week5).toString(), "4");
    // SELECT TOP 2 * ... order by Time_No DESC
    EXPECT_EQ(Column(cn, "SELECT Time_No FROM past_data ORDER BY Time_No DESC LIMIT 2"), "4,3");
    // DELETE * FROM AVR_Bunseki;
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO AVR_Bunseki (AVR, wCnt) VALUES (3, 1)", ""));
    // Jet's DELETE * FROM becomes DELETE FROM.
    ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM AVR_Bunseki;", "平均値分析TR削除"));
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM AVR_Bunseki").toInt(), 0);
}

TEST_F(JetSql, GroupByOneSumsEverythingAndGivesNoRowWhenNothingMatches)
{
    // No01 is 1 in both rows, so its sum is 2. No02 holds NULL and 0, and Sum skips NULL, so its
    // sum is 0.
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO past_data (Time_No, No01, No02) VALUES (1, 1, NULL), (2, 1, 0)", ""));
    const QString head = QStringLiteral("SELECT Sum(No01) AS No01_G, Sum(No02) AS No02_G, 1 AS Rec_Cnt FROM past_data ");
    // Jet: ... Where (No01 = 1) GROUP BY 1;
    ASSERT_TRUE(DB_View_Create(cn, head + "WHERE (No01 = 1) " + kGroupAll + ";", "Q_past_data_Sum"));
    Recordset rs;
    ASSERT_TRUE(DB_Table_Open(cn, rs, "Q_past_data_Sum", "", "", "", true));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("No01_G").toInt(), 2);
    EXPECT_EQ(rs.value("No02_G").toInt(), 0);
    // No row has No02 = 1. In SQLite an aggregate without any grouping would still return one row
    // of NULL sums, so the expected zero rows shows what the grouping changes.
    ASSERT_TRUE(DB_View_Create(cn, head + "WHERE (No02 = 1) " + kGroupAll + ";", "Q_past_data_Sum"));
    ASSERT_TRUE(DB_Table_Open(cn, rs, "Q_past_data_Sum", "", "", "", false));
    EXPECT_EQ(rs.recordCount(), 0);
    // The literal GROUP BY 1 is refused by SQLite (it names the first column, an
    // aggregate), and HAVING without GROUP BY is refused by SQLite 3.15.
    EXPECT_FALSE(DB_View_Create(cn, head + "GROUP BY 1", "Q_bad"));
    EXPECT_FALSE(DB_View_Create(cn, head + "WHERE (No02 = 1) HAVING COUNT(*) > 0", "Q_bad"));
}

TEST_F(JetSql, SelectIntoMakesATypedEmptyTable)
{
    // Jet: SELECT 999 as Shimo_No, 0 as G_Cnt INTO Shimo_Cnt_Data  FROM Q_Past_data Where Time_No is Null
    const QString create = SelectIntoEmpty("Shimo_Cnt_Data", {{"Shimo_No", "INTEGER"}, {"G_Cnt", "INTEGER"}});
    EXPECT_EQ(create, "CREATE TABLE Shimo_Cnt_Data (Shimo_No INTEGER, G_Cnt INTEGER)");
    DB_Table_Drop(cn, "Shimo_Cnt_Data");
    ASSERT_TRUE(DB_SQL_Exec(cn, create, "下１桁表示用テーブル初期作成"));
    // Both values are bound as text. The INTEGER column stores "5" as the number 5, which is why
    // the next query's Shimo_No = 5 matches.
    ASSERT_TRUE(DB_SQL_Exec(cn, "INSERT INTO Shimo_Cnt_Data (Shimo_No, G_Cnt) VALUES (?, ?)", {"5", "1"}, ""));
    // A number stored from text still equals the number: with an untyped column
    // (CREATE TABLE ... AS SELECT) 5 = '5' is false and the row is lost.
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM Shimo_Cnt_Data WHERE Shimo_No = 5").toInt(), 1);
    ASSERT_TRUE(DB_SQL_Exec(cn, "CREATE TABLE untyped AS SELECT '5' AS Shimo_No", ""));
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM untyped WHERE Shimo_No = 5").toInt(), 0);

    // A name that starts with a digit is quoted.
    EXPECT_EQ(SelectIntoEmpty("3set_Data", {{"Kumi", "TEXT"}, {"wCnt", "INTEGER"}}),
              "CREATE TABLE \"3set_Data\" (Kumi TEXT, wCnt INTEGER)");
    ASSERT_TRUE(DB_SQL_Exec(cn, SelectIntoEmpty("3set_Data", {{"Kumi", "TEXT"}, {"wCnt", "INTEGER"}}), ""));
    Recordset rs;
    // The table created from the quoted statement can be opened by its bare name.
    EXPECT_TRUE(DB_Table_Open(cn, rs, "3set_Data", "", "", "", false));
}

TEST_F(JetSql, NamesAreQuotedOnlyWhenTheyNeedIt)
{
    // An ordinary identifier is left as it is. A leading digit or a space forces quoting.
    EXPECT_EQ(QuoteNameIfNeeded("Q_past_data"), "Q_past_data");
    EXPECT_EQ(QuoteNameIfNeeded("3set_Data"), "\"3set_Data\"");
    EXPECT_EQ(QuoteNameIfNeeded("a b"), "\"a b\"");
    // QuoteName always quotes. It turns brackets into double quotes, keeps a name that is already
    // quoted, and doubles an inner double quote.
    EXPECT_EQ(QuoteName("[3set_Data]"), "\"3set_Data\"");
    EXPECT_EQ(QuoteName("\"3set_Data\""), "\"3set_Data\"");
    EXPECT_EQ(QuoteName("x\"y"), "\"x\"\"y\"");
}

// The derived columns of the period query, written with the helpers, always find
// their row in the lookup tables, so the count queries list every draw.
QString DerivedColumns()
{
    // For each ball, the pattern holds □ for even and ■ for odd, the area holds the tens digit,
    // and the odd count adds 1 for each odd ball. Draw 2,8,10,13,27,30 gives □□□■■□, 001123 and 2,
    // as the history test checks.
    QStringList pattern, area, odd;
    for (int i = 1; i <= 6; ++i) {
        const QString n = QStringLiteral("TNo%1").arg(i);
        pattern << IIf(Mod(n, "2") + " = 0", "'□'", "'■'");
        area << IntDiv(n, "10");
        odd << IIf(Mod(n, "2") + " = 0", "0", "1");
    }
    return Concat(pattern) + " AS Pattern, " + Concat(area) + " AS APattern, " + odd.join(" + ") + " AS Ods_Cnt";
}

// The first line is skipped as a header. Each row gives the draw number, a date with / turned into
// -, six numbers in fields 2 to 7 and the bonus in field 8. Total and Avr are derived as in
// addDraw, and every insert goes into one transaction committed at the end.
void LoadHistory(DbConnection& cn, const QString& file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&f);
    in.readLine();
    DbTransaction tr(cn);
    DbBatch batch(cn, "INSERT INTO past_data (Time_No, YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, Total, Avr) "
                      "VALUES (?,?,?,?,?,?,?,?,?,?,?)", "history");
    while (!in.atEnd()) {
        const QStringList f = in.readLine().split(',');
        ASSERT_GE(f.size(), 9);
        // The date is copied because QString::replace changes its string in place and the split
        // list is const.
        QVariantList p{f[0].toInt(), QString(f[1]).replace('/', '-')};
        int total = 0;
        for (int i = 2; i <= 7; ++i) {
            p << f[i].toInt();
            total += f[i].toInt();
        }
        p << f[8].toInt() << total << total / 6;
        ASSERT_TRUE(batch.exec(p));
    }
    ASSERT_TRUE(tr.commit());
}

TEST_F(JetSql, EveryDrawOfTheHistoryFindsItsLookupRows)
{
    LoadHistory(cn, PublicDataDir() + "/history.csv");
    ASSERT_TRUE(DB_View_Create(cn, "SELECT *, " + DerivedColumns() + " FROM past_data order by Time_No DESC",
                               "Q_past_data"));
    const int draws = scalar(cn, "SELECT count(*) FROM Q_past_data").toInt();
    // The floor ensures the join counts below are checked against a real history rather than an
    // empty or truncated file.
    ASSERT_GT(draws, 2000);
    // These are inner joins, so a draw whose derived value has no lookup row drops out and the
    // count falls below `draws`.
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM Q_past_data q JOIN avr ON avr.AVR = q.Avr").toInt(), draws);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM Q_past_data q JOIN pattern p ON p.Pattern = q.Pattern "
                         "AND p.Ods_Cnt = q.Ods_Cnt").toInt(), draws);
    EXPECT_EQ(scalar(cn, "SELECT count(*) FROM Q_past_data q JOIN apattern a ON a.APattern = q.APattern").toInt(),
              draws);
    // Draw 1: 2,8,10,13,27,30
    Recordset rs;
    ASSERT_TRUE(DB_Table_Open(cn, rs, "Q_past_data", "", "Time_No = 1", "", true));
    EXPECT_EQ(rs.text("Pattern"), "□□□■■□");
    EXPECT_EQ(rs.text("APattern"), "001123");
    EXPECT_EQ(rs.value("Ods_Cnt").toInt(), 2);
}

TEST_F(JetSql, DerivedColumnsOfAHandMadeDrawMatchTheLookups)
{
    // 3, 11, 19, 27 and 35 are odd and 42 is even, giving ■■■■■□ and an odd count of 5. The tens
    // digits give 011234.
    addDraw(1, "2024-03-04", {3, 11, 19, 27, 35, 42}, 7);
    ASSERT_TRUE(DB_View_Create(cn, "SELECT *, " + DerivedColumns() + " FROM past_data", "Q_past_data"));
    Recordset rs;
    // LEFT JOIN keeps the row even when a lookup is missing, so a mismatch appears as a NULL P_Cnt
    // or A rather than no row at all.
    ASSERT_TRUE(DB_SQL_Open(cn, rs, "SELECT q.Pattern, q.APattern, q.Ods_Cnt, p.Ods_Cnt AS P_Cnt, a.APattern AS A "
                                    "FROM Q_past_data q LEFT JOIN pattern p ON p.Pattern = q.Pattern "
                                    "LEFT JOIN apattern a ON a.APattern = q.APattern", true));
    EXPECT_EQ(rs.text("Pattern"), "■■■■■□");
    EXPECT_EQ(rs.text("APattern"), "011234");
    EXPECT_EQ(rs.value("Ods_Cnt").toInt(), 5);
    EXPECT_EQ(rs.value("P_Cnt").toInt(), 5);
    EXPECT_EQ(rs.text("A"), "011234");
}

}  // namespace
}  // namespace ruzi::test
