/*
 * Runs the six difference-table exports. Each Out_SusaN_Data gives Run three things: a build step
 * from susa_data_sql, a read step and a writer. Run puts the build in ExportSteps.prepare and
 * wraps read and write so that the data read is captured by the writer closure. The range bounds
 * come from ExportParams as text. They are copied into the lambdas, turned into numbers with Bound
 * for the build, and printed unchanged in the titles. Kinds 4 to 8 print their rows through
 * Write_Gap_Free, with a first key, a last key and a cell count.
 */
#include "data_export/susa_data.h"

#include "platform/vb_value.h"

#include <memory>

namespace ruzi {

namespace {

// Writes each caption as one cell, then returns what endLine returns.
bool Header(CsvWriter& w, std::initializer_list<const char*> captions)
{
    for (const char* c : captions)
        w.text(QString::fromUtf8(c));
    return w.endLine();
}

// "数差4  【平均値の範囲 20～25】 1,234回": the kind's label, the range and the draws in range.
QString RangeTitle(const char* label, const char* range, const QString& lowest, const QString& highest,
                   long long draws)
{
    // With "数差4  ", "【平均値の範囲 ", "20", "25" and 1234 this gives the title above. The "#,##0" mask
    // prints a count of 0 as "0".
    return QString::fromUtf8(label) + QString::fromUtf8(range) + lowest + QStringLiteral("～") + highest +
           QStringLiteral("】 ") + Format(static_cast<double>(draws), QStringLiteral("#,##0")) + QStringLiteral("回");
}

// Val reads the number from the text and the cast keeps its integer part, so "20" gives 20.
int Bound(const QString& text) { return static_cast<int>(Val(text)); }

// Builds before the save dialog, then writes what `read` gathers.
template <class Data>
CsvOutResult Run(const ExportTarget& target, std::function<bool()> build, std::function<bool(Data&)> read,
                 std::function<bool(CsvWriter&, const Data&)> write)
{
    ExportSteps steps;
    steps.prepare = std::move(build);
    steps.read = [read = std::move(read), write = std::move(write)](ExportWriter& out) {
        // Each read gets a fresh Data, and the shared_ptr lets the writer closure outlive this
        // lambda.
        auto data = std::make_shared<Data>();
        if (!read(*data))
            return false;
        out = [data, write](CsvWriter& w) { return write(w, *data); };
        return true;
    };
    return Run_Export(steps, target);
}

// Rows of a key/Cnt table plus the draws in range. Kinds 6 and 7 fill draws with the Cnt total,
// kind 8 with the row count of Susa6_Data.
struct KeyCounts {
    std::vector<CountRow> rows;
    long long draws = 0;
};

}  // namespace

bool Susa1_Data_Write(CsvWriter& w, const std::vector<SusaDraw>& rows)
{
    // Writes the title line, then the header; if either fails, nothing more is written.
    if (!w.textLine({QStringLiteral("数差1")}) ||
        !Header(w, {"", "(1-2)", "(2-3)", "(3-4)", "(4-5)", "(5-6)", "<1-6>", "回数"}))
        return false;
    for (const SusaDraw& d : rows) {
        // The mark is the wSyu column, "*" or empty.
        w.text(d.mark);
        for (int s : d.sa)
            w.number(s);
        w.number(d.timeNo);
        if (!w.endLine())
            return false;
    }
    return true;
}

bool Susa2_Data_Write(CsvWriter& w, const std::vector<CountRow>& rows)
{
    // Keys run from 1 to 42 with six count cells each, matching the six captions after 数差.
    return w.textLine({QStringLiteral("数差2")}) &&
           Header(w, {"数差", "(1-2)", "(2-3)", "(3-4)", "(4-5)", "(5-6)", "<1-6>"}) &&
           Write_Gap_Free(w, rows, 1, 42, 6);
}

bool Susa3_Data_Write(CsvWriter& w, const QString& lowest, const QString& highest, const std::vector<CountRow>& rows)
{
    const QString title = QStringLiteral("数差3  【数差(1-6)の範囲 ") + lowest + QStringLiteral("～") + highest +
                          QStringLiteral("】");
    if (!w.textLine({title}) || !Header(w, {"数字", "1位", "2位", "3位", "小計", "4位", "5位", "6位", "小計", "合計"}))
        return false;
    // The row writer prints the key, then nine cells. These are the three upper-position counts
    // and their subtotal, the three lower-position counts and theirs, and the total. For example,
    // counts 2,0,1,3,0,0 print 2,0,1,3,3,0,0,3,6.
    return Write_Gap_Free(w, rows, 1, 43, 9, [](CsvWriter& out, const CountRow& r) {
        const auto& c = r.counts;
        out.number(r.key).number(c[0]).number(c[1]).number(c[2]).number(c[0] + c[1] + c[2]);
        out.number(c[3]).number(c[4]).number(c[5]).number(c[3] + c[4] + c[5]);
        out.number(c[0] + c[1] + c[2] + c[3] + c[4] + c[5]);
        return out.endLine();
    });
}

bool Susa4_Data_Write(CsvWriter& w, const QString& lowest, const QString& highest, long long draws,
                      const std::vector<CountRow>& rows)
{
    // Keys run from 5 to 42, with one count cell each.
    return w.textLine({RangeTitle("数差4  ", "【平均値の範囲 ", lowest, highest, draws)}) &&
           Header(w, {"数差(1-6)", "回数"}) && Write_Gap_Free(w, rows, 5, 42, 1);
}

bool Susa5_Data_Write(CsvWriter& w, const QString& lowest, const QString& highest, long long draws,
                      const std::vector<CountRow>& rows)
{
    // From the average 3 (1-2-3-4-5-6 and its like) up to 32 or the largest present.
    return w.textLine({RangeTitle("数差5  ", "【数差(1-6)の範囲 ", lowest, highest, draws)}) &&
           Header(w, {"平均値", "回数"}) && Write_Gap_Free(w, rows, 3, 32, 1);
}

bool Susa6_Data_Write(CsvWriter& w, const QString& lowest, const QString& highest, long long draws,
                      const std::vector<CountRow>& rows)
{
    // Five count cells per key, matching the five captions, because Susa6_Data has no spread
    // column.
    return w.textLine({RangeTitle("数差6  ", "【数差(1-6)の範囲 ", lowest, highest, draws)}) &&
           Header(w, {"数差", "(1-2)", "(2-3)", "(3-4)", "(4-5)", "(5-6)"}) && Write_Gap_Free(w, rows, 1, 42, 5);
}

CsvOutResult Out_Susa1_Data(const ExportParams&, const ExportTarget& target)
{
    // Kind 3 takes no range, and its read returns the draws themselves rather than a count query.
    return Run<std::vector<SusaDraw>>(target, Susa1_Data_Build, Susa1_Data_Read, Susa1_Data_Write);
}

CsvOutResult Out_Susa2_Data(const ExportParams&, const ExportTarget& target)
{
    return Run<std::vector<CountRow>>(
        target, Susa2_Data_Build,
        [](std::vector<CountRow>& rows) { return Position_Counts_Read(QStringLiteral("Q_Susa2_Data"), 6, rows); },
        Susa2_Data_Write);
}

CsvOutResult Out_Susa3_Data(const ExportParams& p, const ExportTarget& target)
{
    // Kind 5 uses the spread bounds. lo and hi are captured by value, so the build and the title
    // see the same text.
    const QString lo = p.susaS, hi = p.susaE;
    return Run<std::vector<CountRow>>(
        target, [lo, hi] { return Susa3_Data_Build(Bound(lo), Bound(hi)); },
        [](std::vector<CountRow>& rows) { return Position_Counts_Read(QStringLiteral("Q_Susa3_Data"), 6, rows); },
        [lo, hi](CsvWriter& w, const std::vector<CountRow>& rows) { return Susa3_Data_Write(w, lo, hi, rows); });
}

CsvOutResult Out_Susa4_Data(const ExportParams& p, const ExportTarget& target)
{
    // Kind 6 is the only kind that filters on the average, so it takes avrS and avrE.
    const QString lo = p.avrS, hi = p.avrE;
    return Run<KeyCounts>(
        target, [lo, hi] { return Susa4_Data_Build(Bound(lo), Bound(hi)); },
        [](KeyCounts& d) { return Key_Counts_Read(QStringLiteral("Susa4_Data"), QStringLiteral("sa6"), d.rows, d.draws); },
        [lo, hi](CsvWriter& w, const KeyCounts& d) { return Susa4_Data_Write(w, lo, hi, d.draws, d.rows); });
}

CsvOutResult Out_Susa5_Data(const ExportParams& p, const ExportTarget& target)
{
    const QString lo = p.susaS, hi = p.susaE;
    return Run<KeyCounts>(
        target, [lo, hi] { return Susa5_Data_Build(Bound(lo), Bound(hi)); },
        [](KeyCounts& d) { return Key_Counts_Read(QStringLiteral("Susa5_Data"), QStringLiteral("AVR"), d.rows, d.draws); },
        [lo, hi](CsvWriter& w, const KeyCounts& d) { return Susa5_Data_Write(w, lo, hi, d.draws, d.rows); });
}

CsvOutResult Out_Susa6_Data(const ExportParams& p, const ExportTarget& target)
{
    const QString lo = p.susaS, hi = p.susaE;
    return Run<KeyCounts>(
        target, [lo, hi] { return Susa6_Data_Build(Bound(lo), Bound(hi)); },
        [](KeyCounts& d) {
            // Summing the position counts would count each draw five times, once per difference.
            // So the number of draws is taken from the row count of Susa6_Data instead.
            return Position_Counts_Read(QStringLiteral("Q_Susa6_Data"), 5, d.rows) &&
                   Table_Count_Read(QStringLiteral("Susa6_Data"), d.draws);
        },
        [lo, hi](CsvWriter& w, const KeyCounts& d) { return Susa6_Data_Write(w, lo, hi, d.draws, d.rows); });
}

}  // namespace ruzi
