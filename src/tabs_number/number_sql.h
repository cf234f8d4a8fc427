#pragma once
// The saved queries of the number tab (数字) and the compatibility tab (相性), and the
// statements that rebuild them over Q_past_data.
//
// One rule writes every position query of both tabs: a run of numbers that stand in
// neighbouring positions TNo{i}, TNo{i+1}, ... of a draw, each the one before plus its
// step. A run without steps is the single number TNo{i}; one step makes a pair (連 +1,
// 1飛 +2, 2飛 +3), two steps a triple (連-1飛 +1 then +2, ...). The number tab writes a
// run's two-digit form in brackets ("[05-06]"); the compatibility tab writes it plain
// ("05-06") and keeps only the draws that hold the base.
//
// Every number in these texts is one the program made itself (a position, a step, a
// base number from a list index); nothing typed reaches them.
#include "history/period_sql.h"

#include <QString>
#include <array>
#include <span>
#include <vector>

namespace ruzi {

class DbConnection;
class Recordset;

// The nine kinds of optNo, by index.
inline constexpr int kNoKindCount = 9;
inline constexpr int kNoSingle = 0;  // 単
inline constexpr int kNoPrime = 8;   // 素数

struct NoKindDef {
    const char* caption;       // "連-1飛"
    std::array<int, 2> steps;  // spacings of the run; unused entries 0
    int stepCount;             // 0 single number or prime set, 1 pair, 2 triple
    const char* csvSuffix;     // title suffix of the CSV file: "－連～１飛"
    int col0Width;             // width of column 0, twips
    int gridWidth;             // width of the grid, twips
};
const NoKindDef& noKindDef(int kind);
std::span<const int> noKindSteps(const NoKindDef& def);

enum class RunForm {
    NoTab,  // Sel_NoW in brackets; the single number has no Sel_NoW
    Aisyo,  // Sel_NoW plain; `baseTest` keeps the draws that hold the base
};

// The position query of the run with `steps` that starts at position `first` (1 to 6).
QString runPositionSql(std::span<const int> steps, int first, RunForm form,
                       const QString& baseTest = QString());
// "SELECT * FROM <prefix>1 UNION ALL ... SELECT * FROM <prefix><count>".
QString unionSql(const QString& prefix, int count);

// The saved queries the number tab replaces for `kind`, in the order they are replaced.
// For 素数 only Q_past_data_No_Sum: its rows come from the work table Sosu_Kumi_TBL.
std::vector<ViewDef> noQueries(int kind);

// The primes among a draw's six numbers, ascending.
std::vector<int> primesOf(const std::array<int, 6>& no);

// Rebuilds the saved queries of `kind` (and for 素数 the table Sosu_Kumi_TBL) in one
// transaction. False after a failure, which has been shown; the previous queries stay.
bool buildNoCounts(int kind);

// The grid order of Q_past_data_No_Sum: the count, most frequent first; equal counts in
// the order of the item (the number, the two-digit run or the two-digit prime set).
QString noTieKey(int kind);
QString noGridOrder(int kind);

// The compatibility base: the list cmbAisyo(syu) (1 one number, 2 a pair one apart, 3
// two apart, 4 three apart) and the first number `a`, its list index.
struct AisyoBase {
    int syu = 0;
    int a = 0;
    // The second base number: a + 1, a + 2 or a + 3 (a itself for one number).
    int b() const { return syu <= 1 ? a : a + syu - 1; }
    bool valid() const { return syu >= 1 && syu <= 4 && a >= 1 && b() <= 43; }
};
// The draws that hold the base: its numbers among the six, the numbers between them
// neither drawn nor the bonus. "(no10 = 1) AND (no11 IS NULL) AND (no12 = 1)".
QString aisyoBaseTest(const AisyoBase& base);
// The saved queries of the compatibility tab for `base` and the partner kind (optAisyo:
// 0 単, 1 連, 2 1飛, 3 2飛), in the order they are replaced.
std::vector<ViewDef> aisyoQueries(const AisyoBase& base, int partnerKind);
// Replaces them in one transaction; false after a failure (shown).
bool buildAisyoCounts(const AisyoBase& base, int partnerKind);
// Q_past_data_Aisyo_Sum's grid order: the count, most frequent first, then the partner.
QString aisyoGridOrder();

// Opens a saved query read-only in `order`; false after a failure (shown, a failed
// connection with its second message).
bool openNumberQuery(const QString& name, const QString& order, Recordset& rs);

}  // namespace ruzi
