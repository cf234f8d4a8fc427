/*
 * Writes the past-draw CSV from one read of the period's draws. Period_Draws_Read fills a vector
 * that is newest first, and Past_Data_Write prints the header, then one line per draw. One
 * PeriodHistory is built from the same vector and shared by every line for the interval lookups.
 * The previous draw of each line is simply the next element of the vector. The read runs in
 * Run_Export's read step and hands back a writer closure that owns the draws.
 */
#include "data_export/past_data_csv.h"

#include "core/attributes/attribute_texts.h"
#include "core/attributes/period_history.h"

#include <memory>

namespace ruzi {

namespace {

// Copies only timeNo, drawn and no into each PeriodDraw; the bonus and set ball play no part in
// the intervals.
PeriodHistory HistoryOf(const std::vector<ExportDraw>& draws)
{
    std::vector<PeriodDraw> period;
    period.reserve(draws.size());
    for (const ExportDraw& d : draws) {
        PeriodDraw p;
        p.timeNo = d.timeNo;
        p.drawn = d.drawn;
        p.no = d.no;
        period.push_back(p);
    }
    return PeriodHistory(std::move(period));
}

}  // namespace

bool Out_Past_Data_Head(CsvWriter& w)
{
    w.text(QStringLiteral("当籤データ")).text(QString()).text(kumiAttrLegend());
    if (!w.endLine())
        return false;
    w.text(QStringLiteral("【回数】")).text(QStringLiteral("【当籤数字】"));
    // These five empty cells plus 【当籤数字】 give six header cells, one over each drawn number.
    for (int i = 0; i < 5; ++i)
        w.text(QString());
    w.text(QStringLiteral("【Ｂ】")).text(QStringLiteral("【セット】"));
    for (const QString& caption : kumiAttrCaptions())
        w.text(caption);
    return w.endLine();
}

bool Out_Past_Data_Line(CsvWriter& w, const ExportDraw& draw, const ExportDraw* previous,
                        const PeriodHistory& history)
{
    w.number(draw.timeNo);
    for (int n : draw.no)
        w.text(twoDigits(n));
    // A null bonus still writes a cell, so every line keeps the same number of columns.
    w.text(draw.bonus.isNull() ? QString() : twoDigits(draw.bonus.toInt()));
    w.value(draw.setBall);

    std::optional<PreviousDraw> prev;
    // The oldest draw has no previous one, so prev stays empty for it.
    if (previous)
        prev = PreviousDraw::From(previous->no);
    const ComboAttributes attrs = analyseNumbers(draw.no, prev, prev);
    for (const QString& cell : kumiAttrTexts(attrs))
        w.text(cell);

    for (int n : draw.no) {
        // When history gives no interval for n, an empty cell keeps the six interval columns
        // aligned.
        const std::optional<int> interval = history.interval(n, draw.timeNo);
        if (interval)
            w.number(*interval);
        else
            w.text(QString());
    }
    w.text(QString());
    return w.endLine();
}

bool Past_Data_Write(CsvWriter& w, const std::vector<ExportDraw>& newestFirst)
{
    if (!Out_Past_Data_Head(w))
        return false;
    const PeriodHistory history = HistoryOf(newestFirst);
    for (size_t i = 0; i < newestFirst.size(); ++i) {
        // Because the vector is newest first, index i + 1 is the next older draw, and the last
        // element gets nullptr.
        const ExportDraw* previous = i + 1 < newestFirst.size() ? &newestFirst[i + 1] : nullptr;
        if (!Out_Past_Data_Line(w, newestFirst[i], previous, history))
            return false;
    }
    return true;
}

CsvOutResult Out_Past_Data(const ExportParams&, const ExportTarget& target)
{
    ExportSteps steps;
    steps.read = [](ExportWriter& out) {
        auto draws = std::make_shared<std::vector<ExportDraw>>();
        if (!Period_Draws_Read(*draws))
            return false;
        // The shared_ptr keeps the draws alive inside the writer after this read lambda returns.
        out = [draws](CsvWriter& w) { return Past_Data_Write(w, *draws); };
        return true;
    };
    return Run_Export(steps, target);
}

}  // namespace ruzi
