/*
 * Generates and runs the SQL behind the number and compatibility tabs. For a kind, noQueries lists
 * three things: per-position views that pick a number or a run of numbers from each draw of
 * Q_past_data, a UNION ALL of them, and a summary view. buildNoCounts replaces the changed views
 * inside one transaction, refilling Sosu_Kumi_TBL first for 素数. aisyoQueries does the same for the
 * partners of one or two base numbers. The grids and CSV files then open the summary through
 * openNumberQuery, in a count order with a tie key.
 */
#include "tabs_number/number_sql.h"

#include "core/db/db_access.h"
#include "history/stats_rebuild.h"
#include "platform/vb_value.h"

#include <QStringList>
#include <functional>

namespace ruzi {

namespace {

// The three-number kinds' column 0 is wide enough for "41-42-43" in the program's font.
const std::array<NoKindDef, kNoKindCount> kNoKinds{{
    {"単", {0, 0}, 0, "－単", 820, 2670},
    {"連", {1, 0}, 1, "－連", 820, 1920},
    {"1飛", {2, 0}, 1, "－１飛", 820, 1920},
    {"2飛", {3, 0}, 1, "－２飛", 820, 1920},
    {"連-1飛", {1, 2}, 2, "－連～１飛", 870, 1970},
    {"1飛-連", {2, 1}, 2, "－１飛～連", 870, 1970},
    {"連-2飛", {1, 3}, 2, "－連～２飛", 870, 1970},
    {"2飛-連", {3, 1}, 2, "－２飛～連", 870, 1970},
    {"素数", {0, 0}, 0, "－素数出現組合回数", 1580, 2670},
}};

// These are the primes up to 43, the highest number in the lists.
constexpr std::array<int, 14> kPrimes{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};

QString Tno(int i) { return QStringLiteral("TNo%1").arg(i); }
// printf('%02d', …) pads to two digits, so 5 becomes 05 and a text sort matches the numeric order.
QString Two(const QString& col) { return QStringLiteral("printf('%02d', %1)").arg(col); }
// Example: NoCol(5) gives no05.
QString NoCol(int n) { return QStringLiteral("no%1").arg(n, 2, 10, QLatin1Char('0')); }

// Sosu_Kumi_TBL: one row per draw of the period with at least one prime, newest first.
bool BuildPrimeTable(DbConnection& cn)
{
    Recordset rs;
    if (!DB_SQL_Open(cn, rs,
                     QStringLiteral("SELECT Time_No, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 FROM Q_past_data "
                                    "ORDER BY Time_No DESC"),
                     false))
        return false;
    // The table is dropped and rebuilt on each call, so it holds only the draws that Q_past_data
    // returns now.
    DB_Table_Drop(cn, QStringLiteral("Sosu_Kumi_TBL"));
    if (!DB_SQL_Exec(cn,
                     QStringLiteral("CREATE TABLE Sosu_Kumi_TBL (Time_No INTEGER, Sel_No TEXT, Cnt_G INTEGER, "
                                    "Cnt_B INTEGER, Sel_NoW TEXT, Sel_NoWW TEXT)"),
                     QStringLiteral("素数組み合わせテーブル初期作成")))
        return false;
    DbBatch batch(cn,
                  QStringLiteral("INSERT INTO Sosu_Kumi_TBL (Time_No, Sel_No, Cnt_G, Cnt_B, Sel_NoW, Sel_NoWW) "
                                 "VALUES (?, ?, 1, 0, ?, ?)"),
                  QStringLiteral("素数組み合わせテーブル作成"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        std::array<int, 6> no{};
        for (int k = 0; k < 6; ++k)
            no[static_cast<size_t>(k)] = static_cast<int>(VarNum(rs.value(k + 1)));
        const std::vector<int> primes = primesOf(no);
        // Draws without a prime get no row.
        if (primes.empty())
            continue;
        QStringList plain, two;
        for (int p : primes) {
            plain << QString::number(p);
            two << QStringLiteral("%1").arg(p, 2, 10, QLatin1Char('0'));
        }
        const QString ww = two.join(QLatin1Char(','));
        // Example: a draw whose primes are 2, 13 and 29 gives Sel_No "2,13,29", Sel_NoW
        // "[02,13,29]", Sel_NoWW "02,13,29", Cnt_G 1 and Cnt_B 0.
        if (!batch.exec({rs.value(0), plain.join(QLatin1Char(',')), QLatin1Char('[') + ww + QLatin1Char(']'), ww}))
            return false;
    }
    return true;
}

bool Build(const std::function<bool(DbConnection&)>& steps)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    DbTransaction tx(cn);
    // The transaction commits only when the start and every step succeed. Any failure returns
    // before the commit.
    if (!tx.ok() || !steps(cn))
        return false;
    return tx.commit();
}

}  // namespace

// A kind outside 0 to 8 uses 単.
const NoKindDef& noKindDef(int kind) { return kNoKinds[static_cast<size_t>(kind < 0 || kind > 8 ? 0 : kind)]; }

std::span<const int> noKindSteps(const NoKindDef& def)
{
    // Only the first stepCount steps are used: 連 has the single step {1}, while 単 and 素数 have
    // none.
    return std::span<const int>(def.steps.data(), static_cast<size_t>(def.stepCount));
}

QString runPositionSql(std::span<const int> steps, int first, RunForm form, const QString& baseTest)
{
    QStringList plain, two, tests;
    // s steps give s + 1 numbers. Example: steps {1} with first 2 give the columns TNo2 and TNo3
    // and the test "TNo2 + 1 = TNo3".
    for (size_t k = 0; k <= steps.size(); ++k) {
        const QString col = Tno(first + static_cast<int>(k));
        plain << col;
        two << Two(col);
        if (k < steps.size())
            tests << QStringLiteral("%1 + %2 = %3").arg(col).arg(steps[k]).arg(Tno(first + static_cast<int>(k) + 1));
    }
    if (!baseTest.isEmpty())
        tests << baseTest;
    const QString dash = QStringLiteral(" || '-' || ");
    // A single number stays a number, so that it sorts and joins as one.
    QString sql = QStringLiteral("SELECT ") + plain.join(dash) + QStringLiteral(" AS Sel_No, 1 AS Cnt");
    // The Aisyo form always has Sel_NoW without brackets, such as "05-06". The number tab brackets
    // it, as "[05-06]", and leaves it out for 単.
    if (form == RunForm::Aisyo)
        sql += QStringLiteral(", ") + two.join(dash) + QStringLiteral(" AS Sel_NoW");
    else if (!steps.empty())
        sql += QStringLiteral(", '[' || ") + two.join(dash) + QStringLiteral(" || ']' AS Sel_NoW");
    sql += QStringLiteral(" FROM Q_past_data");
    // With no steps and no base test, 単 has no WHERE and takes every draw.
    if (!tests.isEmpty())
        sql += QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" AND "));
    return sql;
}

QString unionSql(const QString& prefix, int count)
{
    QStringList parts;
    for (int i = 1; i <= count; ++i)
        parts << QStringLiteral("SELECT * FROM %1%2").arg(prefix).arg(i);
    return parts.join(QStringLiteral(" UNION ALL "));
}

std::vector<ViewDef> noQueries(int kind)
{
    const NoKindDef& def = noKindDef(kind);
    std::vector<ViewDef> v;
    const QString sumName = QStringLiteral("Q_past_data_No_Sum");
    if (kind == kNoPrime) {
        v.push_back({sumName, QStringLiteral("SELECT Sel_No, Sum(Cnt_G) AS Cnt_G, Sum(Cnt_B) AS Cnt_B, Sel_NoW, "
                                             "Sel_NoWW FROM Sosu_Kumi_TBL GROUP BY Sel_No, Sel_NoW, Sel_NoWW")});
        return v;
    }
    // The last position must still have stepCount numbers after it. Example: 2 steps give 4
    // positions, and the fourth uses TNo4 to TNo6.
    const int positions = 6 - def.stepCount;
    for (int i = 1; i <= positions; ++i)
        v.push_back({QStringLiteral("Q_past_data_No%1").arg(i), runPositionSql(noKindSteps(def), i, RunForm::NoTab)});
    // Each view is listed after the views it reads: the positions, then their union, then the
    // sums.
    v.push_back({QStringLiteral("Q_past_data_No"), unionSql(QStringLiteral("Q_past_data_No"), positions)});
    if (kind == kNoSingle) {
        v.push_back({QStringLiteral("Q_past_data_No_Sum1"),
                     QStringLiteral("SELECT Sel_No, Sum(Cnt) AS CNT_G FROM Q_past_data_No GROUP BY Sel_No")});
        v.push_back({QStringLiteral("Q_past_data_NoB"),
                     QStringLiteral("SELECT TNoB AS Sel_No, 1 AS Cnt FROM Q_past_data")});
        // The left join keeps the numbers never drawn as the bonus, with a null CNT_B.
        v.push_back({sumName, QStringLiteral("SELECT Q_past_data_No_Sum1.Sel_No AS Sel_No, "
                                             "Q_past_data_No_Sum1.CNT_G AS CNT_G, Q_past_data_NoB_Sum.CNT_G AS CNT_B, "
                                             "printf('%02d', Q_past_data_No_Sum1.Sel_No) AS Sel_NoW "
                                             "FROM Q_past_data_No_Sum1 LEFT JOIN Q_past_data_NoB_Sum "
                                             "ON Q_past_data_No_Sum1.Sel_No = Q_past_data_NoB_Sum.Sel_No")});
    } else {
        // The other kinds have no bonus count, so Cnt_B is 0 for every item.
        v.push_back({sumName, QStringLiteral("SELECT Sel_No, Sum(Cnt) AS CNT_G, 0 AS Cnt_B, Sel_NoW "
                                             "FROM Q_past_data_No GROUP BY Sel_No, Sel_NoW")});
    }
    return v;
}

std::vector<int> primesOf(const std::array<int, 6>& no)
{
    std::vector<int> out;
    // The output keeps the draw's order. Since the primes are distinct, each number matches at
    // most one of them.
    for (int n : no)
        for (int p : kPrimes)
            if (n == p)
                out.push_back(p);
    return out;
}

bool buildNoCounts(int kind)
{
    return Build([kind](DbConnection& cn) {
        // Sosu_Kumi_TBL is refilled in the same transaction, before the view that reads it.
        if (kind == kNoPrime && !BuildPrimeTable(cn))
            return false;
        return replaceChangedViews(cn, noQueries(kind));
    });
}

QString noTieKey(int kind)
{
    // For runs and primes the tie key is the padded text, so it sorts like the numbers. 単's Sel_No
    // is already a number.
    if (kind == kNoSingle)
        return QStringLiteral("Sel_No");
    return kind == kNoPrime ? QStringLiteral("Sel_NoWW") : QStringLiteral("Sel_NoW");
}

QString noGridOrder(int kind) { return QStringLiteral("Cnt_G DESC, ") + noTieKey(kind); }

QString aisyoBaseTest(const AisyoBase& base)
{
    QStringList t;
    // Example: with a 5 and b() 8 this gives "(no05 = 1) AND (no06 IS NULL) AND (no07 IS NULL) AND
    // (no08 = 1)". With b() equal to a it gives only "(no05 = 1)".
    t << QStringLiteral("(%1 = 1)").arg(NoCol(base.a));
    for (int n = base.a + 1; n < base.b(); ++n)
        t << QStringLiteral("(%1 IS NULL)").arg(NoCol(n));
    if (base.b() != base.a)
        t << QStringLiteral("(%1 = 1)").arg(NoCol(base.b()));
    return t.join(QStringLiteral(" AND "));
}

std::vector<ViewDef> aisyoQueries(const AisyoBase& base, int partnerKind)
{
    // A partner kind outside 0 to 3 becomes step 0: single partners over all six positions. A step
    // k gives pairs with TNo_i + k = TNo_(i+1) at positions 1 to 5.
    const int step = partnerKind < 0 || partnerKind > 3 ? 0 : partnerKind;
    const std::array<int, 1> steps{step};
    const std::span<const int> run = step == 0 ? std::span<const int>() : std::span<const int>(steps);
    const int positions = step == 0 ? 6 : 5;
    const QString test = aisyoBaseTest(base);
    std::vector<ViewDef> v;
    for (int i = 1; i <= positions; ++i)
        v.push_back({QStringLiteral("Q_past_data_Aisyo%1").arg(i), runPositionSql(run, i, RunForm::Aisyo, test)});
    v.push_back({QStringLiteral("Q_past_data_Aisyo"), unionSql(QStringLiteral("Q_past_data_Aisyo"), positions)});
    QString sum = QStringLiteral("SELECT Sel_No, Sum(Cnt) AS CNT_G, Sel_NoW FROM Q_past_data_Aisyo "
                                 "GROUP BY Sel_No, Sel_NoW");
    if (step == 0) {
        // The base numbers are no partners of themselves.
        sum += QStringLiteral(" HAVING (Sel_No <> %1)").arg(base.a);
        if (base.b() != base.a)
            sum += QStringLiteral(" AND (Sel_No <> %1)").arg(base.b());
    }
    v.push_back({QStringLiteral("Q_past_data_Aisyo_Sum"), sum});
    return v;
}

bool buildAisyoCounts(const AisyoBase& base, int partnerKind)
{
    return Build([&](DbConnection& cn) { return replaceChangedViews(cn, aisyoQueries(base, partnerKind)); });
}

QString aisyoGridOrder() { return QStringLiteral("Cnt_G DESC, Sel_NoW"); }

bool openNumberQuery(const QString& name, const QString& order, Recordset& rs)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    return DB_Table_Open(cn, rs, name, QString(), QString(), order, false);
}

}  // namespace ruzi
