#include "core/grid/grid_col_def.h"

namespace ruzi {

namespace {

void Set(Grid_Col_Def& d, const QString& caption, bool show, std::int16_t align, std::int32_t width)
{
    d.Col_Caption = caption;
    d.Col_Show = show;
    d.Col_Align = align;
    d.Col_Width = width;
}

// Columns 0 and 1 of a statistics grid: the value and its count, both centred.
template <size_t N>
void SetStat(std::array<Grid_Col_Def, N>& defs, const QString& caption0, std::int32_t width0,
             std::int32_t width1)
{
    Set(defs[0], caption0, true, 4, width0);
    Set(defs[1], QStringLiteral("回数"), true, 4, width1);
}

}  // namespace

void Data_Col_Def_Pattern_Set(const QString& dispArea)
{
    if (dispArea == QLatin1String("Pattern"))
        Set(Data_Col_Def[47], QStringLiteral("奇数偶数"), true, 4, 1163);
    else
        Set(Data_Col_Def[47], QString(), false, 1, 0);
    if (dispArea == QLatin1String("APattern"))
        Set(Data_Col_Def[48], QStringLiteral("エリア"), true, 4, 1163);
    else
        Set(Data_Col_Def[48], QString(), false, 1, 0);
}

void Grid_Title_Set(const QString& dispArea, bool noSingleKind)
{
    // The draw list: number, date, the 43 numbers, average, set ball, pattern columns.
    // Wide enough for "9999回" and "99/99/99" in the program's font.
    Set(Data_Col_Def[0], QStringLiteral("回数"), true, 4, 690);
    Set(Data_Col_Def[1], QStringLiteral("年月日"), true, 4, 900);
    for (int n = 1; n <= 43; ++n)
        Set(Data_Col_Def[static_cast<size_t>(n + 1)], QString::number(n), true, 4, 270);
    Set(Data_Col_Def[45], QStringLiteral("＠"), true, 7, 270);
    Set(Data_Col_Def[46], QStringLiteral("球"), true, 4, 270);
    Data_Col_Def_Pattern_Set(dispArea);

    // Hidden columns keep the zero values (empty caption, alignment 0, width 0).
    SetStat(AVR_Col_Def, QStringLiteral("平均値"), 700, 700);
    SetStat(Pattern_Col_Def, QStringLiteral("パターン"), 1200, 720);
    SetStat(APattern_Col_Def, QStringLiteral("パターン"), 1160, 700);
    SetStat(SetBall_Col_Def, QStringLiteral("セット球"), 1160, 700);

    SetStat(No_Col_Def, QStringLiteral("数字"), 820, 750);
    if (noSingleKind)
        Set(No_Col_Def[2], QStringLiteral("ﾎﾞｰﾅｽ"), true, 4, 750);
    else
        Set(No_Col_Def[2], QString(), false, 1, 0);

    SetStat(Aisyo_Col_Def, QStringLiteral("数字"), 700, 700);
    SetStat(Shimo_Col_Def, QStringLiteral("下１桁"), 700, 700);
    SetStat(Wa_Col_Def, QStringLiteral("和"), 1140, 1180);
    SetStat(Wa2_Col_Def, QStringLiteral("X+Y"), 1140, 1180);
    SetStat(Wa3_Col_Def, QStringLiteral("X+Y"), 1140, 1180);
    SetStat(Wa4_Col_Def, QStringLiteral("X-Y"), 1140, 1180);

    // Past records: draw number, six numbers, hidden hit mark and key.
    Set(Result_Col_Def[0], QStringLiteral("回数"), true, 4, 695);
    for (size_t i = 1; i <= 6; ++i)
        Set(Result_Col_Def[i], QStringLiteral("数字"), true, 4, 300);
    Set(Result_Col_Def[7], QStringLiteral("当"), false, 1, 0);
    Set(Result_Col_Def[8], QString(), false, 1, 0);

    // Analysis graph: a label column and the 43 numbers.
    Set(Graph_Col_Def[0], QString(), true, 4, 1590);  // the draw list's 回数 and 年月日
    for (int n = 1; n <= 43; ++n)
        Set(Graph_Col_Def[static_cast<size_t>(n)], QString::number(n), true, 4, 270);
}

}  // namespace ruzi
