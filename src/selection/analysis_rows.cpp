#include "selection/analysis_rows.h"

#include "core/attributes/attribute_texts.h"

namespace ruzi {

SelectionAnalysisRows Selection_Analysis_Rows(std::span<const int> picks,
                                              const std::optional<std::array<int, 6>>& previous,
                                              const PeriodHistory* history, int nowTime)
{
    std::optional<PreviousDraw> p;
    if (previous)
        p = PreviousDraw::From(*previous);
    const ComboAttributes a = Analyse_Numbers(picks, p, p);

    SelectionAnalysisRows r;
    r.caption = QStringLiteral("第%1回　組み合わせ分析").arg(nowTime);
    r.okEnabled = picks.size() == 6;
    QStringList numbers;
    for (int n : picks)
        numbers << Two_Digits(n);
    r.kumi = QLatin1Char('[') + numbers.join(QLatin1Char('-')) + QLatin1Char(']');
    r.sosu = Number_List(picks, a.primes);
    r.sosuKurai = Position_Pattern(a.primes);
    r.kisu = Number_List(picks, a.odds);
    r.kisuKurai = Position_Pattern(a.odds);
    r.shimo = Digit_List(a.digits);
    r.shimoKurai = Digit_Position_Groups(a.digits);
    r.ren = Runs_Text(picks, a.runs[0]);
    r.renKurai = Run_Positions_Text(a.runs[0]);
    r.tobi1 = Runs_Text(picks, a.runs[1]);
    r.tobi1Kurai = Run_Positions_Text(a.runs[1]);
    r.tobi2 = Runs_Text(picks, a.runs[2]);
    r.tobi2Kurai = Run_Positions_Text(a.runs[2]);
    r.baisu = Pairs_Text(picks, a.doubles);
    r.baisuKurai = Pair_Positions_Text(a.doubles);
    r.zengo = Pairs_Text(picks, a.swaps);
    r.zengoKurai = Pair_Positions_Text(a.swaps);
    r.cyokuzen = Number_List(picks, a.previous);
    r.cyokuzenKurai = Position_Pattern(a.previous);
    r.slide = Number_List(picks, a.slide);
    r.slideKurai = Position_Pattern(a.slide);
    r.wa1 = Number_List(picks, a.wa1Positions());
    r.wa1Kurai = Position_Pattern(a.wa1Positions());
    r.wa2 = Number_List(picks, a.wa2Positions());
    r.wa2Kurai = Position_Pattern(a.wa2Positions());
    r.wa3 = Number_List(picks, a.wa3Positions());
    r.wa3Kurai = Position_Pattern(a.wa3Positions());
    r.wa4 = Number_List(picks, a.wa4Positions());
    r.wa4Kurai = Position_Pattern(a.wa4Positions());

    if (!history)
        return r;
    QStringList intervals;
    for (int n : picks)
        intervals << Interval_Entry(n, history->interval(n, nowTime));
    r.kankaku = intervals.join(QLatin1Char('-'));
    const size_t m = picks.size();
    for (size_t i = 0; i < m; ++i)
        for (size_t j = i + 1; j < m; ++j)
            for (size_t k = j + 1; k < m; ++k) {
                const TripleCount t = history->triple(picks[i], picks[j], picks[k]);
                const bool newest = t.count > 0 && t.newest == nowTime - 1;
                const QString count = (QStringLiteral("    ") + QString::number(t.count + 1)).right(4);
                r.set3 << (newest ? QStringLiteral("●") : QStringLiteral("　")) + Two_Digits(picks[i]) +
                              QLatin1Char(',') + Two_Digits(picks[j]) + QLatin1Char(',') + Two_Digits(picks[k]) +
                              QStringLiteral(" : ") + count;
            }
    return r;
}

}  // namespace ruzi
