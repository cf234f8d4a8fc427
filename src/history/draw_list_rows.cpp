#include "history/draw_list_rows.h"

#include "core/db/db_access.h"
#include "platform/vb_value.h"

namespace ruzi {

namespace {

bool IsNumberCol(int c) { return c >= 2 && c <= 44; }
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
    if (s.size() == 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-'))
        return s.mid(2, 2) + QLatin1Char('/') + s.mid(5, 2) + QLatin1Char('/') + s.mid(8, 2);
    return FormatDate(ParseDate(s), QStringLiteral("yy/MM/dd"));
}

}  // namespace

std::vector<DrawListRow> Data_Rows_Read(Recordset& rs)
{
    std::vector<DrawListRow> rows;
    rows.reserve(static_cast<size_t>(rs.recordCount()));
    const int fTime = rs.fieldIndex(QStringLiteral("Time_No"));
    const int fYmd = rs.fieldIndex(QStringLiteral("YMD"));
    const int fAvr = rs.fieldIndex(QStringLiteral("Avr"));
    const int fBall = rs.fieldIndex(QStringLiteral("SetBall"));
    const int fPattern = rs.fieldIndex(QStringLiteral("Pattern"));
    const int fArea = rs.fieldIndex(QStringLiteral("APattern"));
    std::array<int, 44> fWno{};
    for (int n = 1; n <= 43; ++n)
        fWno[static_cast<size_t>(n)] =
            rs.fieldIndex(QStringLiteral("wno%1").arg(n, 2, 10, QLatin1Char('0')));
    std::array<int, 6> fTno{};
    for (int k = 0; k < 6; ++k)
        fTno[static_cast<size_t>(k)] = rs.fieldIndex(QStringLiteral("TNo%1").arg(k + 1));

    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        DrawListRow r;
        r.timeNo = rs.value(fTime).toLongLong();
        r.cell[0] = WholeText(rs.value(fTime)) + QStringLiteral("回");
        r.cell[1] = ShortDate(rs.value(fYmd));
        for (int n = 1; n <= 43; ++n)
            r.cell[static_cast<size_t>(n + 1)] = VarText(rs.value(fWno[static_cast<size_t>(n)]));
        r.cell[kDataAvrCol] = WholeText(rs.value(fAvr));
        r.cell[kDataBallCol] = VarText(rs.value(fBall));
        r.cell[kDataPatternCol] = VarText(rs.value(fPattern));
        r.cell[kDataAreaCol] = VarText(rs.value(fArea));
        for (size_t k = 0; k < 6; ++k)
            r.no[k] = static_cast<int>(VarNum(rs.value(fTno[k])));
        rows.push_back(std::move(r));
    }
    return rows;
}

RowWriterColors Data_Row_Writer_Colors(const DrawListRow& row)
{
    RowWriterColors w;
    for (int c = 0; c < kDataCols; ++c) {
        auto& cc = w.colors[static_cast<size_t>(c)];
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
                if (r > 0 && out[r - 1][n + 1].fore != yellow)
                    out[r - 1][n + 1].fore = kDataRepeatFore;
            }
            prev[n] = &text;
        }
    }
    return out;
}

}  // namespace ruzi
