/*
 * Counts which positions of the six numbers share each of sixteen attributes over the period's
 * draws, ranks the patterns and stores them. KuraiA_Data_Make drives the one path: readKuraiDraws
 * loads the draws newest first, countKuraiPatterns tallies 6-bit position masks and hit-list texts
 * in memory, and writeKuraiTables rewrites three tables in one transaction. Masks become text only
 * when ranked. The file-level Building flag is the only shared state and refuses a second build
 * arriving through the event loop.
 */
#include "history/kuraia_data.h"

#include "core/busy_window.h"
#include "core/db/db_access.h"
#include "core/db/jet_sql.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace ruzi {

namespace {

// The 15 pairs of positions i < j (0-based) in the order hits are found: (1,2), (1,3) .. (5,6).
constexpr std::array<std::pair<int, int>, 15> kPairs = {{
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3}, {1, 4},
    {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5},
}};

// Column numbers (1-based) of the sixteen attributes.
enum Column : int {
    // The attribute columns double as indices into the mask counts, whose entry 0 stays unused;
    // the hit-list columns 13 to 16 have no enumerator and are reached as Wa1 + 4 + r.
    Sosu = 1, Ods = 2, Shimo = 3, Ren = 4, Tobi1 = 5, Tobi2 = 6, Prev = 7, Slide = 8,
    Wa1 = 9, Wa2 = 10, Wa3 = 11, Wa4 = 12,   // hit lists: the column + 4
};

unsigned Bit(int pos) { return 1u << pos; }   // pos 0..5

// Numbers outside 1 to 43 never count as one of the six; the range check also keeps the shift
// inside the 64-bit word.
bool InSix(std::uint64_t six, int n) { return n >= 1 && n <= 43 && (six >> n & 1u); }

// Position patterns are counted by their set of positions (6 bits, bit 0 = position 1).
using MaskCounts = std::array<int, 64>;
// Hit lists by their text.
using TextCounts = std::map<std::string, int>;

void Count(MaskCounts& c, unsigned mask)
{
    if (mask != 0)
        ++c[mask];
}

// "1,3,5" for positions 1, 3 and 5.
QString MaskKey(unsigned mask)
{
    QString key;
    for (int p = 0; p < 6; ++p) {
        if (!(mask & Bit(p)))
            continue;
        if (!key.isEmpty())
            key += QLatin1Char(',');
        key += QChar(u'1' + p);
    }
    return key;
}

// Most frequent first; equal counts by ascending key. Keys are ASCII (digits, "," and
// brackets), so this is the database's text order of the key column.
void Rank(KuraiColumn& col)
{
    // Ties on count are broken by the key text, so equal counts always come out in one fixed order
    // and repeated builds write identical rows.
    std::sort(col.begin(), col.end(), [](const KuraiPattern& a, const KuraiPattern& b) {
        return a.cnt != b.cnt ? a.cnt > b.cnt : a.kuraiw < b.kuraiw;
    });
}

KuraiColumn RankMasks(const MaskCounts& counts)
{
    KuraiColumn col;
    // Masks 1 to 63 cover every non-empty set of positions; mask 21 (bits 0, 2, 4) gets key
    // "1,3,5" and text "[1,3,5]".
    for (unsigned m = 1; m < 64; ++m)
        if (counts[m] > 0) {
            const QString key = MaskKey(m);
            col.push_back({QLatin1Char('[') + key + QLatin1Char(']'), key, counts[m]});
        }
    Rank(col);
    return col;
}

KuraiColumn RankTexts(const TextCounts& counts)
{
    KuraiColumn col;
    col.reserve(counts.size());
    for (const auto& [text, cnt] : counts) {
        // Hit lists hold only digits, commas and brackets, so the Latin-1 conversion keeps them
        // unchanged.
        const QString key = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
        col.push_back({key, key, cnt});
    }
    Rank(col);
    return col;
}

// One sum relation in one draw: the marked positions of this draw and the hit list.
struct SumHits {
    unsigned mask = 0;
    std::string list;
};

// t: this draw; p: the reference draw (the previous draw, or this draw for 和３). For
// every pair i < j the first k that passes is the pair's one hit.
SumHits FindSumHits(int relation, const std::array<int, 6>& t, const std::array<int, 6>& p)
{
    SumHits h;
    // Pairs run in kPairs order and each adds at most one bracket, so the same hits always give
    // the same list text, which lets RankTexts count equal lists together.
    for (const auto& [i, j] : kPairs) {
        const int pi = p[static_cast<size_t>(i)], pj = p[static_cast<size_t>(j)];
        const int ti = t[static_cast<size_t>(i)], tj = t[static_cast<size_t>(j)];
        for (int k = 0; k < 6; ++k) {
            const int tk = t[static_cast<size_t>(k)];
            bool hit = false;
            switch (relation) {
            case Wa1: hit = p[static_cast<size_t>(k)] == ti + tj; break;
            case Wa2:
            // For 和３ with t = p = {1, 2, 3, ...}, pair (1,2) gives 1 + 2 = 3 = t[2], so bit 2 is
            // set and "[1,2]" is appended.
            case Wa3: hit = pi + pj == tk; break;
            case Wa4: hit = pj - pi == tk; break;
            }
            if (!hit)
                continue;
            // 和１ marks the pair's two positions in this draw and lists the matching position k;
            // the others mark position k and list the pair.
            if (relation == Wa1) {
                h.mask |= Bit(i) | Bit(j);
                h.list += '[';
                h.list += static_cast<char>('1' + k);
                h.list += ']';
            } else {
                h.mask |= Bit(k);
                h.list += '[';
                h.list += static_cast<char>('1' + i);
                h.list += ',';
                h.list += static_cast<char>('1' + j);
                h.list += ']';
            }
            // Only the first k that passes counts, so a pair contributes one hit even when several
            // numbers match.
            break;
        }
    }
    return h;
}

// Runs of adjacent positions whose numbers step by exactly `step`; each run of two or
// more positions is one pattern.
void CountRuns(MaskCounts& c, const std::array<int, 6>& no, int step)
{
    // run holds the positions of the current run; the pass p = 6 reads no number and only flushes
    // the last run. With step 1, {3,4,5,10,20,21} counts "1,2,3" and "5,6" as two patterns; 10
    // alone is skipped.
    unsigned run = Bit(0);
    for (int p = 1; p <= 6; ++p) {
        if (p < 6 && no[static_cast<size_t>(p)] == no[static_cast<size_t>(p - 1)] + step) {
            run |= Bit(p);
            continue;
        }
        // x & (x - 1) clears the lowest bit, so it is non-zero only when two or more bits are set.
        if (run & (run - 1))   // two or more positions
            Count(c, run);
        run = p < 6 ? Bit(p) : 0;
    }
}

}  // namespace

KuraiDraw makeKuraiDraw(const std::array<int, 6>& no)
{
    KuraiDraw d;
    d.no = no;
    for (int n : no)
        if (n >= 1 && n <= 43)
            d.six |= std::uint64_t{1} << n;
    return d;
}

int KuraiTables::rowCount() const
{
    size_t n = 0;
    for (const KuraiColumn& c : cols)
        n = std::max(n, c.size());
    return static_cast<int>(n);
}

KuraiTables countKuraiPatterns(const std::vector<KuraiDraw>& draws,
                               const std::array<std::int16_t, 15>& Sosu_No)
{
    std::array<MaskCounts, 13> masks{};    // index: column 1..12
    std::array<TextCounts, 4> lists;       // 和１..和４
    for (size_t d = 0; d < draws.size(); ++d) {
        const std::array<int, 6>& no = draws[d].no;
        // prev stays null for the last entry, which then skips 直前回, スライド, 和１, 和２ and 和４.
        const KuraiDraw* prev = d + 1 < draws.size() ? &draws[d + 1] : nullptr;

        unsigned sosu = 0, ods = 0, prevHit = 0, slide = 0;
        for (int p = 0; p < 6; ++p) {
            const int n = no[static_cast<size_t>(p)];
            // Entry 0 of Sosu_No is skipped; a number equal to any of entries 1 to 14 marks its
            // position.
            for (size_t e = 1; e < Sosu_No.size(); ++e)
                if (Sosu_No[e] == n)
                    sosu |= Bit(p);
            if (n % 2 != 0)
                ods |= Bit(p);
            if (prev) {
                if (InSix(prev->six, n))
                    prevHit |= Bit(p);
                // A number counts as a slide when its neighbour one below or above was among the
                // previous draw's six; the guards at 1 and 43 keep 0 and 44 out of the test.
                if ((n != 1 && InSix(prev->six, n - 1)) || (n != 43 && InSix(prev->six, n + 1)))
                    slide |= Bit(p);
            }
        }
        Count(masks[Sosu], sosu);
        Count(masks[Ods], ods);
        Count(masks[Prev], prevHit);
        Count(masks[Slide], slide);

        // Each digit forms its own group, counted only with two or more positions: {1, 2, 11, 12,
        // 20, 30} adds "1,3" for digit 1, "2,4" for digit 2 and "5,6" for digit 0.
        for (int digit = 0; digit <= 9; ++digit) {
            unsigned group = 0;
            for (int p = 0; p < 6; ++p)
                if (no[static_cast<size_t>(p)] % 10 == digit)
                    group |= Bit(p);
            if (group & (group - 1))
                Count(masks[Shimo], group);
        }
        CountRuns(masks[Ren], no, 1);
        CountRuns(masks[Tobi1], no, 2);
        CountRuns(masks[Tobi2], no, 3);

        for (int relation : {Wa1, Wa2, Wa3, Wa4}) {
            // 和３ reads only the draw itself, so even the oldest draw counts in its two columns.
            if (relation != Wa3 && !prev)
                continue;
            const SumHits h = FindSumHits(relation, no, relation == Wa3 ? no : prev->no);
            Count(masks[static_cast<size_t>(relation)], h.mask);
            if (!h.list.empty())
                ++lists[static_cast<size_t>(relation - Wa1)][h.list];
        }
    }

    KuraiTables t;
    for (int k = Sosu; k <= Wa4; ++k)
        t.cols[static_cast<size_t>(k - 1)] = RankMasks(masks[static_cast<size_t>(k)]);
    for (int r = 0; r < 4; ++r)
        t.cols[static_cast<size_t>(Wa1 + 4 + r - 1)] = RankTexts(lists[static_cast<size_t>(r)]);
    return t;
}

bool readKuraiDraws(DbConnection& cn, std::vector<KuraiDraw>& out)
{
    // Only the columns counted: TNo1..TNo6, then No01..No43.
    QString sql = QStringLiteral("SELECT TNo1, TNo2, TNo3, TNo4, TNo5, TNo6");
    // The fields are zero-padded (No01 to No43) and sit at record indices 6 to 48, which the read
    // below reaches as 5 + n.
    for (int n = 1; n <= 43; ++n)
        sql += QStringLiteral(", No%1").arg(n, 2, 10, QLatin1Char('0'));
    Recordset rs;
    if (!DB_SQL_Open(cn, rs, sql + QStringLiteral(" FROM Q_past_data ORDER BY Time_No DESC"), false))
        return false;
    // out is cleared only after the query opened, so a failed read leaves it as it was.
    out.clear();
    out.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        KuraiDraw d;
        for (int p = 0; p < 6; ++p)
            d.no[static_cast<size_t>(p)] = static_cast<int>(VarNum(rs.value(p)));
        // Only a 1 marks one of the six; the bonus (0) and empty fields do not.
        for (int n = 1; n <= 43; ++n)
            if (VarNum(rs.value(5 + n)) == 1.0)
                d.six |= std::uint64_t{1} << n;
        out.push_back(d);
    }
    rs.close();
    return true;
}

namespace {

const QString kKuraiAction = QStringLiteral("位別属性出現回数テーブル作成");

bool CreateEmpty(DbConnection& cn, const QString& table, const std::vector<jet::JetColumn>& columns)
{
    DB_Table_Drop(cn, table);
    return DB_SQL_Exec(cn, jet::SelectIntoEmpty(table, columns), QString());
}

bool WriteWorkTable(DbConnection& cn, const QString& table, const KuraiColumn& rows)
{
    if (!CreateEmpty(cn, table, {{QStringLiteral("Kurai"), QStringLiteral("TEXT")},
                                 {QStringLiteral("Kuraiw"), QStringLiteral("TEXT")},
                                 {QStringLiteral("wCnt"), QStringLiteral("INTEGER")}}))
        return false;
    if (rows.empty())
        return true;
    DbBatch batch(cn, QStringLiteral("INSERT INTO %1 ( Kurai, Kuraiw, wCnt ) VALUES (?, ?, ?)").arg(table),
                  QString());
    for (const KuraiPattern& r : rows)
        if (!batch.exec({r.kurai, r.kuraiw, r.cnt}))
            return false;
    return true;
}

bool WriteKuraiA_Data(DbConnection& cn, const KuraiTables& t)
{
    std::vector<jet::JetColumn> columns{{QStringLiteral("wNo"), QStringLiteral("INTEGER")}};
    QString names = QStringLiteral("wNo");
    QString marks = QStringLiteral("?");
    // Columns go out as Kurai<k>, Kurai<k>w, wCnt<k> for k = 1 to 16, the same order in which the
    // row loop below appends each column's values.
    for (int k = 1; k <= 16; ++k) {
        const QString kurai = QStringLiteral("Kurai%1").arg(k);
        const QString kuraiw = QStringLiteral("Kurai%1w").arg(k);
        const QString cnt = QStringLiteral("wCnt%1").arg(k);
        columns.push_back({kurai, QStringLiteral("TEXT")});
        columns.push_back({kuraiw, QStringLiteral("TEXT")});
        columns.push_back({cnt, QStringLiteral("INTEGER")});
        names += QStringLiteral(", ") + kurai + QStringLiteral(", ") + kuraiw + QStringLiteral(", ") + cnt;
        marks += QStringLiteral(", ?, ?, ?");
    }
    if (!CreateEmpty(cn, QStringLiteral("KuraiA_Data"), columns))
        return false;
    const int rowCount = t.rowCount();
    if (rowCount == 0)
        return true;
    DbBatch batch(cn, QStringLiteral("INSERT INTO KuraiA_Data ( %1 ) VALUES (%2)").arg(names, marks),
                  QString());
    const KuraiPattern none{QStringLiteral(""), QStringLiteral(""), 0};
    for (int r = 0; r < rowCount; ++r) {
        QVariantList values{r + 1};
        for (const KuraiColumn& col : t.cols) {
            const KuraiPattern& p = static_cast<size_t>(r) < col.size() ? col[static_cast<size_t>(r)] : none;
            values << p.kurai << p.kuraiw << p.cnt;
        }
        if (!batch.exec(values))
            return false;
    }
    return true;
}

bool Building = false;

}  // namespace

bool writeKuraiTables(DbConnection& cn, const KuraiTables& t)
{
    DbTransaction tx(cn, kKuraiAction);
    if (!tx.ok())
        return false;  // a transaction that could not begin has said why, naming the build
    // t.cols[Ods - 1] is column 2 and t.cols[Wa3 + 4 - 1] is index 14, column 15; any failing
    // write returns without reaching commit.
    if (!WriteKuraiA_Data(cn, t) ||
        !WriteWorkTable(cn, QStringLiteral("KuraiA_DataW"), t.cols[Ods - 1]) ||
        !WriteWorkTable(cn, QStringLiteral("KuraiA_DataW2"), t.cols[Wa3 + 4 - 1]))
        return false;
    return tx.commit();  // a refused commit has reported itself, naming the build
}

bool KuraiA_Data_Make(const std::array<std::int16_t, 15>& Sosu_No)
{
    // The check comes before Building is set, so a refused call returns without touching the flag
    // that the running build still owns.
    if (Building) {
        // The running build owns the hourglass; leave the pointer to it.
        MsgBox(QStringLiteral("位別属性出現回数テーブルを作成中です。作成が終わってからやり直してください。"),
               vbExclamation, QStringLiteral("位別属性出現回数テーブル作成"));
        return false;
    }
    Building = true;
    // Done clears the flag on every return path below, including the early failures.
    struct Done {
        ~Done() { Building = false; }
    } done;
    // The hourglass alone: the caller holds its window, if any.
    const BusyWindow hourglass(nullptr);
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    std::vector<KuraiDraw> draws;
    if (!readKuraiDraws(cn, draws))
        return false;
    // DoEvents lets the window repaint between the long steps; it is also how a second call can
    // arrive while Building is set.
    DoEvents();
    const KuraiTables tables = countKuraiPatterns(draws, Sosu_No);
    DoEvents();
    return writeKuraiTables(cn, tables);
}

}  // namespace ruzi
