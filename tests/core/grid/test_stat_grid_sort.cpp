// Header sort and row pick of the statistics grids: one mechanism driven by a table.
#include "core/globals.h"
#include "core/grid/stat_grid_defs.h"
#include "core/grid/stat_grid_sort.h"
#include "history/stats_rebuild.h"
#include "platform/flex_grid.h"
#include "support/grid_click.h"
#include "support/test_env.h"

#include <QWidget>
#include <memory>

namespace ruzi::test {
namespace {

class StatGridSortTest : public RuziTest {
protected:
    // Resets the shared sort state before building any widget, so globals such as Pattern_Col and
    // Pattern_Sort start from their reset values; TearDown resets again so no test leaves state
    // for the next one.
    void SetUp() override
    {
        RuziTest::SetUp();
        Sort_State_Reset();
        window = std::make_unique<QWidget>();
        window->resize(400, 400);
        // The grid is parented to the window, so window.reset() in TearDown deletes it; the raw
        // pointer is never freed on its own.
        grid = new FlexGrid(window.get());
        grid->resize(380, 380);
        // Each hook only appends a tag to calls, so tests can check which reloads a sort or pick
        // caused and in what order; analyseGraph returns graphResult, which no test here changes
        // from true.
        hooks.dataRedisp = [this] {
            calls << QStringLiteral("redisp");
            return true;
        };
        hooks.analyseGraph = [this](const QString& kind, const QString& value) {
            calls << QStringLiteral("graph:") + kind + QLatin1Char(':') + value;
            return graphResult;
        };
        hooks.statusText = [this](const QString& t) { status = t; };
    }
    void TearDown() override
    {
        window.reset();
        Sort_State_Reset();
        RuziTest::TearDown();
    }
    // A count grid of `cols` columns: header captions, then one row per (value, count);
    // column 2 holds the plain count, column 3 and 4 copies of value and count.
    void fill(int cols, const std::vector<std::pair<QString, int>>& rows)
    {
        // cols must be at most 5 because caps and cells each hold five entries. Columns 0 and 1
        // get width 900 and the rest width 0, so the copy columns that sorts may key on stay out
        // of view; row 0 is the header and the data rows follow it.
        grid->setCols(cols);
        grid->setFixedCols(0);
        grid->setRows(static_cast<int>(rows.size()) + 1);
        const QStringList caps{QStringLiteral("値"), QStringLiteral("回数"), QString(), QString(), QString()};
        for (int c = 0; c < cols; ++c) {
            grid->setTextMatrix(0, c, caps[c]);
            grid->setColWidth(c, c < 2 ? 900 : 0);
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            const int r = static_cast<int>(i) + 1;
            const QString n = QString::number(rows[i].second);
            // For the pair ("9", 9) the row reads 9, 9回, 9, 9, 9: column 1 carries the counter
            // suffix, while columns 2 and 4 hold the bare number.
            const QString cells[5] = {rows[i].first, n + QStringLiteral("回"), n, rows[i].first, n};
            for (int c = 0; c < cols; ++c)
                grid->setTextMatrix(r, c, cells[c]);
        }
    }
    // Reads column c from row 1 down and skips the header, so a test can compare the row order
    // after a sort.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r < grid->rows(); ++r)
            out << grid->textMatrix(r, c);
        return out;
    }

    std::unique_ptr<QWidget> window;
    FlexGrid* grid = nullptr;
    StatGridHooks hooks;
    QStringList calls;
    QString status;
    bool graphResult = true;
};

// Every grid's header click: clicked column, button -> key column, code, message.
struct HeaderCase {
    StatGrid grid;
    int cols;
    // clicked is the header column that was clicked and button is the mouse button; the test
    // treats only button 1 as ascending.
    int clicked;
    int button;
    // single is what hooks.singleKind answers; for the No grid it changes the key column and the
    // code for the same click.
    bool single;
    // keyCol, code and colAfter are the key column, sort code and current grid column expected
    // after the sort; prefix is the opening of the status message.
    int keyCol;
    int code;
    int colAfter;
    const char* prefix;
};

TEST_F(StatGridSortTest, EveryGridSortsItsHeaderClicksByItsTable)
{
    // The key column is not always the clicked one. For No, a click on column 0 keys on column 0
    // with code 3 when single is true, but on column 4 with code 7 when it is false; the
    // four-column Wa grids key on column 3 for a click on column 0.
    const HeaderCase cases[] = {
        {StatGrid::AVR, 3, 0, 1, true, 0, 3, 2, "平均値出現回数を"},
        {StatGrid::AVR, 3, 1, 2, true, 2, 4, 2, "平均値出現回数を"},
        {StatGrid::Pattern, 3, 0, 1, true, 0, 7, 2, "奇数偶数パターンを"},
        {StatGrid::Pattern, 3, 0, 4, true, 0, 8, 2, "奇数偶数パターンを"},
        {StatGrid::Pattern, 3, 1, 1, true, 2, 3, 2, "奇数偶数パターンを"},
        {StatGrid::APattern, 3, 0, 2, true, 0, 8, 2, "エリアパターンを"},
        {StatGrid::SetBall, 3, 1, 1, true, 2, 3, 2, "セット球パターンを"},
        {StatGrid::No, 5, 0, 1, true, 0, 3, 3, "数字別出現回数を"},
        {StatGrid::No, 5, 0, 1, false, 4, 7, 3, "数字別出現回数を"},
        {StatGrid::No, 5, 1, 2, false, 3, 4, 3, "数字別出現回数を"},
        {StatGrid::No, 5, 2, 1, true, 4, 3, 3, "数字別出現回数を"},
        {StatGrid::Aisyo, 3, 0, 2, true, 0, 4, 2, "数字別相性を"},
        {StatGrid::Shimo, 3, 1, 1, true, 2, 3, 2, "下１桁出現回数を"},
        {StatGrid::Wa, 3, 0, 1, true, 0, 3, 2, "和１出現回数を"},
        {StatGrid::Wa2, 4, 0, 1, true, 3, 7, 2, "和２出現回数を"},
        {StatGrid::Wa3, 4, 1, 2, true, 2, 4, 2, "和３出現回数を"},
        {StatGrid::Wa4, 4, 0, 2, true, 3, 8, 2, "和４出現回数を"},
    };
    for (const HeaderCase& tc : cases) {
        const StatGridDef& def = statGridDef(tc.grid);
        SCOPED_TRACE(def.name);
        // The values 9, 10 and 3 make number and text order differ: ascending as numbers gives 3,
        // 9, 10, but as text it gives 10, 3, 9, because the first characters compare '1' < '3' <
        // '9'.
        fill(tc.cols, {{QStringLiteral("9"), 9}, {QStringLiteral("10"), 10}, {QStringLiteral("3"), 3}});
        *def.row = 1;
        // Captures this iteration's case by reference; the next iteration replaces the hook before
        // tc goes out of scope.
        hooks.singleKind = [&tc] { return tc.single; };
        statGridHeaderSort(*grid, tc.grid, tc.clicked, tc.button, hooks);
        // A header sort drops the picked row: row was set to 1 just above and must come back as
        // -1.
        EXPECT_EQ(*def.row, -1);
        EXPECT_EQ(*def.col, tc.keyCol);
        EXPECT_EQ(*def.sort, tc.code);
        EXPECT_EQ(grid->col(), tc.colAfter);
        // The view scrolls back to the first data row after the sort.
        EXPECT_EQ(grid->topRow(), 1);
        const bool ascending = tc.button == 1;
        // The message joins the case prefix, the caption of the clicked header cell (not of the
        // key column), the ascending or descending suffix and a fixed ending.
        EXPECT_EQ(status, QString::fromUtf8(tc.prefix) + grid->textMatrix(0, tc.clicked) +
                              (ascending ? QStringLiteral("の昇順") : QStringLiteral("の降順")) +
                              QStringLiteral("にソートしました！"));
        // The rows are in the order of the key column, numerically or as text.
        const QStringList keys = column(tc.keyCol);
        // Codes 3 and 4 compare as numbers and every other code compares as text, so the code and
        // the button alone pick the expected order.
        const bool numeric = tc.code == 3 || tc.code == 4;
        const QStringList expected = numeric ? (ascending ? QStringList{"3", "9", "10"} : QStringList{"10", "9", "3"})
                                             : (ascending ? QStringList{"10", "3", "9"} : QStringList{"9", "3", "10"});
        EXPECT_EQ(keys, expected);
        EXPECT_TRUE(calls.isEmpty());  // a sort reloads nothing
    }
}

TEST_F(StatGridSortTest, CountSortIsNumericAndTheMessageNamesTheClickedCaption)
{
    // The values contain no digits, so only the counts decide. Sorted as numbers, 9, 10 and 0 give
    // 0, 9, 10, where text order would put 10回 first.
    fill(3, {{QStringLiteral("■■■□□□"), 9}, {QStringLiteral("□□□■■■"), 10}, {QStringLiteral("■□■□■□"), 0}});
    statGridHeaderSort(*grid, StatGrid::Pattern, 1, 1, hooks);
    EXPECT_EQ(column(1), (QStringList{"0回", "9回", "10回"}));
    EXPECT_EQ(status, QStringLiteral("奇数偶数パターンを回数の昇順にソートしました！"));
    // A click on the caption in column 1 stores column 2, the plain count, as the key, with code 3
    // for button 1.
    EXPECT_EQ(Pattern_Col, 2);
    EXPECT_EQ(Pattern_Sort, 3);
}

TEST_F(StatGridSortTest, HeaderSortTakesEveryRowWhateverWasSelected)
{
    // Only rows 2 to 3 are selected, yet all four rows are sorted: counts 1, 5, 3, 4 in descending
    // order give B, D, C, A.
    fill(3, {{QStringLiteral("A"), 1}, {QStringLiteral("B"), 5}, {QStringLiteral("C"), 3}, {QStringLiteral("D"), 4}});
    grid->setRow(2);
    grid->setRowSel(3);
    statGridHeaderSort(*grid, StatGrid::SetBall, 1, 2, hooks);
    EXPECT_EQ(column(0), (QStringList{"B", "D", "C", "A"}));
}

TEST_F(StatGridSortTest, RowPickSelectsRecordsTheTargetRedrawsAndKeepsTheSort)
{
    fill(3, {{QStringLiteral("■■■□□□"), 9}, {QStringLiteral("□□□■■■"), 10}});
    // The key column and code are set by hand so the test can show that a pick leaves them as they
    // are.
    Pattern_Col = 0;
    Pattern_Sort = 8;
    Bunseki_Target = QStringLiteral("AVR");
    statGridRowPick(*grid, StatGrid::Pattern, 2, hooks);
    EXPECT_EQ(Pattern_Row, 2);
    EXPECT_EQ(Pattern_Col, 0);
    EXPECT_EQ(Pattern_Sort, 8);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 0);
    // The current cell moves to column 0 of the picked row, so text() is that row's value, which
    // is also what the graph hook receives.
    EXPECT_EQ(grid->text(), QStringLiteral("□□□■■■"));
    EXPECT_EQ(Bunseki_Target, QStringLiteral("Pattern"));
    // redisp runs before the graph analysis, and the graph call gets the grid's target name and
    // the picked value.
    EXPECT_EQ(calls, (QStringList{"redisp", "graph:Pattern:□□□■■■"}));
    // After the pick the pointer is back at 0 and the window is enabled again, so any busy state
    // the pick took has ended.
    EXPECT_EQ(ui().pointer, 0);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(StatGridSortTest, EachGridsPickDoesWhatItsTableRowSays)
{
    struct Case {
        StatGrid grid;
        QStringList calls;
    };
    // Each grid's table row decides which hooks a pick calls: AVR, SetBall and No call both, Aisyo
    // calls none, Shimo and Wa3 call only redisp. Every pick records the row and sets
    // Bunseki_Target to the table's target.
    const Case cases[] = {
        {StatGrid::AVR, {"redisp", "graph:AVR:9"}},
        {StatGrid::SetBall, {"redisp", "graph:SetBall:9"}},
        {StatGrid::No, {"redisp", "graph:No:9"}},
        {StatGrid::Aisyo, {}},
        {StatGrid::Shimo, {"redisp"}},
        {StatGrid::Wa3, {"redisp"}},
    };
    for (const Case& tc : cases) {
        const StatGridDef& def = statGridDef(tc.grid);
        SCOPED_TRACE(def.name);
        // calls is cleared for each case because the fixture keeps it across iterations.
        calls.clear();
        fill(3, {{QStringLiteral("9"), 9}});
        statGridRowPick(*grid, tc.grid, 1, hooks);
        EXPECT_EQ(calls, tc.calls);
        EXPECT_EQ(*def.row, 1);
        EXPECT_EQ(Bunseki_Target, QString::fromUtf8(def.target));
    }
}

TEST_F(StatGridSortTest, AFailedCheckBeforeThePickEndsItWithTheRowKept)
{
    fill(3, {{QStringLiteral("21"), 9}, {QStringLiteral("19"), 4}});
    Bunseki_Target = QStringLiteral("Pattern");
    // The check runs first, and returning false stops the pick before redisp or the graph hook.
    hooks.beforePick = [this] {
        calls << QStringLiteral("check");
        return false;
    };
    statGridRowPick(*grid, StatGrid::AVR, 2, hooks);
    EXPECT_EQ(calls, (QStringList{"check"}));
    // The row is recorded even though the check failed, while the target keeps its old value.
    EXPECT_EQ(AVR_Row, 2);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("Pattern"));
    EXPECT_EQ(ui().pointer, 0);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(StatGridSortTest, ClicksOnTheShownGridSortOrPick)
{
    fill(3, {{QStringLiteral("A"), 2}, {QStringLiteral("B"), 10}, {QStringLiteral("C"), 9}});
    // bindStatGrid ties the grid's mouse clicks to the sort and the pick, so this test drives both
    // through real clicks on the shown window.
    bindStatGrid(*grid, StatGrid::SetBall, hooks);
    window->show();
    // A right click on header column 1 sorts the counts descending with code 4: 2, 10, 9 give B,
    // C, A.
    ClickCell(*grid, 0, 1, Qt::RightButton);
    EXPECT_EQ(column(0), (QStringList{"B", "C", "A"}));
    EXPECT_EQ(SetBall_Sort, 4);
    EXPECT_EQ(status, QStringLiteral("セット球パターンを回数の降順にソートしました！"));
    // A left click on header column 0 keys on the values as text with code 7, giving A, B, C.
    ClickCell(*grid, 0, 0, Qt::LeftButton);
    EXPECT_EQ(column(0), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(SetBall_Col, 0);
    EXPECT_EQ(SetBall_Sort, 7);
    // After the previous sort row 3 holds C, so the pick hands C to the graph hook.
    ClickCell(*grid, 3, 1, Qt::LeftButton);
    EXPECT_EQ(SetBall_Row, 3);
    EXPECT_EQ(calls, (QStringList{"redisp", "graph:SetBall:C"}));
    EXPECT_EQ(Bunseki_Target, QStringLiteral("SetBall"));
}

TEST_F(StatGridSortTest, AnEmptyGridsBlankRowPicksRowOneWithAnEmptyValue)
{
    // Columns 0 to 2 of row 1 are blanked, leaving a single row with no text; the pick still
    // records row 1 and passes an empty value.
    fill(3, {{QString(), 0}});
    grid->setTextMatrix(1, 1, QString());
    grid->setTextMatrix(1, 2, QString());
    statGridRowPick(*grid, StatGrid::APattern, 1, hooks);
    EXPECT_EQ(APattern_Row, 1);
    EXPECT_EQ(calls, (QStringList{"redisp", "graph:APattern:"}));
}

}  // namespace
}  // namespace ruzi::test
