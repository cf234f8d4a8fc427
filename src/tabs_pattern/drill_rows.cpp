/*
 * Maps each drill-down kind to the texts of the result window and its CSV file: titles, the value
 * column's head, sort messages, the heading line and record lines. Most functions go through
 * valueKind, which groups the nine kinds by what their value column holds: an odd/even pattern, an
 * area pattern, an average or a two-digit number.
 */
#include "tabs_pattern/drill_rows.h"

#include "core/csv/csv_writer.h"

namespace ruzi {

namespace {

enum class ValueKind { OddEven, Area, Average, Number };

// AVR_No and any value outside the listed cases come out as Number.
ValueKind valueKind(DrillKind kind)
{
    switch (kind) {
    case DrillKind::Pattern:
    case DrillKind::APattern_Pattern:
    case DrillKind::AVR_Pattern:
        return ValueKind::OddEven;
    case DrillKind::APattern:
    case DrillKind::Pattern_APattern:
    case DrillKind::AVR_APattern:
        return ValueKind::Area;
    case DrillKind::Pattern_AVR:
    case DrillKind::APattern_AVR:
        return ValueKind::Average;
    case DrillKind::AVR_No:
        break;
    }
    return ValueKind::Number;
}

}  // namespace

QString drillTitle(DrillKind kind)
{
    switch (kind) {
    case DrillKind::Pattern: return QStringLiteral("【次回奇数偶数パターン出現回数】  ");
    case DrillKind::APattern: return QStringLiteral("【次回エリアパターン出現回数】  ");
    case DrillKind::Pattern_APattern: return QStringLiteral("【指定奇数偶数パターン時エリアパターン出現回数】  ");
    case DrillKind::APattern_Pattern: return QStringLiteral("【指定エリアパターン時奇数偶数パターン出現回数】  ");
    case DrillKind::Pattern_AVR: return QStringLiteral("【指定奇数偶数パターン時平均値出現回数】  ");
    case DrillKind::APattern_AVR: return QStringLiteral("【指定エリアパターン時平均値出現回数】  ");
    case DrillKind::AVR_Pattern: return QStringLiteral("【指定平均値時奇数偶数パターン出現回数】  ");
    case DrillKind::AVR_APattern: return QStringLiteral("【指定平均値時エリアパターン出現回数】  ");
    case DrillKind::AVR_No: return QStringLiteral("【指定平均値時数字別出現回数】  ");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString drillCaption(DrillKind kind, const QString& value, int avrS, int avrE)
{
    // Example: AVR_Pattern with 10 and 15 gives its title followed by "10～15"; the value is
    // ignored for these kinds.
    if (drillSource(kind) == DrillSource::AverageRange)
        return drillTitle(kind) + QString::number(avrS) + QStringLiteral("～") + QString::number(avrE);
    return drillTitle(kind) + value;
}

QString drillValueHead(DrillKind kind)
{
    switch (valueKind(kind)) {
    case ValueKind::Number: return QStringLiteral("数字");
    case ValueKind::Average: return QStringLiteral("平均値");
    case ValueKind::OddEven:
    case ValueKind::Area: break;
    }
    // Both pattern kinds share the head "パターン".
    return QStringLiteral("パターン");
}

QString drillStatusWord(DrillKind kind)
{
    switch (valueKind(kind)) {
    case ValueKind::OddEven: return QStringLiteral("奇数偶数パターンを");
    case ValueKind::Area: return QStringLiteral("エリアパターンを");
    case ValueKind::Average: return QStringLiteral("平均値を");
    case ValueKind::Number: break;
    }
    // The empty word for Number is what makes drillSortMessage return nothing for AVR_No.
    return {};
}

QString drillSortMessage(DrillKind kind, const QString& header, bool ascending)
{
    const QString word = drillStatusWord(kind);
    // Example: Pattern, header "回数", ascending gives "奇数偶数パターンを回数の昇順にソートしました！".
    if (word.isEmpty())
        return {};
    return word + header + QStringLiteral("の") +
           (ascending ? QStringLiteral("昇順") : QStringLiteral("降順")) + QStringLiteral("にソートしました！");
}

QStringList drillCsvHeading(DrillKind kind)
{
    switch (valueKind(kind)) {
    case ValueKind::OddEven: return {QStringLiteral("【パターン】"), QStringLiteral("【奇数数】"), QStringLiteral("【回数】")};
    case ValueKind::Area: return {QStringLiteral("【パターン】"), QStringLiteral("【回数】")};
    case ValueKind::Average: return {QStringLiteral("【平均値】"), QStringLiteral("【回数】")};
    case ValueKind::Number: break;
    }
    return {QStringLiteral("【数字】"), QStringLiteral("【回数】")};
}

// Example: "■□■□■□" gives 3; every other character is ignored.
int oddCount(const QString& pattern) { return static_cast<int>(pattern.count(QChar(u'■'))); }

// Each UTF-16 unit becomes one part: "012334" gives "0-1-2-3-3-4", and an empty text stays empty.
QString joinedArea(const QString& area)
{
    QStringList digits;
    for (QChar c : area)
        digits << QString(c);
    return digits.join(QLatin1Char('-'));
}

bool APattern_Bunseki_Out_Head(CsvWriter& w, DrillKind kind, const QString& title)
{
    // The heading line is skipped when the title line fails.
    return w.textLine({title}) && w.textLine(drillCsvHeading(kind));
}

bool APattern_Bunseki_Out_Line(CsvWriter& w, DrillKind kind, const DrillRow& row)
{
    switch (valueKind(kind)) {
    // Odd/even records carry the pattern and its count of ■ before the count.
    case ValueKind::OddEven: w.text(row.value).number(oddCount(row.value)); break;
    case ValueKind::Area: w.text(joinedArea(row.value)); break;
    // A value that is not a number is written as 0.
    case ValueKind::Average: w.number(row.value.toInt()); break;
    case ValueKind::Number: w.text(row.value); break;
    }
    // The count is the last field for every kind; the result is that of endLine.
    return w.number(row.cnt).endLine();
}

}  // namespace ruzi
