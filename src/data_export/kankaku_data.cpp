/*
 * Builds kind 2: for each number from 1 to 43, its counts in each stage plus gap and run
 * statistics over the span covered by the stages. The prepare step of Out_Kankaku_Data reads the
 * reference draw, which is the first stage's start, reads the span's draws, counts them with
 * Kankaku_Count and stores the rows in number order. The read step then reorders the same rows
 * with Kankaku_Order and returns a writer for the header and the lines. Both steps share `built`,
 * so prepare must run before read, and the table keeps number order while the file uses the sorted
 * order.
 */
#include "data_export/kankaku_data.h"

#include "core/input/rounding.h"
#include "data_export/kankaku_data_sql.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <algorithm>
#include <memory>

namespace ruzi {

int KankakuRow::total() const
{
    int sum = 0;
    for (int c : cnt)
        sum += c;
    return sum;
}

// Stage i covers draws end[i] to start[i]. The span runs from the first stage's start down to the
// last stage's end, and the draws are sorted newest first so that the gap and run logic walks
// backwards in time.
std::vector<KankakuRow> Kankaku_Count(const StagePlan& stages, const std::vector<ExportDraw>& span)
{
    const int k = stages.count();
    std::vector<KankakuRow> rows;
    if (k == 0)
        return rows;
    const int newest = stages.start.front();
    const int oldest = stages.end.back();

    std::vector<const ExportDraw*> draws;
    for (const ExportDraw& d : span)
        if (d.timeNo >= oldest && d.timeNo <= newest)
            draws.push_back(&d);
    std::sort(draws.begin(), draws.end(),
              [](const ExportDraw* a, const ExportDraw* b) { return a->timeNo > b->timeNo; });

    rows.reserve(43);
    for (int n = 1; n <= 43; ++n) {
        KankakuRow r;
        r.no = n;
        r.cnt.assign(static_cast<size_t>(k), 0);
        int appearances = 0;
        int previous = newest + 1;   // the gap before the newest appearance counts the reference draw
        int previousRun = 0;         // so that the newest appearance never continues a run
        bool inRun = false;
        for (const ExportDraw* d : draws) {
            if (!(d->drawn & numberBit(n)))
                continue;
            const int t = d->timeNo;
            ++appearances;
            // This is the number of draws strictly between two appearances. For example, with
            // newest 100 and the first appearance at 97, it gives 101−97−1 = 3 (draws 100, 99 and
            // 98), and a next appearance at 90 gives 6.
            r.longest = std::max(r.longest, previous - t - 1);
            previous = t;
            // An appearance exactly one draw before the previous one extends a run, and a run is
            // counted once, on its second draw. For example, appearances at 50, 49 and 48 give one
            // run, and a later appearance at 45 ends it.
            if (t == previousRun - 1) {
                if (!inRun) {
                    ++r.runs;
                    inRun = true;
                }
            } else {
                inRun = false;
            }
            previousRun = t;
            // When stages overlap, one draw can count in several of them. newTime takes the first
            // in-stage appearance, which is the newest one because of the sort. An appearance in
            // the span that lies in no stage does not set newTime.
            for (int i = 0; i < k; ++i) {
                if (stages.end[static_cast<size_t>(i)] <= t && t <= stages.start[static_cast<size_t>(i)]) {
                    ++r.cnt[static_cast<size_t>(i)];
                    if (r.newTime == 0)
                        r.newTime = t;
                }
            }
        }
        // This is the trailing gap down to the oldest draw. With no appearance at all it covers
        // the whole span; for example, newest 100 and oldest 81 give 101−81 = 20.
        r.longest = std::max(r.longest, previous - oldest);
        // appearances counts every appearance in the span, whether or not it falls in a stage. For
        // example, a total of 20 with 3 appearances gives 6.67, which Shisya_Gonyu turns into 7.
        r.avr = appearances == 0 ? 0
                                 : static_cast<int>(Shisya_Gonyu(static_cast<double>(stages.total) / appearances));
        // For example, newest 100 with newTime 97 gives 3.
        r.cyokin = r.newTime == 0 ? stages.total : newest - r.newTime;
        rows.push_back(std::move(r));
    }
    return rows;
}

void Kankaku_Order(std::vector<KankakuRow>& rows)
{
    // Compares the stage count vectors element by element, so stage A decides first, then B, and
    // so on. The final number tie-break makes the order complete.
    std::stable_sort(rows.begin(), rows.end(), [](const KankakuRow& a, const KankakuRow& b) {
        if (a.cnt != b.cnt)
            return std::lexicographical_compare(a.cnt.begin(), a.cnt.end(), b.cnt.begin(), b.cnt.end());
        return a.no < b.no;
    });
}

bool Out_Kankaku_Data_Head(CsvWriter& w, const QString& timeNoText, const ExportDraw& reference,
                           const StagePlan& stages)
{
    QStringList numbers;
    for (int n : reference.no)
        numbers << QString::number(n);
    w.text(QStringLiteral("■第【") + timeNoText + QStringLiteral("回】 当籤数字:") + numbers.join(QLatin1Char(' ')));
    if (!w.endLine())
        return false;
    w.text(QStringLiteral("最新回:") + timeNoText + QStringLiteral("回  直近") + QString::number(stages.total) +
           QStringLiteral("回までで集計"));
    if (!w.endLine())
        return false;

    // The third line starts with two empty cells, followed by one letter-and-interval caption per
    // stage and then five empty cells.
    static const QString kNames = QStringLiteral("ABCDEFGHIJ");
    w.text(QString()).text(QString());
    for (int i = 0; i < stages.count(); ++i)
        w.text(kNames.at(i) + QLatin1Char('(') + QString::number(stages.interval[static_cast<size_t>(i)]) +
               QStringLiteral("回)"));
    for (int i = 0; i < 5; ++i)
        w.text(QString());
    if (!w.endLine())
        return false;

    w.text(QString()).text(QStringLiteral("番号"));
    // Each stage column is headed by its oldest draw, such as "～81".
    for (int i = 0; i < stages.count(); ++i)
        w.text(QStringLiteral("～") + QString::number(stages.end[static_cast<size_t>(i)]));
    for (const char* caption : {"合計", "最新回", "平均", "直近", "最長", "2週"})
        w.text(QString::fromUtf8(caption));
    return w.endLine();
}

bool Out_Kankaku_Data_Line(CsvWriter& w, const KankakuRow& row, const ExportDraw& reference)
{
    // The ● mark flags a number that is among the reference draw's six numbers.
    const bool drawn = std::find(reference.no.begin(), reference.no.end(), row.no) != reference.no.end();
    w.text(drawn ? QStringLiteral("●") : QString());
    w.number(row.no);
    for (int c : row.cnt)
        w.number(c);
    w.number(row.total());
    // A number with no in-stage appearance gets an empty cell rather than 0.
    if (row.newTime == 0)
        w.text(QString());
    else
        w.number(row.newTime);
    // The runs count fills the last column, headed 2週.
    w.number(row.avr).number(row.cyokin).number(row.longest).number(row.runs);
    return w.endLine();
}

QString Missing_Draw_Message(int timeNo)
{
    return QStringLiteral("第%1回の当籤データがありません！正しく設定してください！").arg(timeNo);
}

CsvOutResult Out_Kankaku_Data(const ExportParams& p, const ExportTarget& target)
{
    struct Built {
        ExportDraw reference;
        std::vector<KankakuRow> rows;
    };
    auto built = std::make_shared<Built>();
    // The stages and the draw text are copied into each lambda by value, and only the rows go
    // through `built`.
    const StagePlan stages = p.stages;
    const QString timeNoText = p.timeNo;

    ExportSteps steps;
    steps.prepare = [built, stages, timeNoText]() {
        // With no stages, the step stops without any message.
        if (stages.count() == 0)
            return false;
        std::optional<ExportDraw> reference;
        if (!Draw_Read(stages.start.front(), reference))
            return false;
        // Draw_Read succeeding with an empty result means the reference draw is absent, and only
        // this case shows the message.
        if (!reference) {
            MsgBox(Missing_Draw_Message(stages.start.front()), vbExclamation, QStringLiteral("入力データエラー"));
            return false;
        }
        std::vector<ExportDraw> span;
        if (!Span_Draws_Read(stages.end.back(), stages.start.front(), span))
            return false;
        built->reference = *reference;
        built->rows = Kankaku_Count(stages, span);
        return Kankaku_Data_Store(stages, built->rows);
    };
    steps.read = [built, stages, timeNoText](ExportWriter& out) {
        Kankaku_Order(built->rows);
        out = [built, stages, timeNoText](CsvWriter& w) {
            if (!Out_Kankaku_Data_Head(w, timeNoText, built->reference, stages))
                return false;
            for (const KankakuRow& r : built->rows)
                if (!Out_Kankaku_Data_Line(w, r, built->reference))
                    return false;
            return true;
        };
        return true;
    };
    return Run_Export(steps, target);
}

}  // namespace ruzi
