/*
 * Counts, for each draw of the period, nine small attributes taken from analyseNumbers. It ranks
 * each attribute's values 0..6 by how many draws gave them. Out_ATTR_Data reads the draws, tallies
 * them and stores both work tables inside the read step of Run_Export. The tallies are kept in a
 * shared object that the CSV writer step later renders as a title, headers and seven ranked rows.
 */
#include "data_export/attr_data.h"

#include "core/attributes/combo_attributes.h"
#include "core/db/db_access.h"
#include "data_export/export_sql.h"
#include "platform/vb_value.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <numeric>

namespace ruzi {

namespace {

// Group attributes (下一桁, 連, １飛, ２飛, ３連続) are labelled 組, the others 個.
constexpr std::array<bool, 9> kGroup{false, false, true, true, true, true, true, false, false};

// Every value label stored in the tables takes this form, e.g. 3 becomes "3個", whether or not the
// attribute is a group attribute.
QString StoredLabel(int value) { return QString::number(value) + QStringLiteral("個"); }

}  // namespace

AttrTallies Attr_Tallies(const std::vector<ExportDraw>& newestFirst)
{
    AttrTallies t{};
    // The list is newest first, so index i + 1 is the draw just before draw i; the oldest draw has
    // no previous one.
    for (size_t i = 0; i < newestFirst.size(); ++i) {
        const ExportDraw& d = newestFirst[i];
        std::optional<PreviousDraw> prev;
        if (i + 1 < newestFirst.size())
            prev = PreviousDraw::From(newestFirst[i + 1].no);
        const ComboAttributes a = analyseNumbers(d.no, prev, std::nullopt);
        int threes = 0;
        // A run whose last and first numbers differ by at least 2 covers three or more numbers:
        // 4..6 counts here, 4..5 does not.
        for (const Run& r : a.runs[0])
            if (r.last - r.first >= 2)
                ++threes;
        const std::array<int, 7> values{std::popcount(a.primes),          std::popcount(a.odds),
                                         static_cast<int>(a.digits.size()), static_cast<int>(a.runs[0].size()),
                                         static_cast<int>(a.runs[1].size()), static_cast<int>(a.runs[2].size()),
                                         threes};
        // Each value indexes a seven-slot row directly, so it must lie in 0..6; six numbers per
        // draw keep every count there.
        for (size_t k = 0; k < 7; ++k)
            ++t[k][static_cast<size_t>(values[k])];
        // Attributes 8 and 9 need a previous draw, so the oldest draw adds to the first seven rows
        // only.
        if (prev) {
            ++t[7][static_cast<size_t>(std::popcount(a.previous))];
            ++t[8][static_cast<size_t>(std::popcount(a.slide))];
        }
    }
    return t;
}

AttrRanking Attr_Ranking(const AttrTallies& t)
{
    AttrRanking r{};
    for (size_t k = 0; k < 9; ++k) {
        std::iota(r[k].begin(), r[k].end(), 0);
        // stable_sort on an ascending iota keeps the smaller value first on ties; for tallies
        // {3,5,5,0,0,0,0} the ranking starts 1, 2, 0.
        std::stable_sort(r[k].begin(), r[k].end(), [&t, k](int a, int b) {
            return t[k][static_cast<size_t>(a)] > t[k][static_cast<size_t>(b)];
        });
    }
    return r;
}

bool ATTR_Data_Write(CsvWriter& w, const AttrTallies& t)
{
    // Every step stops at the first failed line, and the writer's result is passed back so the
    // frame can abandon the whole file.
    if (!w.textLine({QStringLiteral("属性別集計（素数・奇数・下一桁・連・１飛・２飛・３連続・直前回・スライド）")}))
        return false;
    for (const char* c : {"【素数】", "【奇数】", "【下一桁】", "【連】", "【１飛】", "【２飛】", "【３連続】", "【直前回】",
                          "【スライド】"})
        w.text(QString::fromUtf8(c)).text(QString());
    if (!w.endLine())
        return false;
    // Each attribute takes two columns: its value label and its count.
    for (bool group : kGroup)
        w.text(group ? QStringLiteral("【組数】") : QStringLiteral("【個数】")).text(QStringLiteral("【回数】"));
    if (!w.endLine())
        return false;
    const AttrRanking r = Attr_Ranking(t);
    // Row `rank` shows, for each attribute side by side, the value at that rank and the number of
    // draws that gave it.
    for (size_t rank = 0; rank < 7; ++rank) {
        for (size_t k = 0; k < 9; ++k) {
            const int value = r[k][rank];
            const long long count = t[k][static_cast<size_t>(value)];
            QString label;
            // A value no draw gave is shown with an empty label but still with its count column.
            if (count != 0)
                label = kGroup[k] ? QString::number(value) + QStringLiteral("組") : StoredLabel(value);
            w.text(label).text(Format(static_cast<double>(count), QStringLiteral("#,###")));
        }
        if (!w.endLine())
            return false;
    }
    return true;
}

bool ATTR_Data_Store(const AttrTallies& t)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    // Both tables are dropped, re-created and filled inside this one transaction; any early return
    // leaves it uncommitted.
    DbTransaction tx(cn, kExportAction);
    if (!tx.ok())
        return false;
    // ATTR_DataW holds only the slide tally (attribute 9), in value order 0個..6個 rather than
    // ranked.
    DB_Table_Drop(cn, QStringLiteral("ATTR_DataW"));
    if (!DB_SQL_Exec(cn, QStringLiteral("CREATE TABLE ATTR_DataW (ATTR TEXT, wCnt INTEGER)"), QString()))
        return false;
    {
        // The scope closes this batch before the second table is dropped and created on the same
        // connection.
        DbBatch batch(cn, QStringLiteral("INSERT INTO ATTR_DataW (ATTR, wCnt) VALUES (?, ?)"), QString());
        for (int v = 0; v < 7; ++v)
            if (!batch.exec({StoredLabel(v), t[8][static_cast<size_t>(v)]}))
                return false;
    }
    DB_Table_Drop(cn, QStringLiteral("ATTR_Data"));
    QString create = QStringLiteral("CREATE TABLE ATTR_Data (wNo INTEGER");
    for (int k = 1; k <= 9; ++k)
        create += QStringLiteral(", ATTR%1 TEXT, wCnt%1 INTEGER").arg(k);
    if (!DB_SQL_Exec(cn, create + QLatin1Char(')'), QString()))
        return false;
    // The 19 placeholders are the rank (wNo) plus a label and a count for each of the nine
    // attributes.
    DbBatch batch(cn, QStringLiteral("INSERT INTO ATTR_Data VALUES (?%1)").arg(QStringLiteral(", ?").repeated(18)),
                  QString());
    const AttrRanking r = Attr_Ranking(t);
    for (size_t rank = 0; rank < 7; ++rank) {
        // wNo is the rank, 0 for the most frequent value.
        QVariantList v{static_cast<int>(rank)};
        for (size_t k = 0; k < 9; ++k)
            v << StoredLabel(r[k][rank]) << t[k][static_cast<size_t>(r[k][rank])];
        if (!batch.exec(v))
            return false;
    }
    return tx.commit();
}

CsvOutResult Out_ATTR_Data(const ExportParams&, const ExportTarget& target)
{
    ExportSteps steps;
    steps.read = [](ExportWriter& out) {
        std::vector<ExportDraw> draws;
        if (!Period_Draws_Read(draws))
            return false;
        // The tallies are shared so that the writer lambda, copied into a std::function, keeps
        // them alive after the read step returns.
        auto tallies = std::make_shared<AttrTallies>(Attr_Tallies(draws));
        if (!ATTR_Data_Store(*tallies))
            return false;
        // The writer only renders what was counted here; the file is opened and written by
        // Run_Export afterwards.
        out = [tallies](CsvWriter& w) { return ATTR_Data_Write(w, *tallies); };
        return true;
    };
    return Run_Export(steps, target);
}

}  // namespace ruzi
