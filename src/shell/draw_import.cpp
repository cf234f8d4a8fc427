/*
 * Parses data.csv lines into DrawValues and writes them into past_data. Read_Data_Csv_Line checks
 * one line and gives Skip, Draw or Bad. Read_Data_Csv runs it over every line of the CP932 bytes
 * and stops at the first Bad, so importDraws only ever gets a fully checked list. importDraws
 * opens a transaction and builds a PastDataWriter, which prepares the OR REPLACE insert and loads
 * the stored draw numbers; it then feeds each draw through Inport_Line and commits once at the
 * end. Inport_Data_Csv joins the two halves.
 */
#include "shell/draw_import.h"

#include "platform/cp932.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace ruzi {

namespace {

// True only for a non-empty run of ASCII 0-9; unlike QChar::isDigit, full-width and other scripts'
// digits fail.
bool AllDigits(const QString& s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) {
               return c >= QLatin1Char('0') && c <= QLatin1Char('9');
           });
}

DataCsvLine Bad(const QString& reason)
{
    DataCsvLine l;
    l.kind = DataCsvLine::Bad;
    l.reason = reason;
    return l;
}

// A field's text as the message quotes it: a long one is cut.
QString Quoted(const QString& text)
{
    // A field of 25 characters shows its first 20 followed by "…"; one of 20 or fewer is shown
    // whole.
    constexpr qsizetype kShown = 20;
    return QStringLiteral("（%1）").arg(text.size() > kShown ? text.left(kShown) + QStringLiteral("…") : text);
}

QDate ReadDate(const QString& text)
{
    // Built once, on first use. Separators may be mixed, so "2020/1-05" matches; a matching but
    // impossible date such as 2023/02/30 gives an invalid QDate, which the caller rejects.
    static const QRegularExpression re(QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

}  // namespace

DataCsvLine Read_Data_Csv_Line(const QString& line)
{
    if (line.trimmed().isEmpty())
        return {};
    const QStringList f = line.split(QLatin1Char(','));
    if (f[0].trimmed().isEmpty())
        return {};
    // The field count is checked before any index above 0 is read, so f[45] below stays in range;
    // fields past the 46th are ignored.
    if (f.size() < 46)
        return Bad(QStringLiteral("項目数が46ではありません（%1項目）").arg(f.size()));

    DataCsvLine out;
    out.kind = DataCsvLine::Draw;
    DrawValues& d = out.draw;
    const QString timeNo = f[0].trimmed();
    // The length limit keeps the value within 1..99999 before toInt: "000001" is refused for its
    // six characters even though its value is 1, and "0" is refused by the lower bound.
    if (!AllDigits(timeNo) || timeNo.size() > 5 || timeNo.toInt() < 1)
        return Bad(QStringLiteral("回数が1～99999の半角数字ではありません") + Quoted(timeNo));
    d.timeNo = timeNo.toInt();
    const QString ymd = f[1].trimmed();
    if (ymd.isEmpty())
        return Bad(QStringLiteral("年月日がありません"));
    d.ymd = ReadDate(ymd);
    if (!d.ymd.isValid())
        return Bad(QStringLiteral("年月日が正しい日付ではありません") + Quoted(ymd));

    // A numeric cell belongs to its own column's number; any other text marks the bonus.
    int drawn = 0;
    int bonuses = 0;
    for (int k = 1; k <= 43; ++k) {
        // Cell k is field k+1, so numbers 1..43 sit in fields 2..44 and field 45 holds the set
        // ball.
        const QString cell = f[k + 1].trimmed();
        if (cell.isEmpty())
            continue;
        if (AllDigits(cell)) {
            // In column 7, "07" passes (two characters, value 7), while "8" or "107" is refused.
            if (cell.size() > 2 || cell.toInt() != k)
                return Bad(QStringLiteral("数字%1の欄が%1ではありません").arg(k) + Quoted(cell));
            // Extra numeric cells are still counted so the check below reports the real count, but
            // only the first six are stored; columns are scanned upward, so `no` comes out
            // ascending.
            if (drawn < 6)
                d.no[static_cast<size_t>(drawn)] = k;
            ++drawn;
        } else {
            ++bonuses;
            d.bonus = k;
        }
    }
    if (drawn != 6)
        return Bad(QStringLiteral("当選番号が6個ではありません（%1個）").arg(drawn));
    if (bonuses == 0)
        return Bad(QStringLiteral("ボーナス数字がありません"));
    if (bonuses > 1)
        return Bad(QStringLiteral("ボーナス数字が複数あります（%1個）").arg(bonuses));
    const QString ball = f[45].trimmed().toUpper();
    if (ball.isEmpty())
        return Bad(QStringLiteral("セット球がありません"));
    // Upper-casing first means "c" is stored as "C"; the message quotes the cell as it was
    // written.
    if (ball.size() != 1 || ball[0] < QLatin1Char('A') || ball[0] > QLatin1Char('J'))
        return Bad(QStringLiteral("セット球がA～Jではありません") + Quoted(f[45].trimmed()));
    d.setBall = ball;
    return out;
}

bool Read_Data_Csv(const QByteArray& bytes, std::vector<DrawValues>* draws, QString* error)
{
    std::vector<DrawValues> out;
    // Splitting on LF and chopping trailing CRs handles both line ends; a final newline leaves an
    // empty last element, which reads as Skip.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        while (raw.endsWith('\r'))
            raw.chop(1);
        const DataCsvLine l = Read_Data_Csv_Line(FromCp932(raw));
        if (l.kind == DataCsvLine::Bad) {
            if (error)
                *error = QStringLiteral("%1行目: %2").arg(i + 1).arg(l.reason);
            // Cleared so a caller never sees a partial list next to a failure.
            if (draws)
                draws->clear();
            return false;
        }
        if (l.kind == DataCsvLine::Draw)
            out.push_back(l.draw);
    }
    if (draws)
        *draws = std::move(out);
    return true;
}

PastDataWriter::PastDataWriter(DbConnection& cn)
    : batch_(cn, Past_Data_Insert_Sql(true), QStringLiteral("当選データ登録"))
{
    Recordset rs;
    // stored_ and ok_ are only set when both the prepared insert and the SELECT succeed; stored_
    // is sorted so put() can binary-search it.
    if (!batch_.ok() || !DB_SQL_Open(cn, rs, QStringLiteral("SELECT Time_No FROM past_data"), false))
        return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        stored_.push_back(rs.value(0).toLongLong());
    std::sort(stored_.begin(), stored_.end());
    ok_ = true;
}

bool PastDataWriter::ok() const { return ok_ && batch_.ok(); }

int PastDataWriter::put(const DrawValues& d)
{
    // The row is executed before the lookup, so a refused row changes neither stored_ nor the
    // caller's counts.
    if (!ok() || !batch_.exec(Past_Data_Values(d)))
        return -1;
    // With stored_ {1,2,5}, putting 3 inserts it at index 2 and returns Added; putting 3 again
    // finds it and returns Replaced, so a repeated draw within one file counts as a replacement.
    const auto at = std::lower_bound(stored_.begin(), stored_.end(), d.timeNo);
    if (at != stored_.end() && *at == d.timeNo)
        return Inport_Replaced;
    stored_.insert(at, d.timeNo);
    return Inport_Added;
}

int Inport_Line(PastDataWriter& writer, const DataCsvLine& line)
{
    switch (line.kind) {
    case DataCsvLine::Skip: return Inport_Skipped;
    case DataCsvLine::Bad: return -1;
    case DataCsvLine::Draw: break;
    }
    return writer.put(line.draw);
}

bool Inport_Data_Csv(DbConnection& cn, const QByteArray& bytes, ImportCounts* counts,
                     ImportFailure* failure, const std::function<void()>& pump)
{
    std::vector<DrawValues> draws;
    QString badLine;
    // The whole file is parsed before the connection is touched, so a bad line opens no
    // transaction and stores nothing.
    if (!Read_Data_Csv(bytes, &draws, &badLine)) {
        if (failure) {
            failure->badLine = badLine;
            failure->reason = badLine;
        }
        return false;
    }
    return importDraws(cn, draws, counts, failure, pump);
}

bool importDraws(DbConnection& cn, const std::vector<DrawValues>& draws, ImportCounts* counts,
                 ImportFailure* failure, const std::function<void()>& pump)
{
    auto fail = [failure](const QString& reason) {
        if (failure)
            failure->reason = reason;
        return false;
    };
    DbTransaction tx(cn);
    if (!tx.ok())
        return fail(QStringLiteral("no transaction"));
    // The writer is built inside the transaction, so its snapshot of stored numbers and its
    // inserts both belong to it.
    PastDataWriter writer(cn);
    if (!writer.ok())
        return fail(QStringLiteral("past_data not writable"));
    ImportCounts c;
    for (const DrawValues& d : draws) {
        DataCsvLine line;
        // Wrapped as a Draw line, so Inport_Line can give only Added, Replaced or -1, never
        // Skipped.
        line.kind = DataCsvLine::Draw;
        line.draw = d;
        const int status = Inport_Line(writer, line);
        if (status < 0)
            return fail(QStringLiteral("draw %1 refused by the database").arg(d.timeNo));  // rolls back
        (status == Inport_Added ? c.added : c.replaced) += 1;
        if (pump)
            pump();
    }
    if (!tx.commit())
        return fail(QStringLiteral("commit failed"));
    // Counts are handed out only after the commit, so a failed import leaves the caller's counts
    // as they were.
    if (counts)
        *counts = c;
    return true;
}

}  // namespace ruzi
