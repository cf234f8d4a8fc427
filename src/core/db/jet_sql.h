#pragma once
// Writing the old Jet statements for SQLite 3.15 (SQLCipher): the few forms that differ,
// each as a small text helper. The statements stay hand-written where they are built;
// these helpers only keep the translations alike. tests/core/db/test_jet_sql.cpp runs
// every form against the database.
//
//   Jet                              SQLite
//   a & b                            Concat({a, b})      (a) || (b); & is bitwise AND
//   a Mod b                          Mod(a, b)           ((a) % (b))
//   a \ b                            IntDiv(a, b)        integer division
//   IIf(c, a, b)                     IIf(c, a, b)        CASE WHEN c THEN a ELSE b END
//   Nz(x) / IIf(x Is Null, 0, x)     Nz(x)               IFNULL(x, 0)
//   left(s, n)                       Left(s, n)          substr(s, 1, n)
//   Month([YMD]), Day([YMD])         Month(x), Day(x)    CAST(strftime('%m', x) AS INTEGER)
//   format(n, '00')                  Format00(n)         printf('%02d', n)
//   SELECT TOP n ... ORDER BY k      SELECT ... ORDER BY k, <tie-breaker> LIMIT n
//   DELETE * FROM t                  DELETE FROM t
//   ... GROUP BY 1 (all rows one     ... GROUP BY NULL (kGroupAll): one group, and no row at
//   group, no row when none match)   all when no row matches. In SQLite GROUP BY 1 means
//                                    "by the first column", and SQLite 3.15 refuses HAVING
//                                    without GROUP BY; a bare aggregate gives a row of NULLs.
//   SELECT ... INTO t ... WHERE      SelectIntoEmpty(t, {{"Shimo_No", "INTEGER"}, ...}):
//     <no row>                       declared types, so numbers compare as numbers
//   SELECT ... INTO t FROM q         SelectIntoEmpty(t, ...), then INSERT INTO t SELECT ...
//   3set_Data                        QuoteName / QuoteNameIfNeeded: "3set_Data"
//
// Values from outside (files, hand entry, settings) are bound with "?", never pasted.
#include <QString>
#include <QStringList>
#include <vector>

// In their own namespace: short names such as Left or Day would meet the VB-style
// helpers of the program.

namespace ruzi::jet {

// "name" with any " doubled; a name already in "..." or [...] is re-quoted as "...".
QString QuoteName(const QString& name);
// The name as it is when it is a plain identifier (letter or _ first, then letters,
// digits and _), else QuoteName(name).
QString QuoteNameIfNeeded(const QString& name);

// Jet's text concatenation a & b & c: "(a) || (b) || (c)". Every operand is
// parenthesised because || binds tighter than / and %.
QString Concat(const QStringList& parts);
QString Mod(const QString& a, const QString& b);
// Jet's a \ b on whole numbers: integer division whatever the operands' storage class.
QString IntDiv(const QString& a, const QString& b);
QString IIf(const QString& cond, const QString& whenTrue, const QString& whenFalse);
QString Nz(const QString& x, const QString& ifNull = QStringLiteral("0"));
QString Left(const QString& s, int n);
// Parts of an ISO yyyy-mm-dd date as numbers.
QString Year(const QString& date);
QString Month(const QString& date);
QString Day(const QString& date);
// format(n, '00'): at least two digits.
QString Format00(const QString& n);

struct JetColumn {
    QString name;
    QString type;   // INTEGER, REAL, TEXT
};
// The empty work table that Jet's "SELECT <values> AS <names> INTO t FROM ... WHERE
// <no row>" made: "CREATE TABLE t (name TYPE, ...)". A literal 0 or a number column
// was INTEGER, '' or a text column TEXT.
QString SelectIntoEmpty(const QString& table, const std::vector<JetColumn>& columns);

// Jet's GROUP BY 1 over a whole (filtered) table: one row of aggregates, none when no
// row matches.
inline const QString kGroupAll = QStringLiteral("GROUP BY NULL");

}  // namespace ruzi::jet
