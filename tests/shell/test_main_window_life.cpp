// The whole life of the main window on a fixture database: load, what it shows, close
// with the predictions stored, the database compacted and the backup rotated.
#include "shell_test.h"

#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/draw_list_panel.h"
#include "platform/flex_grid.h"
#include "results/result_panel.h"

#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>

namespace ruzi::test {
namespace {

class MainWindowLife : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        load(SmallHistory());  // draws 101 to 105: the next draw is 106
        // Draw 104: 3 4 12 22 31 41, bonus 43. Draw 105: 6 7 8 24 35 36, bonus 1.
        insertStoredPredictions(104, {"03-05-12-20-43-41", "01-02-09-10-11-13"});
        insertStoredPredictions(105, {"01-06-07-20-30-40"});
        insertStoredPredictions(106, {"10-20-30-40-41-42", "01-02-03-04-05-06"});
    }
};

TEST_F(MainWindowLife, LoadShowsCaptionPastRecordsAndPredictions)
{
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("【zo６riduv　ルジ鉄扇】 Ver %1.%2")
                                   .arg(kVersionMajor)
                                   .arg(kVersionMinor, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(Now_Time, 106);
    EXPECT_TRUE(ui().messages.empty());

    // Past records: draw 105 first on grey, then draw 104 on white, by SEQ.
    FlexGrid& g = *w.results->msgResult;
    ASSERT_FALSE(g.isHidden());
    ASSERT_EQ(g.rows(), 4);
    EXPECT_EQ(g.textMatrix(1, 0), QStringLiteral("105回"));
    EXPECT_EQ(g.textMatrix(2, 0), QStringLiteral("104回"));
    EXPECT_EQ(g.textMatrix(3, 0), QStringLiteral("104回"));
    EXPECT_EQ(g.textMatrix(2, 1), "03");
    EXPECT_EQ(g.textMatrix(2, 6), "41");  // stored as given, not re-sorted
    EXPECT_EQ(g.textMatrix(3, 8), "104");
    EXPECT_EQ(g.cellBackColorAt(1, 3), 0xE0E0E0u);
    EXPECT_EQ(g.cellBackColorAt(2, 3), 0xFFFFFFu);
    EXPECT_EQ(g.cellBackColorAt(3, 0), 0xFFFFFFu);
    // 105 drew 6 and 7 (red); its bonus 1 shows blue; 20, 30, 40 keep the text colour.
    EXPECT_EQ(g.cellForeColorAt(1, 1), 0xFF0000u);
    EXPECT_EQ(g.cellForeColorAt(1, 2), 0x0000FFu);
    EXPECT_EQ(g.cellForeColorAt(1, 3), 0x0000FFu);
    EXPECT_EQ(g.cellForeColorAt(1, 4), vbWindowText);
    // 104 drew 3, 12 and 41 (red), bonus 43 (blue).
    EXPECT_EQ(g.cellForeColorAt(2, 1), 0x0000FFu);
    EXPECT_EQ(g.cellForeColorAt(2, 2), vbWindowText);
    EXPECT_EQ(g.cellForeColorAt(2, 3), 0x0000FFu);
    EXPECT_EQ(g.cellForeColorAt(2, 5), 0xFF0000u);
    EXPECT_EQ(g.cellForeColorAt(2, 6), 0x0000FFu);
    EXPECT_EQ(g.cellAlignmentAt(1, 1), 4);
    // The six "数字" captions show as one header cell; 回数 stands alone.
    EXPECT_TRUE(g.mergeRow(0));
    EXPECT_EQ(g.mergeSpan(0, 0), 1);
    EXPECT_EQ(g.mergeSpan(0, 1), 6);
    EXPECT_EQ(g.mergeSpan(0, 4), 0);
    EXPECT_EQ(g.colWidth(7), 0);

    // Predictions of the coming draw, in text order, none current.
    EXPECT_EQ(w.results->items(), QStringList({"01-02-03-04-05-06", "10-20-30-40-41-42"}));
    EXPECT_EQ(w.results->lstResult->currentRow(), -1);
    EXPECT_EQ(w.results->lblResult_Title->text(), QStringLiteral("第106回"));
    EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("2組"));
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(MainWindowLife, CloseStoresTheListCompactsAndKeepsTheOldFileAsBackup)
{
    QByteArray beforeCompaction;
    SetCompactForTest([&](const QString& source, const QString& target) {
        beforeCompaction = readFile(source);
        return DB_Compact_Database(source, target).ok;
    });
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    addItem(w, "05-15-25-35-40-43");
    addItem(w, "01-02-03-04-05-43");
    w.drawList->optDisp_Area[1]->setChecked(true);
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();

    EXPECT_EQ(stored(106), QStringList({"1:01-02-03-04-05-06", "2:01-02-03-04-05-43", "3:05-15-25-35-40-43",
                                        "4:10-20-30-40-41-42"}));
    EXPECT_EQ(stored(105), QStringList({"1:01-06-07-20-30-40"}));  // other draws untouched
    EXPECT_FALSE(QFile::exists(dbNewPath()));
    ASSERT_FALSE(beforeCompaction.isEmpty());
    // The backup is the database as the compaction found it, with this exit in its history.
    const QString was = tmpPath() + "/was.mdb";
    writeFile(was, beforeCompaction);
    EXPECT_FALSE(dbLacks(was, dbBakPath()).any());
    EXPECT_FALSE(dbLacks(dbBakPath(), was).any());
    EXPECT_EQ(dbHoldings(dbBakPath()).exits, 1);
    EXPECT_EQ(INI_Read(Ini_File, "Now_Time", ""), "106");
    EXPECT_EQ(INI_Read(Ini_File, "Disp_Area", ""), "APattern");
    EXPECT_EQ(INI_Read(Ini_File, "Connect", ""), "0");

    // A second life with the same list stores the same rows again, never twice.
    open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_EQ(window_->results->lblResult_CNT->text(), QStringLiteral("4組"));
    EXPECT_TRUE(window_->drawList->optDisp_Area[1]->isChecked());
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(stored(106).size(), 4);
    EXPECT_EQ(scalar("SELECT count(*) FROM result_data"), 7);
}

TEST_F(MainWindowLife, AnEmptyListRemovesThePredictionsOfTheComingDraw)
{
    frmMain& w = open();
    w.results->lstResult->clear();
    ASSERT_TRUE(closeWindow());
    EXPECT_TRUE(stored(106).isEmpty());
    EXPECT_EQ(stored(104).size(), 2);
    EXPECT_TRUE(QFile::exists(dbBakPath()));
}

TEST_F(MainWindowLife, ItemsAreSplitAsTheOldSaveDid)
{
    frmMain& w = open();
    w.results->lstResult->clear();
    addItem(w, "01-05-12-23-34-43-07");  // parts after the sixth are ignored
    addItem(w, "02-ab-12-23-34-43");     // a part that is no number is 0
    ASSERT_TRUE(closeWindow());
    EXPECT_EQ(stored(106), QStringList({"1:01-05-12-23-34-43", "2:02-00-12-23-34-43"}));
}

TEST_F(MainWindowLife, APredictionForADeletedDrawIsShownWithoutHits)
{
    insertStoredPredictions(90, {"01-02-03-04-05-06"});
    frmMain& w = open();
    ASSERT_TRUE(loadedOk_);
    EXPECT_TRUE(ui().messages.empty());
    FlexGrid& g = *w.results->msgResult;
    ASSERT_EQ(g.rows(), 5);
    EXPECT_EQ(g.textMatrix(4, 0), QStringLiteral("90回"));
    for (int c = 1; c <= 6; ++c)
        EXPECT_EQ(g.cellForeColorAt(4, c), vbWindowText);
    EXPECT_EQ(g.cellBackColorAt(4, 1), 0xE0E0E0u);  // the third draw: grey again
}

TEST_F(MainWindowLife, LargeListsCountWithSeparators)
{
    QStringList keys;
    for (int a = 1; a <= 38 && keys.size() < 1234; ++a)
        for (int b = a + 1; b <= 39 && keys.size() < 1234; ++b)
            for (int c = b + 1; c <= 40 && keys.size() < 1234; ++c)
                keys << QStringLiteral("%1-%2-%3-41-42-43")
                            .arg(a, 2, 10, QLatin1Char('0'))
                            .arg(b, 2, 10, QLatin1Char('0'))
                            .arg(c, 2, 10, QLatin1Char('0'));
    ASSERT_EQ(keys.size(), 1234);
    DbConnection cn;
    ASSERT_TRUE(DB_Connect(cn, DB_Path()));
    ASSERT_TRUE(DB_SQL_Exec(cn, "DELETE FROM result_data", "x"));
    cn.close();
    insertStoredPredictions(106, keys);
    frmMain& w = open();
    EXPECT_EQ(w.results->lblResult_CNT->text(), QStringLiteral("1,234組"));
    EXPECT_TRUE(w.results->msgResult->isHidden());  // no past records
}

}  // namespace
}  // namespace ruzi::test
