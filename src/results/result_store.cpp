#include "results/result_store.h"

#include "core/db/db_access.h"
#include "core/globals.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <QVariant>
#include <algorithm>

namespace ruzi {

namespace {

// Every column of result_data and the Kumi_Key of the record as TNo.
QString ResultHead()
{
    return QStringLiteral(
        "SELECT *, printf('%02d',TNo1) || '-' || printf('%02d',TNo2) || '-' || "
        "printf('%02d',TNo3) || '-' || printf('%02d',TNo4) || '-' || printf('%02d',TNo5) || '-' || "
        "printf('%02d',TNo6) AS TNo FROM result_data ");
}

int IntOf(const QVariant& v)
{
    // Whole numbers, as the columns are stored, are read without the detour over a double.
    if (v.typeId() == QMetaType::LongLong)
        return static_cast<int>(v.toLongLong());
    return static_cast<int>(VarNum(v));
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
    Now_Time = max.isNull() || !max.isValid() ? 1 : static_cast<std::int32_t>(VarNum(max)) + 1;
    const QString n = QString::number(Now_Time);
    return DB_View_Create(cn, ResultHead() + QStringLiteral("Where Time_No < ") + n +
                                  QStringLiteral(" order by Time_No DESC"),
                          QStringLiteral("Q_past_result_data")) &&
           DB_View_Create(cn, ResultHead() + QStringLiteral("Where Time_No = ") + n +
                                  QStringLiteral(" order by Time_No DESC"),
                          QStringLiteral("Q_now_result_data"));
}

bool readPastRecords(DbConnection& cn, std::vector<PastRecord>& out)
{
    out.clear();
    // The records of Q_past_result_data, read from result_data under the same condition:
    // the saved query's Kumi_Key texts are not needed here, and reading through it would
    // build them and sort every record twice. The predicted draw is joined in; a draw
    // deleted since leaves its columns NULL.
    Recordset rs;
    const QString sql = QStringLiteral(
        "SELECT r.Time_No AS Time_No, r.SEQ AS SEQ, r.TNo1 AS TNo1, r.TNo2 AS TNo2, "
        "r.TNo3 AS TNo3, r.TNo4 AS TNo4, r.TNo5 AS TNo5, r.TNo6 AS TNo6, r.result AS result, "
        "p.Time_No AS P_Time_No, p.TNo1 AS P1, p.TNo2 AS P2, p.TNo3 AS P3, p.TNo4 AS P4, "
        "p.TNo5 AS P5, p.TNo6 AS P6, p.TNoB AS PB "
        "FROM result_data AS r LEFT JOIN past_data AS p ON p.Time_No = r.Time_No "
        "WHERE r.Time_No < ? ORDER BY r.Time_No DESC, r.SEQ");
    if (!DB_SQL_Open(cn, rs, sql, QVariantList{Now_Time}, false))
        return false;
    out.reserve(static_cast<size_t>(rs.recordCount()));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        PastRecord r;
        r.timeNo = IntOf(rs.value(0));
        r.seq = IntOf(rs.value(1));
        for (int i = 0; i < 6; ++i)
            r.no[static_cast<size_t>(i)] = IntOf(rs.value(2 + i));
        r.result = VarText(rs.value(8));
        r.drawKnown = !rs.value(9).isNull() && rs.value(9).isValid();
        if (r.drawKnown) {
            std::array<int, 6> drawn{};
            for (int i = 0; i < 6; ++i)
                drawn[static_cast<size_t>(i)] = IntOf(rs.value(10 + i));
            const QVariant bonus = rs.value(16);
            for (size_t i = 0; i < 6; ++i) {
                const int n = r.no[i];
                if (std::find(drawn.begin(), drawn.end(), n) != drawn.end())
                    r.hit[i] = Hit::Main;
                else if (bonus.isValid() && !bonus.isNull() && IntOf(bonus) == n)
                    r.hit[i] = Hit::Bonus;
            }
        }
        out.push_back(std::move(r));
    }
    return true;
}

bool readNowRecords(DbConnection& cn, QStringList& out)
{
    out.clear();
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_now_result_data"), QString(), QString(),
                       QStringLiteral("Time_No DESC,SEQ"), false))
        return false;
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
        lastStatement = resultInsertText(timeNo, k + 1, no);
        QVariantList v{timeNo, k + 1};
        for (int n : no)
            v << n;
        if (!insert.exec(v))
            return false;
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
        return QStringLiteral("第%1回の予想数字が削除されるので指定できません！第%2回以前を入力してください！")
            .arg(nowTime)
            .arg(nowTime - 1);
    }
    return QString();
}

bool deleteResultsUpTo(DbConnection& cn, std::int32_t timeNo)
{
    return DB_SQL_Exec(cn, QStringLiteral("DELETE FROM result_data WHERE Time_No <= ?"), QVariantList{timeNo},
                       QStringLiteral("過去記録削除"));
}

}  // namespace ruzi
