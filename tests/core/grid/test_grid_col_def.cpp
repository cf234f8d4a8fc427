// Every column-definition array against the values the grids are laid out with.
#include "core/grid/grid_col_def.h"
#include "support/test_env.h"

#include <vector>

namespace ruzi::test {
namespace {

// Checks each column-definition array the grids are built from against the caption, shown flag,
// alignment and width expected for every column. Col holds one expected column, and ExpectDefs
// compares a Grid_Col_Defs against a list of them, first by size and then field by field. DataCols
// builds the draw list's 49 expected columns around its two pattern columns. Grid_Title_Set is
// called before the arrays are read, because these tests show that it decides the No grid's bonus
// column and the draw list's columns 47 and 48.
struct Col {
    const char* caption;
    bool show;
    int align;
    int width;
};

// The captions "1" to "43" of the number columns, written out.
const char* const kNumbers[] = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10", "11",
                                "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22",
                                "23", "24", "25", "26", "27", "28", "29", "30", "31", "32", "33",
                                "34", "35", "36", "37", "38", "39", "40", "41", "42", "43"};

// The array is taken by value. A size mismatch makes ASSERT_EQ return from this helper only, so
// the calling test goes on to its other cases.
void ExpectDefs(Grid_Col_Defs actual, const std::vector<Col>& expected, const char* name)
{
    ASSERT_EQ(actual.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); ++i) {
        const Grid_Col_Def& a = actual[i];
        const Col& e = expected[i];
        EXPECT_EQ(a.Col_Caption, QString::fromUtf8(e.caption)) << name << " column " << i;
        EXPECT_EQ(a.Col_Show, e.show) << name << " column " << i;
        EXPECT_EQ(a.Col_Align, e.align) << name << " column " << i;
        EXPECT_EQ(a.Col_Width, e.width) << name << " column " << i;
    }
}

// The expected layout is the draw number at 690, the date at 900, the 43 number columns at 270,
// "＠" with alignment 7, "球", and then the two pattern columns at indexes 47 and 48: 2 + 43 + 2 + 2
// = 49 columns.
std::vector<Col> DataCols(const Col& c47, const Col& c48)
{
    std::vector<Col> v = {{"回数", true, 4, 690}, {"年月日", true, 4, 900}};
    for (const char* n : kNumbers)
        v.push_back({n, true, 4, 270});
    v.push_back({"＠", true, 7, 270});
    v.push_back({"球", true, 4, 270});
    v.push_back(c47);
    v.push_back(c48);
    return v;
}

// Both forms of hidden column have no caption and width 0. They differ only in alignment, 0 or 1,
// and the arrays use each form in different places.
const Col kHidden{"", false, 0, 0};
const Col kHidden1{"", false, 1, 0};

class GridColDefTest : public RuziTest {};

TEST_F(GridColDefTest, StatisticsGridsMatchTheirLayout)
{
    // The cases below expect the No grid's bonus column to be shown, which needs the second
    // argument true.
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    struct Case { Grid_Col_Defs defs; const char* name; std::vector<Col> cols; };
    const std::vector<Case> cases = {
        {AVR_Col_Def, "AVR", {{"平均値", true, 4, 700}, {"回数", true, 4, 700}, kHidden}},
        {Pattern_Col_Def, "Pattern", {{"パターン", true, 4, 1200}, {"回数", true, 4, 720}, kHidden}},
        {APattern_Col_Def, "APattern", {{"パターン", true, 4, 1160}, {"回数", true, 4, 700}, kHidden}},
        {SetBall_Col_Def, "SetBall", {{"セット球", true, 4, 1160}, {"回数", true, 4, 700}, kHidden}},
        {No_Col_Def, "No",
         {{"数字", true, 4, 820}, {"回数", true, 4, 750}, {"ﾎﾞｰﾅｽ", true, 4, 750}, kHidden, kHidden}},
        {Aisyo_Col_Def, "Aisyo", {{"数字", true, 4, 700}, {"回数", true, 4, 700}, kHidden}},
        {Shimo_Col_Def, "Shimo", {{"下１桁", true, 4, 700}, {"回数", true, 4, 700}, kHidden}},
        {Wa_Col_Def, "Wa", {{"和", true, 4, 1140}, {"回数", true, 4, 1180}, kHidden}},
        {Wa2_Col_Def, "Wa2", {{"X+Y", true, 4, 1140}, {"回数", true, 4, 1180}, kHidden, kHidden}},
        {Wa3_Col_Def, "Wa3", {{"X+Y", true, 4, 1140}, {"回数", true, 4, 1180}, kHidden, kHidden}},
        {Wa4_Col_Def, "Wa4", {{"X-Y", true, 4, 1140}, {"回数", true, 4, 1180}, kHidden, kHidden}},
        {Result_Col_Def, "Result",
         {{"回数", true, 4, 695}, {"数字", true, 4, 300}, {"数字", true, 4, 300},
          {"数字", true, 4, 300}, {"数字", true, 4, 300}, {"数字", true, 4, 300},
          {"数字", true, 4, 300}, {"当", false, 1, 0}, kHidden1}},
    };
    for (const Case& c : cases)
        ExpectDefs(c.defs, c.cols, c.name);

    // The graph grid has one unlabelled 1590-wide column, then the 43 number columns.
    std::vector<Col> graph = {{"", true, 4, 1590}};
    for (const char* n : kNumbers)
        graph.push_back({n, true, 4, 270});
    ExpectDefs(Graph_Col_Def, graph, "Graph");

    // Sizes of the analysis windows' arrays, which those windows fill: the area tally,
    // the set-ball header (a blank column and the letters A to J) and the average header
    // (a label column and the averages 3 to 40).
    EXPECT_EQ(APattern_Bunseki_Col_Def.size(), 3u);
    EXPECT_EQ(SetBall_Bunseki_Col_Def.size(), 11u);
    EXPECT_EQ(AVR_Bunseki_Col_Def.size(), 39u);
}

TEST_F(GridColDefTest, DrawListShowsAtMostOnePatternColumn)
{
    struct Case { const char* dispArea; Col c47; Col c48; };
    // Only the exact title "Pattern" shows column 47 (奇数偶数) and only "APattern" shows column 48
    // (エリア). Every other title hides both columns, alignment 1.
    const Case cases[] = {
        {"Pattern", {"奇数偶数", true, 4, 1163}, kHidden1},
        {"APattern", kHidden1, {"エリア", true, 4, 1163}},
        {"", kHidden1, kHidden1},
        {"pattern", kHidden1, kHidden1},  // the comparison is exact
        {"Area", kHidden1, kHidden1},
    };
    for (const Case& c : cases) {
        Grid_Title_Set(QString::fromUtf8(c.dispArea), true);
        ExpectDefs(Data_Col_Def, DataCols(c.c47, c.c48), c.dispArea);
    }
    // The draw list's switch rewrites the two columns by the same rule.
    Data_Col_Def_Pattern_Set(QStringLiteral("APattern"));
    // The loop's last title was "Area", which left both columns hidden, so showing エリア here comes
    // from the switch alone.
    ExpectDefs(Data_Col_Def, DataCols(kHidden1, {"エリア", true, 4, 1163}), "switch");
}

TEST_F(GridColDefTest, BonusColumnOnlyForSingleNumbers)
{
    // With false the bonus column loses its caption and is hidden with alignment 1. Setting true
    // again restores ﾎﾞｰﾅｽ and shows it.
    Grid_Title_Set(QStringLiteral("Pattern"), false);
    ExpectDefs(No_Col_Def, {{"数字", true, 4, 820}, {"回数", true, 4, 750}, kHidden1, kHidden, kHidden},
               "No");
    Grid_Title_Set(QStringLiteral("Pattern"), true);
    EXPECT_EQ(No_Col_Def[2].Col_Caption, QStringLiteral("ﾎﾞｰﾅｽ"));
    EXPECT_TRUE(No_Col_Def[2].Col_Show);
}

}  // namespace
}  // namespace ruzi::test
