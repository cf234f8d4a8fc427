/*
 * Builds the text forms of ComboAttributes from index lists and position masks. Small helpers
 * render one number or position, bracket wraps a list, and the group, run and pair functions
 * concatenate one bracketed list per item. kumiAttrTexts joins these into the fixed cell order of
 * an attribute row, taking the 和 cells from wa1Cells and sumCells.
 */
#include "core/attributes/attribute_texts.h"

namespace ruzi {

namespace {

// An empty list yields the empty text, not "[]", so an attribute with no hits leaves its cell
// blank.
QString bracket(const QStringList& items, QChar joiner = QLatin1Char(','))
{
    return items.isEmpty() ? QString() : QLatin1Char('[') + items.join(joiner) + QLatin1Char(']');
}

QString numberAt(std::span<const int> numbers, int i) { return twoDigits(numbers[static_cast<size_t>(i)]); }

// Positions are 0-based indexes but are shown 1-based: index 0 prints as "1".
QString positionText(int i) { return QString::number(i + 1); }

QStringList positionTexts(PositionMask positions)
{
    QStringList out;
    // All 64 bits are scanned, so a mask bit beyond the six numbers still prints a position.
    for (int i = 0; i < 64; ++i)
        if (positions & (PositionMask{1} << i))
            out << positionText(i);
    return out;
}

}  // namespace

// Pads to at least two digits with zeros: 5 gives "05", and 43 stays "43".
QString twoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString numberList(std::span<const int> numbers, PositionMask positions)
{
    QStringList items;
    // Only bits below numbers.size() are looked at, so higher mask bits are ignored here, unlike
    // in positionTexts.
    for (int i = 0; i < static_cast<int>(numbers.size()); ++i)
        if (positions & (PositionMask{1} << i))
            items << numberAt(numbers, i);
    return bracket(items);
}

QString positionPattern(PositionMask positions) { return bracket(positionTexts(positions)); }

// Gives the same positions as positionPattern but without brackets: mask 0b10101 gives "1,3,5".
QString positionKey(PositionMask positions) { return positionTexts(positions).join(QLatin1Char(',')); }

QString digitList(const std::vector<DigitGroup>& groups)
{
    QStringList items;
    for (const DigitGroup& g : groups)
        items << QString::number(g.digit);
    return bracket(items);
}

QString digitNumberGroups(std::span<const int> numbers, const std::vector<DigitGroup>& groups)
{
    QString out;
    for (const DigitGroup& g : groups)
        out += numberList(numbers, g.positions);
    return out;
}

QString digitPositionGroups(const std::vector<DigitGroup>& groups)
{
    QString out;
    for (const DigitGroup& g : groups)
        out += positionPattern(g.positions);
    return out;
}

QString runsText(std::span<const int> numbers, const std::vector<Run>& runs)
{
    QString out;
    for (const Run& r : runs) {
        QStringList items;
        // A run covers every index from first to last inclusive, so indexes 3..5 of
        // 01,02,03,04,05,06 give "[04-05-06]".
        for (int i = r.first; i <= r.last; ++i)
            items << numberAt(numbers, i);
        out += bracket(items, QLatin1Char('-'));
    }
    return out;
}

QString runPositionsText(const std::vector<Run>& runs)
{
    QString out;
    for (const Run& r : runs)
        out += positionPattern(r.positions());
    return out;
}

QString pairsText(std::span<const int> numbers, const std::vector<PairHit>& pairs)
{
    QString out;
    for (const PairHit& p : pairs)
        out += bracket({numberAt(numbers, p.i), numberAt(numbers, p.j)});
    return out;
}

QString pairPositionsText(const std::vector<PairHit>& pairs)
{
    QString out;
    for (const PairHit& p : pairs)
        out += bracket({positionText(p.i), positionText(p.j)});
    return out;
}

std::array<QString, 4> wa1Cells(const ComboAttributes& c)
{
    std::array<QString, 4> cells;
    // Without a sum draw all four cells stay empty. Otherwise each hit appends one bracket to
    // every cell, so the four cells always hold the same number of brackets.
    if (!c.sumDraw)
        return cells;
    const std::span<const int> n(c.numbers);
    for (const Wa1Hit& h : c.wa1) {
        cells[0] += bracket({numberAt(n, h.i), numberAt(n, h.j)});
        cells[1] += bracket({positionText(h.i), positionText(h.j)});
        // h.r indexes the previous draw's ascending numbers, and its position shows as h.r + 1.
        cells[2] += bracket({twoDigits(c.sumDraw->no[static_cast<size_t>(h.r)])});
        cells[3] += bracket({positionText(h.r)});
    }
    return cells;
}

std::array<QString, 4> sumCells(const ComboAttributes& c, const std::vector<SumHit>& hits,
                                 std::span<const int> from)
{
    std::array<QString, 4> cells;
    const std::span<const int> n(c.numbers);
    for (const SumHit& h : hits) {
        cells[0] += bracket({numberAt(n, h.k)});
        cells[1] += bracket({positionText(h.k)});
        // a and b index `from`, which is the previous draw for 和2 and 和4 and the combination
        // itself for 和3.
        cells[2] += bracket({numberAt(from, h.a), numberAt(from, h.b)});
        cells[3] += bracket({positionText(h.a), positionText(h.b)});
    }
    return cells;
}

QString kumiAttrLegend()
{
    return QStringLiteral(
        "数差(1-2) = 第１位の数字と第２位の数字の差／数差(1-6) = 第1位の数字と第6位の数字の差／"
        "和1 = 前回の1つの数字が今回2つの数字で出現する／和2 = 前回の2つの数字の和が今回出現する／"
        "和3 = 今回の2つの数字の和が今回出現する／和4 = 前回の2つの数字の差が今回出現する");
}

QStringList kumiAttrCaptions()
{
    return {
        QStringLiteral("【平均値】"), QStringLiteral("【エリア】"), QStringLiteral("【奇偶】"),
        QStringLiteral("【各数差】"), QStringLiteral("【数差(1-6)】"), QStringLiteral("【素数】"),
        QStringLiteral("位"), QStringLiteral("【奇数】"), QStringLiteral("位"), QStringLiteral("【下１桁】"),
        QStringLiteral("数字"), QStringLiteral("位"), QStringLiteral("【連】"), QStringLiteral("位"),
        QStringLiteral("【１飛】"), QStringLiteral("位"), QStringLiteral("【２飛】"), QStringLiteral("位"),
        QStringLiteral("【倍数】"), QStringLiteral("【前後入替】"), QStringLiteral("【直前回】"),
        QStringLiteral("位"), QStringLiteral("【スライド】"), QStringLiteral("位"), QStringLiteral("【和１】"),
        QStringLiteral("位"), QStringLiteral("(前回)数"), QStringLiteral("(前回)位"), QStringLiteral("【和２】"),
        QStringLiteral("位"), QStringLiteral("(前回)数"), QStringLiteral("(前回)位"), QStringLiteral("【和３】"),
        QStringLiteral("位"), QStringLiteral("(今回)数"), QStringLiteral("(今回)位"), QStringLiteral("【和４】"),
        QStringLiteral("位"), QStringLiteral("(前回)数"), QStringLiteral("(前回)位"), QStringLiteral("【直前間隔】"),
    };
}

QStringList kumiAttrTexts(const ComboAttributes& c)
{
    const std::span<const int> n(c.numbers);
    QStringList cells;
    int sum = 0;
    QString area, oddEven;
    QStringList diffs;
    for (size_t i = 0; i < n.size(); ++i) {
        sum += n[i];
        area += QString::number(n[i] / 10);
        oddEven += (n[i] % 2) ? QStringLiteral("■") : QStringLiteral("□");
        if (i > 0)
            diffs << twoDigits(n[i] - n[i - 1]);
    }
    // The average is integer division by 6 whatever the count: 3,11,19,27,35,43 sum to 138 and
    // show "23". The area is each number's tens digit, and odd numbers show ■.
    cells << QString::number(sum / 6) << QLatin1Char('[') + area + QLatin1Char(']') << oddEven
          << diffs.join(QLatin1Char('-')) << (n.empty() ? QString() : twoDigits(n.back() - n.front()));
    cells << numberList(n, c.primes) << positionPattern(c.primes);
    cells << numberList(n, c.odds) << positionPattern(c.odds);
    cells << digitList(c.digits) << digitNumberGroups(n, c.digits) << digitPositionGroups(c.digits);
    // Gives two cells per step, 連, １飛 and ２飛 in that order: the numbers first, then the positions.
    for (const std::vector<Run>& runs : c.runs)
        cells << runsText(n, runs) << runPositionsText(runs);
    // Doubles and swaps get number cells only, with no position cells.
    cells << pairsText(n, c.doubles) << pairsText(n, c.swaps);
    cells << numberList(n, c.previous) << positionPattern(c.previous);
    cells << numberList(n, c.slide) << positionPattern(c.slide);
    for (const QString& s : wa1Cells(c))
        cells << s;
    // Without a sum draw the span is empty; analyseNumbers leaves wa2 and wa4 empty in that case,
    // so those cells come out blank.
    const std::span<const int> draw = c.sumDraw ? std::span<const int>(c.sumDraw->no) : std::span<const int>();
    for (const QString& s : sumCells(c, c.wa2, draw))
        cells << s;
    for (const QString& s : sumCells(c, c.wa3, n))
        cells << s;
    for (const QString& s : sumCells(c, c.wa4, draw))
        cells << s;
    return cells;
}

}  // namespace ruzi
