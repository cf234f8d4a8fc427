/*
 * Produces kinds 9 and 10 through Run: the prepare step rebuilds Kurai_Data and its summing query,
 * with or without a position filter. The read step loads Q_Kurai_Data into shared rows, and the
 * writer closure emits the title, the header and the rows from those same rows.
 */
#include "data_export/kurai_data.h"

#include "data_export/kurai_data_sql.h"
#include "platform/vb_value.h"

#include <memory>

namespace ruzi {

namespace {

// The rows are shared between the read step and the writer closure it creates.
CsvOutResult Run(const ExportTarget& target, const std::optional<std::pair<int, int>>& filter, const QString& title)
{
    auto rows = std::make_shared<std::vector<CountRow>>();
    ExportSteps steps;
    steps.prepare = [filter] { return Kurai_Data_Build(filter); };
    steps.read = [rows, title](ExportWriter& out) {
        if (!Kurai_Data_Read(*rows))
            return false;
        out = [rows, title](CsvWriter& w) { return Kurai_Data_Write(w, title, *rows); };
        return true;
    };
    return Run_Export(steps, target);
}

}  // namespace

QString Kurai_Data_Title(const std::optional<std::pair<QString, QString>>& chosen)
{
    if (!chosen)
        return QStringLiteral("数位別出現回数1");
    // The position is used as typed, and the number goes through Val and the "00" format, so "7"
    // becomes "07".
    return QStringLiteral("第") + chosen->first + QStringLiteral("位　[") + Format(Val(chosen->second), QStringLiteral("00")) +
           QStringLiteral("]　の時の各数位別数字出現回数");
}

bool Kurai_Data_Write(CsvWriter& w, const QString& title, const std::vector<CountRow>& rows)
{
    // Write_Gap_Free is given the range 1 to 43 and seven counts: the six positions and 計.
    return w.textLine({title}) &&
           w.textLine({QStringLiteral("数字"), QStringLiteral("第１位"), QStringLiteral("第２位"), QStringLiteral("第３位"),
                       QStringLiteral("第４位"), QStringLiteral("第５位"), QStringLiteral("第６位"), QStringLiteral("計")}) &&
           Write_Gap_Free(w, rows, 1, 43, 7);
}

CsvOutResult Out_Kurai_Data(const ExportParams&, const ExportTarget& target)
{
    return Run(target, std::nullopt, Kurai_Data_Title(std::nullopt));
}

CsvOutResult Out_Kurai_Data2(const ExportParams& p, const ExportTarget& target)
{
    // Val truncates the typed position and number to integers, and Kurai_Data_Build checks that
    // the position lies in 1 to 6.
    const std::pair<int, int> filter{static_cast<int>(Val(p.kurai)), static_cast<int>(Val(p.no))};
    return Run(target, filter, Kurai_Data_Title(std::pair{p.kurai, p.no}));
}

}  // namespace ruzi
