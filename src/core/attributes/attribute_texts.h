#pragma once
// The text forms of the combination attributes, as every window and export shows them:
//   number            two digits                                05
//   list              items joined by "," in brackets            [02,03,05]
//   groups            one list per group, run together           [03,06][12,24]
//   runs              one list per run, items joined by "-"      [04-05-06][21-22]
//   position pattern  positions 1..6, one digit each (位指定)     [1,3,5]
//   position groups   one position pattern per group             [1,2][4,5,6]
// An attribute with nothing to show is the empty text, without brackets.
#include "core/attributes/combo_attributes.h"

#include <QString>
#include <QStringList>

namespace ruzi {

QString twoDigits(int n);  // "05"

QString numberList(std::span<const int> numbers, PositionMask positions);
QString positionPattern(PositionMask positions);
// The position pattern as the per-position table keys it: "1,3,5" (empty for none).
QString positionKey(PositionMask positions);

QString digitList(const std::vector<DigitGroup>& groups);                                  // [1,3]
QString digitNumberGroups(std::span<const int> numbers, const std::vector<DigitGroup>& groups);  // [01,11][03,23]
QString digitPositionGroups(const std::vector<DigitGroup>& groups);                       // [1,2][3,5]
QString runsText(std::span<const int> numbers, const std::vector<Run>& runs);              // [04-05-06]
QString runPositionsText(const std::vector<Run>& runs);                                   // [1,2,3]
QString pairsText(std::span<const int> numbers, const std::vector<PairHit>& pairs);        // [03,06][06,12]
QString pairPositionsText(const std::vector<PairHit>& pairs);                             // [1,2][2,3]

// The four group cells of a sum relation, as the attribute rows write them:
//   和1: [NN,NN] the pair, [P,P] its positions, [NN] the previous number, [P] its rank
//   和2/和3/和4: [NN] the number, [P] its position, [NN,NN] the two numbers it comes from
//   (smaller first), [P,P] their ranks
std::array<QString, 4> wa1Cells(const ComboAttributes& c);
std::array<QString, 4> sumCells(const ComboAttributes& c, const std::vector<SumHit>& hits,
                                 std::span<const int> from);

// The legend of the attribute rows' title line.
QString kumiAttrLegend();
// The header captions of the attribute cells, 【平均値】 to 【直前間隔】 (41 captions).
QStringList kumiAttrCaptions();
// The 40 text cells of a six-number combination's attribute row, 【平均値】 to the fourth
// 和４ cell; the six interval cells and the closing empty cell follow them in a row.
QStringList kumiAttrTexts(const ComboAttributes& c);

}  // namespace ruzi
