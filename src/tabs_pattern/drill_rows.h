#pragma once
// What the drill-down result window frmAPattern_Bunseki shows and writes for each kind:
// its title, the head of the value column, the word of its sort messages, and the lines
// of its CSV file (APattern_Bunseki_Out_Head / APattern_Bunseki_Out_Line).
#include "tabs_pattern/drill_sql.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace ruzi {

class CsvWriter;

// The shared state of the drill-downs: the kind of the last one (Bunseki_Syu, written
// just before the result window opens) and the average range chosen last in frmAVR_Sel.
inline QString Bunseki_Syu;
inline std::int16_t AVR_S = 3;  // lower end, inclusive
inline std::int16_t AVR_E = 3;  // upper end, inclusive

// The kind's title, ending in two blanks ("【次回奇数偶数パターン出現回数】  ").
QString drillTitle(DrillKind kind);
// The window caption and CSV title: the kind's title and the chosen value, or for the
// range kinds avrS & "～" & avrE.
QString drillCaption(DrillKind kind, const QString& value, int avrS, int avrE);
// Head of the grid's value column: "数字", "平均値" or "パターン".
QString drillValueHead(DrillKind kind);
// The first words of a sort message ("奇数偶数パターンを"); empty for "AVR_No", whose
// sorts leave the status bar alone.
QString drillStatusWord(DrillKind kind);
// The sort message after a header sort: word & header & "の" & 昇順/降順 & "にソートしました！";
// empty for "AVR_No".
QString drillSortMessage(DrillKind kind, const QString& header, bool ascending);
// The CSV heading fields of the kind.
QStringList drillCsvHeading(DrillKind kind);

// The number of "■" in an odd/even pattern.
int oddCount(const QString& pattern);
// The six digits of an area pattern joined by "-" ("0-1-2-3-3-4").
QString joinedArea(const QString& area);

// The title line and the heading line. False when the writer failed.
bool APattern_Bunseki_Out_Head(CsvWriter& w, DrillKind kind, const QString& title);
// One record: pattern, odd count, count; joined area pattern, count; average as a
// number, count; or the two-digit number text, count. False when the writer failed.
bool APattern_Bunseki_Out_Line(CsvWriter& w, DrillKind kind, const DrillRow& row);

}  // namespace ruzi
