/*
 * Builds the interval-pattern table (kind 10). Each number of each draw is classed a to d by how
 * many draws have passed since it last appeared, and the draw's six letters form a pattern.
 * Identical patterns are merged and ranked by how often they occur, then tallied by letter count
 * and by position. The ranked patterns are stored in two database tables, and three CSV tables are
 * written from the same totals. Out_Kankaku_Data3 ties these steps into the export run.
 */
#include "data_export/interval_pattern.h"

#include "core/attributes/period_history.h"
#include "core/db/db_access.h"
#include "data_export/export_sql.h"
#include "platform/vb_value.h"

#include <algorithm>
#include <map>
#include <memory>

namespace ruzi {

namespace {

// Formats with thousands separators, so 1234 becomes "1,234".
QString Grouped(long long n) { return Format(static_cast<double>(n), QStringLiteral("#,##0")); }

}  // namespace

// A number with no earlier appearance counts as 'd'. With b 5 and c 10, an interval of 0 gives
// 'a', 3 gives 'b', 7 gives 'c' and 12 gives 'd'.
QChar Interval_Class(const std::optional<int>& interval, int b, int c)
{
    if (!interval)
        return QLatin1Char('d');
    if (*interval <= 0)
        return QLatin1Char('a');
    if (*interval <= b)
        return QLatin1Char('b');
    if (*interval <= c)
        return QLatin1Char('c');
    return QLatin1Char('d');
}

IntervalPatterns Interval_Patterns(const std::vector<ExportDraw>& newestFirst, int b, int c)
{
    // The history is built from the same draws, newest first, so that interval(n, timeNo) can look
    // back from each draw.
    std::vector<PeriodDraw> period;
    period.reserve(newestFirst.size());
    for (const ExportDraw& d : newestFirst)
        period.push_back(PeriodDraw{d.timeNo, d.no, d.drawn});
    const PeriodHistory history(std::move(period));

    IntervalPatterns t;
    std::map<QString, IntervalPattern> found;
    for (const ExportDraw& d : newestFirst) {
        QString pattern;
        // letters counts the draw's numbers of each class a..d; index = letter minus 'a'.
        std::array<int, 4> letters{};
        for (int n : d.no) {
            const QChar k = Interval_Class(history.interval(n, d.timeNo), b, c);
            pattern += k;
            ++letters[static_cast<size_t>(k.unicode() - u'a')];
        }
        // Keying by pattern text merges identical patterns, and ranked starts out in the map's
        // text order.
        IntervalPattern& p = found[pattern];
        p.kankaku = pattern;
        p.letters = letters;
        ++p.cnt;
        for (size_t k = 0; k < 4; ++k)
            t.totals[k] += letters[k];
    }
    for (const auto& [key, p] : found)
        t.ranked.push_back(p);
    // The sort is stable, so patterns with equal counts keep their text order.
    std::stable_sort(t.ranked.begin(), t.ranked.end(),
                     [](const IntervalPattern& x, const IntervalPattern& y) { return x.cnt > y.cnt; });

    // counts[k][m] adds up the draws whose pattern has exactly m letters of class k; row 4 sums
    // over classes, and column 7 is the total. For example, pattern "aabbcd" seen 3 times adds 3
    // to counts[0][2], [1][2], [2][1] and [3][1]. Each column-7 cell of rows 0..3 ends up as the
    // number of draws, and counts[4][7] is four times that.
    for (const IntervalPattern& p : t.ranked) {
        for (size_t k = 0; k < 4; ++k) {
            const size_t m = static_cast<size_t>(p.letters[k]);
            t.counts[k][m] += p.cnt;
            t.counts[4][m] += p.cnt;
            t.counts[k][7] += p.cnt;
            t.counts[4][7] += p.cnt;
        }
        // This assumes every pattern has at least six letters, one per position 1..6.
        for (int pos = 1; pos <= 6; ++pos) {
            const size_t k = static_cast<size_t>(p.kankaku.at(pos - 1).unicode() - u'a');
            t.positions[k][static_cast<size_t>(pos)] += p.cnt;
            t.positions[k][7] += p.cnt;
            t.positions[4][static_cast<size_t>(pos)] += p.cnt;
            t.positions[4][7] += p.cnt;
        }
    }
    return t;
}

QString Interval_Pattern_Legend(const ExportParams& p)
{
    return QStringLiteral("a＝0  b＝1～") + p.timeE2 + QStringLiteral("　c＝") + p.timeS3 + QStringLiteral("～") +
           p.timeE3 + QStringLiteral("　d＝") + p.timeS4 + QStringLiteral("～") + p.timeE4 + QStringLiteral(" or 未出現");
}

bool Kankaku_Data3_Write(CsvWriter& w, const QString& legend, const IntervalPatterns& t)
{
    if (!w.textLine({QStringLiteral("間隔パターン"), QString(), QString(), legend}))
        return false;
    w.text(QStringLiteral("【間隔パターン】")).text(QStringLiteral("【回数】"));
    for (size_t k = 0; k < 4; ++k)
        w.text(QStringLiteral("【%1=%2】").arg(QChar(static_cast<char16_t>(u'a' + k))).arg(t.totals[k]));
    if (!w.endLine())
        return false;
    for (const IntervalPattern& p : t.ranked) {
        w.text(p.kankaku).number(p.cnt);
        for (int n : p.letters)
            w.number(n);
        if (!w.endLine())
            return false;
    }

    const QString empty;
    if (!w.textLine({empty}) || !w.textLine({QStringLiteral("間隔別合計個数回数表"), empty, empty, empty, empty, empty}) ||
        !w.textLine({QStringLiteral("【個数】"), QStringLiteral("【a】"), QStringLiteral("【b】"), QStringLiteral("【c】"),
                     QStringLiteral("【d】"), QStringLiteral("【合計】")}))
        return false;
    // Rows 0..6 give letter counts, and row 7 is the total. Each row ends with an empty cell.
    for (size_t m = 0; m <= 7; ++m) {
        if (m == 7)
            w.text(QStringLiteral("【合計】"));
        else
            w.text(QString::number(m));
        for (size_t k = 0; k < 5; ++k)
            w.text(Grouped(t.counts[k][m]));
        w.text(empty);
        if (!w.endLine())
            return false;
    }

    if (!w.textLine({empty}) || !w.textLine({QStringLiteral("位別間隔集計表"), empty, empty, empty, empty, empty}) ||
        !w.textLine({empty, QStringLiteral("【第１位】"), QStringLiteral("【第２位】"), QStringLiteral("【第３位】"),
                     QStringLiteral("【第４位】"), QStringLiteral("【第５位】"), QStringLiteral("【第６位】"),
                     QStringLiteral("【合計】")}))
        return false;
    for (size_t k = 0; k < 5; ++k) {
        w.text(k == 4 ? QStringLiteral("【合計】") : QStringLiteral("【%1】").arg(QChar(static_cast<char16_t>(u'a' + k))));
        for (size_t pos = 1; pos <= 7; ++pos)
            w.text(Grouped(t.positions[k][pos]));
        w.text(empty);
        if (!w.endLine())
            return false;
    }
    return true;
}

bool Kankaku_Data3_Store(const IntervalPatterns& t)
{
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    DbTransaction tx(cn, kExportAction);
    if (!tx.ok())
        return false;
    // Dropping both tables first makes each run replace the previous run's tables.
    DB_Table_Drop(cn, QStringLiteral("Kankaku_Data3W"));
    DB_Table_Drop(cn, QStringLiteral("Kankaku_Data3"));
    if (!DB_SQL_Exec(cn,
                     QStringLiteral("CREATE TABLE Kankaku_Data3W (Kankaku TEXT, wCnt INTEGER, wcnt1 INTEGER, "
                                    "wcnt2 INTEGER, wcnt3 INTEGER, wcnt4 INTEGER); "
                                    "CREATE TABLE Kankaku_Data3 (wNo INTEGER, Kankaku TEXT, wCnt INTEGER, "
                                    "wcnt1 INTEGER, wcnt2 INTEGER, wcnt3 INTEGER, wcnt4 INTEGER)"),
                     QString()))
        return false;
    DbBatch work(cn, QStringLiteral("INSERT INTO Kankaku_Data3W VALUES (?, ?, ?, ?, ?, ?)"), QString());
    DbBatch ranked(cn, QStringLiteral("INSERT INTO Kankaku_Data3 VALUES (?, ?, ?, ?, ?, ?, ?)"), QString());
    int rank = 0;
    for (const IntervalPattern& p : t.ranked) {
        const QVariantList row{p.kankaku, p.cnt, p.letters[0], p.letters[1], p.letters[2], p.letters[3]};
        // Kankaku_Data3 holds the same row prefixed with its rank, counted from 1 in ranked order.
        if (!work.exec(row) || !ranked.exec(QVariantList{++rank} + row))
            return false;
    }
    // Any failed step above returns false before the commit is reached.
    return tx.commit();
}

CsvOutResult Out_Kankaku_Data3(const ExportParams& p, const ExportTarget& target)
{
    // b and c are the upper bounds of classes b and c, read from the texts of cmbTimeE 2 and 3.
    const int b = static_cast<int>(Val(p.timeE2));
    const int c = static_cast<int>(Val(p.timeE3));
    const QString legend = Interval_Pattern_Legend(p);
    ExportSteps steps;
    // The read step does all the work before any writing: it reads the draws, computes the
    // patterns and stores them. If any of these fails, it returns false.
    steps.read = [b, c, legend](ExportWriter& out) {
        std::vector<ExportDraw> draws;
        if (!Period_Draws_Read(draws))
            return false;
        auto patterns = std::make_shared<IntervalPatterns>(Interval_Patterns(draws, b, c));
        if (!Kankaku_Data3_Store(*patterns))
            return false;
        // The shared pointer keeps the patterns alive for the writer that is handed back through
        // out.
        out = [patterns, legend](CsvWriter& w) { return Kankaku_Data3_Write(w, legend, *patterns); };
        return true;
    };
    return Run_Export(steps, target);
}

}  // namespace ruzi
