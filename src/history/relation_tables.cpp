#include "history/relation_tables.h"

#include "core/db/db_access.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <tuple>
#include <utility>

namespace ruzi {

namespace {

// The 15 pairs of positions in their fixed order (1,2), (1,3) .. (5,6).
constexpr std::array<std::pair<int, int>, 15> kPairs = {{
    {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {1, 2}, {1, 3}, {1, 4},
    {1, 5}, {2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {4, 5},
}};

struct PairSet {
    std::array<int, 15> value{};
    std::array<int, 15> a{}, b{};  // smaller, larger
};

PairSet Pairs(const std::array<int, 6>& no, bool difference)
{
    PairSet p;
    for (size_t k = 0; k < kPairs.size(); ++k) {
        const int a = no[static_cast<size_t>(kPairs[k].first)];
        const int b = no[static_cast<size_t>(kPairs[k].second)];
        p.a[k] = a;
        p.b[k] = b;
        p.value[k] = difference ? b - a : a + b;
    }
    return p;
}

// The rebuild writes tens of thousands of these: plain appends, no format strings.
QString Two(int n)
{
    QString s = QString::number(n);
    if (s.size() < 2)
        s.prepend(QLatin1Char('0'));
    return s;
}

QString Value(int v) { return QLatin1Char('(') + QString::number(v) + QLatin1Char(')'); }

int PairValue(int a, int b, bool difference) { return difference ? b - a : a + b; }

// The texts of the pairs met so far: a period has tens of thousands of hits but only a
// few hundred pairs, so each text is made once and shared by its rows.
class PairTexts {
public:
    const QString& shortText(int a, int b) { return text(a, b, false, Form::Short); }
    const QString& padded(int a, int b, bool difference) { return text(a, b, difference, Form::Padded); }
    const QString& longText(int a, int b, bool difference) { return text(a, b, difference, Form::Long); }

private:
    enum class Form { Short, Padded, Long };
    static constexpr int kSide = 44;   // numbers 0..43 are kept in a table, others in a map
    const QString& text(int a, int b, bool difference, Form form)
    {
        const auto make = [&] {
            return form == Form::Short    ? Pair_Short(a, b, difference)
                   : form == Form::Padded ? Pair_Padded(a, b, difference)
                                          : Pair_Long(a, b, difference);
        };
        if (a >= 0 && a < kSide && b >= 0 && b < kSide) {
            if (table_.empty())
                table_.resize(static_cast<size_t>(kSide * kSide * 2 * 3));
            QString& slot = table_[static_cast<size_t>(((static_cast<int>(form) * 2 + (difference ? 1 : 0)) * kSide + a) *
                                                           kSide + b)];
            if (slot.isNull())
                slot = make();
            return slot;
        }
        const auto key = std::make_tuple(a, b, difference, form);
        auto it = others_.find(key);
        if (it == others_.end())
            it = others_.emplace(key, make()).first;
        return it->second;
    }
    std::vector<QString> table_;
    std::map<std::tuple<int, int, bool, Form>, QString> others_;
};

// 和2..和4: a pair of `from` whose value is a number of `to` (order: pair, then number).
void PairHitsNumbers(const PairSet& from, const std::array<int, 6>& to, std::int64_t timeNo,
                     bool difference, PairTexts& texts, std::vector<WaRow>& out)
{
    for (size_t k = 0; k < 15; ++k)
        for (int c : to)
            if (from.value[k] == c)
                out.push_back({c, texts.padded(from.a[k], from.b[k], difference), timeNo,
                               texts.longText(from.a[k], from.b[k], difference)});
}

// Rows go to the engine many at a time, as one INSERT of many VALUES lists: per row that
// costs it a fraction of one statement each. The engine takes at most 999 placeholders.
int RowsPerInsert(int valuesPerRow) { return std::min(100, 999 / valuesPerRow); }

QString MultiInsertSql(const QString& head, const QString& rowMarks, int rows)
{
    QString sql = head + QStringLiteral(" VALUES ");
    for (int r = 0; r < rows; ++r) {
        if (r > 0)
            sql += QStringLiteral(", ");
        sql += rowMarks;
    }
    return sql;
}

// Writes `rows` with `head` ("INSERT INTO t (a, b)") and one row's placeholders
// ("(?, 1, ?)"); bindRow(batch, firstIndex, row) binds one row's values from firstIndex on.
template <class Row, class BindRow>
bool WriteRows(DbConnection& cn, const QString& head, const QString& rowMarks, int valuesPerRow,
               const std::vector<Row>& rows, const QString& step, BindRow bindRow)
{
    const size_t perInsert = static_cast<size_t>(RowsPerInsert(valuesPerRow));
    const auto bindGroup = [&](DbBatch& batch, size_t& i, size_t count) {
        for (size_t r = 0; r < count; ++r, ++i)
            bindRow(batch, static_cast<int>(r) * valuesPerRow + 1, rows[i]);
        return batch.run();
    };
    size_t i = 0;
    // Every whole group on one prepared statement, the shorter last group on its own.
    if (const size_t whole = rows.size() / perInsert * perInsert; whole > 0) {
        DbBatch batch(cn, MultiInsertSql(head, rowMarks, static_cast<int>(perInsert)), step);
        while (i < whole)
            if (!bindGroup(batch, i, perInsert))
                return false;
    }
    if (const size_t rest = rows.size() - i; rest > 0) {
        DbBatch batch(cn, MultiInsertSql(head, rowMarks, static_cast<int>(rest)), step);
        return bindGroup(batch, i, rest);
    }
    return true;
}

// The UTF-8 of the pair texts: a period has tens of thousands of hits but a few hundred
// texts, each shared by its rows.
class Utf8Texts {
public:
    QByteArrayView of(const QString& text)
    {
        auto it = bytes_.find(text.constData());
        if (it == bytes_.end())
            it = bytes_.emplace(text.constData(), text.toUtf8()).first;
        return it->second;
    }
private:
    std::unordered_map<const QChar*, QByteArray> bytes_;
};

bool WriteWa(DbConnection& cn, const QString& table, const std::vector<WaRow>& rows,
             bool withKumiS, const QString& createStep, const QString& addStep)
{
    const QString columns = withKumiS
        ? QStringLiteral("Wa INTEGER, Cnt INTEGER, Kumi TEXT, Time_No INTEGER, KumiS TEXT")
        : QStringLiteral("Wa INTEGER, Cnt INTEGER, Kumi TEXT, Time_No INTEGER");
    if (!resetWorkTable(cn, table, columns, createStep))
        return false;
    Utf8Texts utf8;
    if (withKumiS)
        return WriteRows(cn, QStringLiteral("INSERT INTO %1 (Wa, Cnt, Kumi, Time_No, KumiS)").arg(table),
                         QStringLiteral("(?, 1, ?, ?, ?)"), 4, rows, addStep,
                         [&utf8](DbBatch& b, int at, const WaRow& r) {
                             b.bind(at, r.wa);
                             b.bind(at + 1, utf8.of(r.kumi));
                             b.bind(at + 2, r.timeNo);
                             b.bind(at + 3, utf8.of(r.kumiS));
                         });
    return WriteRows(cn, QStringLiteral("INSERT INTO %1 (Wa, Cnt, Kumi, Time_No)").arg(table),
                     QStringLiteral("(?, 1, ?, ?)"), 3, rows, addStep, [&utf8](DbBatch& b, int at, const WaRow& r) {
                         b.bind(at, r.wa);
                         b.bind(at + 1, utf8.of(r.kumi));
                         b.bind(at + 2, r.timeNo);
                     });
}

}  // namespace

QString Pair_Short(int a, int b, bool difference)
{
    return difference ? QString::number(b) + QLatin1Char('-') + QString::number(a)
                      : QString::number(a) + QLatin1Char('+') + QString::number(b);
}

QString Pair_Padded(int a, int b, bool difference)
{
    return Pair_Short(a, b, difference).leftJustified(6, QLatin1Char(' ')) + Value(PairValue(a, b, difference));
}

QString Pair_Long(int a, int b, bool difference)
{
    const QString s = difference ? Two(b) + QLatin1Char('-') + Two(a) : Two(a) + QLatin1Char('+') + Two(b);
    return s + QLatin1Char(' ') + Value(PairValue(a, b, difference));
}

RelationTables Build_Relation_Tables(const std::vector<RelationDraw>& draws)
{
    RelationTables t;
    t.shimo.reserve(draws.size());
    for (const RelationDraw& d : draws) {
        std::array<int, 10> digits{};
        for (int n : d.no)
            ++digits[static_cast<size_t>(((n % 10) + 10) % 10)];
        ShimoRow row;
        row.timeNo = d.timeNo;
        for (size_t i = 0; i < 10; ++i) {
            row.cnt[i] = digits[i] > 1 ? 1 : 0;
            t.shimoTotals[i] += row.cnt[i];
        }
        t.shimo.push_back(row);
    }

    PairTexts texts;
    for (size_t i = 0; i < draws.size(); ++i) {
        const RelationDraw& cur = draws[i];
        const PairSet curSums = Pairs(cur.no, false);
        // 和3: within every draw, the first included.
        PairHitsNumbers(curSums, cur.no, cur.timeNo, false, texts, t.wa3);
        if (i == 0)
            continue;
        const RelationDraw& prev = draws[i - 1];
        // 和1: a number of the previous draw is the sum of a pair of this draw.
        for (int p : prev.no)
            for (size_t k = 0; k < 15; ++k)
                if (p == curSums.value[k])
                    t.wa1.push_back({p, texts.shortText(curSums.a[k], curSums.b[k]), cur.timeNo, {}});
        // 和2 / 和4: a sum / difference of a pair of the previous draw is a number of this one.
        PairHitsNumbers(Pairs(prev.no, false), cur.no, cur.timeNo, false, texts, t.wa2);
        PairHitsNumbers(Pairs(prev.no, true), cur.no, cur.timeNo, true, texts, t.wa4);
    }
    return t;
}

bool Write_Relation_Tables(DbConnection& cn, const RelationTables& t)
{
    {
        DbTransaction tx(cn);
        if (!tx.ok())
            return false;

        const QString shimoCreate = QStringLiteral("下１桁表示用テーブル初期作成");
        const QString shimoAdd = QStringLiteral("下１桁表示用テーブル追加");
        QString shimoColumns, shimoInsertCols, shimoMarks;
        for (int d = 0; d <= 9; ++d) {
            shimoColumns += QStringLiteral("Cnt%1 INTEGER, ").arg(d);
            shimoInsertCols += QStringLiteral("Cnt%1, ").arg(d);
            shimoMarks += QStringLiteral("?, ");
        }
        if (!resetWorkTable(cn, QStringLiteral("Shimo_Cnt_TBL"), shimoColumns + QStringLiteral("Time_No INTEGER"),
                         shimoCreate) ||
            !resetWorkTable(cn, QStringLiteral("Shimo_Cnt_Data"),
                         QStringLiteral("Shimo_No INTEGER, G_Cnt INTEGER"), shimoCreate))
            return false;
        if (!WriteRows(cn, QStringLiteral("INSERT INTO Shimo_Cnt_TBL (%1Time_No)").arg(shimoInsertCols),
                       QStringLiteral("(%1?)").arg(shimoMarks), 11, t.shimo, shimoAdd,
                       [](DbBatch& b, int at, const ShimoRow& r) {
                           for (int d = 0; d < 10; ++d)
                               b.bind(at + d, r.cnt[static_cast<size_t>(d)]);
                           b.bind(at + 10, r.timeNo);
                       }))
            return false;
        {
            // Ten rows always: an empty period counts 0 for every digit.
            DbBatch batch(cn, QStringLiteral("INSERT INTO Shimo_Cnt_Data (Shimo_No, G_Cnt) VALUES (?, ?)"),
                          shimoAdd);
            for (int d = 0; d <= 9; ++d)
                if (!batch.exec({d, t.shimoTotals[static_cast<size_t>(d)]}))
                    return false;
        }

        if (!WriteWa(cn, QStringLiteral("Wa_Cnt_Data"), t.wa1, false,
                     QStringLiteral("和１表示用テーブル初期作成"), QStringLiteral("和１表示用テーブル追加")) ||
            !WriteWa(cn, QStringLiteral("Wa2_Cnt_Data"), t.wa2, true,
                     QStringLiteral("和２表示用テーブル初期作成"), QStringLiteral("和２表示用テーブル追加")) ||
            !WriteWa(cn, QStringLiteral("Wa3_Cnt_Data"), t.wa3, true,
                     QStringLiteral("和３表示用テーブル初期作成"), QStringLiteral("和３表示用テーブル追加")) ||
            !WriteWa(cn, QStringLiteral("Wa4_Cnt_Data"), t.wa4, true,
                     QStringLiteral("和４表示用テーブル初期作成"), QStringLiteral("和４表示用テーブル追加")))
            return false;
        if (!tx.commit())
            return false;
    }

    QString shimoSums = QStringLiteral("SELECT ");
    for (int d = 0; d <= 9; ++d)
        shimoSums += QStringLiteral("Sum(CNT%1) AS CNT%1, ").arg(d);
    shimoSums += QStringLiteral("0 AS Dummy FROM Shimo_Cnt_TBL");
    if (!DB_View_Create(cn, shimoSums, QStringLiteral("Q_past_data_Shimo")))
        return false;
    if (!DB_View_Create(cn,
                        QStringLiteral("SELECT Wa, Sum(Cnt) AS G_Cnt FROM Wa_Cnt_Data GROUP BY Wa"),
                        QStringLiteral("Q_Wa_Cnt_Data_Sum")))
        return false;
    for (int k = 2; k <= 4; ++k) {
        const QString table = QStringLiteral("Wa%1_Cnt_Data").arg(k);
        if (!DB_View_Create(cn,
                            QStringLiteral("SELECT Kumi, KumiS, Sum(Cnt) AS G_Cnt FROM %1 "
                                           "GROUP BY Kumi, KumiS")
                                .arg(table),
                            QStringLiteral("Q_Wa%1_Cnt_Data_Sum").arg(k)))
            return false;
    }
    return true;
}

}  // namespace ruzi
