/*
 * Keeps the stored predictions in result_data. buildResultQueries works out Now_Time from the
 * largest draw in past_data and rebuilds the saved queries for the records before that draw and at
 * it; readNowRecords reads the second of these, so it has to follow a rebuild whenever the history
 * changes. The prediction list goes back as rows through replaceResultData, with kumiKeyNumbers
 * splitting each Kumi_Key. A draw number typed for old-record deletion is checked by
 * checkOldRecordEntry before deleteResultsUpTo removes rows.
 */
#include "results/result_store.h"

#include "core/db/db_access.h"
#include "core/globals.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <QVariant>

namespace ruzi {

namespace {

// Every column of result_data and the Kumi_Key of the record as TNo.
QString ResultHead()
{
    // The Kumi_Key is rebuilt from the six columns with two-digit padding, so 1,5,12,23,34,43
    // reads "01-05-12-23-34-43", the same form the prediction list holds.
    return QStringLiteral(
        "SELECT *, printf('%02d',TNo1) || '-' || printf('%02d',TNo2) || '-' || "
        "printf('%02d',TNo3) || '-' || printf('%02d',TNo4) || '-' || printf('%02d',TNo5) || '-' || "
        "printf('%02d',TNo6) AS TNo FROM result_data ");
}

}  // namespace

bool buildResultQueries(DbConnection& cn)
{
    if (!DB_View_Create(cn, QStringLiteral("SELECT Max(past_data.Time_No) AS Max_Time FROM past_data"),
                        QStringLiteral("Q_Max_Time")))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_Max_Time"), QString(), QString(), QString(), false))
        return false;
    // An empty history has no largest draw: the first draw to come is number 1.
    const QVariant max = rs.eof() ? QVariant() : rs.value(QStringLiteral("Max_Time"));
    // With 118 as the largest stored draw, Now_Time becomes 119.
    Now_Time = max.isNull() || !max.isValid() ? 1 : static_cast<std::int32_t>(VarNum(max)) + 1;
    const QString n = QString::number(Now_Time);
    // Now_Time goes into the view text as a literal, so both views stay tied to the draw read here
    // and must be rebuilt when it changes; a failure of the first view leaves the second unbuilt.
    return DB_View_Create(cn, ResultHead() + QStringLiteral("Where Time_No < ") + n +
                                  QStringLiteral(" order by Time_No DESC"),
                          QStringLiteral("Q_past_result_data")) &&
           DB_View_Create(cn, ResultHead() + QStringLiteral("Where Time_No = ") + n +
                                  QStringLiteral(" order by Time_No DESC"),
                          QStringLiteral("Q_now_result_data"));
}

bool readNowRecords(DbConnection& cn, QStringList& out)
{
    out.clear();
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_now_result_data"), QString(), QString(),
                       QStringLiteral("Time_No DESC,SEQ"), false))
        return false;
    // Rows come by SEQ, the order in which replaceResultData stored the list.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out << rs.text(QStringLiteral("TNo"));
    return true;
}

bool kumiKeyNumbers(const QString& item, std::array<int, 6>& out)
{
    const QStringList parts = item.split(QLatin1Char('-'));
    if (parts.size() < 6)
        return false;
    for (int i = 0; i < 6; ++i)
        out[static_cast<size_t>(i)] = CInt(Val(parts[i]));
    return true;
}

QString resultInsertText(std::int32_t timeNo, int seq, const std::array<int, 6>& no)
{
    QStringList values;
    for (int n : no)
        values << QString::number(n);
    return QStringLiteral("INSERT INTO result_data ( Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 ) ") +
           QStringLiteral("SELECT %1, %2,").arg(timeNo).arg(seq) + values.join(QLatin1Char(','));
}

bool replaceResultData(DbConnection& cn, std::int32_t timeNo, const QStringList& items,
                         QString& lastStatement)
{
    lastStatement.clear();
    // The delete and every insert share this transaction; an early return leaves it uncommitted,
    // and the header states that this ends in a rollback.
    DbTransaction tx(cn, QStringLiteral("予想数字の保存"));
    if (!tx.ok())
        return false;
    if (!DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No = ?"),
                     QVariantList{timeNo}, QString()))
        return false;
    DbBatch insert(cn,
                   QStringLiteral("INSERT INTO result_data ( Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 ) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   QString());
    if (!insert.ok())
        return false;
    for (int k = 0; k < items.size(); ++k) {
        std::array<int, 6> no{};
        if (!kumiKeyNumbers(items[k], no))
            return false;
        // Built before exec so that after a failed insert lastStatement names that item, e.g. "...
        // SELECT 1234, 3,1,5,12,23,34,43" for the third one.
        lastStatement = resultInsertText(timeNo, k + 1, no);
        QVariantList v{timeNo, k + 1};
        for (int n : no)
            v << n;
        if (!insert.exec(v))
            return false;
        // Lets pending events be handled between the inserts of a long list.
        DoEvents();
    }
    return tx.commit();
}

OldRecordEntry checkOldRecordEntry(const QString& text, std::int32_t nowTime, std::int32_t& timeNo)
{
    // At most four characters reach here (the box holds no more); anything but plain
    // digits, a sign or a decimal point too, is not a draw number.
    if (text.isEmpty() || text.size() > 9)
        return OldRecordEntry::NotNumber;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return OldRecordEntry::NotNumber;
    // Nine digits at most keep toInt within int32_t. With nowTime 120, "120" is refused and "119"
    // passes.
    const std::int32_t n = text.toInt();
    if (n >= nowTime)
        return OldRecordEntry::ReachesNowTime;
    timeNo = n;
    return OldRecordEntry::Ok;
}

QString oldRecordEntryMessage(OldRecordEntry entry, std::int32_t nowTime)
{
    switch (entry) {
    case OldRecordEntry::Ok:
        return QString();
    case OldRecordEntry::NotNumber:
        return QStringLiteral("過去記録削除対象回数は数字を入力してください！");
    case OldRecordEntry::ReachesNowTime:
        // With nowTime 120 the message names draw 120 and asks for 119 or earlier.
        return QStringLiteral("第%1回の予想数字が削除されるので指定できません！第%2回以前を入力してください！")
            .arg(nowTime)
            .arg(nowTime - 1);
    }
    return QString();
}

bool deleteResultsUpTo(DbConnection& cn, std::int32_t timeNo)
{
    // Inclusive: a choice of 119 removes the records of draw 119 itself.
    return DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No <= ?"), QVariantList{timeNo},
                       QStringLiteral("過去記録削除"));
}

}  // namespace ruzi
