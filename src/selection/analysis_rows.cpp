/*
 * Turns the picked numbers into the display texts of the selection analysis window. A single
 * analyseNumbers pass supplies every attribute, and each attribute is rendered twice: as the
 * numbers involved and as their positions among the picks. The interval and three-number-set texts
 * are filled only when a history is given.
 */
#include "selection/analysis_rows.h"

#include "core/attributes/attribute_texts.h"

namespace ruzi {

SelectionAnalysisRows selectionAnalysisRows(std::span<const int> picks,
                                              const std::optional<std::array<int, 6>>& previous,
                                              const PeriodHistory* history, int nowTime)
{
    std::optional<PreviousDraw> p;
    if (previous)
        p = PreviousDraw::From(*previous);
    // The same draw serves as both the previous draw and the sum draw, whereas the CSV uses the
    // newest draw and the draw-list draw separately.
    const ComboAttributes a = analyseNumbers(picks, p, p);

    SelectionAnalysisRows r;
    r.caption = QStringLiteral("第%1回　組み合わせ分析").arg(nowTime);
    // Setting the picks is allowed only for exactly six numbers.
    r.okEnabled = picks.size() == 6;
    QStringList numbers;
    for (int n : picks)
        numbers << twoDigits(n);
    r.kumi = QLatin1Char('[') + numbers.join(QLatin1Char('-')) + QLatin1Char(']');
    r.sosu = numberList(picks, a.primes);
    r.sosuKurai = positionPattern(a.primes);
    r.kisu = numberList(picks, a.odds);
    r.kisuKurai = positionPattern(a.odds);
    r.shimo = digitList(a.digits);
    r.shimoKurai = digitPositionGroups(a.digits);
    // runs[0], runs[1] and runs[2] feed 連, １飛 and ２飛 in that order.
    r.ren = runsText(picks, a.runs[0]);
    r.renKurai = runPositionsText(a.runs[0]);
    r.tobi1 = runsText(picks, a.runs[1]);
    r.tobi1Kurai = runPositionsText(a.runs[1]);
    r.tobi2 = runsText(picks, a.runs[2]);
    r.tobi2Kurai = runPositionsText(a.runs[2]);
    r.baisu = pairsText(picks, a.doubles);
    r.baisuKurai = pairPositionsText(a.doubles);
    r.zengo = pairsText(picks, a.swaps);
    r.zengoKurai = pairPositionsText(a.swaps);
    r.cyokuzen = numberList(picks, a.previous);
    r.cyokuzenKurai = positionPattern(a.previous);
    r.slide = numberList(picks, a.slide);
    r.slideKurai = positionPattern(a.slide);
    r.wa1 = numberList(picks, a.wa1Positions());
    r.wa1Kurai = positionPattern(a.wa1Positions());
    r.wa2 = numberList(picks, a.wa2Positions());
    r.wa2Kurai = positionPattern(a.wa2Positions());
    r.wa3 = numberList(picks, a.wa3Positions());
    r.wa3Kurai = positionPattern(a.wa3Positions());
    r.wa4 = numberList(picks, a.wa4Positions());
    r.wa4Kurai = positionPattern(a.wa4Positions());

    // Without a history, kankaku and set3 stay empty.
    if (!history)
        return r;
    QStringList intervals;
    for (int n : picks)
        intervals << intervalEntry(n, history->interval(n, nowTime));
    r.kankaku = intervals.join(QLatin1Char('-'));
    const size_t m = picks.size();
    // Each unordered set of three picks is visited once; six picks give 20 lines.
    for (size_t i = 0; i < m; ++i)
        for (size_t j = i + 1; j < m; ++j)
            for (size_t k = j + 1; k < m; ++k) {
                const TripleCount t = history->triple(picks[i], picks[j], picks[k]);
                const bool newest = t.count > 0 && t.newest == nowTime - 1;
                // The count plus one is right-justified in four characters, e.g. 3 → "   4";
                // right(4) keeps only the last four characters.
                const QString count = (QStringLiteral("    ") + QString::number(t.count + 1)).right(4);
                r.set3 << (newest ? QStringLiteral("●") : QStringLiteral("　")) + twoDigits(picks[i]) +
                              QLatin1Char(',') + twoDigits(picks[j]) + QLatin1Char(',') + twoDigits(picks[k]) +
                              QStringLiteral(" : ") + count;
            }
    return r;
}

}  // namespace ruzi
