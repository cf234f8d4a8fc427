#pragma once
// The stored predictions (table result_data): the next draw number, the records of
// earlier draws with the numbers their draw hit, the records of the coming draw, and the
// replacement of the coming draw's records by the prediction list, and the deletion of
// the records of old draws. No windows here.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace ruzi {

class DbConnection;

// How a predicted number fared in its draw.
enum class Hit : std::uint8_t { None, Main, Bonus };

// One stored prediction for an earlier draw (read through PastRecordRows).
struct PastRecord {
    std::int32_t timeNo = 0;
    std::int32_t seq = 0;
    std::array<int, 6> no{};
    QString result;            // the column result as text ("" for NULL)
    bool drawKnown = false;    // the predicted draw is in past_data
    std::array<Hit, 6> hit{};  // all None when the draw is not known
};

// Replaces the saved queries Q_Max_Time, Q_past_result_data and Q_now_result_data and
// reads Now_Time. False after a database failure (shown); Now_Time keeps the value of
// the last successful read.
bool buildResultQueries(DbConnection& cn);
// The Kumi_Key texts of the records of Now_Time, by SEQ. False after a failure (shown).
bool readNowRecords(DbConnection& cn, QStringList& out);

// The six numbers of a prediction-list item: the parts between "-", each read as a
// number (a part that is not one gives 0); parts after the sixth are ignored. False when
// the item has fewer than six parts.
bool kumiKeyNumbers(const QString& item, std::array<int, 6>& out);
// The statement text the old program built for one item, shown when the save fails:
// "INSERT INTO result_data ( Time_No, SEQ, TNo1, ... ) SELECT 1234, 1,1,5,12,23,34,43".
QString resultInsertText(std::int32_t timeNo, int seq, const std::array<int, 6>& no);

// Replaces the records of `timeNo` by `items` (SEQ 1..n in list order) inside one
// transaction on `cn`. On failure the transaction is rolled back, the database layer has
// shown its message when a statement failed, and `lastStatement` holds the text of the
// insert built last ("" when none was built).
bool replaceResultData(DbConnection& cn, std::int32_t timeNo, const QStringList& items,
                         QString& lastStatement);

// What the draw number typed for the deletion of old records amounts to.
enum class OldRecordEntry {
    Ok,              // a draw before the coming one
    NotNumber,       // empty, or anything but the digits 0 to 9
    ReachesNowTime,  // at or beyond the coming draw: its predictions would go too
};
// Reads the typed draw number: digits only, below `nowTime`. `timeNo` gets the number
// when the result is Ok.
OldRecordEntry checkOldRecordEntry(const QString& text, std::int32_t nowTime, std::int32_t& timeNo);
// The message for an entry that is not Ok (title "入力データエラー").
QString oldRecordEntryMessage(OldRecordEntry entry, std::int32_t nowTime);

// Deletes every record of draws up to and including `timeNo`. False after a failure
// (shown with the step name "過去記録削除"); nothing is deleted then.
bool deleteResultsUpTo(DbConnection& cn, std::int32_t timeNo);

}  // namespace ruzi
