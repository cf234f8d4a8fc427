/*
 * Builds SQLite text for the Jet forms from fixed templates. Each helper pastes operand texts,
 * which are already SQL, into its pattern. The operands are parenthesised, so a pasted expression
 * keeps its own precedence inside the pattern. Identifiers are made by QuoteName and
 * QuoteNameIfNeeded, and SelectIntoEmpty uses the latter for its table and column names.
 */
#include "core/db/jet_sql.h"

namespace ruzi::jet {

QString QuoteName(const QString& name)
{
    QString n = name;
    // Only the double-quoted form has its inner "" undoubled before requoting. For example [a"b]
    // gives "a""b", and "a""b" gives "a""b" again rather than doubling twice.
    if (n.size() >= 2 && ((n.front() == QLatin1Char('"') && n.back() == QLatin1Char('"')) ||
                          (n.front() == QLatin1Char('[') && n.back() == QLatin1Char(']')))) {
        const bool dq = n.front() == QLatin1Char('"');
        n = n.mid(1, n.size() - 2);
        if (dq)
            n.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    }
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString QuoteNameIfNeeded(const QString& name)
{
    bool plain = !name.isEmpty();
    for (qsizetype i = 0; plain && i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == QLatin1Char('_');
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        // A digit is plain only after the first character, so 3set_Data is quoted at index 0 while
        // Shimo_No stays bare. Any character outside ASCII letters, digits and _ forces quoting,
        // and an empty name is quoted as "".
        plain = letter || (digit && i > 0);
    }
    return plain ? name : QuoteName(name);
}

QString Concat(const QStringList& parts)
{
    QStringList wrapped;
    for (const QString& p : parts)
        wrapped << QLatin1Char('(') + p + QLatin1Char(')');
    return wrapped.join(QStringLiteral(" || "));
}

QString Mod(const QString& a, const QString& b)
{
    return QStringLiteral("((%1) % (%2))").arg(a, b);
}

QString IntDiv(const QString& a, const QString& b)
{
    return QStringLiteral("(CAST((%1) AS INTEGER) / CAST((%2) AS INTEGER))").arg(a, b);
}

QString IIf(const QString& cond, const QString& whenTrue, const QString& whenFalse)
{
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(cond, whenTrue, whenFalse);
}

QString Nz(const QString& x, const QString& ifNull)
{
    return QStringLiteral("IFNULL(%1, %2)").arg(x, ifNull);
}

QString Left(const QString& s, int n)
{
    // One arg() pass: a second one would also replace "%02" inside s (printf('%02d', x)).
    return QStringLiteral("substr(%1, 1, %2)").arg(s, QString::number(n));
}

QString Year(const QString& date)
{
    // strftime gives text such as '05'; the CAST makes it 5, so it compares as a number.
    return QStringLiteral("CAST(strftime('%Y', %1) AS INTEGER)").arg(date);
}

QString Month(const QString& date)
{
    return QStringLiteral("CAST(strftime('%m', %1) AS INTEGER)").arg(date);
}

QString Day(const QString& date)
{
    return QStringLiteral("CAST(strftime('%d', %1) AS INTEGER)").arg(date);
}

QString Format00(const QString& n)
{
    return QStringLiteral("printf('%02d', %1)").arg(n);
}

// Each name passes through QuoteNameIfNeeded and its type is pasted as given. {{"Shimo_No",
// "INTEGER"}} on table w gives CREATE TABLE w (Shimo_No INTEGER).
QString SelectIntoEmpty(const QString& table, const std::vector<JetColumn>& columns)
{
    QStringList cols;
    for (const auto& c : columns)
        cols << QuoteNameIfNeeded(c.name) + QLatin1Char(' ') + c.type;
    return QStringLiteral("CREATE TABLE ") + QuoteNameIfNeeded(table) + QStringLiteral(" (") +
           cols.join(QStringLiteral(", ")) + QStringLiteral(")");
}

}  // namespace ruzi::jet
