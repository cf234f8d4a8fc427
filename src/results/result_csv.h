#pragma once
// The CSV exports of the main window's results corner, as records on a CsvWriter, and the
// database reads they need. No windows here (result_exports.h wires the buttons).
//
//   prediction list (cmdResult_OUT)  title "第N回予想組み合わせ",,,legend; 44 header cells;
//                                    one Kumi_Attr_Row per list item (kumi_attr_row.h)
//   number usage (cmdNo)             title "第N回予想組み合わせ使用数字"; "","数字","使用回数";
//                                    43 rows: "●" for a number of the newest draw, the
//                                    number, its use count (the text "0" when unused)
//   past records (cmdResult_Out2)    per draw "第N回　当籤数字 03-11-19-27-33-40 B21 ", then
//                                    per prediction its sequence number, its six numbers
//                                    and how many of them were drawn
//
// Writer functions give false when the writer failed (or, for the rows, the item is not a
// combination); database functions give false after the database layer's message.
#include "core/csv/csv_writer.h"
#include "results/kumi_attr_row.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace ruzi {

class DbConnection;

// --- Prediction list -------------------------------------------------------------------

// `resultTitle`: the caption of lblResult_Title ("第1234回").
bool Result_Out_Head(CsvWriter& w, const QString& resultTitle);
bool Result_Out_Line(CsvWriter& w, const KumiAttrContext& ctx, const QStringList& items, int index);
bool writePredictionList(CsvWriter& w, const QString& resultTitle, const QStringList& items,
                         const KumiAttrContext& ctx);

// What the rows compare against, read once: the newest draw of the period (Q_Data_Disp),
// the draws of the period (Q_past_data). `drawListDraw` is the draw list's first draw; when
// absent the newest draw serves. False after a database failure (shown); `newestFound`
// tells whether the period holds a draw at all.
bool readKumiAttrContext(int nowTime, const std::optional<std::array<int, 6>>& drawListDraw,
                         KumiAttrContext& ctx, PeriodHistory& history, bool& newestFound);

// --- Number usage ----------------------------------------------------------------------

// Use count per number of the prediction list (numbers no item uses are absent).
using NumberUsage = std::map<int, long long>;

bool Result_No_Out_Head(CsvWriter& w, const QString& resultTitle);
// The 43 rows.
bool writeNumberUsageRows(CsvWriter& w, const NumberUsage& usage, const std::array<int, 6>& newest);

// Fills the work table Result_Data_W with the items' numbers (dropped and re-created,
// left in the database), replaces the saved queries Q_now_result_data1 to 6,
// Q_now_result_dataw1 and Q_now_result_data_sum, and reads the sum.
bool buildNumberUsage(DbConnection& cn, const QStringList& items, NumberUsage& out);

// --- Past records ----------------------------------------------------------------------

// One row of the past-records grid.
struct PastRecordRow {
    QString drawText;             // column 0: "1234回"
    std::array<QString, 6> no;    // columns 1 to 6, two digits
    int hits = 0;                 // numbers shown as drawn (red)
};

// The draw line of `drawText`'s draw, read from past_data. False when the draw is missing
// (after the database layer's empty-result message for "Past_Data") or on a failure.
bool Result2_Out_Head(CsvWriter& w, DbConnection& cn, const QString& drawText);
bool Result2_Out_Line(CsvWriter& w, const PastRecordRow& row, int seq);
// Every row `next` gives, one at a time (false: no more), under the head of its draw:
// the rows are written as they are read, never gathered.
bool writePastRecords(CsvWriter& w, DbConnection& cn, const std::function<bool(PastRecordRow&)>& next);

}  // namespace ruzi
