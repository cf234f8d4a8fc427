/*
 * Writes the three CSV exports of the results corner onto a CsvWriter and does the database reads
 * and work tables they need. Each writer returns false at the first failed line, and the loops
 * here stop there, so a file can end part-way. The prediction list needs a KumiAttrContext from
 * readKumiAttrContext first. Number usage needs buildNumberUsage's counts before
 * writeNumberUsageRows. Past records pull rows one at a time from a callback and read each draw's
 * line from Past_Data when a new draw begins.
 */
#include "results/result_csv.h"

#include "core/attributes/attribute_texts.h"
#include "core/attributes/period_history_sql.h"
#include "core/db/db_access.h"
#include "results/result_store.h"

namespace ruzi {

// --- Prediction list -------------------------------------------------------------------

bool Result_Out_Head(CsvWriter& w, const QString& resultTitle)
{
    // Two empty cells separate the title from the attribute legend on the first line; only
    // endLine's result is checked for this line.
    w.text(resultTitle + QStringLiteral("予想組み合わせ")).empty().empty().text(kumiAttrLegend());
    if (!w.endLine())
        return false;
    QStringList header{QStringLiteral("【回数】"), QStringLiteral("【SEQ】"), QStringLiteral("【No】")};
    header << kumiAttrCaptions();
    return w.textLine(header);
}

bool Result_Out_Line(CsvWriter& w, const KumiAttrContext& ctx, const QStringList& items, int index)
{
    // Without a draw in the period there is no previous draw to compare with.
    if (!ctx.hitDraw || index < 0 || index >= items.size())
        return false;
    return Kumi_Attr_Row(w, ctx, index, items[index]);
}

bool writePredictionList(CsvWriter& w, const QString& resultTitle, const QStringList& items,
                         const KumiAttrContext& ctx)
{
    // An empty items list still produces the two head lines; the first false from a line ends the
    // export with the earlier lines already written.
    if (!Result_Out_Head(w, resultTitle))
        return false;
    for (int i = 0; i < items.size(); ++i)
        if (!Result_Out_Line(w, ctx, items, i))
            return false;
    return true;
}

bool readKumiAttrContext(int nowTime, const std::optional<std::array<int, 6>>& drawListDraw,
                         KumiAttrContext& ctx, PeriodHistory& history, bool& newestFound)
{
    DbConnection cn;
    std::optional<std::array<int, 6>> newest;
    if (!readNewestDraw(cn, newest) || !readPeriodHistory(cn, history))
        return false;
    newestFound = newest.has_value();
    // ctx is reset only after both reads succeed, so a failed read leaves the caller's ctx as it
    // was.
    ctx = KumiAttrContext{};
    ctx.nowTime = nowTime;
    // ctx keeps only a pointer to the caller's history, so history must outlive every use of ctx.
    ctx.history = &history;
    if (newest)
        ctx.hitDraw = PreviousDraw::From(*newest);
    // The sum comparison uses the draw list's first draw when given, otherwise the hit draw; with
    // neither, both stay empty.
    if (drawListDraw)
        ctx.sumDraw = PreviousDraw::From(*drawListDraw);
    else
        ctx.sumDraw = ctx.hitDraw;
    return true;
}

// --- Number usage ----------------------------------------------------------------------

bool Result_No_Out_Head(CsvWriter& w, const QString& resultTitle)
{
    if (!w.textLine({resultTitle + QStringLiteral("予想組み合わせ使用数字")}))
        return false;
    return w.textLine({QString(), QStringLiteral("数字"), QStringLiteral("使用回数")});
}

bool writeNumberUsageRows(CsvWriter& w, const NumberUsage& usage, const std::array<int, 6>& newest)
{
    // A number in the newest draw gets "●" in the first cell; for example, newest
    // 03-11-19-27-33-40 marks n = 3 but not n = 4.
    const NumberMask marked = maskOf(newest);
    for (int n = 1; n <= 43; ++n) {
        w.text((marked & numberBit(n)) ? QStringLiteral("●") : QString()).number(n);
        // A count stored for 0, from items that were not six numbers, is never reached, because
        // this loop runs over 1 to 43 only.
        if (const auto it = usage.find(n); it != usage.end())
            w.number(it->second);
        else
            w.text(QStringLiteral("0"));
        if (!w.endLine())
            return false;
    }
    return true;
}

bool buildNumberUsage(DbConnection& cn, const QStringList& items, NumberUsage& out)
{
    out.clear();
    {
        DbTransaction tx(cn, QStringLiteral("予想数字数字使用テーブル追加"));
        if (!tx.ok())
            return false;
        DB_Table_Drop(cn, QStringLiteral("Result_Data_W"));
        if (!DB_SQL_Exec(cn,
                         QStringLiteral("CREATE TABLE Result_Data_W (TNo1 INTEGER, TNo2 INTEGER, TNo3 INTEGER, "
                                        "TNo4 INTEGER, TNo5 INTEGER, TNo6 INTEGER)"),
                         QStringLiteral("予想数字数字使用テーブル初期作成")))
            return false;
        {
            DbBatch batch(cn,
                          QStringLiteral("INSERT INTO Result_Data_W ( TNo1, TNo2, TNo3, TNo4, TNo5, TNo6 ) "
                                         "VALUES (?, ?, ?, ?, ?, ?)"),
                          QStringLiteral("予想数字数字使用テーブル追加"));
            for (const QString& item : items) {
                std::array<int, 6> no{};
                kumiKeyNumbers(item, no);  // an item that is not six numbers counts as zeros
                if (!batch.exec({no[0], no[1], no[2], no[3], no[4], no[5]}))
                    return false;
            }
        }
        if (!tx.commit())
            return false;
    }
    // Each view turns one column into (wNo, 1) rows, so a number used in several items gives one
    // row per use.
    for (int k = 1; k <= 6; ++k)
        if (!DB_View_Create(cn, QStringLiteral("SELECT TNo%1 AS wNo, 1 AS wCnt FROM Result_Data_W;").arg(k),
                            QStringLiteral("Q_now_result_data%1").arg(k)))
            return false;
    QStringList parts;
    for (int k = 1; k <= 6; ++k)
        parts << QStringLiteral("SELECT * FROM Q_now_result_data%1").arg(k);
    // UNION ALL keeps duplicate rows; a plain UNION would merge equal (wNo, 1) rows and count each
    // number at most once.
    if (!DB_View_Create(cn, parts.join(QStringLiteral(" UNION ALL ")), QStringLiteral("Q_now_result_dataw1")))
        return false;
    // For example, items 01-02-03-04-05-06 and 01-07-08-09-10-11 give wNo 1 a wCnt of 2 and wNo 7
    // a wCnt of 1.
    if (!DB_View_Create(cn,
                        QStringLiteral("SELECT wNo, Sum(wCnt) AS wCnt FROM Q_now_result_dataw1 GROUP BY wNo"),
                        QStringLiteral("Q_now_result_data_sum")))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_now_result_data_sum"), QString(), QString(), QStringLiteral("wNo"),
                       false))
        return false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out[rs.value(QStringLiteral("wNo")).toInt()] = rs.value(QStringLiteral("wCnt")).toLongLong();
    return true;
}

// --- Past records ----------------------------------------------------------------------

bool Result2_Out_Head(CsvWriter& w, DbConnection& cn, const QString& drawText)
{
    bool ok = false;
    // drawText is "1234回": the last character is dropped before reading the number, and a text
    // that is not a number puts -1 in the filter.
    const qlonglong timeNo = drawText.left(drawText.size() - 1).toLongLong(&ok);
    Recordset rs;
    // The draw number is read as a number, so only digits reach the filter.
    if (!DB_Table_Open(cn, rs, QStringLiteral("Past_Data"), QString(),
                       QStringLiteral("Time_No = %1").arg(ok ? timeNo : -1), QString(), true) ||
        rs.eof())
        return false;
    QStringList no;
    for (int k = 1; k <= 6; ++k)
        no << twoDigits(rs.value(QStringLiteral("TNo%1").arg(k)).toInt());
    const QString line = QStringLiteral("第") + drawText + QStringLiteral("　当籤数字 ") + no.join(QLatin1Char('-')) +
                         QStringLiteral(" B") + twoDigits(rs.value(QStringLiteral("TNoB")).toInt()) +
                         QLatin1Char(' ');
    return w.textLine({line});
}

bool Result2_Out_Line(CsvWriter& w, const PastRecordRow& row, int seq)
{
    QStringList no;
    for (const QString& n : row.no)
        no << n;
    return w.textLine({QString::number(seq), no.join(QLatin1Char('-')), QString::number(row.hits)});
}

bool writePastRecords(CsvWriter& w, DbConnection& cn, const std::function<bool(PastRecordRow&)>& next)
{
    // A head is written whenever drawText differs from the previous row's, so the same draw
    // arriving in two separate runs gets two heads, and its numbering restarts from 1.
    QString last;
    int seq = 0;
    PastRecordRow r;
    while (next(r)) {
        if (r.drawText != last) {
            last = r.drawText;
            seq = 0;
            if (!Result2_Out_Head(w, cn, r.drawText))
                return false;
        }
        if (!Result2_Out_Line(w, r, ++seq))
            return false;
    }
    return true;
}

}  // namespace ruzi
