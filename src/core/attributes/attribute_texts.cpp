#include "core/attributes/attribute_texts.h"

namespace ruzi {

namespace {

QString Bracket(const QStringList& items, QChar joiner = QLatin1Char(','))
{
    return items.isEmpty() ? QString() : QLatin1Char('[') + items.join(joiner) + QLatin1Char(']');
}

QString At(std::span<const int> numbers, int i) { return Two_Digits(numbers[static_cast<size_t>(i)]); }

QString Pos(int i) { return QString::number(i + 1); }

QStringList Positions(PositionMask positions)
{
    QStringList out;
    for (int i = 0; i < 64; ++i)
        if (positions & (PositionMask{1} << i))
            out << Pos(i);
    return out;
}

}  // namespace

QString Two_Digits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString Number_List(std::span<const int> numbers, PositionMask positions)
{
    QStringList items;
    for (int i = 0; i < static_cast<int>(numbers.size()); ++i)
        if (positions & (PositionMask{1} << i))
            items << At(numbers, i);
    return Bracket(items);
}

QString Position_Pattern(PositionMask positions) { return Bracket(Positions(positions)); }

QString Position_Key(PositionMask positions) { return Positions(positions).join(QLatin1Char(',')); }

QString Digit_List(const std::vector<DigitGroup>& groups)
{
    QStringList items;
    for (const DigitGroup& g : groups)
        items << QString::number(g.digit);
    return Bracket(items);
}

QString Digit_Number_Groups(std::span<const int> numbers, const std::vector<DigitGroup>& groups)
{
    QString out;
    for (const DigitGroup& g : groups)
        out += Number_List(numbers, g.positions);
    return out;
}

QString Digit_Position_Groups(const std::vector<DigitGroup>& groups)
{
    QString out;
    for (const DigitGroup& g : groups)
        out += Position_Pattern(g.positions);
    return out;
}

QString Runs_Text(std::span<const int> numbers, const std::vector<Run>& runs)
{
    QString out;
    for (const Run& r : runs) {
        QStringList items;
        for (int i = r.first; i <= r.last; ++i)
            items << At(numbers, i);
        out += Bracket(items, QLatin1Char('-'));
    }
    return out;
}

QString Run_Positions_Text(const std::vector<Run>& runs)
{
    QString out;
    for (const Run& r : runs)
        out += Position_Pattern(r.positions());
    return out;
}

QString Pairs_Text(std::span<const int> numbers, const std::vector<PairHit>& pairs)
{
    QString out;
    for (const PairHit& p : pairs)
        out += Bracket({At(numbers, p.i), At(numbers, p.j)});
    return out;
}

QString Pair_Positions_Text(const std::vector<PairHit>& pairs)
{
    QString out;
    for (const PairHit& p : pairs)
        out += Bracket({Pos(p.i), Pos(p.j)});
    return out;
}

std::array<QString, 4> Wa1_Cells(const ComboAttributes& c)
{
    std::array<QString, 4> cells;
    if (!c.sumDraw)
        return cells;
    const std::span<const int> n(c.numbers);
    for (const Wa1Hit& h : c.wa1) {
        cells[0] += Bracket({At(n, h.i), At(n, h.j)});
        cells[1] += Bracket({Pos(h.i), Pos(h.j)});
        cells[2] += Bracket({Two_Digits(c.sumDraw->no[static_cast<size_t>(h.r)])});
        cells[3] += Bracket({Pos(h.r)});
    }
    return cells;
}

std::array<QString, 4> Sum_Cells(const ComboAttributes& c, const std::vector<SumHit>& hits,
                                 std::span<const int> from)
{
    std::array<QString, 4> cells;
    const std::span<const int> n(c.numbers);
    for (const SumHit& h : hits) {
        cells[0] += Bracket({At(n, h.k)});
        cells[1] += Bracket({Pos(h.k)});
        cells[2] += Bracket({At(from, h.a), At(from, h.b)});
        cells[3] += Bracket({Pos(h.a), Pos(h.b)});
    }
    return cells;
}

QString Kumi_Attr_Legend()
{
    return QStringLiteral(
        "数差(1-2) = 第１位の数字と第２位の数字の差／数差(1-6) = 第1位の数字と第6位の数字の差／"
        "和1 = 前回の1つの数字が今回2つの数字で出現する／和2 = 前回の2つの数字の和が今回出現する／"
        "和3 = 今回の2つの数字の和が今回出現する／和4 = 前回の2つの数字の差が今回出現する");
}

QStringList Kumi_Attr_Captions()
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

QStringList Kumi_Attr_Texts(const ComboAttributes& c)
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
            diffs << Two_Digits(n[i] - n[i - 1]);
    }
    cells << QString::number(sum / 6) << QLatin1Char('[') + area + QLatin1Char(']') << oddEven
          << diffs.join(QLatin1Char('-')) << (n.empty() ? QString() : Two_Digits(n.back() - n.front()));
    cells << Number_List(n, c.primes) << Position_Pattern(c.primes);
    cells << Number_List(n, c.odds) << Position_Pattern(c.odds);
    cells << Digit_List(c.digits) << Digit_Number_Groups(n, c.digits) << Digit_Position_Groups(c.digits);
    for (const std::vector<Run>& runs : c.runs)
        cells << Runs_Text(n, runs) << Run_Positions_Text(runs);
    cells << Pairs_Text(n, c.doubles) << Pairs_Text(n, c.swaps);
    cells << Number_List(n, c.previous) << Position_Pattern(c.previous);
    cells << Number_List(n, c.slide) << Position_Pattern(c.slide);
    for (const QString& s : Wa1_Cells(c))
        cells << s;
    const std::span<const int> draw = c.sumDraw ? std::span<const int>(c.sumDraw->no) : std::span<const int>();
    for (const QString& s : Sum_Cells(c, c.wa2, draw))
        cells << s;
    for (const QString& s : Sum_Cells(c, c.wa3, n))
        cells << s;
    for (const QString& s : Sum_Cells(c, c.wa4, draw))
        cells << s;
    return cells;
}

}  // namespace ruzi
