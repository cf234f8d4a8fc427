// The average, odd/even, area and set-ball grids: their fills in the rebuild, their
// filters and the settings that keep the filters.
#include "pattern_tabs_test.h"
#include "platform/ini_file.h"
#include "support/grid_click.h"
#include "tabs_pattern/tabs_pattern_keys.h"

#include <QComboBox>
#include <QScrollBar>

namespace ruzi::test {
namespace {

TEST_F(PatternTabsTest, RebuildFillsTheFourGridsMostFrequentFirst)
{
    load(SmallHistory());
    ASSERT_TRUE(rebuild());
    // Averages: 14, 15, 18, 19 and 23 once each, the rest of 3..40 none.
    const FlexGrid& a = *avr->msgAVR;
    EXPECT_FALSE(a.isHidden());
    // 39 rows are the header plus the 38 averages 3 to 40, including those that never occurred;
    // AVR_Row_Cnt counts only the data rows.
    EXPECT_EQ(a.rows(), 39);
    EXPECT_EQ(AVR_Row_Cnt, 38);
    // Averages with a count of 1 come first, in numeric order, and the zero-count averages follow
    // from 3 upward.
    EXPECT_EQ(column(a, 0).mid(0, 6), (QStringList{"14", "15", "18", "19", "23", "3"}));
    EXPECT_EQ(a.textMatrix(1, 1), QStringLiteral("1回"));
    EXPECT_EQ(a.textMatrix(6, 1), QStringLiteral("0回"));
    EXPECT_EQ(a.textMatrix(1, 2), QStringLiteral("1"));
    // Column 2 holds the bare count in white at width 0, so it is hidden on screen, while column 1
    // shows the same count with 回; the totals in the last test read column 2.
    EXPECT_EQ(a.cellForeColorAt(1, 2), 0xFFFFFFu);
    EXPECT_EQ(a.colWidth(2), 0);
    EXPECT_EQ(a.textMatrix(0, 0), QStringLiteral("平均値"));
    EXPECT_EQ(a.cellAlignmentAt(1, 0), 4);
    EXPECT_EQ(a.rowHeight(1), 300);
    // The current cell is the most frequent average, which the rebuild reads.
    EXPECT_EQ(a.row(), 1);
    EXPECT_EQ(a.col(), 0);
    EXPECT_EQ(a.text(), QStringLiteral("14"));

    // Every odd/even pattern, also those that never occurred.
    const FlexGrid& p = *pattern->msgPattern;
    // 65 rows are the header plus all 64 (2^6) odd/even patterns.
    EXPECT_EQ(p.rows(), 65);
    EXPECT_EQ(p.textMatrix(1, 0), QStringLiteral("■■■■■■"));
    EXPECT_EQ(p.textMatrix(64, 1), QStringLiteral("0回"));
    EXPECT_EQ(p.textMatrix(0, 0), QStringLiteral("パターン"));

    const FlexGrid& ap = *apattern->msgAPattern;
    EXPECT_EQ(ap.textMatrix(1, 0), QStringLiteral("001123"));
    EXPECT_EQ(ap.textMatrix(1, 1), QStringLiteral("2回"));
    EXPECT_FALSE(ap.isHidden());

    // Only the set balls used in the period.
    const FlexGrid& s = *setBall->msgSetBall;
    // Unlike the other grids, the set-ball grid has no rows for balls that were not used in the
    // period.
    EXPECT_EQ(column(s, 0), (QStringList{"B", "C", "D"}));
    EXPECT_EQ(column(s, 1), (QStringList{"3回", "1回", "1回"}));
    EXPECT_EQ(s.textMatrix(0, 0), QStringLiteral("セット球"));
    EXPECT_EQ(s.text(), QStringLiteral("B"));

    // After a rebuild the average row is picked, no pattern row is picked, and the analysis target
    // is AVR.
    EXPECT_EQ(AVR_Row, 1);
    EXPECT_EQ(Pattern_Row, -1);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("AVR"));
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(PatternTabsTest, APeriodWithoutDrawsShowsEmptyGridsAndGoesOn)
{
    load(SmallHistory());
    PeriodChoice june;
    june.kind = PeriodKind::MonthWeek;
    // The small history has no draws in June.
    june.month = 6;
    ASSERT_TRUE(rebuild(june));
    const FlexGrid& s = *setBall->msgSetBall;
    // The empty set-ball grid keeps one blank data row, while SetBall_Row_Cnt reports 0 rows.
    EXPECT_EQ(s.rows(), 2);
    EXPECT_EQ(s.textMatrix(1, 0), QString());
    EXPECT_EQ(SetBall_Row_Cnt, 0);
    EXPECT_FALSE(s.isHidden());
    EXPECT_EQ(pattern->msgPattern->textMatrix(1, 1), QStringLiteral("0回"));
    EXPECT_EQ(avr->graph->pictureHeight(), 0);
    EXPECT_TRUE(ui().messages.empty());
}

TEST_F(PatternTabsTest, OddCountFilterRefillsOnlyOnAChangedTextAndForgetsThePick)
{
    load(SmallHistory());
    ASSERT_TRUE(rebuild());
    // A pick and a sort are set by hand so the filter change can be seen to reset them.
    Pattern_Row = 3;
    Pattern_Col = 0;
    Pattern_Sort = 7;
    pattern->cmbOds_Cnt->setCurrentIndex(3);
    // Changing the filter redisplays the draw list only; no graph is drawn.
    EXPECT_EQ(calls, (QStringList{"redisp"}));
    EXPECT_EQ(pattern->Ods_Cnt_Last, QStringLiteral("3"));
    const FlexGrid& p = *pattern->msgPattern;
    // C(6,3) = 20 patterns have exactly three odd numbers; patterns that never occurred are still
    // listed with 0回.
    EXPECT_EQ(p.rows(), 21);  // the 20 patterns of three odd numbers
    EXPECT_EQ(column(p, 0).mid(0, 2), (QStringList{"■□■□□■", "■□□□■■"}));
    EXPECT_EQ(p.textMatrix(3, 1), QStringLiteral("0回"));
    EXPECT_EQ(Pattern_Row, -1);
    EXPECT_EQ(Pattern_Col, 2);
    // Column 2 with sort 4 is Cnt descending, the default order, as patternCsvOrder shows in the
    // CSV tests.
    EXPECT_EQ(Pattern_Sort, 4);
    EXPECT_EQ(ui().pointer, 0);

    // The item already applied: nothing at all, not even the draw list.
    calls.clear();
    // The current text already equals Ods_Cnt_Last, so the handler returns without refilling and
    // without redisplaying.
    pattern->cmbOds_Cnt_Click();
    EXPECT_TRUE(calls.isEmpty());

    // A period change keeps the filter.
    PeriodChoice recent;
    recent.kind = PeriodKind::Recent;
    recent.recent = 2;
    // The rebuild for a new period keeps the filter: still 21 rows.
    ASSERT_TRUE(rebuild(recent));
    EXPECT_EQ(pattern->msgPattern->rows(), 21);
    EXPECT_EQ(pattern->msgPattern->textMatrix(1, 0), QStringLiteral("■□□□■■"));
}

TEST_F(PatternTabsTest, AreaFilterKeepsLeadingOrContainedRuns)
{
    load(SmallHistory());
    ASSERT_TRUE(rebuild());
    apattern->cmbAPattern->setCurrentIndex(1);  // 00  (先頭に)
    const FlexGrid& ap = *apattern->msgAPattern;
    // With the leading-pair filter every remaining area pattern starts with 00.
    EXPECT_EQ(column(ap, 0).mid(0, 3), (QStringList{"001123", "000233", "001234"}));
    for (const QString& v : column(ap, 0))
        EXPECT_TRUE(v.startsWith(QStringLiteral("00"))) << v.toStdString();
    apattern->cmbAPattern->setCurrentIndex(14);  // 333 (どこかに)
    for (const QString& v : column(ap, 0))
        EXPECT_TRUE(v.contains(QStringLiteral("333"))) << v.toStdString();
    EXPECT_EQ(ap.textMatrix(1, 1), QStringLiteral("0回"));
    // Each of the two filter changes redisplays the draw list once.
    EXPECT_EQ(calls, (QStringList{"redisp", "redisp"}));
    EXPECT_EQ(APattern_Row, -1);
}

TEST_F(PatternTabsTest, SettingsRestoreTheFiltersWithoutARefill)
{
    struct Case {
        const char* odsCnt;
        const char* listIndex;
        int odsIndex;
        int areaIndex;
    };
    const Case cases[] = {
        {"3", "2", 3, 2},
        {"全", "15", 0, 15},
        {"7", "20", 0, 0},    // hand-edited values no item holds: the defaults
        {"abc", "-1", 0, 0},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.odsCnt);
        INI_Write(Ini_File, Ods_Cnt_Key, QString::fromUtf8(tc.odsCnt));
        INI_Write(Ini_File, APattern_Listindex_Key, QString::fromUtf8(tc.listIndex));
        calls.clear();
        // Restoring sets the combos and their Last fields without a refill or a message, so a
        // later click on the same item is a no-op.
        for (MainPanel* p : panels())
            p->restoreSettings();
        EXPECT_EQ(pattern->cmbOds_Cnt->currentIndex(), tc.odsIndex);
        EXPECT_EQ(apattern->cmbAPattern->currentIndex(), tc.areaIndex);
        EXPECT_EQ(pattern->Ods_Cnt_Last, pattern->cmbOds_Cnt->currentText());
        EXPECT_EQ(apattern->APattern_Last, apattern->cmbAPattern->currentText());
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_TRUE(ui().messages.empty());
    }
    pattern->cmbOds_Cnt->setCurrentIndex(5);
    apattern->cmbAPattern->setCurrentIndex(12);
    for (MainPanel* p : panels())
        p->saveSettings();
    // The odd-count key stores the item text and the area key stores the item index; for index 5
    // the odd-count text is also "5".
    EXPECT_EQ(INI_Read(Ini_File, Ods_Cnt_Key), QStringLiteral("5"));
    EXPECT_EQ(INI_Read(Ini_File, APattern_Listindex_Key), QStringLiteral("12"));
    // Across all panels, only these two combos are listed, in this order.
    std::vector<QComboBox*> combos;
    for (MainPanel* p : panels())
        for (QComboBox* c : p->wheelCombos())
            combos.push_back(c);
    EXPECT_EQ(combos, (std::vector<QComboBox*>{pattern->cmbOds_Cnt, apattern->cmbAPattern}));
}

TEST_F(PatternTabsTest, AFillThatCannotReadItsQueryEndsTheRebuildWithTheGridHidden)
{
    load(SmallHistory());
    ASSERT_TRUE(rebuild());
    // The set-ball query is replaced by one the database cannot run.
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        ASSERT_TRUE(DB_SQL_Exec(cn, QStringLiteral("DROP VIEW Q_past_data_SetBall"), QStringLiteral("test")));
    }
    // The failed fill returns false, hides the grid and leaves its earlier rows B, C and D in
    // place.
    EXPECT_FALSE(setBall->SetBall_Disp());
    EXPECT_TRUE(setBall->msgSetBall->isHidden());
    EXPECT_EQ(column(*setBall->msgSetBall, 0), (QStringList{"B", "C", "D"}));
    ASSERT_FALSE(ui().messages.empty());
    EXPECT_EQ(ui().messages.back().title, QStringLiteral("Q_past_data_SetBall読み込みエラー"));
}

TEST_F(PatternTabsTest, PickingAnAverageMarksItOnTheTrendBeforeTheDrawListAndGraph)
{
    load(SmallHistory());
    ASSERT_TRUE(rebuild());
    host->show();
    host->setCurrentWidget(avr);
    // After the rebuild the trend graph marks 14, the most frequent average.
    ASSERT_EQ(avr->graph->mark(), std::optional<int>(14));
    FlexGrid& a = *avr->msgAVR;
    ClickCell(a, 5, 0);  // 23
    EXPECT_EQ(AVR_Row, 5);
    EXPECT_EQ(avr->graph->mark(), std::optional<int>(23));
    // The draw list is redisplayed before the graph for 23 is drawn.
    EXPECT_EQ(calls, (QStringList{"redisp", "graph:AVR:23"}));
    EXPECT_EQ(Bunseki_Target, QStringLiteral("AVR"));
    // A header sort forgets the pick: the next drawing has no marks.
    ClickCell(a, 0, 1);
    EXPECT_EQ(AVR_Row, -1);
    EXPECT_EQ(AVR_Col, 2);
    EXPECT_EQ(AVR_Sort, 3);
    EXPECT_EQ(status, QStringLiteral("平均値出現回数を回数の昇順にソートしました！"));
    // The graph is drawn again with no pick, so it carries no mark.
    ASSERT_TRUE(avr->AVR_Graph_Draw());
    EXPECT_EQ(avr->graph->mark(), std::nullopt);
    // The 平均値 header sorts the averages as numbers: 3 before 10 before 40.
    ClickCell(a, 0, 0);
    EXPECT_EQ(column(a, 0).mid(0, 3), (QStringList{"3", "4", "5"}));
    EXPECT_EQ(column(a, 0).last(), QStringLiteral("40"));
}

TEST_F(PatternTabsTest, PickingAPatternRowDrawsTheAnalysisGraphForIt)
{
    load(SmallHistory());
    ASSERT_TRUE(rebuild());
    host->show();
    host->setCurrentWidget(pattern);
    // A click on the count column still picks the whole row.
    ClickCell(*pattern->msgPattern, 1, 1);
    EXPECT_EQ(Pattern_Row, 1);
    EXPECT_EQ(Bunseki_Target, QStringLiteral("Pattern"));
    EXPECT_EQ(calls, (QStringList{"redisp", "graph:Pattern:■■■■■■"}));
    // A right click on the パターン header sorts it descending: sort 8 on column 0, which starts the
    // grid with "□□□□□□" and clears the pick.
    ClickCell(*pattern->msgPattern, 0, 0, Qt::RightButton);
    EXPECT_EQ(status, QStringLiteral("奇数偶数パターンをパターンの降順にソートしました！"));
    EXPECT_EQ(pattern->msgPattern->textMatrix(1, 0), QStringLiteral("□□□□□□"));
    EXPECT_EQ(Pattern_Row, -1);
    EXPECT_EQ(Pattern_Col, 0);
    EXPECT_EQ(Pattern_Sort, 8);
}

TEST_F(PatternTabsTest, RealHistoryCountsAddUpToTheDraws)
{
    const auto draws = publicHistory();
    ASSERT_FALSE(draws.empty());
    load(draws);
    ASSERT_TRUE(rebuild());
    // Each draw has one average, one odd/even pattern and one area pattern, so the hidden counts
    // in column 2 of each grid add up to the number of draws.
    auto total = [](const FlexGrid& g) {
        long long sum = 0;
        for (const QString& t : column(g, 2))
            sum += t.toLongLong();
        return sum;
    };
    const auto n = static_cast<long long>(draws.size());
    EXPECT_EQ(total(*avr->msgAVR), n);
    EXPECT_EQ(total(*pattern->msgPattern), n);
    EXPECT_EQ(total(*apattern->msgAPattern), n);
    // The set balls are A to J, so the grid has at most 10 data rows.
    EXPECT_LE(setBall->msgSetBall->rows() - 1, 10);
    // Most frequent first.
    const QStringList counts = column(*apattern->msgAPattern, 2);
    // Counts never increase from one row to the next.
    for (int i = 1; i < counts.size(); ++i)
        EXPECT_GE(counts[i - 1].toInt(), counts[i].toInt());
    // The trend graph holds one average for each draw.
    EXPECT_EQ(avr->graph->averages().size(), draws.size());
    EXPECT_TRUE(avr->graph->vscAVR_Graph->isEnabled());
    EXPECT_EQ(avr->graph->vscAVR_Graph->maximum(), static_cast<int>(draws.size()) - 27);
}

}  // namespace
}  // namespace ruzi::test
