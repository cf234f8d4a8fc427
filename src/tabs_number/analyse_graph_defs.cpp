/*
 * Turns an analysis kind and its chosen value into everything the graph needs except widgets.
 * graphKindOf maps the kind text to a GraphKind. graphCondition gives the WHERE text and bound
 * values over Q_past_data, with the number kinds built term by term from a NoKindShape.
 * graphTitle, graphCornerText and graphBarColor give the texts and colours. graphBars turns the 43
 * read-back values into bars scaled to kGraphBarMax. For kind "2", graphValue first turns a count
 * into an average interval through the exact currency rounding helpers.
 */
#include "tabs_number/analyse_graph_defs.h"

#include "platform/vb_value.h"

#include <QStringList>

namespace ruzi {

namespace {

// Two digits with a leading zero, matching the column names: 7 gives "07", so No07.
QString NN(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

bool IsNumber(int n) { return n >= 1 && n <= kGraphNumbers; }

// "(NoXX = 1)"
QString Drawn(int n) { return QStringLiteral("(No") + NN(n) + QStringLiteral(" = 1)"); }
// "((NoXX = 0) or (NoXX is Null))": not among the six; the bonus column holds 0.
QString NotDrawn(int n)
{
    // A skipped number is missing when its column is 0 or Null, so a draw with no value there
    // still matches.
    return QStringLiteral("((No") + NN(n) + QStringLiteral(" = 0) or (No") + NN(n) + QStringLiteral(" is Null))");
}

// The pair and triple kinds of the number tab: which parts are drawn and after which part
// one or two skipped numbers must be missing.
struct NoKindShape {
    // For example, 1飛 "5-7" draws 5 and 7 with 6 skipped: parts 2, skipFrom 0, skipped 1, writeAt
    // 1.
    int parts;    // numbers in the chosen value
    int skipFrom; // the part whose next numbers are skipped; -1 none
    int skipped;  // how many numbers after it are skipped
    int writeAt;  // the part after whose term the skipped terms are written
};

// 単 (0) has no shape and goes through the single-number branch. 素数 (8) never gets here, because
// NumberCondition handles it first.
std::optional<NoKindShape> ShapeOf(int noKind)
{
    switch (noKind) {
    // With writeAt -1 no part ever matches, so skipFrom -1 is never used as an index.
    case 1: return NoKindShape{2, -1, 0, -1};  // 連
    case 2: return NoKindShape{2, 0, 1, 1};    // 1飛: both ends first
    case 3: return NoKindShape{2, 0, 2, 1};    // 2飛
    case 4: return NoKindShape{3, 1, 1, 1};    // 連-1飛
    case 5: return NoKindShape{3, 0, 1, 0};    // 1飛-連
    case 6: return NoKindShape{3, 1, 2, 1};    // 連-2飛
    case 7: return NoKindShape{3, 0, 2, 0};    // 2飛-連
    default: return std::nullopt;
    }
}

std::optional<GraphCondition> NumberCondition(const QString& value, int noKind)
{
    // Every part of the comma list must name 1..43; one bad part drops the whole condition, so
    // nothing matches.
    if (noKind == 8) {  // 素数: the set joined by ","
        QStringList parts;
        for (const QString& p : value.split(QLatin1Char(','))) {
            const int n = static_cast<int>(Val(p));
            if (!IsNumber(n))
                return std::nullopt;
            parts << Drawn(n);
        }
        return GraphCondition{parts.join(QStringLiteral(" And ")), {}};
    }
    const auto shape = ShapeOf(noKind);
    // 単, or any noKind outside 1..8, takes the value as one number.
    if (!shape) {  // 単
        const int n = static_cast<int>(Val(value));
        if (!IsNumber(n))
            return std::nullopt;
        return GraphCondition{QStringLiteral("No") + NN(n) + QStringLiteral(" = 1"), {}};
    }
    const QStringList a = value.split(QLatin1Char('-'));
    // Fewer parts than the shape needs give nullopt; any parts beyond it are ignored.
    if (a.size() < shape->parts)
        return std::nullopt;
    std::array<int, 3> x{};
    for (int i = 0; i < shape->parts; ++i) {
        x[static_cast<size_t>(i)] = static_cast<int>(Val(a[i]));
        if (!IsNumber(x[static_cast<size_t>(i)]))
            return std::nullopt;
    }
    QStringList terms;
    // Traced for 連-1飛 "5-6-8": part 0 gives Drawn(5); part 1 is writeAt, so Drawn(6) is followed
    // by NotDrawn(7) from x[1]=6; part 2 gives Drawn(8). For 1飛-連 "5-7-8", writeAt 0 puts
    // NotDrawn(6) right after Drawn(5).
    for (int i = 0; i < shape->parts; ++i) {
        terms << Drawn(x[static_cast<size_t>(i)]);
        if (i != shape->writeAt)
            continue;
        const int from = x[static_cast<size_t>(shape->skipFrom)];
        for (int s = 1; s <= shape->skipped; ++s) {
            // A skipped number past 43 cannot exist: 2飛 from 42 reaches 44 and gives nullopt. The
            // terms built so far are discarded.
            if (!IsNumber(from + s))
                return std::nullopt;
            terms << NotDrawn(from + s);
        }
    }
    return GraphCondition{terms.join(QStringLiteral(" And ")), {}};
}

}  // namespace

// Exact, case-sensitive match against the table; any other text gives nullopt.
std::optional<GraphKind> graphKindOf(const QString& text)
{
    static const std::pair<const char*, GraphKind> kNames[] = {
        {"AVR", GraphKind::AVR},   {"Pattern", GraphKind::Pattern}, {"APattern", GraphKind::APattern},
        {"SetBall", GraphKind::SetBall}, {"No", GraphKind::No},     {"0", GraphKind::Current},
        {"1", GraphKind::Next},    {"2", GraphKind::AvgGap},        {"3", GraphKind::LastGap},
        {"4", GraphKind::LongGap}, {"5", GraphKind::Runs},          {"6", GraphKind::Position},
    };
    for (const auto& [name, kind] : kNames)
        if (text == QLatin1String(name))
            return kind;
    return std::nullopt;
}

bool isPatternKind(GraphKind k)
{
    return k == GraphKind::AVR || k == GraphKind::Pattern || k == GraphKind::APattern || k == GraphKind::SetBall;
}

bool isWalkKind(GraphKind k)
{
    return k == GraphKind::Next || k == GraphKind::LastGap || k == GraphKind::LongGap || k == GraphKind::Runs;
}

bool isSumKind(GraphKind k)
{
    return isPatternKind(k) || k == GraphKind::No || k == GraphKind::Current || k == GraphKind::AvgGap;
}

bool isIntervalKind(GraphKind k)
{
    return k == GraphKind::AvgGap || k == GraphKind::LastGap || k == GraphKind::LongGap || k == GraphKind::Runs;
}

std::optional<GraphCondition> graphCondition(GraphKind k, const QString& value, int noKind,
                                             const KuraiChoice& position)
{
    switch (k) {
    case GraphKind::AVR:
        // AVR binds the value as a number through Val. Pattern, APattern and SetBall bind the text
        // as it stands.
        return GraphCondition{QStringLiteral("AVR = ?"), {Val(value)}};
    case GraphKind::Pattern:
        return GraphCondition{QStringLiteral("Pattern = ?"), {value}};
    case GraphKind::APattern:
        return GraphCondition{QStringLiteral("APattern = ?"), {value}};
    case GraphKind::SetBall:
        return GraphCondition{QStringLiteral("SetBall = ?"), {value}};
    case GraphKind::No:
        return NumberCondition(value, noKind);
    case GraphKind::Current:
        return NumberCondition(value, 0);
    case GraphKind::Position: {
        // The position must be 1..6 because it picks the column TNo1..TNo6. The number itself is
        // bound as a whole number and is not range-checked here.
        const int p = static_cast<int>(Val(position.pos));
        if (p < 1 || p > 6)
            return std::nullopt;
        return GraphCondition{QStringLiteral("TNo%1 = ?").arg(p), {static_cast<int>(Val(position.no))}};
    }
    case GraphKind::Next:
    case GraphKind::AvgGap:
    case GraphKind::LastGap:
    case GraphKind::LongGap:
    case GraphKind::Runs:
        break;
    }
    // The walk kinds and AvgGap filter nothing: "1=1" keeps every draw of the period.
    return GraphCondition{QStringLiteral("1=1"), {}};
}

QString graphTitle(GraphKind k, const KuraiChoice& position)
{
    switch (k) {
    case GraphKind::No:
    case GraphKind::Current: return QStringLiteral("当回出現回数");
    case GraphKind::Next: return QStringLiteral("次回出現回数");
    case GraphKind::AvgGap: return QStringLiteral("平均間隔");
    case GraphKind::LastGap: return QStringLiteral("直近間隔");
    case GraphKind::LongGap: return QStringLiteral("最長間隔");
    case GraphKind::Runs: return QStringLiteral("２週以上連続");
    case GraphKind::Position:
        // Built from the raw texts, for example pos "2" and no "15" give 第2位が15の時.
        return QStringLiteral("第") + position.pos + QStringLiteral("位が") + position.no + QStringLiteral("の時");
    default: return QStringLiteral("出現回数");
    }
}

QString graphCornerText(GraphKind k, const QString& value, const KuraiChoice& position)
{
    switch (k) {
    case GraphKind::AVR: return QStringLiteral("平均値：") + value;
    case GraphKind::SetBall: return QStringLiteral("セット球：") + value;
    case GraphKind::Position: return QStringLiteral("第") + position.disp + QStringLiteral("位の数字");
    default: return value;
    }
}

// Next colours every bar with the mark colour. Position sets the fixed number's bar apart from the
// other 42.
VbColor graphBarColor(GraphKind k, int n, int fixedNo)
{
    if (k == GraphKind::Next)
        return kGraphNextMark;
    if (k == GraphKind::Position)
        return n == fixedNo ? QBColor(9) : QBColor(10);
    if (isIntervalKind(k))
        return QBColor(10);
    return QBColor(9);
}

// Adds half a unit of the whole toward the sign, then lets truncating division cut. 2.5 is
// 2.5·kScale units, plus half is 3·kScale, so 3. For -2.5 it is -3·kScale, so -3.
Currency RoundOff(Currency x)
{
    const std::int64_t half = Currency::kScale / 2;
    const std::int64_t shifted = x.units + (x.units > 0 ? half : x.units < 0 ? -half : 0);
    return Currency::fromWhole(shifted / Currency::kScale);  // division cuts toward zero
}

// The truncated quotient is corrected from the remainder: twice the remainder above count rounds
// up, and a tie rounds to an even q. For 7 units over 2, q is 3 with a tie, and 3 is odd, so 4.
// For 5 over 2, q stays 2. count must be above 0.
Currency currencyQuotient(std::int64_t draws, std::int64_t count)
{
    const std::int64_t num = draws * Currency::kScale;
    std::int64_t q = num / count;
    const std::int64_t twice = 2 * (num % count);
    if (twice > count || (twice == count && (q % 2) != 0))
        ++q;
    return Currency::fromUnits(q);
}

int averageInterval(std::int64_t draws, std::int64_t count)
{
    // Guards the division: a number never found gets 0.
    if (count <= 0)
        return 0;
    // Two roundings in a row: the quotient at currency precision, then RoundOff to a whole. 100
    // draws with 8 appearances give 12.5, so 13.
    return static_cast<int>(RoundOff(currencyQuotient(draws, count)).units / Currency::kScale);
}

std::int64_t graphValue(GraphKind k, const std::optional<std::int64_t>& field, std::int64_t draws)
{
    // Null and 0 give the same 0, so neither raises a bar.
    if (!field || *field == 0)
        return 0;
    // For AvgGap the field is the appearance count over the `draws` matching draws, for example
    // 100 and 8 give 13.
    if (k == GraphKind::AvgGap)
        return averageInterval(draws, *field);
    return *field;
}

// Every bar starts hidden with height 0, so no row leaves the whole graph empty.
GraphBars graphBars(GraphKind k, const std::optional<GraphValues>& values, std::int64_t draws, int fixedNo)
{
    GraphBars bars;
    if (!values)
        return bars;
    // largest stays 0 only when every value is 0. Every bar then takes the continue below, so the
    // division is never reached with 0.
    std::int64_t largest = 0;
    for (const auto& f : *values) {
        const std::int64_t v = graphValue(k, f, draws);
        if (v != 0 && v > largest)
            largest = v;
    }
    for (int i = 0; i < kGraphNumbers; ++i) {
        GraphBar& b = bars[static_cast<size_t>(i)];
        // The colour is set even for bars that stay hidden.
        b.color = graphBarColor(k, i + 1, fixedNo);
        const std::int64_t v = graphValue(k, (*values)[static_cast<size_t>(i)], draws);
        if (v == 0) {
            // Interval kinds show a lone "0" label with no bar. Other kinds hide both the bar and
            // its label.
            if (isIntervalKind(k)) {
                b.caption = QStringLiteral("0");
                b.labelVisible = true;
            }
            continue;
        }
        // Single precision as the bar's height was set; a whole twip read back.
        const float h = static_cast<float>(v) / static_cast<float>(largest) * static_cast<float>(kGraphBarMax);
        b.height = static_cast<int>(RoundHalfEven(h));
        b.barVisible = true;
        b.caption = QString::number(v);
        b.labelVisible = true;
    }
    return bars;
}

}  // namespace ruzi
