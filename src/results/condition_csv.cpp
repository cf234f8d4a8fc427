/*
 * Writes the condition summary CSV of a result list and runs its export. writeConditionCsv streams
 * the blocks in file order and returns false at the first line the writer fails to end.
 * exportConditionCsv checks the survivor limit, asks for the path and reads the draw context. Only
 * then does it let writeCsvFile create the file and call writeConditionCsv on it.
 */
#include "results/condition_csv.h"

#include "condition_model/condition_summary.h"
#include "core/attributes/attribute_texts.h"
#include "core/busy_window.h"
#include "core/csv/csv_out_frame.h"
#include "core/globals.h"
#include "generator/prediction_run.h"
#include "platform/ui_service.h"
#include "results/result_csv.h"

namespace ruzi {

bool writeConditionCsv(CsvWriter& w, const ConditionSet& snapshot, const QStringList& groupTexts,
                       const std::vector<NumberMask>& survivors, const std::vector<bool>& checked,
                       const KumiAttrContext& ctx)
{
    w.text(QStringLiteral("設定条件")).empty().text(kumiAttrLegend());
    if (!w.endLine())
        return false;
    const QString groupTitles[] = {QStringLiteral("【候補数字】"), QStringLiteral("【軸数字】"),
                                   QStringLiteral("【連数字】"), QStringLiteral("【削除数字】")};
    // QStringList::value gives an empty string past the end, so fewer than four texts still yield
    // four title lines.
    for (int g = 0; g < 4; ++g)
        if (!w.textLine({groupTitles[g] + groupTexts.value(g)}))
            return false;
    if (!w.textLine({QStringLiteral("【条件】")}))
        return false;
    for (const QString& line : conditionSummary(snapshot))
        if (!w.textLine({line}))
            return false;

    QStringList header{QStringLiteral("【選択組み合わせ数】") + QString::number(survivors.size()) +
                       QStringLiteral("組")};
    QStringList captions = kumiAttrCaptions();
    // Removing index 7 shifts the 位 caption into index 7, so the same index drops both;
    // kumiAttrSummaryRow skips the matching cells 7 and 8.
    captions.removeAt(7);  // 【奇数】
    captions.removeAt(7);  // and its 位
    header << captions;
    if (!w.textLine(header))
        return false;

    for (std::size_t i = 0; i < survivors.size(); ++i)
        if (!kumiAttrSummaryRow(w, ctx, Kumi_Key(survivors[i]), i < checked.size() && checked[i]))
            return false;
    return true;
}

bool exportConditionCsv(const ConditionSet& snapshot, const QStringList& groupTexts,
                          const std::vector<NumberMask>& survivors, const std::vector<bool>& checked,
                          QWidget* parent)
{
    // The limit is checked before the file dialog, so a refused list never asks for a path.
    if (survivors.size() > kMaxSelectableSurvivors) {
        MsgBox(QStringLiteral("予想組み合わせ数が32767を超えているので、選択できません！"), vbExclamation,
               QStringLiteral("入力エラー"));
        return false;
    }
    const QString path = askCsvFile(QStringLiteral("予想数字"));
    if (path.isEmpty())
        return false;

    // The draws are read before the file is made: a database failure (already shown)
    // leaves no file and needs no message of the export's own.
    KumiAttrContext ctx;
    PeriodHistory history;
    bool newestFound = false;
    // The lambda scopes the BusyWindow to the read alone, so it is gone before writeCsvFile
    // starts.
    const bool read = [&] {
        const BusyWindow busy(parent);
        return readKumiAttrContext(Now_Time, std::nullopt, ctx, history, newestFound);
    }();
    if (!read)
        return false;
    return writeCsvFile(path, parent, [&](CsvWriter& w) {
        return writeConditionCsv(w, snapshot, groupTexts, survivors, checked, ctx);
    });
}

}  // namespace ruzi
