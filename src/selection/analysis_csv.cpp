#include "selection/analysis_csv.h"

#include "core/attributes/attribute_texts.h"
#include "core/attributes/period_history_sql.h"
#include "core/db/db_access.h"
#include "core/csv/csv_writer.h"
#include "core/globals.h"

#include <algorithm>

namespace ruzi {

namespace {

void Add(NumberMask& m, const NumberGroup& group, int count)
{
    for (int i = 1; i <= count && i < static_cast<int>(group.size()); ++i)
        if (group[static_cast<size_t>(i)] >= 1 && group[static_cast<size_t>(i)] <= 43)
            m |= Number_Bit(group[static_cast<size_t>(i)]);
}

}  // namespace

std::vector<int> Analysis_Candidates()
{
    NumberMask candidates = 0, excluded = 0;
    Add(candidates, Sel_No_TBL1, Sel_No_Cnt1);
    Add(candidates, Sel_No_TBL3, Sel_No_Cnt3);
    Add(excluded, Sel_No_TBL4, Sel_No_Cnt4);
    return Numbers_Of(candidates & ~excluded);
}

bool Analysis_Out(CsvWriter& w, const CandidateAnalysisInput& in)
{
    const std::span<const int> c(in.candidates);
    std::optional<PreviousDraw> hitDraw, sumDraw;
    if (in.newestDraw)
        hitDraw = PreviousDraw::From(*in.newestDraw);
    if (in.drawListDraw)
        sumDraw = PreviousDraw::From(*in.drawListDraw);
    const ComboAttributes a = Analyse_Numbers(c, hitDraw, sumDraw);

    QStringList numbers;
    for (int n : c)
        numbers << Two_Digits(n);
    w.textLine({QStringLiteral("第%1回　予想　軸・その他数字分析").arg(in.nowTime)});
    w.textLine({QStringLiteral("【候補数字】"), numbers.join(QLatin1Char(','))});
    w.textLine({QStringLiteral("【素数】"), Number_List(c, a.primes)});
    w.textLine({QStringLiteral("【奇数】"), Number_List(c, a.odds)});
    w.textLine({QStringLiteral("【下１桁】"), Digit_List(a.digits)});
    w.textLine({QStringLiteral("【倍数】"), Pairs_Text(c, a.doubles)});
    w.textLine({QStringLiteral("【前後入替】"), Pairs_Text(c, a.swaps)});
    w.textLine({QStringLiteral("【直前回】"), Number_List(c, a.previous)});
    w.textLine({QStringLiteral("【スライド】"), Number_List(c, a.slide)});
    w.textLine({QStringLiteral("【和１】"), Number_List(c, a.wa1Positions())});
    w.textLine({QStringLiteral("【和２】"), Number_List(c, a.wa2Positions())});
    w.textLine({QStringLiteral("【和３】"), Number_List(c, a.wa3Positions())});
    w.textLine({QStringLiteral("【和４】"), Number_List(c, a.wa4Positions())});

    QStringList intervals;
    for (int n : c)
        intervals << Interval_Entry(n, in.history ? in.history->interval(n, in.nowTime) : std::nullopt);
    w.textLine({QStringLiteral("【直前間隔】"), intervals.join(QLatin1Char(','))});

    w.textLine({QStringLiteral("【３個数字のセットの過去出現回数】")});
    const int m = static_cast<int>(c.size());
    for (int i = 0; i < m; ++i)
        for (int j = i + 1; j < m; ++j)
            for (int k = j + 1; k < m; ++k) {
                const int x = c[static_cast<size_t>(i)], y = c[static_cast<size_t>(j)], z = c[static_cast<size_t>(k)];
                const TripleCount t = in.history ? in.history->triple(x, y, z) : TripleCount{};
                const bool newest = t.count > 0 && t.newest == in.nowTime - 1;
                w.text(newest ? QStringLiteral("●") : QStringLiteral("　"))
                    .text(Two_Digits(x) + QLatin1Char(',') + Two_Digits(y) + QLatin1Char(',') + Two_Digits(z))
                    .number(t.count + 1)
                    .endLine();
            }
    return w.ok();
}

bool Analysis_Csv_Fill(CsvWriter& w, int nowTime, const std::optional<std::array<int, 6>>& drawListDraw)
{
    CandidateAnalysisInput in;
    in.nowTime = nowTime;
    in.candidates = Analysis_Candidates();
    in.drawListDraw = drawListDraw;
    DbConnection cn;
    if (!Newest_Draw_Read(cn, in.newestDraw))
        return false;
    PeriodHistory history;
    if (!Period_History_Read(cn, history))
        return false;
    in.history = &history;
    return Analysis_Out(w, in);
}

}  // namespace ruzi
