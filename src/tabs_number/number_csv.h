#pragma once
// The CSV files of the number tabs: their titles, their order from the grid's sort state,
// their heading lines and one line per record.
//
//   数字   title  Kikan_Title + the kind's suffix ("－単", "－連～１飛", "－素数出現組合回数")
//          head   【数字】,【回数】[,【Ｂ】 for 単]
//          lines  単: the number "07", count, bonus count ("0" as text when never the
//                 bonus); other kinds: the two-digit item "[05-06]", count
//   相性   title  Kikan_Title + "－22 と相性のいい" per base list holding a base + the
//                 partner word ("単数字", "連数字", "１飛数字", "２飛数字")
//          head   【数字】,【回数】           lines  " 12" (a blank first), count
//   下１桁 title  Kikan_Title + "－下１桁出現組合回数(3)"
//          head   【組み合わせ】,【回数】      lines  "3,13,33", count
//   和1    title  Kikan_Title + "－和１出現組合回数(12)－合計回数（1,234回）"
//          head   【X+Y】,【回数】            lines  "5+7", count
//   和2-4  title  Kikan_Title + "－和２出現組合回数－合計回数（1,234回）"
//          head   【X+Y】 (和4 【X-Y】),【回数】 lines " 05+07 (12)" (a blank first), count
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace ruzi {

class CsvWriter;
class Recordset;

// 数字: the order of the file from msgNo's sort state (No_Col, No_Sort).
QString noCsvOrder(int kind, int sortedCol, int sortCode);
QString noCsvTitle(const QString& kikan, int kind);
bool No_Out_Head(CsvWriter& w, const QString& title, int kind);
bool No_Out_Line(CsvWriter& w, const Recordset& rs, int kind);

// 相性: `baseTexts` are the texts of cmbAisyo(1) to cmbAisyo(4), empty for a list at its
// caption item; `partnerKind` the optAisyo index.
QString aisyoCsvOrder(int sortedCol, int sortCode);
QString aisyoCsvTitle(const QString& kikan, const std::array<QString, 4>& baseTexts, int partnerKind);
bool Aisyo_Out_Head(CsvWriter& w, const QString& title);
bool Aisyo_Out_Line(CsvWriter& w, const Recordset& rs);

// 下１桁: the draw's numbers that end in `digit`, ascending, joined by "," ("3,13,33").
QString shimoSetText(const std::array<int, 6>& no, int digit);
QString shimoCsvTitle(const QString& kikan, int digit);
bool Shimo_Out_Head(CsvWriter& w, const QString& title);
bool Shimo_Out_Line(CsvWriter& w, const Recordset& rs);

// 和1 to 和4 (`k` 1 to 4). The total is written with thousands separators.
QString waCsvTitle(const QString& kikan, int k, int wa, std::int64_t total);
QString waCsvOrder(int sortedCol, int sortCode);
bool Wa_Out_Head(CsvWriter& w, const QString& title, int k);
bool Wa_Out_Line(CsvWriter& w, const Recordset& rs, int k);

// Writes every record of `rs` with `line`, letting pending events run between rows.
template <typename Line>
bool writeCsvRecords(Recordset& rs, Line line);

}  // namespace ruzi

#include "core/db/db_access.h"
#include "platform/ui_service.h"

namespace ruzi {

template <typename Line>
bool writeCsvRecords(Recordset& rs, Line line)
{
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (!line(rs))
            return false;
        DoEvents();
    }
    return true;
}

}  // namespace ruzi
