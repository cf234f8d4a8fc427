#pragma once
// What the average analysis window frmAVR_Bunseki shows and writes: its caption and legend
// for the kind of grid picked last (Bunseki_Target), the 38 averages 3 to 40 with how
// often each occurs in AVR_Bunseki (read through Q_AVR_Bunseki_Sum and
// Q_AVR_Bunseki_Graph), the bar heights, and the lines of its CSV file.
#include <QString>
#include <QVariant>
#include <array>
#include <vector>

namespace ruzi {

class CsvWriter;

// What names the window: the kind picked last and the texts the main window shows for it.
// The extraction (抽出) fills it from the main window's grids and options just before it
// opens the window.
struct AvrBunsekiChoice {
    QString target{};       // Bunseki_Target: "AVR", "Pattern", …, "Wa4"; any other text counts as "Aisyo"
    QString value{};        // column 0 of that kind's grid at its chosen row
                            // ("No" and "Aisyo": at the grid's current row)
    QString optionCaption{};  // "No": caption of the chosen optNo ("単" … "素数");
                            // "Aisyo": caption of the chosen optAisyo ("単" … "2飛")
    QString aisyoBase{};    // "Aisyo": the text of cmbAisyo(Aisyo_Syu), e.g. "22" or "5-6"
    int aisyoSyu = 0;       // "Aisyo": Aisyo_Syu, the base kind 1 to 4
};

// The window caption: "【平均値出現回数】　21の分析結果" and its kin; for "Aisyo" with base
// kind 1 and base 22, partner 連 5-6: "【数字別相性】　単(22),連(5-6)の分析結果".
QString avrBunsekiCaption(const AvrBunsekiChoice& c);
// The legend Label8: "次回平均値の出現回数" for "AVR", and the kind's text otherwise.
QString avrBunsekiLegend(const QString& target);

// One record of Q_AVR_Bunseki_Graph: an average and its count (NULL when the query
// gives none).
struct AvrBunsekiRow {
    int avr = 0;
    QVariant wcnt;
};

// Whether Q_AVR_Bunseki_Sum has a record (anything to show). False after a database
// failure (shown).
bool readAvrBunsekiAny(bool& any);
// Q_AVR_Bunseki_Graph in the order "AVR": the 38 averages 3 to 40 ascending. False after
// a database failure (shown).
bool readAvrBunsekiGraph(std::vector<AvrBunsekiRow>& rows);

// The bar heights in twips, one per record: count / largest count x 800 (rounded), 0 for a count
// of 0 or NULL (a hidden bar and label).
std::vector<int> avrBunsekiBarHeights(const std::vector<AvrBunsekiRow>& rows);

// The title line (caption, legend) and the heading line "【平均値】","【回数】". False
// when the writer failed.
bool AVR_Bunseki_Out_Head(CsvWriter& w, const QString& caption, const QString& legend);
// One record: the average and its count as plain numbers, a NULL count as #NULL#.
bool AVR_Bunseki_Out_Line(CsvWriter& w, const AvrBunsekiRow& row);

}  // namespace ruzi
