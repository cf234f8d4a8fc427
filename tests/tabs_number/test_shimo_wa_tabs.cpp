// The last-digit and sum grids: their fills in the rebuild, empty sources, failures and
// the row picks they share with every statistics grid.
#include "number_tabs_test.h"
#include "support/grid_click.h"

namespace ruzi::test {
namespace {

// 和1: 12 of draw 1 is 5+7 of draw 2; 和2: 3+4 of draw 2 is 7 of draw 3 ...
std::vector<DrawRecord> SumHistory()
{
    return {
        MakeDraw(1, "2020-01-06", {3, 12, 13, 23, 30, 41}, 5, "A"),
        MakeDraw(2, "2020-01-09", {3, 4, 5, 7, 20, 33}, 9, "B"),
        MakeDraw(3, "2020-01-13", {1, 7, 8, 11, 21, 31}, 2, "C"),
    };
}

TEST_F(NumberTabsTest, LastDigitGridShowsAllTenDigits)
{
    load(SumHistory());
    ASSERT_TRUE(rebuild());
    const FlexGrid& g = *shimo->msgShimo;
    EXPECT_FALSE(g.isHidden());
    // The grid has ten digit rows under the header, while Shimo_Row_Cnt counts only the data rows.
    EXPECT_EQ(g.rows(), 11);
    EXPECT_EQ(Shimo_Row_Cnt, 10);
    // 3: draw 1 (3, 13, 23) and draw 2 (3, 33); 1: draw 3 (1, 11, 21, 31).
    EXPECT_EQ(column(g, 0).mid(0, 3), (QStringList{"3", "1", "0"}));
    EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("2回"));
    // Row 3 is digit 0. Its 30 in draw 1 and 20 in draw 2 each stand alone in their draw, and the
    // row shows 0回.
    EXPECT_EQ(g.textMatrix(3, 1), QStringLiteral("0回"));
    EXPECT_EQ(g.textMatrix(3, 2), QStringLiteral("0"));
    EXPECT_EQ(g.textMatrix(0, 0), QStringLiteral("下１桁"));
    // After the fill, the cursor is on the first data row.
    EXPECT_EQ(g.row(), 1);
    EXPECT_EQ(g.col(), 0);
}

TEST_F(NumberTabsTest, SumGridsShowTheirPairs)
{
    load(SumHistory());
    ASSERT_TRUE(rebuild());
    const FlexGrid& w1 = *wa[1]->msgWa;
    EXPECT_EQ(w1.textMatrix(0, 0), QStringLiteral("和"));
    EXPECT_TRUE(counts(w1).contains(QStringLiteral("12")));
    const FlexGrid& w2 = *wa[2]->msgWa;
    EXPECT_EQ(w2.textMatrix(0, 0), QStringLiteral("X+Y"));
    EXPECT_EQ(w2.cols(), 4);
    // The pair column keeps its blanks; its value starts at the seventh character.
    for (const QString& kumi : column(w2, 0))
        EXPECT_EQ(kumi.mid(6, 1), QStringLiteral("(")) << kumi.toStdString();
    EXPECT_TRUE(column(w2, 0).contains(QStringLiteral("3+4   (7)")));
    EXPECT_TRUE(column(w2, 3).contains(QStringLiteral("03+04 (7)")));
    EXPECT_EQ(w2.cellAlignmentAt(1, 0), 4);
    EXPECT_EQ(wa[4]->msgWa->textMatrix(0, 0), QStringLiteral("X-Y"));
    EXPECT_EQ(wa[3]->msgWa->textMatrix(1, 1).right(1), QStringLiteral("回"));
    // Every sum grid is left visible, with its cursor on row 1.
    for (int k = 1; k <= 4; ++k) {
        EXPECT_FALSE(wa[k]->msgWa->isHidden()) << k;
        EXPECT_EQ(wa[k]->msgWa->row(), 1);
    }
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(NumberTabsTest, ASumGridWithoutHitsKeepsOneEmptyRow)
{
    load({MakeDraw(1, "2020-01-06", {1, 2, 4, 8, 16, 32}, 5, "A")});
    ASSERT_TRUE(rebuild());
    // The grid keeps one blank row under the header, while Wa_Row_Cnt reports no data rows.
    const FlexGrid& g = *wa[1]->msgWa;  // no draw before the only draw
    EXPECT_EQ(g.rows(), 2);
    EXPECT_EQ(g.textMatrix(1, 0), QString());
    EXPECT_EQ(Wa_Row_Cnt, 0);
    EXPECT_FALSE(g.isHidden());
}

TEST_F(NumberTabsTest, ASumGridThatCannotReadItsSourceStaysHidden)
{
    load(SumHistory());
    ASSERT_TRUE(rebuild());
    const QStringList before = column(*wa[3]->msgWa, 0);
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP VIEW Q_Wa3_Cnt_Data_Sum"), QStringLiteral("test")));
    }
    // Dropping the view makes the redisplay fail. The grid is hidden with its old contents kept,
    // and the error title names the view.
    EXPECT_FALSE(wa[3]->Wa_Disp());
    EXPECT_TRUE(wa[3]->msgWa->isHidden());
    EXPECT_EQ(column(*wa[3]->msgWa, 0), before);
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("Q_Wa3_Cnt_Data_Sum読み込みエラー"));
}

TEST_F(NumberTabsTest, PicksAndSortsOfTheSumAndDigitGrids)
{
    load(SumHistory());
    ASSERT_TRUE(rebuild());
    host->show();
    host->setCurrentWidget(wa[2]);
    // A left click on a data row records the row and the analysis target, and asks once for a
    // redisplay.
    ClickCell(*wa[2]->msgWa, 2, 0);
    EXPECT_EQ(Wa2_Row, 2);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("Wa2"));
    EXPECT_EQ(calls, (QStringList{"redisp"}));
    // A right click on the X+Y header sorts on column 3, the zero-padded key, with code 8, which
    // the status text calls descending. The sort clears the picked row to -1.
    ClickCell(*wa[2]->msgWa, 0, 0, Qt::RightButton);
    EXPECT_EQ(Wa2_Col, 3);
    EXPECT_EQ(Wa2_Sort, 8);
    EXPECT_EQ(Wa2_Row, -1);
    EXPECT_EQ(status, QStringLiteral("和２出現回数をX+Yの降順にソートしました！"));
    host->setCurrentWidget(shimo);
    ClickCell(*shimo->msgShimo, 1, 0);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("Shimo"));
    EXPECT_EQ(Shimo_Row, 1);
}

}  // namespace
}  // namespace ruzi::test
