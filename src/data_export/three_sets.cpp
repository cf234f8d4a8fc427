/*
 * Counts the three-number sets of the period's draws and exports them. Three_Sets walks the draws
 * newest first and collects each distinct triple once. It asks a PeriodHistory built from the same
 * draws for each triple's count. The result holds the same sets twice, once in key order and once
 * in count order. Out_3set_Data reads the draws, computes the sets and stores them with
 * Three_Sets_Store. Only after that does it hand Three_Sets_Write to Run_Export, so a failed store
 * stops the export.
 */
#include "data_export/three_sets.h"

#include "core/attributes/attribute_texts.h"
#include "core/attributes/period_history.h"
#include "core/db/db_access.h"
#include "data_export/export_sql.h"
#include "platform/vb_value.h"

#include <algorithm>
#include <map>
#include <memory>

namespace ruzi {

ThreeSets Three_Sets(const std::vector<ExportDraw>& newestFirst)
{
    std::vector<PeriodDraw> period;
    period.reserve(newestFirst.size());
    for (const ExportDraw& d : newestFirst)
        period.push_back(PeriodDraw{d.timeNo, d.no, d.drawn});
    const PeriodHistory history(std::move(period));

    // Keyed by the three numbers; the first draw that holds a set (the newest) marks it.
    std::map<std::array<int, 3>, ThreeSet> sets;
    // newest is true only while the first draw is walked, so only its triples get ●. A triple met
    // again in an older draw is skipped by the count check and keeps its mark.
    bool newest = true;
    for (const ExportDraw& d : newestFirst) {
        const std::vector<int> no = numbersOf(d.drawn);
        // For six drawn numbers the three loops visit 20 triples, taking the indices in the order
        // p < q < r.
        for (size_t p = 0; p < no.size(); ++p)
            for (size_t q = p + 1; q < no.size(); ++q)
                for (size_t r = q + 1; r < no.size(); ++r) {
                    const std::array<int, 3> k{no[p], no[q], no[r]};
                    if (sets.count(k))
                        continue;
                    ThreeSet s;
                    s.mark = newest ? QStringLiteral("●") : QString();
                    s.key = twoDigits(k[0]) + QLatin1Char(',') + twoDigits(k[1]) + QLatin1Char(',') + twoDigits(k[2]);
                    s.cnt = history.triple(k[0], k[1], k[2]).count;
                    sets.emplace(k, s);
                }
        newest = false;
    }
    ThreeSets out;
    // std::map iterates in ascending key order, so byKey comes out sorted by the three numbers.
    for (const auto& [k, s] : sets)
        out.byKey.push_back(s);
    out.byCount = out.byKey;
    // stable_sort keeps key order among equal counts. Two sets counted 3 stay in key order, below
    // a set counted 5.
    std::stable_sort(out.byCount.begin(), out.byCount.end(),
                     [](const ThreeSet& a, const ThreeSet& b) { return a.cnt > b.cnt; });
    return out;
}

bool Three_Sets_Write(CsvWriter& w, const ThreeSets& s)
{
    const QString empty;
    if (!w.textLine({QStringLiteral("３個数字セット別集計")}) ||
        !w.textLine({QStringLiteral("【数字昇順】"), empty, empty, QStringLiteral("【回数降順】"), empty, empty}) ||
        !w.textLine({QStringLiteral("【最新回】"), QStringLiteral("【組合】"), QStringLiteral("【回数】"),
                     QStringLiteral("【最新回】"), QStringLiteral("【組合】"), QStringLiteral("【回数】")}))
        return false;
    const QString mask = QStringLiteral("#,###");
    // Row i pairs the i-th set in key order with the i-th set by count; both vectors have the same
    // length.
    for (size_t i = 0; i < s.byKey.size(); ++i) {
        const ThreeSet& a = s.byKey[i];
        const ThreeSet& b = s.byCount[i];
        w.text(a.mark).text(a.key).text(Format(static_cast<double>(a.cnt), mask));
        w.text(b.mark).text(b.key).text(Format(static_cast<double>(b.cnt), mask)).text(empty);
        if (!w.endLine())
            return false;
    }
    return true;
}

bool Three_Sets_Store(const ThreeSets& s)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    DbTransaction tx(cn, kExportAction);
    if (!tx.ok())
        return false;
    // Both tables are dropped and recreated on every run. 3set_DataW gets the key-order rows.
    // 3set_Data gets the paired rows, numbered from 1, with ATTR3 left empty.
    DB_Table_Drop(cn, QStringLiteral("3set_DataW"));
    DB_Table_Drop(cn, QStringLiteral("3set_Data"));
    if (!DB_SQL_Exec(cn,
                     QStringLiteral("CREATE TABLE \"3set_DataW\" (New TEXT, ATTR TEXT, wCnt INTEGER); "
                                    "CREATE TABLE \"3set_Data\" (wNo INTEGER, New1 TEXT, ATTR1 TEXT, wCnt1 INTEGER, "
                                    "New2 TEXT, ATTR2 TEXT, wCnt2 INTEGER, ATTR3 TEXT)"),
                     QString()))
        return false;
    // Each insert is prepared once and then executed per row.
    DbBatch work(cn, QStringLiteral("INSERT INTO \"3set_DataW\" VALUES (?, ?, ?)"), QString());
    DbBatch ranked(cn, QStringLiteral("INSERT INTO \"3set_Data\" VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), QString());
    for (size_t i = 0; i < s.byKey.size(); ++i) {
        const ThreeSet& a = s.byKey[i];
        const ThreeSet& b = s.byCount[i];
        if (!work.exec({a.mark, a.key, a.cnt}) ||
            !ranked.exec({static_cast<int>(i + 1), a.mark, a.key, a.cnt, b.mark, b.key, b.cnt, QString()}))
            return false;
    }
    return tx.commit();
}

CsvOutResult Out_3set_Data(const ExportParams&, const ExportTarget& target)
{
    ExportSteps steps;
    steps.read = [](ExportWriter& out) {
        std::vector<ExportDraw> draws;
        if (!Period_Draws_Read(draws))
            return false;
        // The sets are stored inside the read step, so the tables are rewritten before the file is
        // written.
        auto sets = std::make_shared<ThreeSets>(Three_Sets(draws));
        if (!Three_Sets_Store(*sets))
            return false;
        out = [sets](CsvWriter& w) { return Three_Sets_Write(w, *sets); };
        return true;
    };
    return Run_Export(steps, target);
}

}  // namespace ruzi
