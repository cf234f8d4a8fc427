#include "history/extraction_walks.h"

#include "platform/vb_value.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>

namespace ruzi {

namespace {

const QString& BonusMark()
{
    static const QString s = QStringLiteral("◎");
    return s;
}

bool InRange(int n) { return n >= 1 && n <= 43; }

const QString& NumberCell(const DrawListRow& row, int n) { return row.cell[static_cast<size_t>(n + 1)]; }

// The cell of n shows exactly `text`.
bool ShowsText(const DrawListRow& row, int n, const QString& text)
{
    return InRange(n) && NumberCell(row, n) == text;
}
// n is one of the six numbers: its cell shows n without leading zero.
bool Shows(const DrawListRow& row, int n) { return ShowsText(row, n, QString::number(n)); }
// n is not one of the six numbers (it may be the bonus).
bool Free(const DrawListRow& row, int n)
{
    if (!InRange(n))
        return false;
    const QString& t = NumberCell(row, n);
    return t.isEmpty() || t == BonusMark();
}

// The number at the start of a text, as a whole number (0 when there is none).
int Whole(const QString& text)
{
    const double v = Val(text);
    return std::isfinite(v) && std::fabs(v) < 1e6 ? static_cast<int>(v) : 0;
}

// Splits at `sep`; an empty text has no parts.
QStringList Parts(const QString& text, QChar sep)
{
    if (text.isEmpty())
        return {};
    return text.split(sep);
}

using RowTest = std::function<bool(size_t index, const DrawListRow& row)>;

// The numbers a marked row gets painted, the bonus mark left alone when `skipBonus`.
std::vector<int> PaintedOf(const DrawListRow& row, const std::vector<int>& numbers, bool skipBonus)
{
    std::vector<int> out;
    for (int n : numbers)
        if (InRange(n) && !(skipBonus && NumberCell(row, n) == BonusMark()) &&
            std::find(out.begin(), out.end(), n) == out.end())
            out.push_back(n);
    return out;
}

// Runs `test` over every row and applies the marking rule; a marked row gets `paint`.
ExtractionDecision Walk(const std::vector<DrawListRow>& rows, const RowTest& test, bool followers = true,
                        const std::vector<int>& paint = {}, bool skipBonus = true)
{
    std::vector<bool> match(rows.size());
    for (size_t i = rows.size(); i-- > 0;)
        match[i] = test(i, rows[i]);
    ExtractionDecision d;
    d.marks = extractionMarks(match, followers);
    d.painted.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i)
        if (d.marks[i] == ExtractMark::Marked)
            d.painted[i] = PaintedOf(rows[i], paint, skipBonus);
    return d;
}

ExtractionDecision NoneMatch(const std::vector<DrawListRow>& rows)
{
    return Walk(rows, [](size_t, const DrawListRow&) { return false; });
}

// The next draw of the period (one row newer) is among `hits`.
bool NextIn(const std::vector<DrawListRow>& rows, size_t index, const std::set<std::int64_t>& hits)
{
    return index > 0 && hits.count(rows[index - 1].timeNo) > 0;
}

// 和2 and 和4: the pair "a+b  (s)" / "a-b  (d)" split at `sep`.
ExtractionDecision PairNext(const std::vector<DrawListRow>& rows, const QString& text, QChar sep,
                            const std::set<std::int64_t>& hits)
{
    const QStringList p = Parts(text, sep);
    if (p.size() < 2)
        return NoneMatch(rows);
    const int a = Whole(p[0]);
    const int b = Whole(p[1]);  // its leading number; the bracketed value is left out
    return Walk(
        rows, [&](size_t i, const DrawListRow& row) { return Shows(row, a) && NextIn(rows, i, hits); }, true,
        {a, b});
}

// The positions of a run of numbers from its first number: a digit is the part of the
// chosen text that must show there, "." a number that must not be among the six.
const char* RunLayout(int kind)
{
    switch (kind) {
    case 1: return "01";     // 連
    case 2: return "0.1";    // 1飛
    case 3: return "0..1";   // 2飛
    case 4: return "01.2";   // 連-1飛
    case 5: return "0.12";   // 1飛-連
    case 6: return "01..2";  // 連-2飛
    case 7: return "0..12";  // 2飛-連
    default: return nullptr;
    }
}

// Two numbers a and b = a + `gap` with the numbers between them not among the six.
bool HoldsPair(const DrawListRow& row, int a, int b, int gap)
{
    if (!Shows(row, a) || !Shows(row, b))
        return false;
    for (int k = 1; k < gap; ++k)
        if (!Free(row, a + k))
            return false;
    return true;
}

}  // namespace

std::vector<ExtractMark> extractionMarks(const std::vector<bool>& match, bool followers)
{
    std::vector<ExtractMark> marks(match.size(), ExtractMark::Dropped);
    bool previous = false;
    for (size_t i = match.size(); i-- > 0;) {
        if (match[i]) {
            marks[i] = ExtractMark::Marked;
            previous = true;
        } else {
            marks[i] = previous && followers ? ExtractMark::Follower : ExtractMark::Dropped;
            previous = false;
        }
    }
    return marks;
}

ExtractionDecision Sel_Row_AVR(const std::vector<DrawListRow>& rows, const QString& avr)
{
    bool ok = false;
    const int wanted = avr.trimmed().toInt(&ok);
    if (!ok)
        return NoneMatch(rows);
    return Walk(rows, [&](size_t, const DrawListRow& row) {
        bool cellOk = false;
        const double v = row.cell[kDataAvrCol].trimmed().toDouble(&cellOk);
        return cellOk && v == wanted;
    });
}

ExtractionDecision Sel_Row_Pattern(const std::vector<DrawListRow>& rows, const QString& pattern)
{
    return Walk(rows, [&](size_t, const DrawListRow& row) {
        QString p;
        for (int n : row.no)
            p += n % 2 == 0 ? QStringLiteral("□") : QStringLiteral("■");
        return !pattern.isEmpty() && p == pattern;
    });
}

ExtractionDecision Sel_Row_APattern(const std::vector<DrawListRow>& rows, const QString& area)
{
    return Walk(rows, [&](size_t, const DrawListRow& row) {
        return !area.isEmpty() && row.cell[kDataAreaCol] == area;
    });
}

ExtractionDecision Sel_Row_SetBall(const std::vector<DrawListRow>& rows, const QString& ball)
{
    return Walk(rows, [&](size_t, const DrawListRow& row) {
        return !ball.isEmpty() && row.cell[kDataBallCol] == ball;
    });
}

ExtractionDecision Sel_Row_Shimo(const std::vector<DrawListRow>& rows, const QString& digit)
{
    const QString t = digit.trimmed();
    if (t.size() != 1 || t[0] < QLatin1Char('0') || t[0] > QLatin1Char('9'))
        return NoneMatch(rows);
    const int d = t[0].unicode() - u'0';
    return Walk(rows, [&](size_t, const DrawListRow& row) {
        int count = 0;
        for (int n = d; n <= 43; n += 10)
            if (Shows(row, n))  // 0 has no cell: the digit 0 tests 10, 20, 30 and 40
                ++count;
        return count >= 2;
    });
}

ExtractionDecision Sel_Row_No(const std::vector<DrawListRow>& rows, const QString& text, int kind)
{
    if (kind == 0) {
        const int a = Whole(text);
        return Walk(rows, [&](size_t, const DrawListRow& row) { return ShowsText(row, a, text); }, true, {a},
                    false);
    }
    if (kind == 8) {
        const QStringList parts = Parts(text, QLatin1Char(','));
        if (parts.isEmpty())
            return NoneMatch(rows);  // an empty set of primes names no draw
        std::vector<int> numbers;
        for (const QString& q : parts)
            numbers.push_back(Whole(q));
        return Walk(
            rows,
            [&](size_t, const DrawListRow& row) {
                for (int k = 0; k < parts.size(); ++k)
                    if (!ShowsText(row, numbers[static_cast<size_t>(k)], parts[k]))
                        return false;
                return true;
            },
            true, numbers, false);
    }
    const char* layout = RunLayout(kind);
    const QStringList parts = Parts(text, QLatin1Char('-'));
    if (!layout)
        return NoneMatch(rows);
    const QByteArray lay(layout);
    const int needed = lay.back() - '0' + 1;
    if (parts.size() < needed)
        return NoneMatch(rows);
    const int a = Whole(parts[0]);
    // The cells from the first number to the last are painted, the skipped ones too.
    std::vector<int> paint;
    for (int n = a; n <= Whole(parts[needed - 1]); ++n)
        paint.push_back(n);
    return Walk(
        rows,
        [&](size_t, const DrawListRow& row) {
            for (int k = 0; k < lay.size(); ++k) {
                const char c = lay[k];
                if (c == '.' ? !Free(row, a + k) : !ShowsText(row, a + k, parts[c - '0']))
                    return false;
            }
            return true;
        },
        true, paint, false);
}

ExtractionDecision Sel_Row_Wa(const std::vector<DrawListRow>& rows, const QString& text,
                              const std::set<std::int64_t>& hits)
{
    const int v = Whole(text);
    return Walk(
        rows, [&](size_t i, const DrawListRow& row) { return Shows(row, v) && NextIn(rows, i, hits); }, true,
        {v});
}

ExtractionDecision Sel_Row_Wa2(const std::vector<DrawListRow>& rows, const QString& text,
                               const std::set<std::int64_t>& hits)
{
    return PairNext(rows, text, QLatin1Char('+'), hits);
}

ExtractionDecision Sel_Row_Wa4(const std::vector<DrawListRow>& rows, const QString& text,
                               const std::set<std::int64_t>& hits)
{
    return PairNext(rows, text, QLatin1Char('-'), hits);
}

ExtractionDecision Sel_Row_Wa3(const std::vector<DrawListRow>& rows, const QString& text)
{
    const QStringList p = Parts(text, QLatin1Char('+'));
    if (p.size() < 2)
        return NoneMatch(rows);
    const int a = Whole(p[0]);
    const int b = Whole(p[1]);  // "12  (17)": the second number, its sum left out
    const int s = a + b;
    return Walk(
        rows, [&](size_t, const DrawListRow& row) { return Shows(row, a) && Shows(row, b) && Shows(row, s); },
        false, {a, b, s});
}

ExtractionDecision Sel_Row_Aisyo(const std::vector<DrawListRow>& rows, const QString& partner,
                                 int partnerKind, int baseKind, int baseA)
{
    if (baseKind < 1 || baseKind > 4 || partnerKind < 0 || partnerKind > 3)
        return NoneMatch(rows);
    // The base: one number, or a pair one, two or three apart.
    const int baseGap = baseKind - 1;
    const int baseB = baseA + baseGap;
    int p = 0, q = 0;
    if (partnerKind == 0) {
        p = Whole(partner);
        q = p;
    } else {
        const QStringList parts = Parts(partner, QLatin1Char('-'));
        if (parts.size() < 2)
            return NoneMatch(rows);
        p = Whole(parts[0]);
        q = Whole(parts[1]);
    }
    // The partner's skipped numbers count from p; q is taken from the text as it is.
    const int partnerGap = partnerKind;
    return Walk(
        rows,
        [&](size_t, const DrawListRow& row) {
            if (!Shows(row, p) || !Shows(row, q))
                return false;
            for (int k = 1; k <= partnerGap - 1; ++k)
                if (!Free(row, p + k))
                    return false;
            return HoldsPair(row, baseA, baseB, baseGap);
        },
        true, {p, q, baseA, baseB});
}

ExtractionDecision decideExtraction(const std::vector<DrawListRow>& rows, const ExtractionChoice& c)
{
    switch (c.kind) {
    case StatGrid::AVR: return Sel_Row_AVR(rows, c.text);
    case StatGrid::Pattern: return Sel_Row_Pattern(rows, c.text);
    case StatGrid::APattern: return Sel_Row_APattern(rows, c.text);
    case StatGrid::SetBall: return Sel_Row_SetBall(rows, c.text);
    case StatGrid::No: return Sel_Row_No(rows, c.text, c.noKind);
    case StatGrid::Aisyo: return Sel_Row_Aisyo(rows, c.text, c.partnerKind, c.baseKind, c.baseA);
    case StatGrid::Shimo: return Sel_Row_Shimo(rows, c.text);
    case StatGrid::Wa: return Sel_Row_Wa(rows, c.text, c.hits);
    case StatGrid::Wa2: return Sel_Row_Wa2(rows, c.text, c.hits);
    case StatGrid::Wa3: return Sel_Row_Wa3(rows, c.text);
    case StatGrid::Wa4: return Sel_Row_Wa4(rows, c.text, c.hits);
    }
    return NoneMatch(rows);
}

std::vector<int> avrBunsekiValues(const std::vector<DrawListRow>& rows, const ExtractionDecision& d,
                                    StatGrid kind)
{
    std::vector<int> out;
    const size_t n = std::min(rows.size(), d.marks.size());
    if (kind == StatGrid::AVR) {
        for (size_t i = n; i-- > 0;)
            if (i + 1 < n && d.marks[i + 1] == ExtractMark::Marked)
                out.push_back(Whole(rows[i].cell[kDataAvrCol]));
    } else {
        for (size_t i = 0; i < n; ++i)
            if (d.marks[i] == ExtractMark::Marked)
                out.push_back(Whole(rows[i].cell[kDataAvrCol]));
    }
    return out;
}

}  // namespace ruzi
