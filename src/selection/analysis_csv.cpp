/*
 * Builds the candidate analysis CSV from the candidate numbers, two reference draws and the
 * period's history. analysisCsvFill gathers the inputs: candidates from the selection tables, the
 * newest draw and the period from the database, and the draw-list draw from the caller. It packs
 * them into a CandidateAnalysisInput and passes it to Analysis_Out, which only formats and writes
 * and reads nothing itself. The history pointer refers to a local of analysisCsvFill, so that
 * input is valid only for the duration of the call.
 */
#include "selection/analysis_csv.h"

#include "core/attributes/attribute_texts.h"
#include "core/attributes/period_history_sql.h"
#include "core/db/db_access.h"
#include "core/csv/csv_writer.h"
#include "core/globals.h"

#include <algorithm>

namespace ruzi {

namespace {

// Entries are read from index 1 (index 0 is never read) up to `count` or the group's end,
// whichever comes first. Values outside 1..43, such as an unused 0, are skipped; for example {_,
// 5, 0, 12} with count 5 sets the bits of 5 and 12.
void addGroup(NumberMask& m, const NumberGroup& group, int count)
{
    for (int i = 1; i <= count && i < static_cast<int>(group.size()); ++i)
        if (group[static_cast<size_t>(i)] >= 1 && group[static_cast<size_t>(i)] <= 43)
            m |= numberBit(group[static_cast<size_t>(i)]);
}

}  // namespace

std::vector<int> analysisCandidates()
{
    NumberMask candidates = 0, excluded = 0;
    addGroup(candidates, Sel_No_TBL1, Sel_No_Cnt1);
    addGroup(candidates, Sel_No_TBL3, Sel_No_Cnt3);
    addGroup(excluded, Sel_No_TBL4, Sel_No_Cnt4);
    // The exclusion is applied after both groups are merged, so a number in TBL4 is dropped even
    // when TBL1 or TBL3 also holds it. A number found in both TBL1 and TBL3 is one bit, so it
    // appears once.
    return numbersOf(candidates & ~excluded);
}

bool Analysis_Out(CsvWriter& w, const CandidateAnalysisInput& in)
{
    const std::span<const int> c(in.candidates);
    // Either draw may be missing, and analyseNumbers then receives an empty optional for it.
    std::optional<PreviousDraw> hitDraw, sumDraw;
    if (in.newestDraw)
        hitDraw = PreviousDraw::From(*in.newestDraw);
    if (in.drawListDraw)
        sumDraw = PreviousDraw::From(*in.drawListDraw);
    const ComboAttributes a = analyseNumbers(c, hitDraw, sumDraw);

    QStringList numbers;
    for (int n : c)
        numbers << twoDigits(n);
    w.textLine({QStringLiteral("第%1回　予想　軸・その他数字分析").arg(in.nowTime)});
    w.textLine({QStringLiteral("【候補数字】"), numbers.join(QLatin1Char(','))});
    w.textLine({QStringLiteral("【素数】"), numberList(c, a.primes)});
    w.textLine({QStringLiteral("【奇数】"), numberList(c, a.odds)});
    w.textLine({QStringLiteral("【下１桁】"), digitList(a.digits)});
    w.textLine({QStringLiteral("【倍数】"), pairsText(c, a.doubles)});
    w.textLine({QStringLiteral("【前後入替】"), pairsText(c, a.swaps)});
    w.textLine({QStringLiteral("【直前回】"), numberList(c, a.previous)});
    w.textLine({QStringLiteral("【スライド】"), numberList(c, a.slide)});
    w.textLine({QStringLiteral("【和１】"), numberList(c, a.wa1Positions())});
    w.textLine({QStringLiteral("【和２】"), numberList(c, a.wa2Positions())});
    w.textLine({QStringLiteral("【和３】"), numberList(c, a.wa3Positions())});
    w.textLine({QStringLiteral("【和４】"), numberList(c, a.wa4Positions())});

    QStringList intervals;
    for (int n : c)
        intervals << intervalEntry(n, in.history ? in.history->interval(n, in.nowTime) : std::nullopt);
    w.textLine({QStringLiteral("【直前間隔】"), intervals.join(QLatin1Char(','))});

    w.textLine({QStringLiteral("【３個数字のセットの過去出現回数】")});
    const int m = static_cast<int>(c.size());
    // The i<j<k loops visit each unordered set once, in candidate order: m candidates give
    // m(m−1)(m−2)/6 records, for example 10 → 120, and fewer than three candidates give none.
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j)
            for (int k = j + 1; k < m; ++k) {
                const int x = c[static_cast<size_t>(i)], y = c[static_cast<size_t>(j)], z = c[static_cast<size_t>(k)];
                const TripleCount t = in.history ? in.history->triple(x, y, z) : TripleCount{};
                // "●" marks a set last seen in the draw just before this one: with nowTime 1500, a
                // newest of 1499 is marked.
                const bool newest = t.count > 0 && t.newest == in.nowTime - 1;
                // The count written is one more than the history's count, so a triple count of 3
                // is written as 4.
                w.text(newest ? QStringLiteral("●") : QStringLiteral("　"))
                    .text(twoDigits(x) + QLatin1Char(',') + twoDigits(y) + QLatin1Char(',') + twoDigits(z))
                    .number(t.count + 1)
                    .endLine();
            }
    // The individual text calls are not checked; a writer failure is reported only here, after all
    // records.
    return w.ok();
}

bool analysisCsvFill(CsvWriter& w, int nowTime, const std::optional<std::array<int, 6>>& drawListDraw)
{
    CandidateAnalysisInput in;
    in.nowTime = nowTime;
    in.candidates = analysisCandidates();
    in.drawListDraw = drawListDraw;
    DbConnection cn;
    // A database failure returns before anything is written.
    if (!readNewestDraw(cn, in.newestDraw))
        return false;
    PeriodHistory history;
    if (!readPeriodHistory(cn, history))
        return false;
    in.history = &history;
    return Analysis_Out(w, in);
}

}  // namespace ruzi
