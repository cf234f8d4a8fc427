// The compatibility tab: the base lists, the partner kinds, the base test with the numbers
// between a pair's two numbers, and a rebuild that goes on without a base.
#include "number_tabs_test.h"
#include "support/grid_click.h"

#include <QComboBox>
#include <QRadioButton>

namespace ruzi::test {
namespace {

std::vector<DrawRecord> BaseHistory()
{
    return {
        MakeDraw(1, "2020-01-06", {10, 11, 12, 22, 30, 40}, 5, "A"),  // 10-12 with 11 between
        MakeDraw(2, "2020-01-09", {3, 10, 12, 22, 33, 41}, 11, "B"),  // 10-12, the bonus 11 between
        MakeDraw(3, "2020-01-13", {1, 5, 10, 12, 22, 35}, 7, "C"),    // 10-12 holds
        MakeDraw(4, "2020-01-16", {3, 5, 6, 20, 30, 40}, 9, "D"),     // 1飛 partner 3-5 with 20
        MakeDraw(5, "2020-01-20", {5, 6, 7, 20, 30, 40}, 9, "E"),     // 5-7 not neighbours
        MakeDraw(6, "2020-01-23", {4, 5, 6, 21, 31, 42}, 1, "F"),     // 連 partners of 5
    };
}

TEST_F(NumberTabsTest, StartsWithThePartnersOf22)
{
    load(BaseHistory());
    ASSERT_TRUE(rebuild());
    EXPECT_EQ(Aisyo_Syu, 1);
    const FlexGrid& g = *aisyo->msgAisyo;
    EXPECT_FALSE(g.isHidden());
    const auto c = counts(g);
    EXPECT_FALSE(c.contains(QStringLiteral("22")));
    EXPECT_EQ(c.value(QStringLiteral("10")), QStringLiteral("3回"));
    EXPECT_EQ(c.value(QStringLiteral("1")), QStringLiteral("1回"));
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("10"));
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("3"));
    EXPECT_EQ(g.cellForeColorAt(1, 2), 0xFFFFFFu);
    EXPECT_EQ(g.colWidth(2), 0);
    EXPECT_EQ(g.textMatrix(0, 0), QStringLiteral("数字"));
    EXPECT_EQ(Aisyo_Row, -1);
    EXPECT_EQ(Aisyo_Col, 2);
    EXPECT_EQ(Aisyo_Sort, 4);
    EXPECT_EQ(aisyo->cmbAisyo[1]->currentText(), QStringLiteral("22"));
    EXPECT_EQ(aisyo->cmbAisyo[4]->currentText(), QStringLiteral("2飛"));
    EXPECT_EQ(aisyo->cmbAisyo[2]->count(), 43);
    EXPECT_EQ(aisyo->cmbAisyo[4]->itemText(40), QStringLiteral("40-43"));
}

TEST_F(NumberTabsTest, PairBasesNeedTheNumbersBetweenUndrawn)
{
    load(BaseHistory());
    ASSERT_TRUE(rebuild());
    calls.clear();
    aisyo->cmbAisyo[3]->setCurrentIndex(10);  // 10-12
    // Moving the base resets the other lists and refreshes once.
    EXPECT_EQ(aisyo->cmbAisyo[1]->currentIndex(), 0);
    EXPECT_EQ(aisyo->cmbAisyo[3]->currentText(), QStringLiteral("10-12"));
    EXPECT_EQ(Aisyo_Syu, 3);
    EXPECT_EQ(calls, (QStringList{"redisp"}));
    // Only draw 3 holds the base: neither the drawn 11 nor the bonus 11 may lie between.
    const auto c = counts(*aisyo->msgAisyo);
    EXPECT_EQ(c, (QMap<QString, QString>{{"1", "1回"}, {"5", "1回"}, {"22", "1回"}, {"35", "1回"}}));

    // A 2飛 base leaves out exactly its two numbers.
    aisyo->cmbAisyo[4]->setCurrentIndex(3);  // 3-6
    EXPECT_EQ(aisyo->cmbAisyo[3]->currentIndex(), 0);
    EXPECT_EQ(Aisyo_Row_Cnt, 0);  // 4 and 5 lie between
    EXPECT_TRUE(aisyo->msgAisyo->isHidden());
    aisyo->cmbAisyo[4]->setCurrentIndex(2);  // 2-5: never drawn
    EXPECT_TRUE(aisyo->msgAisyo->isHidden());
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(NumberTabsTest, PairPartnersStandInNeighbouringPositions)
{
    load(BaseHistory());
    ASSERT_TRUE(rebuild());
    aisyo->cmbAisyo[1]->setCurrentIndex(5);
    aisyo->optAisyo[1]->setChecked(true);  // 連 partners of 5
    auto c = counts(*aisyo->msgAisyo);
    EXPECT_EQ(c.value(QStringLiteral("4-5")), QStringLiteral("1回"));
    EXPECT_EQ(c.value(QStringLiteral("5-6")), QStringLiteral("3回"));
    EXPECT_EQ(aisyo->msgAisyo->textMatrix(1, 0), QStringLiteral("5-6"));

    aisyo->cmbAisyo[1]->setCurrentIndex(20);
    aisyo->optAisyo[2]->setChecked(true);  // 1飛 partners of 20
    c = counts(*aisyo->msgAisyo);
    EXPECT_EQ(c.value(QStringLiteral("3-5")), QStringLiteral("1回"));
    EXPECT_FALSE(c.contains(QStringLiteral("5-7")));

    // The union of a pair kind takes positions 1 to 5; the sixth single query stays.
    EXPECT_TRUE(rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Q_past_data_Aisyo'"))[0][0]
                    .toString()
                    .endsWith(QStringLiteral(" AS SELECT * FROM Q_past_data_Aisyo1 UNION ALL SELECT * FROM "
                             "Q_past_data_Aisyo2 UNION ALL SELECT * FROM Q_past_data_Aisyo3 UNION ALL SELECT * FROM "
                             "Q_past_data_Aisyo4 UNION ALL SELECT * FROM Q_past_data_Aisyo5")));
    EXPECT_TRUE(rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Q_past_data_Aisyo6'"))[0][0]
                    .toString()
                    .contains(QStringLiteral("TNo6 AS Sel_No")));
}

TEST_F(NumberTabsTest, ACaptionItemClearsTheBaseButNeverFailsTheRebuild)
{
    load(BaseHistory());
    ASSERT_TRUE(rebuild());
    calls.clear();
    aisyo->cmbAisyo[1]->setCurrentIndex(0);  // 単: no list holds a base now
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(aisyo->msgAisyo->isHidden());  // the grid keeps its rows
    aisyo->optAisyo[1]->setChecked(true);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("数字が選ばれていません！操作をやり直してください。"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
    EXPECT_EQ(ui().messages[0].style, 48);
    EXPECT_TRUE(aisyo->msgAisyo->isHidden());

    // The rebuild (a period change, new draws) goes on with an empty compatibility grid.
    EXPECT_TRUE(rebuild());
    EXPECT_EQ(ui().messages.size(), 1u);
    EXPECT_TRUE(aisyo->msgAisyo->isHidden());
    EXPECT_EQ(Aisyo_Row_Cnt, 0);
    EXPECT_FALSE(wa[4]->msgWa->isHidden());  // the fills after it ran

    // A pick on the grid still works with the base kind found before.
    host->show();
    host->setCurrentWidget(aisyo);
    aisyo->msgAisyo->setVisible(true);
    ClickCell(*aisyo->msgAisyo, 1, 0);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("Aisyo"));
    EXPECT_EQ(Aisyo_Row, 1);
    EXPECT_EQ(ui().messages.size(), 1u);
}

TEST_F(NumberTabsTest, APickBeforeAnyBaseWasFoundIsRefused)
{
    load(BaseHistory());
    Click_Skip = true;
    aisyo->cmbAisyo[1]->setCurrentIndex(0);
    Click_Skip = false;
    ASSERT_TRUE(rebuild());
    EXPECT_EQ(Aisyo_Syu, 0);
    EXPECT_FALSE(aisyo->Aisyo_Disp());
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, QStringLiteral("相性元の数字が選択されていません!"));
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("数字別相性表示エラー"));
    host->show();
    host->setCurrentWidget(aisyo);
    aisyo->msgAisyo->setVisible(true);
    ClickCell(*aisyo->msgAisyo, 1, 0);
    EXPECT_EQ(ui().messages.size(), 2u);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("AVR"));
    EXPECT_EQ(Aisyo_Row, 1);
    EXPECT_TRUE(calls.isEmpty());  // msgAisyo reloads no draw list and draws no graph
}

TEST_F(NumberTabsTest, APartnerRowReadsItsCount)
{
    std::vector<DrawRecord> draws;
    for (int i = 0; i < 12; ++i)
        draws.push_back(MakeDraw(i + 1, "2020-01-06", {5, 9, 22, 30, 31, 40 - (i % 3)}, 1, "A"));
    load(draws);
    ASSERT_TRUE(rebuild());
    const FlexGrid& g = *aisyo->msgAisyo;
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("5"));
    EXPECT_EQ(g.textMatrix(1, 1), QStringLiteral("12回"));
    EXPECT_EQ(g.textMatrix(1, 2), QStringLiteral("12"));
    EXPECT_EQ(column(g, 0).mid(0, 4), (QStringList{"5", "9", "30", "31"}));  // equal counts by the number
}

}  // namespace
}  // namespace ruzi::test
