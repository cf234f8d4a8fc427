// Preparing statistics grids, the ten row writers with the row-counter protocol, row
// selection and removal of a number from a group.
#include "core/db/db_access.h"
#include "core/grid/grid_helpers.h"
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include "support/test_env.h"

#include <QBrush>
#include <functional>

namespace ruzi::test {
namespace {

// Runs the grid helpers on a real FlexGrid. Grid_Init lays out a header from a column-definition
// array and zeroes that grid's row counter. Each Grid_Add_* writer takes the row position, a
// recordset at its current record and the grid, writes one row and raises its counter. The fixture
// sets the title before each test and owns a fresh grid, which is destroyed before the base
// tear-down. fill replays the order each statistics fill follows: Init, then one writer call per
// record starting at position 1, then show. Row selection and Sel_No_Del, which removes a number
// from a group, are covered too.
class GridHelpersTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        Grid_Title_Set(QStringLiteral("Pattern"), true);
        grid = std::make_unique<FlexGrid>();
    }
    void TearDown() override
    {
        grid.reset();
        RuziTest::TearDown();
    }

    // Fills the grid as every statistics fill does, from rows of the given fields.
    void fill(Grid_Col_Defs defs, std::int32_t& counter,
              const std::function<void(std::int32_t&, Recordset&, FlexGrid&)>& adder,
              std::vector<QString> fields, std::vector<std::vector<QVariant>> rows)
    {
        // The in-memory recordset stands in for a query result, so no database is needed.
        Recordset rs = Recordset::fromRows(std::move(fields), std::move(rows));
        Grid_Init(*grid, defs, 0, counter);
        // Row 0 is the fixed header, so writing starts at 1. After three records the test expects
        // lastRowPos to be 3, which is the last row written and not one past it.
        std::int32_t rowPos = 1;
        rs.moveFirst();
        while (!rs.eof()) {
            adder(rowPos, rs, *grid);
            rs.moveNext();
        }
        lastRowPos = rowPos;
        // Grid_Init leaves the grid hidden, so the fill shows it only after every row is written.
        grid->setVisible(true);
    }
    // Reads data rows only, skipping header row 0.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->textMatrix(r, c);
        return out;
    }

    std::unique_ptr<FlexGrid> grid;
    std::int32_t lastRowPos = 0;
};

TEST_F(GridHelpersTest, InitPreparesHeaderAndLeavesGridHidden)
{
    grid->show();
    // The counter starts at a nonzero value to prove that Init resets it.
    AVR_Row_Cnt = 17;
    Grid_Init(*grid, AVR_Col_Def, 0, AVR_Row_Cnt);
    EXPECT_EQ(grid->rows(), 2);
    EXPECT_EQ(grid->cols(), 3);
    EXPECT_EQ(grid->fixedRows(), 1);
    EXPECT_EQ(grid->fixedCols(), 0);
    EXPECT_EQ(grid->rowHeight(0), 300);
    EXPECT_EQ(grid->textMatrix(0, 0), QStringLiteral("平均値"));
    EXPECT_EQ(grid->textMatrix(0, 1), QStringLiteral("回数"));
    EXPECT_EQ(grid->cellAlignmentAt(0, 0), 4);
    EXPECT_EQ(grid->cellAlignmentAt(0, 1), 4);
    EXPECT_EQ(grid->colWidth(0), 700);
    EXPECT_EQ(grid->cellForeColorAt(0, 0), vbBlack);
    // The hidden column: width 0, caption in its header's own back colour, alignment 0.
    EXPECT_EQ(grid->colWidth(2), 0);
    EXPECT_EQ(grid->cellForeColorAt(0, 2), grid->cellBackColorAt(0, 2));
    EXPECT_EQ(grid->cellAlignmentAt(0, 2), 0);
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(AVR_Row_Cnt, 0);
    EXPECT_FALSE(grid->isVisible());

    // Two fixed columns for the draw list.
    Grid_Init(*grid, Data_Col_Def, 2, Data_Row_Cnt);
    // Column 2 holds "1", so index 44 is the caption "43".
    EXPECT_EQ(grid->cols(), 49);
    EXPECT_EQ(grid->fixedCols(), 2);
    EXPECT_EQ(grid->textMatrix(0, 44), QStringLiteral("43"));
    EXPECT_EQ(grid->colWidth(48), 0);

    // A hidden column with a caption: the caption is there but drawn in its own back
    // colour, so the past-records grid shows seven columns and not its hit mark 当.
    Grid_Init(*grid, Result_Col_Def, 0, Result_Row_Cnt);
    EXPECT_EQ(grid->textMatrix(0, 7), QStringLiteral("当"));
    EXPECT_EQ(grid->cellForeColorAt(0, 7), grid->cellBackColorAt(0, 7));
    EXPECT_EQ(grid->cellAlignmentAt(0, 7), 1);
    // A column counts as visible only when its width is above 0. The hidden 当 column has width 0,
    // so the count is seven.
    int shown = 0;
    for (int c = 0; c < grid->cols(); ++c)
        shown += grid->colWidth(c) > 0 ? 1 : 0;
    EXPECT_EQ(shown, 7);
}

TEST_F(GridHelpersTest, RowsGoInRecordOrderWithCounterAndPosition)
{
    // Two things are checked for each row. The average 7.6 is shown as "8", so the writer rounds
    // it. Column 2 holds the bare count, drawn in white with alignment 0.
    fill(AVR_Col_Def, AVR_Row_Cnt, Grid_Add_AVR, {"AVR", "cnt"},
         {{22, 12}, {7.6, 7}, {30, 0}});
    EXPECT_EQ(AVR_Row_Cnt, 3);
    EXPECT_EQ(lastRowPos, 3);
    EXPECT_EQ(grid->rows(), 4);
    EXPECT_EQ(column(0), QStringList({"22", "8", "30"}));
    EXPECT_EQ(column(1), QStringList({"12回", "7回", "0回"}));
    EXPECT_EQ(column(2), QStringList({"12", "7", "0"}));
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(grid->cellForeColorAt(r, 2), RGB(255, 255, 255)) << r;
        EXPECT_EQ(grid->cellAlignmentAt(r, 0), 4);
        EXPECT_EQ(grid->cellAlignmentAt(r, 2), 0);
        EXPECT_EQ(grid->rowHeight(r), 300);
    }
}

// Each writer reads its own key and count fields and raises its own counter.
TEST_F(GridHelpersTest, EachWriterUsesItsFieldsAndCounter)
{
    struct Case {
        const char* name;
        void (*adder)(std::int32_t&, Recordset&, FlexGrid&);
        Grid_Col_Defs defs;
        std::int32_t* counter;
        const char* key;   // column 0
        const char* count; // column 1 without 回, and column 2
    };
    const Case cases[] = {
        {"AVR", Grid_Add_AVR, AVR_Col_Def, &AVR_Row_Cnt, "21", "5"},
        {"Pattern", Grid_Add_Pattern, Pattern_Col_Def, &Pattern_Row_Cnt, "奇偶奇偶奇偶", "5"},
        {"APattern", Grid_Add_APattern, APattern_Col_Def, &APattern_Row_Cnt, "012234", "5"},
        {"APattern2", Grid_Add_APattern2, APattern_Bunseki_Col_Def, &APattern_Bunseki_Row_Cnt, "012234", "5"},
        {"SetBall", Grid_Add_SetBall, SetBall_Col_Def, &SetBall_Row_Cnt, "C", "5"},
        {"Shimo", Grid_Add_Shimo, Shimo_Col_Def, &Shimo_Row_Cnt, "3", "9"},
        {"Wa", Grid_Add_Wa, Wa_Col_Def, &Wa_Row_Cnt, "101", "9"},
        {"Wa2", Grid_Add_Wa2, Wa2_Col_Def, &Wa2_Row_Cnt, "1+2", "9"},
        {"Wa3", Grid_Add_Wa3, Wa3_Col_Def, &Wa3_Row_Cnt, "1+2", "9"},
        {"Wa4", Grid_Add_Wa4, Wa4_Col_Def, &Wa4_Row_Cnt, "1-2", "9"},
    };
    // The analysis windows fill this array, so it is given three columns here before the APattern2
    // writer uses it.
    APattern_Bunseki_Col_Def = {Grid_Col_Def{QStringLiteral("パターン"), true, 4, 1200},
                                Grid_Col_Def{QStringLiteral("回数"), true, 4, 700},
                                Grid_Col_Def{QString(), false, 0, 0}};
    const std::vector<QString> fields = {"AVR", "Pattern", "APattern", "SetBall", "Shimo_No",
                                         "Wa", "Kumi", "KumiS", "cnt", "G_cnt"};
    const std::vector<QVariant> record = {21, "奇偶奇偶奇偶", "012234", "C", 3, 101, "1+2", "01+02", 5, 9};
    for (const Case& c : cases) {
        std::vector<QVariant> rec = record;
        // The Wa4 writer shows the pair in its X-Y form, so that record's Kumi is rewritten with a
        // minus sign.
        if (QString::fromUtf8(c.name) == QLatin1String("Wa4"))
            rec[6] = QStringLiteral("1-2");
        fill(c.defs, *c.counter, c.adder, fields, {rec, rec});
        EXPECT_EQ(*c.counter, 2) << c.name;
        EXPECT_EQ(grid->cols(), static_cast<int>(c.defs.size())) << c.name;
        EXPECT_EQ(grid->textMatrix(2, 0), QString::fromUtf8(c.key)) << c.name;
        EXPECT_EQ(grid->textMatrix(2, 1), QString::fromUtf8(c.count) + QStringLiteral("回")) << c.name;
        EXPECT_EQ(grid->textMatrix(2, 2), QString::fromUtf8(c.count)) << c.name;
        // Only the Wa2 to Wa4 grids have four columns. Their hidden column 3 holds the zero-padded
        // KumiS in the grid's ordinary fore colour.
        if (c.defs.size() == 4) {
            EXPECT_EQ(grid->textMatrix(2, 3), QStringLiteral("01+02")) << c.name;
            EXPECT_EQ(grid->cellForeColorAt(2, 3), grid->foreColor()) << c.name;
        }
    }
}

// A fill that writes no record shows an empty grid, not the previous fill's first row.
TEST_F(GridHelpersTest, EmptyFillLeavesNoStaleRow)
{
    fill(Shimo_Col_Def, Shimo_Row_Cnt, Grid_Add_Shimo, {"Shimo_No", "G_cnt"}, {{3, 40}, {5, 38}});
    // The coloured back colour on row 1 must be cleared by the empty fill that follows.
    grid->setCellBackColorAt(1, 0, 0x0000FF);
    fill(Shimo_Col_Def, Shimo_Row_Cnt, Grid_Add_Shimo, {"Shimo_No", "G_cnt"}, {});
    EXPECT_EQ(Shimo_Row_Cnt, 0);
    // An empty fill keeps one blank data row under the header rather than zero rows.
    EXPECT_EQ(grid->rows(), 2);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(grid->textMatrix(1, c), QString()) << c;
    EXPECT_EQ(grid->cellBackColorAt(1, 0), grid->backColor());
    // The next fill writes its first record into that row again.
    fill(Shimo_Col_Def, Shimo_Row_Cnt, Grid_Add_Shimo, {"Shimo_No", "G_cnt"}, {{9, 1}});
    EXPECT_EQ(column(0), QStringList({"9"}));
}

// The hidden columns carry the keys a header click sorts by.
TEST_F(GridHelpersTest, HiddenColumnsSortTheVisibleOnes)
{
    // Column 2 holds the bare count for numeric sorting. Column 3 holds zero-padded pairs, so the
    // string order "02+11" < "09+01" < "10+03" matches the numbers. The shown column 0 would sort
    // "10+3" first.
    fill(Wa2_Col_Def, Wa2_Row_Cnt, Grid_Add_Wa2, {"Kumi", "KumiS", "G_cnt"},
         {{"10+3", "10+03", 4}, {"2+11", "02+11", 25}, {"9+1", "09+01", 100}});
    grid->setCol(2);
    grid->sort(flexSortNumericDescending);
    EXPECT_EQ(column(1), QStringList({"100回", "25回", "4回"}));
    grid->setCol(3);
    grid->sort(flexSortStringAscending);
    EXPECT_EQ(column(0), QStringList({"2+11", "9+1", "10+3"}));
}

TEST_F(GridHelpersTest, RowSelectHighlightsTheWholeRow)
{
    grid->setRows(8);
    grid->setCols(3);
    grid->setFixedCols(0);
    grid->setCol(2);
    // The selection moves to column 0 even though column 2 was current, and the whole row becomes
    // the selection with no focus rectangle.
    Grid_Row_Select(*grid, 5);
    EXPECT_EQ(grid->selectionMode(), flexSelectionByRow);
    EXPECT_EQ(grid->row(), 5);
    EXPECT_EQ(grid->col(), 0);
    EXPECT_EQ(grid->rowSel(), 5);
    EXPECT_EQ(grid->colSel(), 0);
    EXPECT_EQ(grid->focusRect(), 0);
    // The view's model is read after a refresh so that its background colours reflect the
    // selection just made.
    grid->refresh();
    const QAbstractItemModel* m = grid->view()->model();
    const QColor highlight = ToQColor(0x8000000D);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(m->data(m->index(5, c), Qt::BackgroundRole).value<QBrush>().color(), highlight);
    EXPECT_NE(m->data(m->index(4, 0), Qt::BackgroundRole).value<QBrush>().color(), highlight);
}

TEST_F(GridHelpersTest, SelNoDelRemovesOneNumber)
{
    // Index 0 of a group is a leading 0 that is not counted. The count is the number of entries
    // after it, so it always ends as size - 1.
    struct Case { NumberGroup list; std::int16_t count; std::int16_t number; NumberGroup expected; };
    const Case cases[] = {
        {{0, 3, 7, 12}, 3, 7, {0, 3, 12}},
        {{0, 3, 7, 12}, 3, 3, {0, 7, 12}},
        {{0, 3, 7, 12}, 3, 12, {0, 3, 7}},
        {{0, 22}, 1, 22, {0}},
        // Outside what callers do: a number not in the group changes nothing, and of a
        // repeated number only the first goes.
        {{0, 3, 7}, 2, 9, {0, 3, 7}},
        {{0, 5, 5, 8}, 3, 5, {0, 5, 8}},
    };
    for (const Case& c : cases) {
        NumberGroup list = c.list;
        std::int16_t count = c.count;
        // For example, removing 7 from {0, 3, 7, 12} with count 3 leaves {0, 3, 12} and count 2.
        Sel_No_Del(list, count, c.number);
        EXPECT_EQ(list, c.expected) << "removing " << c.number;
        EXPECT_EQ(count, static_cast<std::int16_t>(c.expected.size() - 1)) << "removing " << c.number;
    }
}

}  // namespace
}  // namespace ruzi::test
