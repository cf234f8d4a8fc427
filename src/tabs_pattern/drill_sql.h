#pragma once
// The drill-downs of the pattern tabs: from a chosen odd/even or area pattern, or from a
// range of averages, into the draws of the period, tallied by one attribute. Each kind
// replaces two to eight views over Q_Data_Disp and Q_past_data, ending with the one
// result query Q_past_data_Next_APattern_Sum (columns APattern, cnt; the largest count
// first, equal counts by the value), which the result window reads. They are the
// window's own reading: temporary views of the connection, never written into the file
// (db_read_view.h).
//
// The next-draw kinds ("Pattern", "APattern") tally the draws whose number is a chosen
// draw's number plus 1 and that lie in the period; the newest draw of the period is never
// followed, and a gap in the draw numbers breaks the chain.
//
// The chosen value is written into the view text as a literal; a view cannot hold a bound
// value. So only a value of the pattern's own shape (six "■"/"□", or six digits) is
// accepted, and a range only of averages 3 to 40 with start not above end.
#include <QString>
#include <vector>

namespace ruzi {

class Recordset;

enum class DrillKind {
    Pattern,           // next draw after an odd/even pattern, by odd/even pattern
    Pattern_APattern,  // draws with an odd/even pattern, by area pattern
    Pattern_AVR,       // draws with an odd/even pattern, by average
    APattern,          // next draw after an area pattern, by area pattern
    APattern_Pattern,  // draws with an area pattern, by odd/even pattern
    APattern_AVR,      // draws with an area pattern, by average
    AVR_Pattern,       // draws in an average range, by odd/even pattern
    AVR_APattern,      // draws in an average range, by area pattern
    AVR_No,            // draws in an average range, by each of their six numbers
};

// The Bunseki_Syu text of a kind ("Pattern_APattern") and back; false for an unknown text.
QString drillKindName(DrillKind kind);
bool drillKindFromName(const QString& name, DrillKind& kind);

// What a kind starts from.
enum class DrillSource { OddEvenPattern, AreaPattern, AverageRange };
DrillSource drillSource(DrillKind kind);

// The shape checks of the literals a view may hold.
bool isOddEvenPattern(const QString& v);  // six "■" / "□"
bool isAreaPattern(const QString& v);     // six digits 0..4
bool isAverageRange(int avrS, int avrE);  // 3 <= avrS <= avrE <= 40

struct DrillView {
    QString name;
    QString sql;
};

// The saved queries of one drill-down in the order they are replaced. `value` is the
// chosen pattern (pattern kinds), `avrS`/`avrE` the range (range kinds). Empty when the
// value or range has not the shape the kind needs.
std::vector<DrillView> drillViews(DrillKind kind, const QString& value, int avrS, int avrE);

// Replaces the drill-down's saved queries in the program's database. False after a
// failure, which has been shown (a failed connection with "mdbファイルに接続できません。";
// a refused view by the database layer); the views replaced before it stay replaced.
// A value of the wrong shape replaces nothing and gives false without a message.
bool buildDrillViews(DrillKind kind, const QString& value, int avrS, int avrE);

// One row of the tally.
struct DrillRow {
    QString value;  // APattern as text: a pattern, an average, "01".."43"
    int cnt = 0;
};

// The order of the result query from the result window's sort state: column 2 (count)
// with code 4 "Cnt DESC", else "Cnt ASC"; column 0 with code 8 "APattern DESC", else
// "APattern ASC".
QString drillResultOrder(int sortCol, int sortCode);

// Reads Q_past_data_Next_APattern_Sum in `order` ("" keeps the query's own order; equal
// counts of a count order come by the value). False
// after a database failure, which has been shown; an empty tally is not a failure.
bool readDrillResult(const QString& order, std::vector<DrillRow>& rows);

}  // namespace ruzi
