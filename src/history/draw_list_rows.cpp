/*
 * Turns the rows of Q_Data_Disp into the texts of the draw list and works out the list's colours
 * without touching a window. Data_Rows_Load reads every draw newest first into DrawListRow values.
 * Data_Row_Writer_Colors gives the colours a single written row starts with. Data_Repaint_Colors
 * recolours the whole list at once and needs the rows in list order, because a number cell's
 * colour depends on the row above it. Both colour passes compare cells with the same bonus mark
 * text the loader matches.
 */
#include "history/draw_list_rows.h"

#include "core/db/db_access.h"
#include "platform/vb_value.h"

namespace ruzi {

namespace {

bool IsNumberCol(int c) { return c >= 2 && c <= 44; }
// The repaint greys column 46 (the ball) neither; the row writer instead greys every column from
// 45 to 48.
bool IsGreyCol(int c) { return c == 0 || c == 1 || c == kDataAvrCol || c == kDataPatternCol || c == kDataAreaCol; }
const QString& BonusMark()
{
    static const QString s = QStringLiteral("◎");
    return s;
}

// A whole number as the format "0" writes it; the general formatter otherwise. A Null
// value is an empty cell, as an empty text stays empty under any number format.
QString WholeText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    // An integer value such as 12 gives "12" directly; a Double, even a whole one, goes through
    // Format with the format "0".
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok && v.typeId() != QMetaType::Double)
        return QString::number(n);
    return Format(VarNum(v), QStringLiteral("0"));
}

// A stored yyyy-mm-dd date as yy/MM/dd.
QString ShortDate(const QVariant& v)
{
    const QString s = VarText(v);
    // Only a ten-character text with dashes at positions 4 and 7 is cut directly: characters 2-3,
    // 5-6 and 8-9 become yy/MM/dd.
    if (s.size() == 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-'))
        return s.mid(2, 2) + QLatin1Char('/') + s.mid(5, 2) + QLatin1Char('/') + s.mid(8, 2);
    // Any other text is parsed as a date and formatted again.
    return FormatDate(ParseDate(s), QStringLiteral("yy/MM/dd"));
}

}  // namespace

bool Data_Rows_Load(DbConnection& cn, std::vector<DrawListRow>& rows)
{
    rows.clear();
    // Read in the order of the list's columns: 0 Time_No, 1 YMD, 2..44 the marks of the
    // numbers 1 to 43, 45 Avr, 46 SetBall, 47 Pattern, 48 APattern, then TNo1..TNo6.
    QString columns = QStringLiteral("Time_No, YMD, ");
    // The padded argument makes the names wno01 to wno43, so list column n + 1 holds number n.
    for (int n = 1; n <= 43; ++n)
        columns += QStringLiteral("wno%1, ").arg(n, 2, 10, QLatin1Char('0'));
    columns += QStringLiteral("Avr, SetBall, Pattern, APattern, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6");
    // TNo1 is read right after the 49 list columns, at index 49.
    constexpr int kFirstTno = kDataCols;

    // A number's mark is one of three texts: its cells share them instead of each
    // holding a copy.
    struct Marks {
        QByteArray utf8[3];   // "", "◎", the number
        QString text[3];
    };
    // Indexed by the number itself, so entry 0 stays unused; utf8[0] and text[0] stay empty.
    std::array<Marks, 44> marks;
    for (int n = 1; n <= 43; ++n) {
        Marks& m = marks[static_cast<size_t>(n)];
        m.utf8[1] = BonusMark().toUtf8();
        m.utf8[2] = QByteArray::number(n);
        for (int i = 0; i < 3; ++i)
            m.text[i] = QString::fromUtf8(m.utf8[i]);
    }

    const bool ok = DB_Table_Scan(
        cn, QStringLiteral("Q_Data_Disp"), columns, QStringLiteral("Time_No DESC"), [&](const DbRow& row) {
            DrawListRow r;
            const QVariant time = row.value(0);
            r.timeNo = time.toLongLong();
            // For example, Time_No 1234 shows as "1234回".
            r.cell[0] = WholeText(time) + QStringLiteral("回");
            r.cell[1] = ShortDate(row.value(1));
            for (int n = 1; n <= 43; ++n) {
                const int c = n + 1;
                const Marks& m = marks[static_cast<size_t>(n)];
                const QString* mark = nullptr;
                // When the raw UTF-8 of the cell is available, it is compared with the three
                // shared texts. With no raw text or no match, the cell gets its own text from
                // VarText.
                if (QByteArrayView text; row.utf8(c, text))
                    for (int i = 0; i < 3 && !mark; ++i)
                        if (text == QByteArrayView(m.utf8[i]))
                            mark = &m.text[i];
                r.cell[static_cast<size_t>(c)] = mark ? *mark : VarText(row.value(c));
            }
            r.cell[kDataAvrCol] = WholeText(row.value(kDataAvrCol));
            r.cell[kDataBallCol] = VarText(row.value(kDataBallCol));
            r.cell[kDataPatternCol] = VarText(row.value(kDataPatternCol));
            r.cell[kDataAreaCol] = VarText(row.value(kDataAreaCol));
            for (int k = 0; k < 6; ++k)
                r.no[static_cast<size_t>(k)] = static_cast<int>(VarNum(row.value(kFirstTno + k)));
            rows.push_back(std::move(r));
        });
    // A failed scan may have pushed some rows, so they are dropped to leave none.
    if (!ok)
        rows.clear();
    return ok;
}

RowWriterColors Data_Row_Writer_Colors(const DrawListRow& row)
{
    RowWriterColors w;
    for (int c = 0; c < kDataCols; ++c) {
        auto& cc = w.colors[static_cast<size_t>(c)];
        // Columns 45 to 48 get both colours set. Number cells only get a foreground, so their
        // background stays as it is. Columns 0 and 1 are not touched.
        if (c >= kDataAvrCol) {
            cc = {vbMenuText, kDataGreyBack};
            w.foreSet[static_cast<size_t>(c)] = w.backSet[static_cast<size_t>(c)] = true;
        } else if (IsNumberCol(c)) {
            cc.fore = row.cell[static_cast<size_t>(c)] == BonusMark() ? QBColor(14) : QBColor(15);
            w.foreSet[static_cast<size_t>(c)] = true;
        }
    }
    return w;
}

std::vector<RowColors> Data_Repaint_Colors(const std::vector<DrawListRow>& rows)
{
    const VbColor yellow = QBColor(14);
    const VbColor white = QBColor(15);
    std::vector<RowColors> out(rows.size());
    std::array<const QString*, 44> prev{};
    static const QString empty;
    // Per number, prev points at that number's cell text in the row above. It starts at a static
    // empty text.
    prev.fill(&empty);

    for (size_t r = 0; r < rows.size(); ++r) {
        const DrawListRow& row = rows[r];
        RowColors& colors = out[r];
        for (int c = 0; c < kDataCols; ++c) {
            const auto ci = static_cast<size_t>(c);
            if (IsGreyCol(c))
                colors[ci] = {vbMenuText, kDataGreyBack};
            else
                colors[ci] = {row.cell[ci] == BonusMark() ? yellow : white, vbBlack};
        }
        // Numbers outside 1..43, such as 0 from an empty TNo, paint nothing.
        auto paint = [&](int number, VbColor back) {
            if (number >= 1 && number <= 43)
                colors[static_cast<size_t>(number + 1)] = {white, back};
        };
        // One-skip pairs with the number between, then consecutive pairs over them.
        for (size_t k = 0; k + 1 < 6; ++k) {
            const int a = row.no[k], b = row.no[k + 1];
            if (a + 2 == b)
                for (int n = a; n <= b; ++n)
                    paint(n, kDataSkipBack);
        }
        for (size_t k = 0; k + 1 < 6; ++k) {
            const int a = row.no[k], b = row.no[k + 1];
            if (a + 1 == b) {
                paint(a, kDataPairBack);
                paint(b, kDataPairBack);
            }
        }
        // A number cell equal to the one above: orange in both rows, the bonus mark
        // staying yellow.
        for (size_t n = 1; n <= 43; ++n) {
            const QString& text = row.cell[n + 1];
            if (text == *prev[n]) {
                if (colors[n + 1].fore != yellow)
                    colors[n + 1].fore = kDataRepeatFore;
                // Row 0 has no row above. The row above was already finished, so its colour is
                // changed in place.
                if (r > 0 && out[r - 1][n + 1].fore != yellow)
                    out[r - 1][n + 1].fore = kDataRepeatFore;
            }
            // The pointer stays valid because rows is not changed during the pass.
            prev[n] = &text;
        }
    }
    return out;
}

}  // namespace ruzi
