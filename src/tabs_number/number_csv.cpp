/*
 * Turns the number tabs' query results into CSV text. Each tab has four pieces: a title built from
 * the period title, an ORDER BY text derived from its grid's sorted column and sort code, a
 * heading line, and one line per record written through CsvWriter. As cmdNo_Out_Click shows, the
 * caller opens the query with the order, writes the head, and then hands the line writer to
 * writeCsvRecords. writeCsvRecords stops at the first line that fails.
 */
#include "tabs_number/number_csv.h"

#include "core/csv/csv_writer.h"
#include "platform/vb_value.h"
#include "tabs_number/number_sql.h"

namespace ruzi {

namespace {

QString Dir(bool descending) { return descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"); }

const QString kCount = QStringLiteral("【回数】");

}  // namespace

QString noCsvOrder(int kind, int sortedCol, int sortCode)
{
    // The count orders append the tie key so that equal counts keep a fixed order. Example: kind 1
    // with column 3 and code 4 gives "Cnt_G DESC, Sel_NoW".
    const QString tie = QStringLiteral(", ") + noTieKey(kind);
    if (sortedCol == 3)
        return QStringLiteral("Cnt_G") + Dir(sortCode == 4) + tie;
    if (sortedCol == 4) {
        if (kind == kNoSingle)
            return QStringLiteral("Cnt_B") + Dir(sortCode == 4) + tie;
        // For the non-単 kinds, column 4 is the item text. It sorts descending on sort code 8, not
        // 4, and has no tie key.
        return noTieKey(kind) + Dir(sortCode == 8);
    }
    return QStringLiteral("Sel_No") + Dir(sortCode == 4);
}

QString noCsvTitle(const QString& kikan, int kind) { return kikan + QString::fromUtf8(noKindDef(kind).csvSuffix); }

bool No_Out_Head(CsvWriter& w, const QString& title, int kind)
{
    if (!w.textLine({title}))
        return false;
    if (kind == kNoSingle)
        return w.textLine({QStringLiteral("【数字】"), kCount, QStringLiteral("【Ｂ】")});
    return w.textLine({QStringLiteral("【数字】"), kCount});
}

bool No_Out_Line(CsvWriter& w, const Recordset& rs, int kind)
{
    if (kind != kNoSingle)
        return w.text(rs.text(QStringLiteral("Sel_NoW"))).value(rs.value(QStringLiteral("Cnt_G"))).endLine();
    // Example: a Sel_No of 7 is written as "07".
    w.text(Format(VarNum(rs.value(QStringLiteral("Sel_No"))), QStringLiteral("00")))
        .value(rs.value(QStringLiteral("Cnt_G")));
    const QVariant b = rs.value(QStringLiteral("Cnt_B"));
    // A number never drawn as the bonus has a null or empty Cnt_B and is written as the text "0".
    if (b.isNull() || VarText(b).isEmpty())
        w.text(QStringLiteral("0"));
    else
        w.value(b);
    return w.endLine();
}

QString aisyoCsvOrder(int sortedCol, int sortCode)
{
    if (sortedCol == 0)
        return QStringLiteral("Sel_NoW") + Dir(sortCode == 4);
    return QStringLiteral("Cnt_G") + Dir(sortCode == 4) + QStringLiteral(", Sel_NoW");
}

QString aisyoCsvTitle(const QString& kikan, const std::array<QString, 4>& baseTexts, int partnerKind)
{
    static const char* const words[] = {"単数字", "連数字", "１飛数字", "２飛数字"};
    QString t = kikan;
    for (const QString& b : baseTexts)
        if (!b.isEmpty())
            t += QStringLiteral("－") + b + QStringLiteral(" と相性のいい");
    // A partner kind outside 0 to 3 uses the first word, 単数字.
    return t + QString::fromUtf8(words[partnerKind < 0 || partnerKind > 3 ? 0 : partnerKind]);
}

bool Aisyo_Out_Head(CsvWriter& w, const QString& title)
{
    return w.textLine({title}) && w.textLine({QStringLiteral("【数字】"), kCount});
}

bool Aisyo_Out_Line(CsvWriter& w, const Recordset& rs)
{
    return w.text(QLatin1Char(' ') + rs.text(QStringLiteral("Sel_No"))).value(rs.value(QStringLiteral("Cnt_G"))).endLine();
}

QString shimoSetText(const std::array<int, 6>& no, int digit)
{
    QStringList out;
    // The numbers keep the draw's order. Example: {3, 8, 13, 21, 33, 40} with digit 3 gives
    // "3,13,33".
    for (int n : no)
        if (n % 10 == digit)
            out << QString::number(n);
    return out.join(QLatin1Char(','));
}

QString shimoCsvTitle(const QString& kikan, int digit)
{
    return kikan + QStringLiteral("－下１桁出現組合回数(%1)").arg(digit);
}

bool Shimo_Out_Head(CsvWriter& w, const QString& title)
{
    return w.textLine({title}) && w.textLine({QStringLiteral("【組み合わせ】"), kCount});
}

bool Shimo_Out_Line(CsvWriter& w, const Recordset& rs)
{
    return w.text(rs.text(QStringLiteral("wNo"))).value(rs.value(QStringLiteral("Cnt_G"))).endLine();
}

QString waCsvTitle(const QString& kikan, int k, int wa, std::int64_t total)
{
    static const char* const names[] = {"１", "２", "３", "４"};
    // A k outside 1 to 4 takes the first name. Only 和1 adds the value in brackets. Example: wa 12
    // and total 1234 give "(12)－合計回数（1,234回）".
    const QString name = QString::fromUtf8(names[k < 1 || k > 4 ? 0 : k - 1]);
    QString t = kikan + QStringLiteral("－和") + name + QStringLiteral("出現組合回数");
    if (k == 1)
        t += QStringLiteral("(") + Format(wa, QStringLiteral("0")) + QStringLiteral(")");
    return t + QStringLiteral("－合計回数（") + Format(static_cast<double>(total), QStringLiteral("#,##0")) +
           QStringLiteral("回）");
}

QString waCsvOrder(int sortedCol, int sortCode)
{
    // Column 3 is the pair text, descending on code 8. Any other column sorts by count, descending
    // on code 4, then by pair.
    if (sortedCol == 3)
        return QStringLiteral("KumiS") + Dir(sortCode == 8);
    return QStringLiteral("G_Cnt") + Dir(sortCode == 4) + QStringLiteral(", KumiS");
}

bool Wa_Out_Head(CsvWriter& w, const QString& title, int k)
{
    return w.textLine({title}) &&
           w.textLine({k == 4 ? QStringLiteral("【X-Y】") : QStringLiteral("【X+Y】"), kCount});
}

bool Wa_Out_Line(CsvWriter& w, const Recordset& rs, int k)
{
    // 和1 writes Kumi as stored. 和2 to 和4 write KumiS after a blank.
    if (k == 1)
        w.text(rs.text(QStringLiteral("Kumi")));
    else
        w.text(QLatin1Char(' ') + rs.text(QStringLiteral("KumiS")));
    return w.value(rs.value(QStringLiteral("G_Cnt"))).endLine();
}

}  // namespace ruzi
